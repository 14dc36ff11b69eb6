// The font measurements that the entries keep for layout.

#include "chars/CharacterArray.h"
#include "core/CharConstants.h"
#include "core/Paragraph.h"
#include "format/GCPHelper.h"

#include <BvnMath/Rounding.h>
#include <QmkFnt/FontManager.h>

#include <algorithm>
#include <utility>

using QmkTxt::FontProperty;

namespace {

/// The characters by which a font is measured.
struct ReferenceChars
{
    // Set to the sample when one is given, otherwise to a capital M.
    CGlbChar tall;
    CGlbChar hyphen = GLBCHAR_NORM_DASH;
    CGlbChar space = SPACE;
    CGlbChar leader;
    // Read by MeasureInk but not by Measure, so it plays no part in cell measurements.
    CGlbChar small = TXTCHAR_SMALL_M;
};

CGlbLang LanguageOf(const CHARINFO& entry, const CHARACTERARRAY& chars)
{
    return entry.UseLangID() ? entry.GetGlbLang() : chars.GetSentinel().GetGlbLang();
}

// A leader counts only above SPACE and, outside Far Eastern languages, up to GLBCHAR_LastAsciiExt.
// In all other cases a space is measured, and the leader width equals the space width.
CGlbChar TabLeaderFor(CGlbLang language, const TXT_Attributes& paraAttrs)
{
    const CGlbChar leader = paraAttrs.GetTabsLeaderChar();
    return leader > SPACE && (language.IsFarEast() || !(leader > GLBCHAR_LastAsciiExt)) ? leader : SPACE;
}

// Stands in when no measurement succeeds. A size of 1000 gives ascent 700, descent 300 and widths
// of 500. Fractions are cut off, so 15 gives 10, 4 and 7.
CharInfoMetrics EstimatedMetrics(int32_t size)
{
    constexpr int kAscentInTenths = 7;
    constexpr int kDescentInTenths = 3;
    // The 64-bit count makes the product 64 bits wide, so a large size cannot overflow before the
    // division.
    const auto tenths = [size](int64_t count) { return static_cast<int32_t>(size * count / 10); };
    return {.ascent = tenths(kAscentInTenths),
            .descent = tenths(kDescentInTenths),
            .hyphenWidth = size / 2,
            .spaceWidth = size / 2,
            .leaderWidth = size / 2};
}

std::optional<CharInfoMetrics> Measure(FontHandle font, const ReferenceChars& chars,
                                       std::optional<CharExtents> (*extentsOf)(FontHandle, CGlbChar))
{
    const std::optional<CharExtents> tall = extentsOf(font, chars.tall);
    const std::optional<CharExtents> hyphen = extentsOf(font, chars.hyphen);
    const std::optional<CharExtents> space = extentsOf(font, chars.space);
    const std::optional<CharExtents> leader = extentsOf(font, chars.leader);
    // One missing extent discards the whole result, so a caller never gets metrics that are partly
    // filled.
    if (!tall || !hyphen || !space || !leader)
        return std::nullopt;
    return CharInfoMetrics{tall->top, tall->bottom, hyphen->right, space->right, leader->right};
}

std::optional<CharInfoMetrics> MeasureCells(FontHandle font, const ReferenceChars& chars)
{
    const std::optional<CharInfoMetrics> metrics = Measure(font, chars, NVKGetCharExtents);
    // An ascent of zero or less counts as a failure too, which sends ComputeCharInfoExtents to the
    // estimate.
    return metrics && metrics->ascent > 0 ? metrics : std::nullopt;
}

std::optional<CharInfoMetrics> MeasureInk(FontHandle font, const ReferenceChars& chars)
{
    constexpr double kAscentsPerMargin = 15;

    std::optional<CharInfoMetrics> metrics = Measure(font, chars, NVKGetExactCharExtents);
    const std::optional<CharExtents> small = NVKGetExactCharExtents(font, chars.small);
    if (!metrics || !small)
        return std::nullopt;

    const int32_t ascent = std::max(metrics->ascent, small->top);
    // With tops of 1500 and 1200 and bottoms of 30 and 20, the margin is 1500 / 15 = 100, the
    // ascent 1600 and the descent 130. The margin is held in 64 bits so that the sums cannot
    // overflow before they are clamped.
    const int64_t margin = BvnMath::RoundToInt32(ascent / kAscentsPerMargin);
    metrics->ascent = BvnMath::ClampToInt32(ascent + margin);
    metrics->descent = BvnMath::ClampToInt32(std::max(metrics->descent, small->bottom) + margin);
    return metrics;
}

// Works on its own copy of the characters and replaces each with the first glyph that shaping
// gives for it. A character that cannot be placed, or yields no glyph, stays as it was.
ReferenceChars AsShapedGlyphs(ReferenceChars chars, const QmkTxt::WFormatter& formatter, FontHandle font,
                              CGlbLang language)
{
    const std::unique_ptr<GCPHelper> helper = formatter.CreateGCPHelper(font);
    for (CGlbChar* ch : {&chars.tall, &chars.hyphen, &chars.space, &chars.leader, &chars.small}) {
        if (helper->PlaceSingleChar(font, *ch, language, /*vertical=*/false) && helper->GetResults().NumGlyphs() > 0)
            *ch = CGlbChar::FromGlyphIndex(helper->GetResults().lpGlyphs.front());
    }
    return chars;
}

// A symbol font is kept, since no other has its characters.
void ApplySharedAttributesToFontData(const TXT_Attributes& shared, FontRequest& font)
{
    constexpr CGlbLang kLatin = CharacterStyle::Latin;
    // Picks the shared value where the shared attributes set the property, else the font's own.
    // The type_identity_t lets the getter alone decide Value, so `own` merely converts to it.
    const auto overlaid = [&]<typename Value>(FontProperty property, Value (CharacterStyle::*get)(CGlbLang) const,
                                              std::type_identity_t<Value> own) {
        return shared.UseFontProperty(kLatin, property) ? (shared.*get)(kLatin) : own;
    };

    if (!NVKIsSymbolFont(font.typeNum))
        font.typeNum = overlaid(FontProperty::TypeNum, &CharacterStyle::GetTypeNum, font.typeNum);
    font.size = overlaid(FontProperty::TypeSize, &CharacterStyle::GetTypeSize, font.size);

    FONTSTYLE& style = font.style;
    // Italic and weight are packed into one number. They are split so that shared attributes
    // setting just one of them leave the other as the entry had it.
    const auto [italic, weight] = SplitItalicWeight(style.weight);
    style.weight = CombineItalicWeight(overlaid(FontProperty::Italic, &CharacterStyle::GetItalic, italic),
                                       overlaid(FontProperty::Weight, &CharacterStyle::GetWeight, weight)) &
                   kAllWeights;
    style.underline = overlaid(FontProperty::Underline, &CharacterStyle::GetUnderline, style.underline);
    style.overline = overlaid(FontProperty::Overline, &CharacterStyle::GetOverline, style.overline);
    style.strikeOut = overlaid(FontProperty::Strikeout, &CharacterStyle::GetStrikeOut, style.strikeOut);
    style.script = overlaid(FontProperty::Script, &CharacterStyle::GetScript, style.script);
    style.effect = overlaid(FontProperty::Effect, &CharacterStyle::GetEffect, style.effect);
}

/// That of the first right-to-left font among the character's, the paragraph's and the default; else none.
CGlbLang RightToLeftLanguageFor(const CHARACTER& character, const TXT_Attributes& paraAttrs)
{
    for (const int font : {character.GetTypeNum(LookMode::Stored), paraAttrs.GetTypeNum(CharacterStyle::RTL),
                           NVKGetDefaultRTLFontNum()}) {
        if (NVKIsRTLFont(font)) {
            // The first right-to-left font ends the search even when it has no code page; later
            // candidates are then not tried.
            const std::optional<uint32_t> codePage = NVKGetCodePage(font);
            return codePage ? CGlbLang().SetFromCodePage(*codePage) : CGlbLang();
        }
    }
    return {};
}

/// True when the character runs from right to left but had a language that does not.
bool GiveRightToLeftLanguage(CHARACTERARRAY& chars, int32_t index, const TXT_Attributes& paraAttrs)
{
    const CHARACTER& character = chars.GetAt(index);
    if (!chars.IsRTLEnabled() || !character.IsRTL() || character.GetGlbLang().IsRTL())
        return false;
    const CGlbLang language = RightToLeftLanguageFor(character, paraAttrs);
    if (language.IsNULL())
        return false;

    // Only the language is marked as used, so nothing else is asked to change.
    TXT_Attributes attrs;
    attrs.SetUseLangID(true);
    attrs.SetGlbLang(language);
    chars.ApplyAttributes(index, attrs, paraAttrs);
    return true;
}

/// Measures the character's entry by the character. True when that gives other values.
bool RenewMetrics(const CHARACTER& character, const TXT_Attributes& paraAttrs)
{
    const ScopedFont font({.typeNum = character.GetTypeNum(LookMode::Shown),
                           .style = character.GetFontStyle(LookMode::Shown),
                           .size = character.GetTypeSize(LookMode::Shown),
                           .axes = &paraAttrs.GetVariableAxesProperty(character.GetGlbLang())});
    // Without a font the entry keeps its earlier metrics and counts as unchanged.
    if (!font)
        return false;

    CHARINFO& entry = character.GetOwnEntry();
    // Must be a copy, because ComputeCharInfoExtents overwrites the entry's metrics.
    const CharInfoMetrics before = entry.metrics;
    character.GetContainer()->ComputeCharInfoExtents(font, entry, paraAttrs);
    return entry.metrics != before;
}

} // namespace

// Works in passes: clear the marks, repair the indexes while marking the entries in use, then
// measure each marked entry by the first character that still has it. Text without characters only
// gets its base entry refreshed and reports no change.
bool CHARACTERARRAY::ValidateCharInfoFonts(const TXT_Attributes& paraAttrs)
{
    if (IsEmpty()) {
        UpdateCharInfoFontData(GetCharInfo(kBaseEntry), paraAttrs);
        return false;
    }

    // All indexes come first: a new language adds an entry, which a bad index could then happen to name.
    bool changed = false;
    int32_t lastToCheck = 0;
    // A mark left set would make its entry look already seen below, and lastToCheck could stop
    // short of it.
    for (const std::unique_ptr<CHARINFO>& entry : m_charInfos)
        entry->fontCheckPending = false;
    for (int32_t i = 0, count = GetCount(); i < count; ++i) {
        CHARACTER& character = GetAt(i);
        changed |= RepairStyleIndex(character);
        // Characters that change their language leave their entry to the next one.
        if (!std::exchange(GetCharInfo(character.GetStyleIndex()).fontCheckPending, true) || m_rtlEnabled)
            lastToCheck = i;
    }

    // For characters on entries 1, 1, 2, 1 the loop ends at index 2, where the last new entry
    // appears. With right-to-left text enabled it runs to the final character.
    for (int32_t i = 0; i <= lastToCheck; ++i) {
        const CHARACTER& character = GetAt(i);
        if (!GetCharInfo(character.GetStyleIndex()).fontCheckPending)
            continue;
        changed |= GiveRightToLeftLanguage(*this, i, paraAttrs);
        changed |= RenewMetrics(character, paraAttrs);
        // Clears the mark on the entry the character has now. After a language change that may
        // differ from the one tested above, which then stays pending for the next character using
        // it.
        character.GetOwnEntry().fontCheckPending = false;
    }
    // New languages, metrics or repaired indexes may have left entries equal to one another.
    if (changed)
        MergeEqualCharInfos();
    return changed;
}

void CHARACTERARRAY::UpdateCharInfoFontData(CHARINFO& entry, const TXT_Attributes& paraAttrs) const
{
    // The axes are looked up under the entry's stored language, while typeface and size use the
    // effective one, which may come from the sentinel.
    const CGlbLang own = entry.GetGlbLang();
    const CGlbLang language = LanguageOf(entry, *this);
    FontRequest request{.typeNum = entry.TypeNumOr(paraAttrs.GetTypeNum(language)),
                        .style = entry.GetOverrideTypeStyle(own, language, paraAttrs),
                        .size = entry.TypeSizeOr(paraAttrs.GetTypeSize(language)),
                        .axes = &entry.GetVariableAxesProperty(own)};
    // Applied last, so shared values win over both the entry and the paragraph.
    if (const TXT_Attributes* shared = GetSharedAttributes())
        ApplySharedAttributesToFontData(*shared, request);

    // The temporary font lives until the call returns, so the handle stays valid throughout the
    // measuring.
    ComputeCharInfoExtents(ScopedFont(request), entry, paraAttrs);
    // RenewMetrics later replaces only `metrics`; this keeps the values measured from the entry's
    // own request.
    entry.ownMetrics = entry.metrics;
}

void CHARACTERARRAY::ComputeCharInfoExtents(FontHandle font, CHARINFO& entry, const TXT_Attributes& paraAttrs,
                                            CGlbChar sample) const
{
    const CGlbLang language = LanguageOf(entry, *this);
    const ReferenceChars chars{.tall = sample.IsNull() ? TXTCHAR_CAPITAL_M : sample,
                               .leader = TabLeaderFor(language, paraAttrs)};

    // Without a sample the font's cells are measured; with one, the exact extents of that
    // character count.
    std::optional<CharInfoMetrics> metrics = sample.IsNull() ? MeasureCells(font, chars) : MeasureInk(font, chars);
    // Shaping is tried only after the plain measurement worked, and if the shaped one fails the
    // plain result stands.
    if (metrics && !sample.IsNull() && m_rtlEnabled && NVKGetOutputGlyphs(font))
        metrics = MeasureInk(font, AsShapedGlyphs(chars, GetFormatter(), font, language)).value_or(*metrics);
    // The estimate uses the paragraph's size for the language, even where the entry sets its own.
    entry.metrics = metrics ? *metrics : EstimatedMetrics(paraAttrs.GetTypeSize(language));
}
