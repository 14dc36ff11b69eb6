// Searching characters by their attributes.

#include "chars/CharacterArray.h"
#include "chars/Kerning.h"
#include "styleprops/StyleOperations.h"

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkFnt/FontManager.h>
#include <QmkTxt/Attributes.h>
#include <QmkTxt/EmbeddedGraphic.h>
#include <QmkTxt/FieldData.h>

using QmkTxt::BothAbsentOrSame;
using QmkTxt::FontProperty;
using QmkTxt::SameText;

namespace {

// Looks for the first unbroken stretch of characters, within a given range, whose stored look
// agrees with an attribute record. What the record does not use is not compared. Font, paint and
// attachments are judged once for each style entry and the verdict is remembered, while kerning,
// shifts and angle are judged character by character. The stretch found is written back into the
// caller's range, which is invalidated when there is none.
constexpr LookMode kStored = LookMode::Stored;

// A family is searched for in one character set, and found in all.
bool MatchesFace(int wanted, int face)
{
    if (wanted == face)
        return true;
    // The wanted face is looked up anew in the language of the candidate's character set, and the
    // candidate matches if that lookup lands on it. Without a character set or a language, only
    // the same number matches.
    const std::optional<uint8_t> charSet = NVKGetCharSet(face);
    const std::optional<LANGID> id = charSet ? CGlbLang().SetFromCharSet(*charSet).GetWinLangID() : std::nullopt;
    return id && NVKFindFontForLanguageID(*id, wanted, {.ansiWillDo = true}) == face;
}

bool MatchesAxes(const TXT_Attributes& attrs, const CHARACTER& character)
{
    // Asks the entry itself, not the resolved look: entry and record must agree on whether the
    // axes are in use as well as on their value.
    const CGlbLang language = character.GetGlbLang();
    const CHARINFO& entry = character.GetOwnEntry();
    return entry.UseVariableAxesPropertiesForOwnLang() == attrs.UseVariableAxesProperties(language) &&
           entry.GetVariableAxesProperty(entry.GetGlbLang()) == attrs.GetVariableAxesProperty(language);
}

bool MatchesFont(const TXT_Attributes& attrs, const CHARACTER& character)
{
    const CGlbLang language = character.GetGlbLang();
    // A property that the record does not use matches whatever the character has. Both sides are
    // read for the character's own language, as a record can hold another value for each.
    const auto matches = [&](FontProperty property, auto wanted, auto actual) {
        return !attrs.UseFontProperty(language, property) ||
               (attrs.*wanted)(language) == (character.*actual)(kStored, language);
    };
    return matches(FontProperty::Weight, &CharacterStyle::GetWeight, &CHARACTER::GetWeight) &&
           matches(FontProperty::Italic, &CharacterStyle::GetItalic, &CHARACTER::GetItalic) &&
           matches(FontProperty::Underline, &CharacterStyle::GetUnderline, &CHARACTER::GetUnderline) &&
           matches(FontProperty::Overline, &CharacterStyle::GetOverline, &CHARACTER::GetOverline) &&
           matches(FontProperty::Strikeout, &CharacterStyle::GetStrikeOut, &CHARACTER::GetStrikeOut) &&
           matches(FontProperty::Script, &CharacterStyle::GetScript, &CHARACTER::GetScript) &&
           matches(FontProperty::Effect, &CharacterStyle::GetEffect, &CHARACTER::GetEffect) &&
           matches(FontProperty::TypeSize, &CharacterStyle::GetTypeSize, &CHARACTER::GetTypeSize) &&
           (!attrs.UseTypeNum(language) || MatchesFace(attrs.GetTypeNum(language), character.GetTypeNum(kStored))) &&
           (!attrs.UseVariableAxesPropertiesForOwnLang() || MatchesAxes(attrs, character));
}

bool MatchesPaint(const TXT_Attributes& attrs, const CHARACTER& character)
{
    // A record that uses a paint but holds none sets no condition. One that holds a paint fails on
    // a character without it.
    const auto matches = [](const auto* wanted, const auto* actual) {
        return !wanted || (actual && wanted->IsEquivalentTo(*actual));
    };
    return (!attrs.UseCharFill() || matches(attrs.GetCharFill(), character.GetFill(kStored))) &&
           (!attrs.UseCharOutline() || matches(attrs.GetCharOutline(), character.GetOutline(kStored))) &&
           (!attrs.UseCharBackFill() || matches(attrs.GetCharBackFill(), character.GetBackFill(kStored)));
}

bool MatchesAttachments(const TXT_Attributes& attrs, const CHARACTER& character)
{
    // The caller keeps one verdict for a whole entry, so only what its characters have in common
    // may be tested here.
    return (!attrs.UseLangID() || attrs.GetGlbLang() == character.GetGlbLang()) &&
           (!attrs.UseAnchor() || SameText(attrs.GetAnchor(), character.GetAnchor(kStored))) &&
           (!attrs.UseHotLink() || SameText(attrs.GetHotLink(), character.GetHotLink(kStored))) &&
           (!attrs.UseEmbeddedGraphic() ||
            BothAbsentOrSame(attrs.GetGraphic(), character.GetGraphic(), std::equal_to<>())) &&
           (!attrs.UseFieldData() ||
            BothAbsentOrSame<FieldData>(attrs.GetFieldData(), character.GetFieldData(), SameFieldData));
}

// Kerning, and what a path adds, differ among the characters of one entry.
bool MatchesPlacement(const TXT_Attributes& attrs, const CHARACTER& character)
{
    constexpr ShiftPart kTotal = ShiftPart::Total;
    // The percentage is turned into kerning steps first, with the same rounding and limits: one
    // that comes to -25 steps is cut to -20 and matches a character with -20.
    return (!attrs.UseRangeKern() || KerningOfPercent(attrs.GetRangeKern()) == character.GetKerning()) &&
           (!attrs.UseCharAngle() || attrs.GetCharAngle() == character.GetCharAngle(kTotal, kStored)) &&
           (!attrs.UseCharHShift() || attrs.GetCharHShift() == character.GetCharHShift(kTotal, kStored)) &&
           (!attrs.UseCharVShift() || attrs.GetCharVShift() == character.GetCharVShift(kTotal, kStored));
}

} // namespace

bool CHARACTERARRAY::MatchesAttributes(const TXT_Attributes& attrs, QmkTxt::SimpleCharRange& range) const
{
    // With nothing to compare, a filled array matches and the range stays as it came.
    if (IsEmpty() || !attrs.AnyCharAttrsEnabled())
        return !IsEmpty();
    // With 10 characters, 4 to 50 becomes 4 to 9. A range that runs backward finds nothing.
    int32_t first = std::clamp(range.first, 0, GetCount() - 1);
    const int32_t limit = std::clamp(range.last, 0, GetCount() - 1);

    // Empty means not judged yet, which a plain false could not be told from.
    std::vector<std::optional<bool>> entryMatches(m_charInfos.size());
    const auto matches = [&](int32_t index) {
        const CHARACTER& character = GetAt(index);
        std::optional<bool>& verdict = entryMatches[character.GetStyleIndex()];
        if (!verdict)
            verdict =
                MatchesFont(attrs, character) && MatchesPaint(attrs, character) && MatchesAttachments(attrs, character);
        return *verdict && MatchesPlacement(attrs, character);
    };

    while (first <= limit && !matches(first))
        ++first;
    if (first > limit) {
        range.Invalidate();
        return false;
    }
    // With matches at 3, 4, 5 and 8, the range becomes 3 to 5. The one at 8 is left for a search
    // that starts later.
    int32_t last = first;
    while (last < limit && matches(last + 1))
        ++last;
    range.Set(first, last);
    return true;
}
