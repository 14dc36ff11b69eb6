#pragma once

#include <QmkFnt/Placement.h>
#include <QmkTxt/Glyphs.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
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

class ClusterRecord;

/// A shape in a font. There is one record for all clusters of the process that look alike while any of them is about;
/// it never changes. The pool keeps a bounded number of the records that no cluster shares any more, so that a shape
/// that comes back is found again.
class WGlyphClusterData
{
public:
    using Font = std::shared_ptr<WGlyphClusterFontInfo>;

    static ClusterRecord Intern(const ClusterShape& shape, const Font& font);
    /// Stays for the whole process.
    static const WGlyphClusterData& Empty();
    /// How many records the pool holds at the moment, shared or not.
    static size_t PooledCount();

    /// For the pool.
    WGlyphClusterData(const ClusterShape& shape, Font font);
    WGlyphClusterData(const WGlyphClusterData&) = delete;
    WGlyphClusterData& operator=(const WGlyphClusterData&) = delete;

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
    friend class ClusterRecord;
    friend class RecordPool;

    const RECT& MakeBox(const std::function<RECT()>& symbolBox) const;

    std::vector<ShapedGlyph> m_shaped;
    ClusterShape m_shape;
    Font m_font;
    std::vector<WGlyph> m_glyphs;
    int32_t m_glyphsAdvance = 0;
    /// The shares that clusters hold; a record of the pool that has none may be let go. The empty record counts none.
    mutable std::atomic<uint32_t> m_shares = 0;
    bool m_counted = true;

    mutable std::once_flag m_boxMade;
    mutable std::atomic<bool> m_boxReady = false;
    mutable RECT m_box;
    mutable std::once_flag m_outlineMade;
    mutable QmkCrv::Polycurve m_outline;
};

/// A share of a pooled record, which keeps the record alive. A new share is one of the empty record.
class ClusterRecord
{
public:
    ClusterRecord() : m_record(&WGlyphClusterData::Empty()) {}
    ClusterRecord(const ClusterRecord& other) noexcept : m_record(other.m_record) { Share(); }
    ClusterRecord(ClusterRecord&& other) noexcept : m_record(std::exchange(other.m_record, nullptr)) {}
    ClusterRecord& operator=(ClusterRecord other) noexcept
    {
        std::swap(m_record, other.m_record);
        return *this;
    }
    ~ClusterRecord() { Unshare(); }

    /// Not for a share that has been moved from.
    const WGlyphClusterData& operator*() const { return *m_record; }
    const WGlyphClusterData* operator->() const { return m_record; }

private:
    friend class RecordPool;

    /// Takes a share of a record that the caller keeps alive meanwhile.
    explicit ClusterRecord(const WGlyphClusterData& record) : m_record(&record) { Share(); }

    void Share() const
    {
        if (m_record && m_record->m_counted)
            m_record->m_shares.fetch_add(1, std::memory_order_relaxed);
    }
    // The pool looks at the count only under its lock, and lets go of a record once it has seen no share.
    void Unshare() const
    {
        if (m_record && m_record->m_counted)
            m_record->m_shares.fetch_sub(1, std::memory_order_release);
    }

    /// Null only once moved from.
    const WGlyphClusterData* m_record;
};
