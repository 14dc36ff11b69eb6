#pragma once

#include <QmkFnt/Placement.h>
#include <QmkTxt/Glyphs.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

class WGlyphClusterFontInfo;

struct ShapedGlyph
{
    uint32_t index = 0;
    int32_t advance = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;

    friend bool operator==(const ShapedGlyph&, const ShapedGlyph&) = default;
};

/// What shaping found out about a cluster. The defaults are those of a generated one.
struct ClusterTraits
{
    GlyphDirection direction = GlyphDirection::LeftToRight;
    SCRIPT_JUSTIFY justification = SCRIPT_JUSTIFY::Character;
    bool diacritic = false;

    friend bool operator==(const ClusterTraits&, const ClusterTraits&) = default;
};

/// A glyph in the font of the record that holds it. Without a font it draws nothing.
class WGlyph final : public IBvnGlyph
{
public:
    WGlyph(ShapedGlyph glyph, const WGlyphClusterFontInfo* font) : m_glyph(glyph), m_font(font) {}

    const ShapedGlyph& Shaped() const { return m_glyph; }
    uint32_t GetGlyphIndex() const override { return m_glyph.index; }
    int32_t GetAdvance() const override { return m_glyph.advance; }
    int32_t GetOffsetX() const override { return m_glyph.offsetX; }
    int32_t GetOffsetY() const override { return m_glyph.offsetY; }
    RECT GetBBox() const override;
    const QmkCrv::Polycurve& GetOutline() const override;

private:
    ShapedGlyph m_glyph;
    const WGlyphClusterFontInfo* m_font;
};

/// The appearance of a cluster, whatever its place. It owns nothing.
struct ClusterShape
{
    /// Those added in front, those that shaping gave the characters, and those added behind.
    std::span<const ShapedGlyph> glyphs{};
    int32_t leadingAdded = 0;
    int32_t ownGlyphs = 0;
    ClusterTraits traits{};
    /// What is shown for a non-printing character on request; code 0 for any other.
    CGlbChar symbol{};

    std::span<const ShapedGlyph> Own() const { return glyphs.subspan(leadingAdded, ownGlyphs); }
};

/// A shape in a font. There is one record for all clusters of the process that look alike; it never changes and never
/// goes away.
class WGlyphClusterData
{
public:
    using Font = std::shared_ptr<WGlyphClusterFontInfo>;

    static const WGlyphClusterData& Intern(const ClusterShape& shape, const Font& font);
    static const WGlyphClusterData& Empty();

    /// For the pool.
    WGlyphClusterData(const ClusterShape& shape, Font font);

    const ClusterShape& Shape() const { return m_shape; }
    const Font& GetFontInfo() const { return m_font; }
    std::span<const WGlyph> Glyphs() const { return m_glyphs; }
    int32_t GetGlyphsAdvance() const { return m_glyphsAdvance; }

    /// Added glyphs do not take part, beyond their number.
    bool IsSameShape(const WGlyphClusterData& other) const;

    // Each is worked out once, and only then calls back.

    /// Every cluster of a line asks for its box at every layout: once it is made, no callback is even wrapped.
    template <typename SymbolBox>
    const RECT& GetBox(const SymbolBox& symbolBox) const
    {
        return m_boxReady.load(std::memory_order_acquire) ? m_box : MakeBox(symbolBox);
    }
    const QmkCrv::Polycurve& GetOutline(const std::function<uint32_t()>& kashidaGlyph) const;

private:
    const RECT& MakeBox(const std::function<RECT()>& symbolBox) const;

    std::vector<ShapedGlyph> m_shaped;
    ClusterShape m_shape;
    Font m_font;
    std::vector<WGlyph> m_glyphs;
    int32_t m_glyphsAdvance = 0;

    mutable std::once_flag m_boxMade;
    mutable std::atomic<bool> m_boxReady = false;
    mutable RECT m_box;
    mutable std::once_flag m_outlineMade;
    mutable QmkCrv::Polycurve m_outline;
};
