#pragma once

#include <BvnCharacter/GlbChar.h>
#include <QmkFnt/Font.h>
#include <QmkFnt/GlyphOutline.h>
#include <QmkTxt/GlyphRun.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

class CHARACTER;
class PARAGRAPH;
class _IOpenTypeSuggestions;

struct FontInfoOptions
{
    /// The font that is made for measuring serves the first GetFontHandle.
    bool keepHandle = false;
    /// The font of the paragraph's bullet, not the character's.
    bool bulletFont = false;
    /// The host's font for finding the visual order, at the character's size.
    bool reorderFont = false;
    /// A font that is no symbol font gives way to the default bullet font.
    bool symbolCheck = false;
};

/// The font in which a character is drawn. Texts share these, so any thread may use one.
class WGlyphClusterFontInfo
{
public:
    struct FontDeleter
    {
        void operator()(FontHandle font) const { QMKFNTGetFontEngine().ReleaseFont(font); }
    };
    using Handle = std::unique_ptr<const NVKFONT, FontDeleter>;

    /// The character must belong to a text. `axes` may be null.
    WGlyphClusterFontInfo(const CHARACTER& character, FontInfoOptions options, const VariableAxisMap* axes);
    ~WGlyphClusterFontInfo();

    /// Its size is what effects such as small capitals leave of the nominal size.
    const FontRecord& GetFontRecord() const { return m_font; }
    const VariableAxisMap& GetVariableAxes() const { return m_axes; }
    int32_t GetEffectiveAscent() const { return m_effectiveAscent; }
    int32_t GetEffectiveDescent() const { return m_effectiveDescent; }

    int32_t GetNominalSize() const { return m_nominalSize; }
    int32_t GetAscent() const { return m_ascent; }
    int32_t GetDescent() const { return m_descent; }

    /// Null when the font cannot be made.
    Handle GetFontHandle() const;
    /// Empty for a glyph that draws nothing. It lasts as long as the description.
    const SGlyphOutlineData& GetGlyphOutline(uint32_t glyph) const;

    bool HasOpenTypeSuggestions(PARAGRAPH& paragraph, int32_t first, int32_t last, bool widen) const
    {
        return GetOpenTypeSuggestions(paragraph, first, last, nullptr, widen);
    }
    bool GetOpenTypeSuggestions(PARAGRAPH& paragraph, int32_t first, int32_t last, _IOpenTypeSuggestions* out,
                                bool widen) const;
    int32_t GetRandomOpenTypeSuggestion(const PARAGRAPH& paragraph, int32_t index) const;

    /// -1, 0 or 1, by font record and axes. Any description is above none.
    int Compare(const WGlyphClusterFontInfo* other) const;
    bool IsSame(const WGlyphClusterFontInfo* other) const { return Compare(other) == 0; }
    /// The same, and also alike in nominal size and language.
    bool CanStandFor(const WGlyphClusterFontInfo& other) const;

private:
    Handle MakeFont() const;

    FontRecord m_font;
    VariableAxisMap m_axes;
    CGlbLang m_language;
    int32_t m_nominalSize = 0;
    int32_t m_ascent = 0;
    int32_t m_descent = 0;
    int32_t m_effectiveAscent = 0;
    int32_t m_effectiveDescent = 0;

    mutable std::atomic<FontHandle> m_keptHandle = nullptr;
    mutable std::mutex m_outlinesLock;
    mutable std::unordered_map<uint32_t, SGlyphOutlineData> m_outlines;
};
