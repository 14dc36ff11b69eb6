// Checking the spelling of words and keeping each character's verdict, while typing, on idle and on request.

#include <QmkTxt/EditingBitmap.h>
#include <QmkTxt/Results.h>

#include <algorithm>

#include "attributes/FontTests.h"
#include "chars/Character.h"
#include "core/Paragraph.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "format/Line.h"
#include "glyphs/SquiggleDecorator.h"
#include "language/SpellAssistContext.h"
#include "language/SpellerSession.h"
#include "language/SpellingWord.h"

using QmkTxt::SimpleCharRange;

namespace {

/// What a check decided for the word, before it is written into the characters.
enum class Verdict
{
    Accepted,
    Ignored,
    Misspelled,
    WrongCapitals,
    Repeated,
};

Verdict FromSpeller(int32_t verdict)
{
    switch (verdict) {
    case SpellerVerdict::Misspelled: return Verdict::Misspelled;
    case SpellerVerdict::WrongCapitals: return Verdict::WrongCapitals;
    case SpellerVerdict::Repeated: return Verdict::Repeated;
    default: return Verdict::Accepted;
    }
}

SpellState MarkOf(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Misspelled: return SpellState::Misspelled;
    case Verdict::WrongCapitals: return SpellState::Questionable;
    case Verdict::Repeated: return SpellState::Repeated;
    case Verdict::Ignored: return SpellState::Ignored;
    case Verdict::Accepted: break;
    }
    return SpellState::Accepted;
}

/// Right-to-left and East-Asian text is not spell-checked.
bool IsCheckedLanguage(CGlbLang language)
{
    return language.IsLatin();
}

/// Copies the characters into the scratch buffer as the speller reads them, always terminated; answers how many.
int32_t CopyForSpeller(const PARAGRAPH& paragraph, int32_t first, int32_t last)
{
    auto& buffer = paragraph.GetScratch().word;
    const int32_t count = std::clamp(last - first + 1, 0, kLongestSpellingWord);
    for (int32_t i = 0; i < count; ++i)
        buffer[static_cast<size_t>(i)] = SpellingFormAt(paragraph, first + i);
    buffer[static_cast<size_t>(count)] = CGlbChar();
    return count;
}

/// Gives the characters the state; answers whether any had another. Only characters with a mark count as changed
/// when `onlyMarksCount`.
bool WriteStates(PARAGRAPH& paragraph, int32_t first, int32_t last, SpellState state, bool onlyMarksCount)
{
    bool changed = false;
    for (int32_t i = std::max(first, 0); i <= last && paragraph.HasCharacter(i); ++i) {
        CHARACTER& character = paragraph.GetCharacter(i);
        const SpellState old = character.GetSpellState();
        if (old != state && (!onlyMarksCount || IsSpellMark(old)))
            changed = true;
        character.SetSpellState(state);
    }
    return changed;
}

/// A word to check, with what surrounds it: the spaces after it, and the word before it, which the speller sees too
/// so that it can tell a repeated word.
struct CheckedWord
{
    SimpleCharRange untrimmed;
    SimpleCharRange word;
    /// Where the text handed to the speller starts.
    int32_t from = 0;

    uint16_t Offset() const { return static_cast<uint16_t>(word.first - from); }
};

/// Where the word at the position starts once trimmed, or nothing where it holds nothing to check. Trimming keeps the
/// first character that counts, so where the word's start already holds one, its end is not looked for.
std::optional<int32_t> FirstCheckedOfWordAt(const PARAGRAPH& paragraph, int32_t position)
{
    SimpleCharRange word = paragraph.GetWordStartBounds(position);
    if (!word.IsInvalid() && paragraph.TrimWordRange(word))
        return word.first;
    word = paragraph.GetWordBounds(position);
    return !word.IsInvalid() && paragraph.TrimWordRange(word) ? std::optional(word.first) : std::nullopt;
}

std::optional<CheckedWord> CheckedWordAt(const PARAGRAPH& paragraph, int32_t position)
{
    CheckedWord checked;
    checked.untrimmed = paragraph.GetWordBounds(position, {.extendOverTrailing = true});
    if (checked.untrimmed.IsInvalid())
        return std::nullopt;
    checked.word = checked.untrimmed;
    if (!paragraph.TrimWordRange(checked.word))
        return std::nullopt;
    checked.from = checked.untrimmed.first;
    if (checked.untrimmed.first > 0) {
        if (const std::optional<int32_t> first = FirstCheckedOfWordAt(paragraph, checked.untrimmed.first - 1);
            first && *first < checked.word.first)
            checked.from = *first;
    }
    // A previous word that leaves no room for this one is left out.
    if (checked.word.last - checked.from + 1 > kLongestSpellingWord)
        checked.from = checked.word.first;
    return checked;
}

/// The speller's verdict on the word copied into the scratch buffer; nothing when there is no speller or the
/// word's language is not checked.
std::optional<Verdict> AskSpeller(const PARAGRAPH& paragraph, SPELLASSIST_CONTEXT& context, const CheckedWord& checked)
{
    if (!context.speller)
        return std::nullopt;
    const CHARACTER& first = paragraph.GetCharacter(checked.word.first);
    const CGlbLang language = first.GetGlbLang();
    if (!IsCheckedLanguage(language))
        return std::nullopt;
    const bool ansi = TXTUTL_IsAnsiOnlyFontForLanguage(language, first.GetTypeNum(LookMode::Stored));
    int32_t answer = SpellerVerdict::Accepted;
    uint16_t start = checked.Offset();
    if (context.speller->CheckWord(paragraph.GetScratch().word.data(), &answer, &start, language, ansi) != 0)
        return Verdict::Accepted;
    const Verdict verdict = FromSpeller(answer);
    // A verdict on another word counts only when it tells that this one repeats it.
    return start != checked.Offset() && verdict != Verdict::Repeated ? Verdict::Accepted : verdict;
}

/// Writes the verdict into the word's characters and accepts the spaces around it; answers whether the word's
/// marks changed. A mark waits while the caret is in the word.
bool WriteVerdict(PARAGRAPH& paragraph, const CheckedWord& checked, Verdict verdict, bool holdsCaret)
{
    const SimpleCharRange& word = checked.word;
    bool changed = false;
    if (verdict != Verdict::Accepted) {
        if (!holdsCaret)
            changed = WriteStates(paragraph, word.first, word.last, MarkOf(verdict), false);
    } else {
        changed = WriteStates(paragraph, word.first, word.last,
                              holdsCaret ? SpellState::Pending : SpellState::Accepted, true);
    }
    WriteStates(paragraph, checked.untrimmed.first, word.first - 1, SpellState::Accepted, false);
    WriteStates(paragraph, word.last + 1, checked.untrimmed.last, SpellState::Accepted, false);
    return changed;
}

} // namespace

const CGlbChar* PARAGRAPH::GetWordForSpelling(int32_t position)
{
    const std::optional<SimpleCharRange> word = SpellingWordAt(*this, position);
    if (!word)
        return nullptr;
    CopyForSpeller(*this, word->first, word->last);
    return GetScratch().word.data();
}

bool PARAGRAPH::SpellCheckWord(int32_t position, int32_t caret, bool* changed, int32_t* firstChanged,
                               int32_t* wordEnd)
{
    SPELLASSIST_CONTEXT* context = GetSpellAssistContext();
    if (!context || !context->enabled)
        return true;
    if (!HasCharacter(position)) {
        if (firstChanged)
            *firstChanged = -1;
        if (wordEnd)
            *wordEnd = -1;
        return true;
    }
    const std::optional<CheckedWord> checked = CheckedWordAt(*this, position);
    if (!checked)
        return true;
    const SimpleCharRange& word = checked->word;

    // The word being typed waits for the caret to leave it before the speller sees it.
    const bool holdsCaret = word.first <= caret && caret <= word.last + 1;
    CopyForSpeller(*this, checked->from, word.last);
    Verdict verdict = context->ignoreList.Find(GetScratch().word.data() + checked->Offset(), false)
                          ? Verdict::Ignored
                          : Verdict::Accepted;
    if (!holdsCaret && verdict != Verdict::Ignored) {
        const std::optional<Verdict> spoken = AskSpeller(*this, *context, *checked);
        if (!spoken)
            return false;
        verdict = *spoken;
    }

    if (WriteVerdict(*this, *checked, verdict, holdsCaret)) {
        if (changed)
            *changed = true;
        if (firstChanged)
            *firstChanged = word.first;
    }
    if (wordEnd)
        *wordEnd = word.last;
    return true;
}

bool PARAGRAPH::SpellAssistOnIdle(bool recheckAll, int32_t caret, int32_t* first, int32_t* last)
{
    *first = -1;
    *last = -1;
    bool anyChanged = false;
    const auto check = [&](int32_t position, int32_t caretHere) {
        bool changed = false;
        int32_t firstChanged = -1;
        int32_t wordEnd = -1;
        if (!SpellCheckWord(position, caretHere, &changed, &firstChanged, &wordEnd))
            return -1;
        if (changed) {
            anyChanged = true;
            if (*first < 0 || firstChanged < *first)
                *first = firstChanged;
        }
        if (wordEnd >= 0)
            *last = std::max(*last, wordEnd);
        return wordEnd;
    };

    for (int32_t i = 0; i < NumCharacters();) {
        const CHARACTER& character = GetCharacter(i);
        const SpellState state = character.GetSpellState();
        const bool waiting = state == SpellState::Unchecked || (state == SpellState::Pending && caret < 0);
        if (!IsCheckedLanguage(character.GetGlbLang()) || !waiting) {
            ++i;
            continue;
        }
        i = std::max(i + 1, check(i, caret) + 1);
    }

    if (recheckAll && !IsEmpty()) {
        for (std::optional<SimpleCharRange> word = GetWordBounds(0); word && !word->IsInvalid();
             word = GetAdjacentWord(*word, WordDirection::Forward))
            check(word->first, -1);
    }
    m_spellingWaiting = false;
    for (int32_t i = 0; i < NumCharacters() && !m_spellingWaiting; ++i)
        m_spellingWaiting = AwaitsSpellCheck(GetCharacter(i).GetSpellState());
    return anyChanged;
}

namespace {

/// The lines from the first to the last changed character, widened back to the first line of a row, so that their
/// squiggles are built again and drawn.
std::optional<QmkTxt::LineRange> ChangedLines(const TextImp& text, int32_t paragraph, int32_t first, int32_t last)
{
    int32_t firstLine = text.CurrentLine({paragraph, first}, QmkTxt::LineScope::Valid);
    if (firstLine < 0)
        return std::nullopt;
    int32_t lastLine = text.CurrentLine({paragraph, std::max(last, first)}, QmkTxt::LineScope::Valid);
    if (lastLine < firstLine)
        lastLine = firstLine;
    while (firstLine > 0 && text._Line(firstLine).GetLineInfo().continuesRow)
        --firstLine;
    return QmkTxt::LineRange(firstLine, lastLine);
}

void RebuildSquiggles(const TextImp& text, QmkTxt::LineRange lines)
{
    for (int32_t line = lines.first; line <= lines.last; ++line) {
        for (const std::shared_ptr<WRunDecorator>& decorator : text._Line(line).GetSquiggleDecorators()) {
            if (auto* squiggles = dynamic_cast<WSquiggleDecorator*>(decorator.get()))
                squiggles->BuildSquiggles();
        }
    }
}

/// Draws the lines again on the device context, through the event's bitmap while the text is edited outside an
/// editing event. The frames that the host does not show are left alone.
void RedrawMarkedLines(TextImp& text, __DVXDC* dc, QmkTxt::LineRange lines)
{
    std::optional<TXT_DCAndSolidRenderingModeBitmap> bitmap;
    __DVXDC* drawOn = dc;
    if (text.GetEditMode() != EditMode::None && !text.GetTextEditingEventDvxDC()) {
        bitmap.emplace(dc, &text, QmkTxt::TransientBitmapDrawType::Dirty);
        drawOn = bitmap->GetDvxDC();
        text.UpdateDvxDCForTextEditingEvent(drawOn, true);
    }
    if (const std::shared_ptr<QmkTxt::IRenderDev> device = text.CreateRenderDevForEditing(drawOn, false))
        text.RenderTextLines(device, lines, false, false);
    if (bitmap)
        text.UpdateDvxDCForTextEditingEvent(drawOn, false);
}

} // namespace

bool TextImp::DoSpellAssistOnIdle(__DVXDC* dc, bool recheckAll)
{
    SPELLASSIST_CONTEXT* context = GetThreadInfo().spellAssist.get();
    if (!context || !context->enabled)
        return false;
    m_stream->lastRedrawVisible = false;

    int32_t caretParagraph = -1;
    int32_t caretCharacter = -1;
    if (GetEditMode() != EditMode::None)
        recheckAll = false;
    if (GetEditMode() == EditMode::TextTool || GetEditMode() == EditMode::Uniform)
        GetCaretPosition(&caretParagraph, &caretCharacter);

    for (int32_t p = 0; p < NumParagraphs(); ++p) {
        PARAGRAPH& paragraph = _Paragraph(p);
        // A paragraph whose characters were all looked at has nothing to check, unless everything is checked again.
        if (!recheckAll && !paragraph.IsSpellingWaiting())
            continue;
        ++context->idleParagraphsWalked;
        // Only the word being typed waits for the caret to leave it.
        const int32_t caret = p == caretParagraph && m_stream->typing ? caretCharacter : -1;
        int32_t first = -1;
        int32_t last = -1;
        if (!paragraph.SpellAssistOnIdle(recheckAll, caret, &first, &last))
            continue;
        if (!dc)
            return true;
        const std::optional<QmkTxt::LineRange> lines = ChangedLines(*this, p, first, last);
        if (!lines)
            return true;
        RebuildSquiggles(*this, *lines);
        RedrawMarkedLines(*this, dc, *lines);
        return true;
    }
    return false;
}

TXT_RESULT TextImp::RenderSpellAssistMarkup(__DVXDC* dc, const FrameID& frame, int flags)
{
    const SPELLASSIST_CONTEXT* context = GetThreadInfo().spellAssist.get();
    if (context && context->suspended)
        return TXT_RESULT::Done;
    return RenderForEditing(dc, frame, flags != 0, std::nullopt, std::nullopt, false);
}

SA_CHAR_FLAG_TYPE TextImp::GetSpellAssistFlagType() const
{
    const SPELLASSIST_CONTEXT* context = GetThreadInfo().spellAssist.get();
    if (!context || (!context->enabled && !context->suspended))
        return SA_CHAR_FLAG_TYPE::None;
    const auto position = context->PositionIn(*this);
    if (!position)
        return SA_CHAR_FLAG_TYPE::None;
    switch (_Paragraph(position->first).GetCharacter(position->second).GetSpellState()) {
    case SpellState::Ignored: return SA_CHAR_FLAG_TYPE::Ignored;
    case SpellState::Repeated: return SA_CHAR_FLAG_TYPE::Repeated;
    case SpellState::Misspelled: return SA_CHAR_FLAG_TYPE::Misspelled;
    case SpellState::Questionable: return SA_CHAR_FLAG_TYPE::Questionable;
    default: return SA_CHAR_FLAG_TYPE::None;
    }
}
