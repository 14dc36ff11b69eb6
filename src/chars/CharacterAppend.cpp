// Taking over the characters of another paragraph.

#include "chars/Attachments.h"
#include "chars/CharacterArray.h"
#include "core/Paragraph.h"
#include "styleprops/StyleOperations.h"

#include <BvnComponent/MessageMgr.h>
#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnResources/Resources.h>

#include <algorithm>

using QmkTxt::BothAbsentOrSame;

namespace {

constexpr LookMode kStored = LookMode::Stored;

// The font is filed under the language the entry already has, so that language must be set before
// this runs. The use flags make the values count as the entry's own.
void TakeFont(CHARINFO& entry, const CHARACTER& source)
{
    const CGlbLang language = entry.GetGlbLang();
    entry.SetTypeNum(language, source.GetTypeNum(kStored));
    entry.SetTypeSize(language, source.GetTypeSize(kStored));
    entry.SetTypeStyle(language, source.GetFontStyle(kStored));
    entry.SetVariableAxesProperty(language, source.GetVariableAxes(kStored));
    for (const QmkTxt::FontProperty property : QmkTxt::kFontProperties)
        entry.SetUseFontProperty(language, property, true);
}

void TakePlacement(CHARINFO& entry, const CHARACTER& source)
{
    entry.SetCharHShift(source.GetCharHShift(ShiftPart::Total, kStored));
    entry.SetCharVShift(source.GetCharVShift(ShiftPart::Total, kStored));
    entry.SetCharAngle(source.GetCharAngle(ShiftPart::Total, kStored));
    entry.SetUseCharHShift(true);
    entry.SetUseCharVShift(true);
    entry.SetUseCharAngle(true);
}

void TakeFeatures(CHARINFO& entry, const CHARACTER& source, const TXT_Attributes& paraAttrs)
{
    const std::vector<opentype_feature_record> wanted = source.GetOpenTypeFeatureRecords();
    entry.SetOpenTypeFeatureRecords(wanted);

    // Records name only what is on. The rest must not come on by default, or through the new paragraph.
    std::vector<opentype_feature_record> resulting;
    // Asked once the wanted records are in the entry, so the answer is what entry and paragraph
    // give together. If liga is wanted and liga and kern come back, kern gets an explicit 0.
    paraAttrs.GetOpenTypeFeatureRecords(entry, resulting);
    for (const opentype_feature_record& record : resulting) {
        if (std::ranges::find(wanted, record) == wanted.end())
            entry.SetOpenTypeFeature(GetOpenTypeFeatureStyleProperty(record.tag), 0, /*enforce=*/false);
    }
}

// A paint is left out when the source has none of its own and looks like the new paragraph anyway,
// so the character goes on following its paragraph. One that is absent on just one side counts as
// different.
void TakePaint(CHARINFO& entry, const CHARACTER& source, const TXT_Attributes& paraAttrs)
{
    const CHARINFO& own = source.GetOwnEntry();
    if (own.UseCharFill() ||
        !BothAbsentOrSame(source.GetFill(kStored), paraAttrs.GetCharFill(), &WFillHandle::SameContentsAs))
        source.CopyFillTo(entry, kStored);
    if (own.UseCharOutline() ||
        !BothAbsentOrSame(source.GetOutline(kStored), paraAttrs.GetCharOutline(), &WOutlineHandle::SameContentsAs))
        source.CopyOutlineTo(entry, kStored);
    if (own.UseCharBackFill() ||
        !BothAbsentOrSame(source.GetBackFill(kStored), paraAttrs.GetCharBackFill(), &WFillHandle::SameContentsAs))
        source.CopyBackFillTo(entry, kStored);
}

/// The entry that gives a character the look of `source` in a paragraph with other attributes.
std::unique_ptr<CHARINFO> EntryForLookOf(const CHARACTER& source, const TXT_Attributes& paraAttrs)
{
    auto entry = std::make_unique<CHARINFO>();
    entry->SetAppliedCharacterStyle(source.GetAppliedCharacterStyle(kStored));
    // Without this flag GetEntryLanguage would answer with the language of entry 0.
    entry->SetUseLangID(true);
    entry->SetGlbLang(source.GetGlbLang());
    TakeFont(*entry, source);
    TakePlacement(*entry, source);
    TakeFeatures(*entry, source, paraAttrs);
    TakePaint(*entry, source, paraAttrs);
    CopyAttachments(source, *entry);
    return entry;
}

} // namespace

void CHARACTERARRAY::ShowParagraphFullWarning()
{
    BvnComponent::MessageMgr::ShowWarning(Framework::Resources::GetString(u"548d4aa7-9732-4d6b-baea-8943e4fe62de"));
}

bool CHARACTERARRAY::AppendCharacters(const CHARACTERARRAY& source, const TXT_Attributes& paraAttrs)
{
    ClearRunEnds();
    // Has to come before the loop, which reads the merged direction when it picks a slot.
    SetRTLEnabled(m_rtlEnabled || source.m_rtlEnabled);
    // With 31,990 characters here and 25 in the source, 10 are taken and 15 dropped. An array
    // already over the limit gives a negative room, which becomes 0.
    const int32_t taken = std::clamp(kMaxCharacters - GetCount(), 0, source.GetCount());
    if (taken < source.GetCount())
        ShowParagraphFullWarning();

    // By the source's entry, then by direction.
    std::vector<std::array<int32_t, 2>> entries(source.m_charInfos.size(), {QmkTxt::kNoIndex, QmkTxt::kNoIndex});
    for (int32_t i = 0; i < taken; ++i) {
        const CHARACTER& original = source.GetAt(i);
        // A reference into the lookup table, so the index stored below serves the later characters
        // of the same source entry and direction. The second slot stays unused while right-to-left
        // is off.
        int32_t& styleIndex = entries[original.GetStyleIndex()][m_rtlEnabled && original.IsRTL()];
        if (styleIndex < 0) {
            std::unique_ptr<CHARINFO> entry = EntryForLookOf(original, paraAttrs);
            UpdateCharInfoFontData(*entry, paraAttrs);
            styleIndex = AddCharInfo(std::move(entry));
        }

        CHARACTER& copy = InsertCharacter(GetCount(), &original);
        // With the table full, styleIndex is -1 and the copy lands on entry 0. It stays in the
        // paragraph and is counted there before the append gives up, as do the copies made before
        // it.
        copy.SetStyleIndex(std::max(styleIndex, kBaseEntry));
        ++copy.GetOwnEntry().refCount;
        if (styleIndex < 0)
            return false;
    }
    return true;
}
