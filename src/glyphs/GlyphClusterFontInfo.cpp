/*
 * Settles the font in which a character is drawn, then serves its handles, outlines and OpenType
 * queries. The constructor fixes the record, sizes and metrics; after that only the kept handle
 * and the outline cache change, one by atomic exchange and the other under a lock. Later queries
 * get a live font through GetFontHandle. Compare and CanStandFor decide whether one description
 * can replace another, which lets the record pool keep one per font.
 */
#include "glyphs/GlyphClusterFontInfo.h"

#include <QmkFnt/FontManager.h>
#include <QmkFnt/Placement.h>

#include <tuple>

#include "chars/Character.h"
#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "core/TextImp.h"
#include "format/Formatter.h"
#include "styleprops/BulletChars.h"

namespace {

constexpr int32_t kPlainRandomAlternate = 1;

FontRecord ChosenFont(const CHARACTER& character, FontInfoOptions options, CGlbLang language)
{
    // Tested first, so it wins when bulletFont is set as well.
    if (options.reorderFont)
        return {NVKGetDefaultReorderFontNum(), character.GetTypeSize(LookMode::Shown, language),
                NVKGetDefaultReorderFontStyle()};
    if (options.bulletFont) {
        const TXT_Attributes& attributes = character.GetParagraphAttributes();
        return {attributes.GetBulletTypeNum(0), attributes.GetBulletTypeSize(0), attributes.GetBulletTypeStyle(0)};
    }
    return {character.GetTypeNum(LookMode::Shown, language), character.GetTypeSize(LookMode::Shown, language),
            character.GetFontStyle(LookMode::Shown, language)};
}

FontRecord NominalFont(const CHARACTER& character, FontInfoOptions options, CGlbLang language)
{
    FontRecord font = ChosenFont(character, options, language);
    if (options.symbolCheck && NVKGetCharSet(font.typeNum) != SYMBOL_CHARSET) {
        const WFNT_FontInfo& symbols = DefaultSymbolBulletFont();
        font.typeNum = symbols.typeNum;
        font.style = symbols.typeStyle;
    }
    // Must follow the symbol font, whose style replaces the whole style and would wipe out this
    // underline.
    const std::optional<TXT_Highlight>& highlight = character._Paragraph().GetSharedData().hotLinkHighlight;
    if (highlight && highlight->useUnderline && character.GetHotLink(LookMode::Shown))
        font.style.underline = highlight->style.underline;
    return font;
}

// Leaves both values untouched when there are no extents, so the caller must preset them with
// fallbacks.
void Measure(FontHandle font, CGlbChar ch, int32_t& ascent, int32_t& descent)
{
    if (const std::optional<CharExtents> cell = NVKGetCharExtents(font, ch)) {
        ascent = cell->top;
        descent = cell->bottom;
    }
}

// Earlier fields outrank later ones; with all else equal, one axis sorts below two, whatever their
// values. RecordPool looks fonts up by a hash of number, size, style bits and axes, so fonts that
// compare equal must also hash alike.
auto Ordered(const FontRecord& font, const VariableAxisMap& axes)
{
    const FONTSTYLE style = font.style;
    return std::tuple(font.typeNum, font.typeSize, uint32_t{style.weight}, style.underline, style.overline,
                      style.strikeOut, style.script, style.effect, uint32_t{style.reserved}, axes.size());
}

} // namespace

WGlyphClusterFontInfo::WGlyphClusterFontInfo(const CHARACTER& character, FontInfoOptions options,
                                             const VariableAxisMap* axes)
    : m_axes(axes ? *axes : VariableAxisMap{}), m_language(character.GetGlbLang())
{
    m_font = NominalFont(character, options, m_language);
    m_nominalSize = m_font.typeSize;
    m_ascent = m_effectiveAscent = character.GetFontMetric0();
    m_descent = m_effectiveDescent = character.GetFontMetric1();

    // MakeFont reads the size in m_font as it stands, so this font has the nominal size and is
    // measured before GetEffectFontSize may change it.
    Handle font = MakeFont();
    Measure(font.get(), character.GetGlbChar(), m_ascent, m_descent);
    character._Paragraph()._GetText()._Formatter().GetEffectFontSize(character, m_font.style, m_font.typeSize);
    if (m_font.typeSize != m_nominalSize)
        font = MakeFont();
    Measure(font.get(), character.GetGlbChar(), m_effectiveAscent, m_effectiveDescent);

    // The handle kept is the last one made, at the effective size, as MakeFont would make it from
    // now on.
    if (options.keepHandle)
        m_keptHandle = font.release();
}

WGlyphClusterFontInfo::~WGlyphClusterFontInfo()
{
    const Handle unclaimed(m_keptHandle.load());
}

WGlyphClusterFontInfo::Handle WGlyphClusterFontInfo::MakeFont() const
{
    return Handle(QMKFNTGetFontEngine().MakeFont({m_font.typeNum, m_font.style, m_font.typeSize, &m_axes}));
}

WGlyphClusterFontInfo::Handle WGlyphClusterFontInfo::GetFontHandle() const
{
    // The exchange gives the kept handle to one caller only; two owners would release the same
    // font twice.
    const FontHandle kept = m_keptHandle.exchange(nullptr);
    return kept ? Handle(kept) : MakeFont();
}

const SGlyphOutlineData& WGlyphClusterFontInfo::GetGlyphOutline(uint32_t glyph) const
{
    const std::scoped_lock lock(m_outlinesLock);
    // References into an unordered_map survive later insertions, so the result stays usable after
    // the lock is released. A failed fetch is stored as an empty outline and not tried again.
    const auto [entry, isNew] = m_outlines.try_emplace(glyph);
    if (isNew && !NVKGetGlyphOutlineData(GetFontHandle().get(), glyph, entry->second))
        entry->second = {};
    return entry->second;
}

bool WGlyphClusterFontInfo::GetOpenTypeSuggestions(PARAGRAPH& paragraph, int32_t first, int32_t last,
                                                   _IOpenTypeSuggestions* out, bool widen) const
{
    // Held in a local because the query carries only the raw pointer, which must outlast the call
    // below.
    const Handle font = GetFontHandle();
    if (!font)
        return false;
    const SuggestionQuery query{.font = font.get(),
                                .language = m_language,
                                .rightToLeft = paragraph.IsDefaultRTL(),
                                .vertical = paragraph._GetText().IsVerticalText(),
                                .widen = widen};
    return paragraph.Characters().GetOpenTypeSuggestions(first, last, query, out);
}

int32_t WGlyphClusterFontInfo::GetRandomOpenTypeSuggestion(const PARAGRAPH& paragraph, int32_t index) const
{
    const Handle font = GetFontHandle();
    if (!font)
        return kPlainRandomAlternate;
    return paragraph.Characters().GetRandomOpenTypeSuggestion(
        index, {.font = font.get(), .language = m_language, .vertical = paragraph._GetText().IsVerticalText()});
}

int WGlyphClusterFontInfo::Compare(const WGlyphClusterFontInfo* other) const
{
    if (!other)
        return 1;
    std::partial_ordering order = Ordered(m_font, m_axes) <=> Ordered(other->m_font, other->m_axes);
    if (order == 0)
        order = m_axes <=> other->m_axes;
    return (order > 0) - (order < 0);
}

bool WGlyphClusterFontInfo::CanStandFor(const WGlyphClusterFontInfo& other) const
{
    // Effects can bring different nominal sizes to one effective size: 20 reduced to 14 and a
    // plain 14 may pass IsSame, but not this test.
    return this == &other || (m_nominalSize == other.m_nominalSize && m_language == other.m_language && IsSame(&other));
}
