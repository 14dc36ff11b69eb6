#include <algorithm>
#include <utility>
#include <vector>

#include "attributes/ParagraphGroups.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/LineArray.h"

using namespace QmkTxt;

namespace {

bool ConcernsParagraph(const TXT_Attributes& record)
{
    ParagraphUseFlags uses = record.GetParagraphUseFlags();
    uses.Clear(ParagraphUse::SelectedLevels);
    return !record.ApplyOnlyToCharacterStyleNotToParagraph() &&
           (uses.Any() || record.UseAppliedStyleset() || record.UseUnlinkParagraphStyles() ||
            record.GetUseIncrementLevelIndent() || record.UseUnlinkStyles() || record.RevertToStyle() ||
            record.UseRevertToStyleProperties() || !record.GetDeletedNamedStyles().empty());
}

void DropCharacterValues(TXT_Attributes& record)
{
    record.SetUseRangeKern(false);
    record.SetUseAnchor(false);
    record.SetUseHotLink(false);
    record.SetUseEmbeddedGraphic(false);
    record.SetUseFieldData(false);
    record.SetUseLangID(false);

    // The axes are the exception: those of a variable font go to the paragraph too.
    const CharacterUses before = record.GetUsageFlags();
    record.EnableAllCharacterStyleAttributes(false);
    for (CGlbLang language : CharacterStyle::Languages)
        record.SetUseVariableAxesProperties(language, before.Has(UseOf(language, FontProperty::VariableAxes)));
}

/// What a change of its attributes leaves a paragraph to do.
struct Aftermath
{
    bool renumber = false;
    bool reshape = false;
};

/// Applies the list settings, and takes them out of the record. A list entry cannot have a drop cap.
void ApplyListSettings(PARAGRAPH& paragraph, TXT_Attributes& record, Aftermath& aftermath)
{
    if (record.UseLevelOn() && record.GetLevelOn()) {
        if (paragraph.GetAttributes().GetDropCapOn()) {
            record.SetUseDropCapOn(true);
            record.SetDropCapOn(false);
            paragraph.UpdateDropCapChar(DropCapMode::Off);
            aftermath.reshape = true;
        }
        for (int level = 0; level < kListLevelCount; ++level)
            record.SetBulletFill(level, nullptr);
    }
    aftermath.renumber = paragraph.SyncLevelListStyle(&record, false);
    record.SetParagraphUseFlags({ParagraphUse::LevelListStyle, ParagraphUse::LevelOn}, false);
}

/// Deleting characters clears every mark, while the character values of the same change are still to reach the
/// marked characters that stay.
void DeleteKeepingMarks(PARAGRAPH& paragraph, int32_t first, int32_t end)
{
    std::vector<bool> marks;
    for (int32_t i = 0; i < paragraph.NumCharacters(); ++i) {
        if (i < first || i >= end)
            marks.push_back(paragraph.GetCharacter(i).IsMarked());
    }
    paragraph.DeleteChars(first, end);
    if (std::cmp_not_equal(paragraph.NumCharacters(), marks.size()))
        return;
    for (int32_t i = 0; i < paragraph.NumCharacters(); ++i)
        paragraph.GetCharacter(i).SetMarked(marks[i]);
}

/// A tab would otherwise become the drop cap. The text after the tabs stays where it was. A bullet stands before
/// them only until the paragraph leaves its list for the drop cap.
void TurnLeadingTabsIntoIndent(PARAGRAPH& paragraph, TXT_Attributes& record)
{
    const int32_t first = int32_t{paragraph.HasBullet()};
    if (paragraph.GetGlbCharAt(first) != HTABCHAR)
        return;
    if (!paragraph.IsShaped())
        paragraph.ShapeAllRuns();

    int32_t end = first;
    int64_t width = 0;
    while (paragraph.GetGlbCharAt(end) == HTABCHAR)
        width += paragraph.GetCharClusterWidth(end++);
    if (width > 0) {
        const int32_t indent =
            record.UseFirstLineIndent() ? record.GetFirstLineIndent() : paragraph.GetAttributes().GetFirstLineIndent();
        record.SetFirstLineIndent(BvnMath::ClampToInt32(indent + width));
        record.SetUseFirstLineIndent(true);
        DeleteKeepingMarks(paragraph, first, end);
    }
}

void PrepareDropCap(PARAGRAPH& paragraph, TXT_Attributes& record, Aftermath& aftermath)
{
    const TXT_Attributes& own = paragraph.GetAttributes();
    const bool on = record.GetDropCapOn();
    if (!record.UseDropCap()) {
        record.SetDropCap(own.GetDropCap());
        if (record.GetLinesToDrop() < 1)
            record.SetDropCapToDefaults();
        record.SetDropCapOn(on);
        record.SetUseDropCap(true);
    }
    if (!on)
        return;

    if (own.GetLevelOn()) {
        record.CopyLevelListStyleFrom(own);
        record.SetLevelOn(false);
        record.SetParagraphUseFlags({ParagraphUse::LevelListStyle, ParagraphUse::LevelOn}, true);
    }
    TurnLeadingTabsIntoIndent(paragraph, record);
    aftermath.reshape |= own.GetLinesToDrop() != record.GetLinesToDrop();
}

LineMetrics MeasureFirstLine(const PARAGRAPH& paragraph)
{
    if (LineRange lines; paragraph.GetLineRange(lines))
        return paragraph._GetText()._Line(lines.first).GetMaxAscentDescent(true);
    const CHARACTER& first = paragraph.Characters().GetAtClamped(0);
    return {first.GetFontMetric0(), first.GetFontMetric1(), first.GetTypeSize(LookMode::Stored)};
}

/// The length that a spacing of 1 stands for.
double UnitOf(TXT_SpacingMethod method, const LineMetrics& line)
{
    constexpr double kWhole = TXT_Spacing::kWhole;
    switch (method) {
    case TXT_SpacingMethod::CharacterHeight: return (double{0} + line.ascent + line.descent) / kWhole;
    case TXT_SpacingMethod::Absolute: return 1;
    case TXT_SpacingMethod::PointSize: return line.typeSize / kWhole;
    }
    return 0;
}

} // namespace

void PARAGRAPH::ConvertSpacingForMethod(TXT_Attributes& record) const
{
    if (!record.UseSpacingMethod() || record.GetParagraphUseFlags().HasAll(kVerticalSpacingUses) ||
        record.GetSpacingMethod() == m_attributes.GetSpacingMethod())
        return;

    const LineMetrics line = MeasureFirstLine(*this);
    const double from = UnitOf(m_attributes.GetSpacingMethod(), line);
    const double to = UnitOf(record.GetSpacingMethod(), line);
    const double factor = from != 0 && to != 0 ? from / to : 1;
    record.SetInterLineSpacing(BvnMath::RoundToInt32(m_attributes.GetInterLineSpacing() * factor));
    record.SetBeforeParaSpacing(BvnMath::RoundToInt32(m_attributes.GetBeforeParaSpacing() * factor));
    record.SetAfterParaSpacing(BvnMath::RoundToInt32(m_attributes.GetAfterParaSpacing() * factor));
    record.SetParagraphUseFlags(kVerticalSpacingUses, true);
}

void PARAGRAPH::MirrorTabsAndJustification(TXT_Attributes& record)
{
    if (!record.UseDirection())
        return;
    const bool rightToLeft = record.GetRTL();
    if (rightToLeft)
        m_chars.SetRTLEnabled(true);

    if (!record.UseTabs()) {
        TXT_Tabs tabs = m_attributes.GetTabs();
        for (TXT_Tab& tab : tabs.Used()) {
            if (tab.alignment == (rightToLeft ? TXT_TabAlign::Left : TXT_TabAlign::Right))
                tab.alignment = rightToLeft ? TXT_TabAlign::Right : TXT_TabAlign::Left;
        }
        record.SetTabs(tabs);
        record.SetUseTabs(true);
    }
    if (!record.UseJustify() && m_attributes.GetJustify() == (rightToLeft ? TXT_Justify::Left : TXT_Justify::Right)) {
        record.SetJustify(rightToLeft ? TXT_Justify::Right : TXT_Justify::Left);
        record.SetUseJustify(true);
    }
}

void PARAGRAPH::SetParagraphAttributes(const TXT_Attributes& given)
{
    if (!ConcernsParagraph(given))
        return;

    TXT_Attributes record = given;
    Aftermath aftermath;
    if (m_shared->artistic && m_chars.HasFittedKernInfo())
        record.SetUseJustify(false);
    if (record.UseLevelListStyle() || record.UseLevelOn())
        ApplyListSettings(*this, record, aftermath);
    DropCharacterValues(record);
    if (record.UseDropCap() || record.UseDropCapOn())
        PrepareDropCap(*this, record, aftermath);
    ConvertSpacingForMethod(record);
    MirrorTabsAndJustification(record);

    MergeAttributes(record);
    aftermath.renumber |= UpdateBulletCharacter() || record.GetUseIncrementLevelIndent() || record.UseLevelIndent();
    if (aftermath.renumber && m_level && m_level->_GetLevelList())
        m_level->_GetLevelList()->UpdateLevelStrings();
    if (UpdateDropCapChar() || aftermath.reshape || (aftermath.renumber && HasDropCap()))
        ShapeRange(0, kNoIndex);
}
