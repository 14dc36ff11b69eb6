/*
 * Splits a paragraph in two at a character index: the paragraph itself keeps the front, and a new
 * one handed to the caller takes the rest. Where characters follow the index, the whole paragraph
 * is copied and the opposite part is cut from each. At or past the end, an empty paragraph is
 * built and given formatting from the first. Changes to list and drop cap settings travel in an
 * attribute record that is merged into the paragraphs concerned.
 */
#include <QmkTxt/DuplicationContext.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"

namespace {

/// Makes the record a copy of the paragraph's attributes that changes nothing yet.
void StartFrom(const PARAGRAPH& paragraph, TXT_Attributes& record)
{
    record.CopyFrom(paragraph.GetAttributes(), nullptr);
    record.EnableAllParaAttrs(false, /*skipArtistic=*/false);
    record.EnableAllCharAttrs(false);
}

void TurnDropCapOff(TXT_Attributes& record)
{
    // The record starts with its settings disabled, so the value below takes part in a merge only
    // once this flag is on.
    record.SetUseDropCap(true);
    record.SetDropCapOn(false);
}

void SetListLevel(TXT_Attributes& record, bool on)
{
    record.SetUseLevelOn(true);
    record.SetLevelOn(on);
}

bool WantsLeadingCharacter(const PARAGRAPH& paragraph)
{
    const TXT_Attributes& attributes = paragraph.GetAttributes();
    return !paragraph.GetSharedData().artistic && (attributes.GetDropCapOn() || attributes.GetLevelOn());
}

void LeaveList(PARAGRAPH& head, PARAGRAPH& tail, TXT_Attributes& record)
{
    SetListLevel(record, false);
    for (PARAGRAPH* paragraph : {&head, &tail}) {
        paragraph->MergeAttributes(record);
        paragraph->RemoveFromLevelList();
    }
}

void Cut(PARAGRAPH& paragraph, int32_t first, int32_t end)
{
    paragraph.DeleteChars(first, end);
    paragraph.CleanupCharacterStyles(/*trim=*/false);
}

std::unique_ptr<PARAGRAPH> CopyAsNextParagraph(const PARAGRAPH& paragraph)
{
    QmkTxt::DuplicationContext context(paragraph._GetText(), &paragraph._GetText());
    auto copy = std::make_unique<PARAGRAPH>(paragraph, context);
    copy->GetFitTxtScaleData() = {};
    // The copy needs its own list entry, placed directly after the original's to keep the order of
    // the paragraphs.
    if (paragraph.HasBullet() && paragraph.Level())
        copy->SetLevel(paragraph.Level()->InsertAfter(*copy));
    return copy;
}

/// The drop cap stays with the head. A split right after the bullet ends the list for both.
void ShareLeadingCharacter(PARAGRAPH& head, PARAGRAPH& tail, bool headKeptBullet)
{
    TXT_Attributes record;
    StartFrom(head, record);
    // A drop cap is dealt with first, so a paragraph that also has a list level stays in its list
    // here.
    if (head.GetAttributes().GetDropCapOn()) {
        TurnDropCapOff(record);
        tail.MergeAttributes(record);
    } else if (headKeptBullet && head.NumCharacters() == 1) {
        LeaveList(head, tail, record);
    }
}

std::unique_ptr<PARAGRAPH> SplitInside(PARAGRAPH& head, int32_t index, SplitOptions options)
{
    std::unique_ptr<PARAGRAPH> tail = CopyAsNextParagraph(head);
    // Read before the cut, which can bring a bullet back: a split at 0 may leave the head with one
    // bullet character too, yet must not end the list.
    const bool headKeptBullet = head.HasBullet() && index > 0;
    Cut(head, index, head.NumCharacters());
    head.TypeAndSpellAssist(head.NumCharacters());
    if (WantsLeadingCharacter(head))
        ShareLeadingCharacter(head, *tail, headKeptBullet);

    // The tail is still a full copy, so the index means the same place in it. With a return at 5
    // and text from 6, the head keeps 0 to 4 and the tail starts at 6; the return stays in
    // neither.
    while (!options.asItStands && tail->IsCReturnAt(index))
        ++index;
    Cut(*tail, 0, index);
    return tail;
}

std::unique_ptr<PARAGRAPH> SplitAtEnd(PARAGRAPH& head, SplitOptions options)
{
    auto tail = std::make_unique<PARAGRAPH>(
        head._GetText(), head.GetAttributes().GetGlbLang(),
        NewParagraphOptions{.style = &head.GetStyleset(), .rightToLeft = head.IsDefaultRTL()});

    // A bullet or drop cap takes one character, so a count of 1 with a bullet means no text, while
    // 2 means there is some.
    const bool holdsText = head.NumCharacters() > (head.HasBullet() || head.HasDropCap() ? 1 : 0);
    if (!holdsText && !WantsLeadingCharacter(head))
        return tail;

    TXT_Attributes record;
    if (holdsText)
        head.GetAttributesAtChar(record, head.NumCharacters() - 1, true, false);
    else
        StartFrom(head, record);

    // Splitting an item that has no text ends the list for both paragraphs instead of adding
    // another blank item.
    if (!holdsText && head.GetAttributes().GetLevelOn() && !options.asItStands) {
        LeaveList(head, *tail, record);
        return tail;
    }
    if (head.HasDropCap())
        TurnDropCapOff(record);
    // With the list continued and no bullet in the head, the record's level setting is left as it
    // was.
    if (!options.continueList || head.HasBullet())
        SetListLevel(record, options.continueList);
    tail->MergeAttributes(record);
    return tail;
}

} // namespace

std::unique_ptr<PARAGRAPH> PARAGRAPH::Split(int32_t index, SplitOptions options)
{
    index = std::max(index, 0);
    std::unique_ptr<PARAGRAPH> tail =
        index < NumCharacters() ? SplitInside(*this, index, options) : SplitAtEnd(*this, options);
    UpdateBulletCharacter();
    return tail;
}
