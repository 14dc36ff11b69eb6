// Each paragraph of a range takes a record: its paragraph values, its characters', and what a list or an empty
// paragraph asks for besides.

#include <algorithm>
#include <set>

#include <QmkTxt/LevelListStyle.h>
#include <QmkTxt/LevelStyle.h>

#include "attributes/ParagraphGroups.h"
#include "attributes/RangeSetting.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/LineArray.h"

using namespace QmkTxt;

namespace {

constexpr CGlbLang kLatin = CharacterStyle::Latin;

/// A paragraph value other than the selected-levels switch, or what stands for the paragraph's styles.
bool ConcernsParagraphs(const TXT_Attributes& record, bool dependsOnDeletedStyle)
{
    ParagraphUseFlags uses = record.GetParagraphUseFlags();
    uses.Clear(ParagraphUse::SelectedLevels);
    return uses.Any() || record.UseAppliedStyleset() || record.UseUnlinkParagraphStyles() ||
           record.GetUseIncrementLevelIndent() || record.UseUnlinkStyles() || record.UseUnlinkCharacterStyles() ||
           record.UseUnlinkFrameStyles() || record.RevertToStyle() || dependsOnDeletedStyle ||
           record.UseRevertToStyleProperties();
}

bool SetsCharacterValues(const TXT_Attributes& record)
{
    return record.UsesLanguageCharacterProperties() || record.GetUseIncrementFontSize() || record.UseCharAngle() ||
           record.UseCharHShift() || record.UseCharVShift() || record.UseCharFill() || record.UseCharOutline() ||
           record.UseCharBackFill() || record.UsePartialFillProperties() || record.UsePartialOutlineProperties() ||
           record.UsePartialBackFillProperties() || record.UseRangeKern() || record.UseAnchor() ||
           record.UseHotLink() || record.UseEmbeddedGraphic() || record.UseFieldData() || record.UseLangID() ||
           record.UseAppliedStyleset() || record.AnyOpenTypeAttrsEnabled() || record.UseAppliedCharacterStyle();
}

bool ConcernsCharacters(const TXT_Attributes& record, bool dependsOnDeletedStyle)
{
    return SetsCharacterValues(record) || record.UseUnlinkStyles() || record.UseUnlinkCharacterStyles() ||
           record.RevertToStyle() || dependsOnDeletedStyle || record.UseRevertToStyleProperties();
}

/// While character nodes are edited, a change of the list or the drop cap alone is meant for the paragraph whose
/// bullet or drop cap is the one marked character.
bool IsMeantForLeadCharOnly(const PARAGRAPH& paragraph, const TXT_Attributes& record)
{
    constexpr ParagraphUseFlags kLeadCharUses{ParagraphUse::LevelListStyle, ParagraphUse::LevelOn,
                                              ParagraphUse::LevelIndent,    ParagraphUse::LeftMargin,
                                              ParagraphUse::DropCap,        ParagraphUse::DropCapOn};
    ParagraphUseFlags uses = record.GetParagraphUseFlags();
    uses.Clear(ParagraphUse::SelectedLevels);
    uses.Clear(kLeadCharUses);
    return paragraph.GetSharedData().editMode == EditMode::CharacterNodes &&
           (record.UseLevelListStyle() || record.UseDropCap()) && !uses.Any() && !SetsCharacterValues(record);
}

bool UsesSpacingOrSizes(const TXT_Attributes& record)
{
    return record.UsesLanguageCharacterProperties() || record.GetUseIncrementFontSize() || record.UseJustify() ||
           (record.GetParagraphUseFlags() & kSpacingUses).Any() || record.UseRangeKern();
}

bool LevelsOn(const PARAGRAPH& paragraph)
{
    TXT_Attributes own;
    paragraph.GetAttributesAtChar(own, 0, true, true);
    return own.GetLevelOn();
}

TXT_LevelListType ListTypeAt(const ParagraphStyle& style, int level)
{
    return style.GetBulletLevelListStyle(level)->GetLevelListType();
}

bool IsBulletList(TXT_LevelListType type)
{
    return type == TXT_LevelListType::Bullet;
}

/// The working record takes the other's list, in which the selected levels switch between bullets and numbers as the
/// record asked.
void CopyLevelListTypeFromParagraph(TXT_Attributes& working, int level, const std::set<int>& levels,
                                    TXT_LevelListType wanted, const PARAGRAPH& other)
{
    working.CopyLevelListStyleFrom(other.GetAttributes());
    if (IsBulletList(wanted) == IsBulletList(ListTypeAt(working, level)))
        return;
    for (const int selected : levels)
        working.SetBulletLevelListStyle(selected, wanted);
}

/// The working record of one call of SetTextAttributes, with what it must be restored to between paragraphs.
class RangeChange
{
public:
    RangeChange(TextImp& text, const TXT_Attributes& record, const CharRange& range)
        : m_text(text),
          m_given(record),
          m_working(record),
          m_listStyle(record.GetLevelListStyle()),
          m_dependsOnDeletedStyle(text.HasStyleDependency(Styles::StyleSpan(record.GetDeletedNamedStyles()))),
          m_selectedLevelsOn(record.UseSelectedLevels() && record.GetLevelOn()),
          m_range(range)
    {
        if (m_selectedLevelsOn) {
            for (int32_t i = range.start.paragraph; i <= range.end.paragraph; ++i)
                m_selectedLevels.insert(text._Paragraph(i).GetLevelIndent());
        }
    }

    bool Run()
    {
        bool result = true;
        for (int32_t i = m_range.start.paragraph; i <= m_range.end.paragraph && result; ++i)
            result = ChangeParagraph(i);
        return result;
    }

private:
    bool ChangeParagraph(int32_t index)
    {
        PARAGRAPH& paragraph = m_text._Paragraph(index);
        if (m_restorePending)
            Restore();
        SwitchLevels(paragraph);
        SizeBulletsForSelectedLevels(paragraph);
        FollowSelectedListTypes(paragraph);

        if (HoldsNoText(paragraph) && m_text.GetEditMode() != EditMode::CharacterNodes &&
            !(paragraph.HasBullet() && m_working.UseCharBackFill())) {
            if (paragraph.HasBullet() && m_working.UseTypeSize(kLatin)) {
                m_working.SetUseLevelOn(true);
                m_working.SetLevelOn(LevelsOn(paragraph));
            }
            paragraph.AdjustListIndents(m_working);
            paragraph.ApplyTextAttributes(m_working);
            m_restorePending = true;
            ForgetOutlineBox();
            return true;
        }

        Mark(paragraph, index);
        bool result = true;
        if (TakesParagraphValues(paragraph))
            ChangeParagraphValues(paragraph, index);
        if (ConcernsCharacters(m_working, m_dependsOnDeletedStyle))
            result = ChangeCharacters(paragraph);
        ForgetOutlineBox();
        return result;
    }

    /// The outline that was measured no longer fits new sizes or spacing.
    void ForgetOutlineBox()
    {
        if (UsesSpacingOrSizes(m_working))
            m_text.GetStreamInfo().outlineBoxValid = false;
    }

    /// Takes back what the previous paragraph changed in the working record.
    void Restore()
    {
        m_working.SetUseTypeSize(kLatin, m_given.UseTypeSize(kLatin));
        m_working.SetTypeSize(kLatin, m_given.GetTypeSize(kLatin));
        m_working.SetUseLevelListStyle(m_given.UseLevelListStyle());
        m_working.SetUseLevelOn(m_given.UseLevelOn());
        m_working.SetLevelOn(m_given.GetLevelOn());
        m_working.SetLevelListStyle(m_listStyle);
        m_working.SetParagraphUseFlags(kIndentUses, false);
        m_working.SetParagraphUseFlags(m_given.GetParagraphUseFlags() & kIndentUses, true);
        m_working.SetIndents(m_given.GetIndents());
        m_restorePending = false;
    }

    void SwitchLevels(const PARAGRAPH& paragraph)
    {
        if (!m_working.UseLevelOn())
            return;
        if (!m_working.GetLevelOn()) {
            // The first line of a former item no longer stands out from the others.
            if (LevelsOn(paragraph)) {
                m_working.SetUseFirstLineIndent(true);
                m_working.SetFirstLineIndent(0);
                m_restorePending = true;
            }
            return;
        }
        const STREAMINFO& stream = m_text.GetStreamInfo();
        if (HoldsNoText(paragraph) && m_range.start.paragraph == m_range.end.paragraph &&
            stream.insertAttributesPending && stream.insertAttributes.UseTypeSize(kLatin)) {
            m_working.SetUseTypeSize(kLatin, true);
            m_working.SetTypeSize(kLatin, stream.insertAttributes.GetTypeSize(kLatin));
            m_restorePending = true;
        }
    }

    void SizeBulletsForSelectedLevels(const PARAGRAPH& paragraph)
    {
        if (!m_selectedLevelsOn || (paragraph.Level() && paragraph.HasBullet()))
            return;
        const TXT_Attributes& own = paragraph.GetAttributes();
        const int32_t size = own.GetTypeSize(own.GetGlbLang());
        for (int level = 0; level < kListLevelCount; ++level)
            m_working.SetBulletTypeSize(level, size);
    }

    void FollowSelectedListTypes(const PARAGRAPH& paragraph)
    {
        if (m_selectedLevels.empty() || !m_selectedLevelsOn)
            return;
        const int level = paragraph.GetLevelIndent();
        const TXT_LevelListType wanted = ListTypeAt(m_working, level);
        if (paragraph.Level()) {
            CopyLevelListTypeFromParagraph(m_working, level, m_selectedLevels, wanted, paragraph);
            return;
        }
        const int32_t index = paragraph.Index(true);
        if (index >= 1 && m_text._Paragraph(index - 1).Level())
            CopyLevelListTypeFromParagraph(m_working, level, m_selectedLevels, wanted, m_text._Paragraph(index - 1));
    }

    void Mark(PARAGRAPH& paragraph, int32_t index)
    {
        const auto [first, last] = m_range;
        const EditMode mode = m_text.GetEditMode();
        if (index != first.paragraph && index != last.paragraph) {
            paragraph.MarkAllChars(mode);
            return;
        }
        paragraph.ClearCharMarks();
        paragraph.MarkCharsInRange(index == first.paragraph ? first.character : 0,
                                   index == last.paragraph ? last.character : paragraph.NumCharacters(), mode);
        // Past a bullet, so that a new list's bullets take the size of the text.
        constexpr int32_t kFirstAfterBullet = 1;
        if (index == first.paragraph)
            paragraph.GetAttributesAtChar(m_first, kFirstAfterBullet, false, true);
    }

    bool TakesParagraphValues(const PARAGRAPH& paragraph) const
    {
        if (!ConcernsParagraphs(m_working, m_dependsOnDeletedStyle))
            return false;
        const bool forced = m_working.UseUnlinkStyles() || m_working.UseUnlinkCharacterStyles() ||
                            m_working.UseUnlinkParagraphStyles() || m_working.UseUnlinkFrameStyles() ||
                            m_working.RevertToStyle() || m_dependsOnDeletedStyle ||
                            m_working.UseRevertToStyleProperties();
        return forced || !IsMeantForLeadCharOnly(paragraph, m_working) ||
               (paragraph.CountMarkedChars() == 1 && paragraph.IsLeadCharMarked());
    }

    void ChangeParagraphValues(PARAGRAPH& paragraph, int32_t index)
    {
        TXT_Attributes record = m_working;
        // The bullet of a new list takes the size of the text of the first paragraph.
        if (record.UseLevelOn() && record.GetLevelOn() && !m_given.UseTypeSize(kLatin)) {
            record.SetUseTypeSize(kLatin, m_first.UseTypeSize(kLatin));
            record.SetTypeSize(kLatin, m_first.GetTypeSize(kLatin));
        }
        if (record.UseDirection())
            m_text.ChangePathAlignmentForSetRTLDirection(record, index);
        if (record.GetUseIncrementLevelIndent()) {
            record.SetUseLevelIndent(true);
            record.SetLevelIndent(record.GetIncrementLevelIndent() + paragraph.GetLevelIndent());
        }
        paragraph.SetParagraphAttributes(record);
    }

    bool ChangeCharacters(PARAGRAPH& paragraph) const
    {
        const bool result = paragraph.SetCharacterAttributes(m_working);
        if (result && m_dependsOnDeletedStyle)
            paragraph.CleanupCharacterStyles(/*trim=*/true);
        return result;
    }

    TextImp& m_text;
    const TXT_Attributes& m_given;
    TXT_Attributes m_working;
    const WTXT_LevelListStyle m_listStyle;
    TXT_Attributes m_first;
    std::set<int> m_selectedLevels;
    const bool m_dependsOnDeletedStyle;
    const bool m_selectedLevelsOn;
    const CharRange m_range;
    bool m_restorePending = false;
};

/// Without a line for the start, every line; without one for the end, all from the start on.
void MarkForRebreaking(TextImp& text, const CharRange& range, bool withLineAfter)
{
    const int32_t count = text._Lines().Count();
    const int32_t first = text.CurrentLine(CharIndex(range.start.paragraph, 0), LineScope::Valid);
    int32_t last = count - 1;
    if (first >= 0) {
        const CharIndex end(range.end.paragraph, text.NumCharacters(range.end.paragraph));
        if (const int32_t line = text.CurrentLine(end, LineScope::Valid); line >= 0)
            last = withLineAfter && line < count - 1 ? line + 1 : line;
    }
    for (int32_t line = std::max(first, 0); line <= last; ++line)
        text.SetRebreak(line, REBREAKTYPE::Rebreak);
}

} // namespace

bool TextImp::SetTextAttributes(const TXT_Attributes& record, const CharRange& range)
{
    const bool result = RangeChange(*this, record, range).Run();
    MarkForRebreaking(*this, range, record.UseAfterParaSpacing());
    return result;
}
