// The Enter key of paragraph text: the caret's paragraph is split in two, as one step of undo.

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "edit/PartialBackup.h"
#include "edit/UndoImp.h"
#include "format/LineArray.h"
#include "language/SpellAssistContext.h"

namespace {

using QmkTxt::CharIndex;
using UNDOOPERATION = UndoAPI::UNDOOPERATION;

/// Whether the word checker looks at the character's words at all.
bool IsCheckedLanguage(const CHARACTER& character)
{
    const CGlbLang language = character.GetGlbLang();
    return !language.IsRTL() && !language.IsFarEast();
}

bool AwaitsCheck(const CHARACTER& character)
{
    const SpellState state = character.GetSpellState();
    return state == SpellState::Pending || state == SpellState::Unchecked;
}

/// The caret goes to the start of the new paragraph, after its bullet; the attributes that were to be typed next
/// stay pending there.
void PlaceCaretInNewParagraph(TextImp& text, int32_t paragraph, std::optional<CGlbLang> splitLanguage)
{
    STREAMINFO& stream = text.GetStreamInfo();
    ForbiddenLocalUndo forbidden(text.ImpUndo());
    std::optional<TXT_Attributes> pending;
    if (stream.insertAttributesPending)
        pending = stream.insertAttributes;
    stream.insertAttributesPending = false;

    const int32_t character = text._Paragraph(paragraph).HasBullet() ? 1 : 0;
    stream.selection.SetSelection(CharIndex(paragraph, character));
    text.MoveCaret(nullptr, paragraph, character);

    if (pending) {
        stream.insertAttributes = *pending;
        stream.insertAttributesPending = true;
        if (stream.keyboardFollowsLanguage && pending->UseLangID() && !pending->GetGlbLang().IsNULL())
            text.ChangeInputLanguage(pending->GetGlbLang());
    } else if (!splitLanguage) {
        text.ChangeInputLanguage(CGlbLang());
    }
}

/// The lines that the split paragraph had: the start line keeps the head, a new line after it starts the tail, and the
/// rest follow the tail's characters and the new paragraph numbers. `shift` is how far the tail's characters moved
/// down.
void FollowSplit(TextImp& text, int32_t line, int32_t headEnd, int32_t shift)
{
    LINEARRAY& lines = text._Lines();
    WLine& start = lines.GetLine(line);
    const int32_t paragraph = start.paragraphIndex;
    auto tail = std::make_unique<WLine>();
    tail->InitFromPrevious(start);
    tail->paragraphIndex = paragraph + 1;
    tail->lastChar = std::max(start.lastChar - shift, QmkTxt::kNoIndex);
    start.lastChar = headEnd - 1;
    lines.InsertLine(line + 1, std::move(tail));
    text.SetRebreak(line + 1, REBREAKTYPE::Rebreak);

    for (int32_t i = line + 2; i < lines.Count(); ++i) {
        WLine& each = lines.GetLine(i);
        if (each.paragraphIndex == paragraph)
            each.lastChar = std::max(each.lastChar - shift, QmkTxt::kNoIndex);
        if (each.paragraphIndex >= paragraph)
            ++each.paragraphIndex;
    }
}

/// Without drawing, all that follows the break is laid out again later; the lines need only stay in paragraph order.
void LeaveLinesForLater(TextImp& text, int32_t line, int32_t paragraph)
{
    LINEARRAY& lines = text._Lines();
    for (int32_t i = line + 1; i < lines.Count(); ++i) {
        if (lines.GetLine(i).paragraphIndex > paragraph)
            ++lines.GetLine(i).paragraphIndex;
    }
    text.SetRebreak(line, REBREAKTYPE::RebreakAll);
}

/// Where a break was made, as its lines must learn it.
struct BreakPlace
{
    /// The line that held the caret; none when it had no line.
    int32_t line;
    int32_t paragraph;
    /// Where the head of the split paragraph now ends.
    int32_t headEnd;
    /// How far the tail's characters moved down.
    int32_t shift;
};

/// The lines follow the break, and with a device context the text is laid out and drawn again from the break's line.
TXT_RESULT LayOutBreak(TextImp& text, __DVXDC* dc, const BreakPlace& place, std::unique_ptr<WPartialBackup> backup)
{
    if (place.line < 0)
        return TXT_RESULT::Done;
    if (!dc) {
        LeaveLinesForLater(text, place.line, place.paragraph);
        return TXT_RESULT::Done;
    }
    FollowSplit(text, place.line, place.headEnd, place.shift);
    if (!backup)
        backup = text.BackupData(BackupType::StateCopies);
    const TXT_RESULT result = text.LazyBreakFormat(dc, place.line, 1, *backup, true, kNoBound, kNoBound);
    text.UpdateFrame(dc);
    return result;
}

/// Splits the paragraph at the caret, recording the new paragraph for undo, and puts the caret at the start of the
/// new one, which it answers. Null, with nothing recorded, where the paragraph cannot be split there.
const PARAGRAPH* SplitAtCaret(TextImp& text, CharIndex caret, SplitOptions options)
{
    UndoImp& undo = text.ImpUndo();
    const bool recorded = undo.RecordLocalUndo(
        static_cast<int32_t>(UNDOOPERATION::ParagraphBreak), static_cast<int32_t>(LocalUndoKind::ParagraphsAdded),
        UndoImp::kSelectionBound, UndoImp::kSelectionBound, QmkTxt::kNoIndex, QmkTxt::kNoIndex, UndoImp::kNeverCombine);

    PARAGRAPH& head = text._Paragraph(caret.paragraph);
    const std::optional<CGlbLang> splitLanguage =
        caret.character <= head.NumCharacters() ? head.GetLanguageAt(caret.character) : std::nullopt;
    std::unique_ptr<PARAGRAPH> split = head.Split(caret.character, options);
    if (!split) {
        // Nothing was split, so the record that would take a paragraph out again must go too.
        if (recorded)
            undo.DiscardLatestRecord();
        return nullptr;
    }
    const PARAGRAPH& tail = text._Paragraphs().InsertAt(caret.paragraph + 1, std::move(split));
    PlaceCaretInNewParagraph(text, caret.paragraph + 1, splitLanguage);
    return &tail;
}

} // namespace

void PARAGRAPH::CheckWordsLeftBehind()
{
    const SPELLASSIST_CONTEXT* context = GetSpellAssistContext();
    if (!context || !context->enabled)
        return;
    for (int32_t i = 0; i < NumCharacters(); ++i) {
        const CHARACTER& character = GetCharacter(i);
        if (!IsCheckedLanguage(character) || !AwaitsCheck(character))
            continue;
        int32_t wordEnd = i;
        SpellCheckWord(i, QmkTxt::kNoIndex, nullptr, nullptr, &wordEnd);
        i = std::max(i, wordEnd);
    }
}

TXT_RESULT TextImp::BreakParagraphAtCaret(__DVXDC* dc, bool continueList)
{
    return BreakParagraphAtCaretEx(dc, false, continueList);
}

TXT_RESULT TextImp::BreakParagraphAtCaretEx(__DVXDC* dc, bool asItStands, bool continueList)
{
    // The group closes on every way out, so that what was recorded in it is undone as one.
    std::optional<LocalUndoGroup> group;
    if (!m_undo->IsInGroupUndo() && m_undo->LocalUndoEnabled())
        group.emplace(*m_undo, UNDOOPERATION::ParagraphBreak);

    m_stream->MarkChanged();
    if (NumParagraphs() == 0) {
        m_paragraphs->InsertAt(0, std::make_unique<PARAGRAPH>(*this, DetermineDefaultLang()));
        m_stream->selection = SELECTION(CharIndex(0, 0));
        return TXT_RESULT::Done;
    }

    CharIndex start = m_stream->selection.GetSelectionStart();
    int32_t line = CurrentLine(start, QmkTxt::LineScope::All);
    std::unique_ptr<WPartialBackup> backup;
    if (AreCharactersSelected()) {
        backup = BackupData(BackupType::FullCopies);
        const int32_t deleted = DeleteSelection();
        if (deleted == kJoinRefused)
            return TXT_RESULT::NothingDone;
        line = deleted;
        start = m_stream->selection.GetSelectionStart();
    }

    PARAGRAPH& head = _Paragraph(start.paragraph);
    const int32_t countBefore = head.NumCharacters();
    const PARAGRAPH* tail = SplitAtCaret(*this, start, {.asItStands = asItStands, .continueList = continueList});
    if (!tail)
        return TXT_RESULT::Failed;
    if (group)
        group->End();

    const int32_t headEnd = head.ApplyTypeAssist(head.NumCharacters(), m_undo.get(), start.paragraph, false, nullptr,
                                                 TypeAssistMode::WordJustTyped);
    head.CheckWordsLeftBehind();

    return LayOutBreak(*this, dc,
                       {.line = line,
                        .paragraph = start.paragraph,
                        .headEnd = std::max(headEnd, 0),
                        .shift = countBefore - tail->NumCharacters()},
                       std::move(backup));
}
