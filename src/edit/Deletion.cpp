// Deleting: a unit at the caret, or the selection, with the paragraphs that it spans joined into one.

#include <algorithm>

#include <BvnComponent/MessageMgr.h>

#include "core/CharConstants.h"
#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "edit/PartialBackup.h"
#include "edit/UndoImp.h"
#include "format/LineArray.h"

namespace {

using QmkTxt::CharIndex;
using UNDOOPERATION = UndoAPI::UNDOOPERATION;

/// Turns a caret into a selection of the unit to delete. Failed when there is nothing of that unit to take.
TXT_RESULT SelectUnit(TextImp& text, DELETIONTYPE type)
{
    ForbiddenLocalUndo forbidden(text.ImpUndo());
    const CharIndex caret = text.GetStreamInfo().selection.GetSelectionPoint();
    const bool hasBullet =
        caret.paragraph >= 0 && caret.paragraph < text.NumParagraphs() && text._Paragraph(caret.paragraph).HasBullet();
    switch (type) {
    case DELETIONTYPE::NextChar:
        // Delete before the bullet takes the first letter of the item, not the bullet.
        if (hasBullet && caret.character == 0)
            text.MoveCaret(nullptr, caret.paragraph, 1);
        return text.UpdateSelection(nullptr, MOVEMENTTYPE::NextChar, false);
    case DELETIONTYPE::PrevChar:
        // Backspace after the bullet joins the item to the paragraph before.
        if (hasBullet && caret.character == 1)
            text.MoveCaret(nullptr, caret.paragraph, 0);
        return text.UpdateSelection(nullptr, MOVEMENTTYPE::PrevChar, true);
    case DELETIONTYPE::NextWord: return text.UpdateSelection(nullptr, MOVEMENTTYPE::NextWord, false);
    case DELETIONTYPE::PrevWord: return text.UpdateSelection(nullptr, MOVEMENTTYPE::PrevWord, false);
    case DELETIONTYPE::SelectionOnly: return TXT_RESULT::Done;
    default: return TXT_RESULT::Failed;
    }
}

bool NothingSelected(const TextImp& text)
{
    return text.GetEditMode() == EditMode::None ||
           (text.GetEditMode() != EditMode::CharacterNodes && text.GetStreamInfo().selection.IsSelectionEmpty());
}

/// The caret after a deletion goes with a line break that it stands before, so that it is drawn on the line the break
/// ends.
bool SelectedNextAfterDeletion(const TextImp& text, CharIndex caret)
{
    const PARAGRAPH& paragraph = text._Paragraph(caret.paragraph);
    if (text.IsAmbiguous(caret.paragraph, caret.character))
        return paragraph.IsCReturnAt(caret.character) && paragraph.IsCReturnAt(caret.character - 1);
    return paragraph.IsCReturnAt(caret.character);
}

/// What the first line of artistic text covered, which its redraw after a deletion needs not go beyond.
EditBounds FirstLineBounds(const TextImp& text, int32_t line)
{
    if (!text.IsArtisticText() || line != 0 || text._Lines().Count() == 0)
        return {};
    const RECT box = text.GetQuickLineBBox(0);
    return {box.top, -box.bottom};
}

int32_t LeadingBullets(const PARAGRAPH& paragraph)
{
    return paragraph.HasBullet() ? 1 : 0;
}

/// How long the paragraph is that a deletion from (first, from) to (last, to) leaves. A bullet stands only before
/// what the joined paragraph holds, whether it is the first item's or the one that a paragraph outside the list takes
/// over with the item; the bullet of the second item goes.
int32_t JoinedLength(const PARAGRAPH& first, int32_t from, const PARAGRAPH& last, int32_t to)
{
    const int32_t head = std::max(from - LeadingBullets(first), 0);
    const int32_t tail = last.NumCharacters() - std::max(to, LeadingBullets(last));
    const bool takesOverList = !first.GetAttributes().GetLevelOn() && last.GetAttributes().GetLevelOn();
    const int32_t bullet = takesOverList ? LeadingBullets(last) : LeadingBullets(first);
    return bullet + head + std::max(tail, 0);
}

bool StartsWithDropCap(const TextImp& text, int32_t paragraph)
{
    return paragraph >= 0 && paragraph < text.NumParagraphs() && text._Paragraph(paragraph).HasDropCap();
}

// The lines of the text are brought in step with a deletion by hand, so that the new layout starts at the right line
// and can tell where it joins the old one.

/// Takes out the lines that the deletion inside one paragraph empties. Answers whether one went.
bool RemoveEmptiedLines(TextImp& text, int32_t line, int32_t paragraph, int32_t first, int32_t& end)
{
    LINEARRAY& lines = text._Lines();
    const auto belongs = [&](int32_t i) {
        return i >= 0 && i < lines.Count() && lines.GetLine(i).paragraphIndex == paragraph;
    };
    // A line of artistic text ends with its break, which the deletion leaves standing.
    const int32_t reach = text.IsArtisticText() ? end - 1 : end;
    bool removed = false;
    while (belongs(line + 1) && lines.GetLine(line).lastChar < reach) {
        lines.RemoveLine(line);
        removed = true;
    }
    if (belongs(line - 1) && lines.GetLine(line - 1).lastChar == first - 1 && belongs(line) &&
        lines.GetLine(line).lastChar < end) {
        lines.RemoveLine(line);
        removed = true;
    }
    // Emptying the first line of artistic text takes its break too, and the text moves up a line.
    if (text.IsArtisticText() && line == 0 && lines.Count() >= 2 && first == 0 &&
        lines.GetLine(0).lastChar == end - 1) {
        ++end;
        lines.RemoveLine(0);
        removed = true;
    }
    return removed;
}

/// Takes out the lines of a deletion across paragraphs that hold nothing afterwards.
void RemoveJoinedLines(TextImp& text, int32_t line, CharIndex start, CharIndex end)
{
    LINEARRAY& lines = text._Lines();
    const auto inParagraph = [&](int32_t i, int32_t paragraph) {
        return i >= 0 && i < lines.Count() && lines.GetLine(i).paragraphIndex == paragraph;
    };
    while (line < lines.Count() && lines.GetLine(line).paragraphIndex < end.paragraph)
        lines.RemoveLine(line);
    while (inParagraph(line + 1, end.paragraph) && lines.GetLine(line).lastChar < end.character)
        lines.RemoveLine(line);
    if (inParagraph(line - 1, start.paragraph) && lines.GetLine(line - 1).lastChar == start.character - 1 &&
        inParagraph(line, end.paragraph) && lines.GetLine(line).lastChar < end.character)
        lines.RemoveLine(line);
}

/// The lines after the start line hold the joined paragraph's characters, and later ones their paragraph's new index.
void RenumberJoinedLines(TextImp& text, int32_t line, CharIndex start, CharIndex end)
{
    LINEARRAY& lines = text._Lines();
    const int32_t removed = end.paragraph - start.paragraph;
    const int32_t shift = start.character - end.character;
    for (int32_t i = std::max(line, 0); i < lines.Count(); ++i) {
        WLine& each = lines.GetLine(i);
        if (each.paragraphIndex == end.paragraph) {
            each.lastChar += shift;
            each.paragraphIndex = start.paragraph;
        } else if (each.paragraphIndex > end.paragraph) {
            each.paragraphIndex -= removed;
        }
    }
}

/// Every character of the paragraph moved on by one, and the list's indents hold for all its lines: each is broken
/// again, from its first.
int32_t FollowNewBullet(TextImp& text, int32_t line, int32_t paragraph)
{
    const LINEARRAY& lines = text._Lines();
    if (line < 0 || line >= lines.Count())
        return line;
    int32_t first = line;
    while (first > 0 && lines.GetLine(first - 1).paragraphIndex == paragraph)
        --first;
    for (int32_t i = first; i < lines.Count() && lines.GetLine(i).paragraphIndex == paragraph; ++i) {
        ++lines.GetLine(i).lastChar;
        text.SetRebreak(i, REBREAKTYPE::Rebreak);
    }
    return first;
}

void DeleteInParagraph(TextImp& text, int32_t line, CharIndex start, CharIndex end)
{
    if (line >= 0) {
        if (RemoveEmptiedLines(text, line, start.paragraph, start.character, end.character))
            text.SetRebreak(line, REBREAKTYPE::Rebreak);
        const int32_t removed = end.character - start.character;
        LINEARRAY& lines = text._Lines();
        for (int32_t i = line + 1; i < lines.Count() && lines.GetLine(i).paragraphIndex == start.paragraph; ++i)
            lines.GetLine(i).lastChar -= removed;
    }
    text._Paragraph(start.paragraph).DeleteChars(start.character, end.character);
}

/// Cuts the tail of the first paragraph and the head of the last, and joins what is left of them into the first.
/// Answers where the caret goes; `line` becomes the first line to lay out again.
CharIndex JoinParagraphs(TextImp& text, int32_t& line, CharIndex start, CharIndex end)
{
    if (line >= 0) {
        RemoveJoinedLines(text, line, start, end);
        text.SetRebreak(line, REBREAKTYPE::Rebreak);
        RenumberJoinedLines(text, line, start, end);
    }
    PARAGRAPH& first = text._Paragraph(start.paragraph);
    PARAGRAPH& last = text._Paragraph(end.paragraph);
    const bool hadBullet = first.HasBullet();
    first.DeleteChars(start.character, first.NumCharacters());
    last.DeleteChars(0, end.character);
    first.AppendParagraph(last);
    text._Paragraphs().RemoveRange(start.paragraph + 1, end.paragraph - start.paragraph);
    // A paragraph that joins a list with the item it took in gains a bullet before all it holds, and the caret
    // stays with the text, after the bullet, as at the start of any list item.
    if (!hadBullet && first.HasBullet()) {
        ++start.character;
        line = FollowNewBullet(text, line, start.paragraph);
    }
    return start;
}

} // namespace

TXT_RESULT TextImp::DeleteChars(__DVXDC* dc, DELETIONTYPE type)
{
    if (type < DELETIONTYPE::NextChar || type > DELETIONTYPE::SelectionOnly || NumParagraphs() == 0)
        return TXT_RESULT::Failed;
    if (NothingSelected(*this)) {
        if (SelectUnit(*this, type) == TXT_RESULT::Failed)
            return TXT_RESULT::Failed;
        if (type != DELETIONTYPE::SelectionOnly && m_stream->selection.IsSelectionEmpty())
            return TXT_RESULT::Failed;
    }

    const std::unique_ptr<WPartialBackup> backup = BackupData(BackupType::FullCopies);
    const SELECTION& selection = m_stream->selection;
    const CharIndex start = selection.GetSelectionStart();
    int32_t line = CurrentLine(start, QmkTxt::LineScope::All);
    const EditBounds bounds = FirstLineBounds(*this, line);
    const bool forceRebreak = !IsArtisticText() && (StartsWithDropCap(*this, start.paragraph) ||
                                                    StartsWithDropCap(*this, selection.GetSelectionEnd().paragraph));
    m_stream->MarkChanged();

    const int32_t linesBefore = m_lines->Count();
    line = DeleteSelection();
    const bool linesChanged = m_lines->Count() != linesBefore;
    if (line == kJoinRefused)
        return TXT_RESULT::NothingDone;
    if (line >= 0) {
        if (forceRebreak)
            SetRebreak(line, REBREAKTYPE::RebreakAll);
    } else if (m_stream->lastValidLine >= 0) {
        return TXT_RESULT::Done;
    }

    const CharIndex caret = m_stream->selection.GetSelectionPoint();
    m_stream->selection.SetSelectedNext(SelectedNextAfterDeletion(*this, caret));

    const TXT_RESULT result = ReformatAfterEdit(dc, _Paragraph(caret.paragraph), line, *backup, linesChanged, bounds);
    if (m_stream->keyboardFollowsLanguage)
        UpdateInputLanguageOnSelChange();
    return result;
}

int32_t TextImp::DeleteSelection()
{
    SELECTION& selection = m_stream->selection;
    CharIndex start = selection.GetSelectionStart();
    CharIndex end = selection.GetSelectionEnd();
    const bool inOneParagraph = start.paragraph == end.paragraph;

    // The limit is tested before anything is recorded: a refused join must leave no undo record to re-create
    // paragraphs that were never taken out.
    if (!inOneParagraph) {
        if (JoinedLength(_Paragraph(start.paragraph), start.character, _Paragraph(end.paragraph), end.character) >
            CHARACTERARRAY::kMaxCharacters) {
            CHARACTERARRAY::ShowParagraphFullWarning();
            SELECTION collapsed(end);
            selection = collapsed;
            return kJoinRefused;
        }
    }

    const UNDOOPERATION operation = inOneParagraph ? UNDOOPERATION::DeleteInParagraph : UNDOOPERATION::DeleteParagraphs;
    const LocalUndoKind kind = inOneParagraph ? LocalUndoKind::ParagraphsChanged : LocalUndoKind::ParagraphsRemoved;
    m_undo->RecordLocalUndo(static_cast<int32_t>(operation), static_cast<int32_t>(kind), start.paragraph, end.paragraph,
                            QmkTxt::kNoIndex, QmkTxt::kNoIndex, !GetTextEditAggregation());
    m_stream->MarkChanged();

    int32_t line = CurrentLine(start, QmkTxt::LineScope::All);
    const int32_t frame = line >= 0 ? _Line(line).frameIndex : QmkTxt::kNoIndex;
    if (inOneParagraph)
        DeleteInParagraph(*this, line, start, end);
    else
        start = JoinParagraphs(*this, line, start, end);

    selection = SELECTION(start);
    if (line < 0)
        return line;
    if (line < m_lines->Count())
        _Line(line).frameIndex = frame;
    // The start line may have gone with the lines it held; the one before it names a paragraph still.
    line = std::min(line, m_lines->Count() - 1);
    while (line > 0 && _Line(line).paragraphIndex >= NumParagraphs())
        --line;
    return line;
}
