// The spell-assist menu over a word: which kind the host shows, the alternatives it lists, and the actions it runs on
// the word at the spell-assist position.

#include <BvnResources/Resources.h>
#include <QmkTxt/EditingBitmap.h>
#include <QmkTxt/Results.h>
#include <Windows/Menu.h>

#include <algorithm>

#include "chars/Character.h"
#include "core/FrameArray.h"
#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "edit/PartialBackup.h"
#include "edit/UndoImp.h"
#include "language/SpellAssistContext.h"
#include "language/SpellerSession.h"
#include "language/SpellingWord.h"
#include "language/TypeAssist.h"

using QmkTxt::CharIndex;
using QmkTxt::SimpleCharRange;

namespace {

/// The text of the one greyed item of a menu without alternatives.
constexpr std::u16string_view kNoSuggestionsKey = u"180faed6-e945-478c-b839-3df54a051da0";
/// Items that the menu inserts at its top, one by position, the other greyed too.
constexpr UINT kAlternativeFlags = MF_BYPOSITION;
constexpr UINT kNoSuggestionsFlags = MF_BYPOSITION | MF_GRAYED;
/// Words this long get no alternatives, and these cannot go into the user's dictionary.
constexpr int32_t kLongestWordForAlternatives = 60;
// Both limits are inclusive: a word of 60 characters still gets alternatives, one of 61 to 80 gets
// none but can go into the dictionary, and one of 81 gets neither.
constexpr int32_t kLongestWordForDictionary = 80;

/// The personal dictionaries are never listed, but the host asks for them.
struct PersonalDictionaries
{
    std::vector<BvnPlatform::BvnStringT> names;
    std::vector<uint8_t> flags;
};
PersonalDictionaries& Dictionaries()
{
    // Made on the first call and kept until the process ends, so all texts work on the same pair
    // of lists.
    static PersonalDictionaries lists;
    return lists;
}

/// The alternatives that the speller gives for the word at the character; false when none could be asked for.
bool GetSpellAlternates(PARAGRAPH& paragraph, int32_t position, const CGlbChar** list, int32_t* count,
                        int32_t* maxLength)
{
    *list = nullptr;
    *count = 0;
    *maxLength = 0;
    const std::optional<SimpleCharRange> word = SpellingWordAt(paragraph, position);
    if (!word)
        return false;
    // A word over the limit answers true with a count of 0. The callers then treat it as asked but
    // without suggestions, which RMBAddSpellAssistAlternatesToMenu reports as 1 instead of 0.
    if (word->GetSize() > kLongestWordForAlternatives)
        return true;
    // The copy lies in the paragraph's scratch buffer, which the next GetWordForSpelling or
    // SpellCheckWord on it overwrites, so it must be used before either runs again.
    const CGlbChar* copied = paragraph.GetWordForSpelling(position);
    SPELLASSIST_CONTEXT* context = paragraph.GetSpellAssistContext();
    if (!copied || !context || context->ignoreList.Find(copied, false))
        return false;
    *count = context->maxAlternatives;
    if (!context->speller)
        return false;
    bool disable = false;
    const int32_t result = context->speller->GetAlternates(copied, list, count, maxLength, &disable,
                                                           paragraph.GetCharacter(word->first).GetGlbLang());
    // The speller can demand through this flag that spell assist stops. Once enabled is false,
    // SpellCheckWord and the idle pass return without checking, so the characters keep the states
    // they have.
    if (disable)
        context->enabled = false;
    if (result == 0)
        return true;
    *count = 0;
    return false;
}

/// The alternatives of a list in order, each once.
std::vector<GlbStringView> DistinctAlternatives(const CGlbChar* list, int32_t count)
{
    std::vector<GlbStringView> words;
    const CGlbChar* at = list;
    // The list is one block of terminated words laid end to end, finished by an empty word or by
    // the count, whichever comes first. With "their", "there", "their" the words start at 0, 6 and
    // 12, and the empty one at 18 ends the walk with two words kept. A duplicate still uses up one
    // of the count.
    for (int32_t i = 0; at && i < count && !at->IsNull(); ++i) {
        const GlbStringView word = CGlbChar::View(at);
        at += word.size() + 1;
        if (std::ranges::none_of(words, [&](GlbStringView seen) { return CGlbChar::strcmp(seen, word) == 0; }))
            words.push_back(word);
    }
    // The views point into the speller's list and own nothing, so they are good only as long as
    // that list is.
    return words;
}

/// Puts the distinct alternatives of the speller's list into the context's list, in order, replacing what it held;
/// answers those it took.
std::vector<GlbStringView> TakeAlternatives(SPELLASSIST_CONTEXT& context, const CGlbChar* list, int32_t count)
{
    // The old alternatives are freed here, so a pointer handed out earlier by
    // RMBGetSpellAssistAlternateSpelling is dead from now on.
    context.alternatives.RemoveAndFreeAll();
    std::vector<GlbStringView> taken;
    for (const GlbStringView word : DistinctAlternatives(list, count)) {
        GlbString terminated(word.begin(), word.end());
        terminated.push_back(CGlbChar());
        bool added = false;
        // A word that the list did not take is left out of the answer too. This keeps the two in
        // step: the n-th word answered is the n-th in the context, and the menu identifiers are
        // turned back into words by that index.
        if (context.alternatives.Add(terminated.data(), true, &added) && added)
            taken.push_back(word);
    }
    return taken;
}

/// Letters of the printable ASCII range match in either case; every other code matches only itself.
bool SameOrAsciiCaseVariant(char16_t a, char16_t b)
{
    const auto ascii = [](char16_t c) { return c >= u' ' && c <= u'\x7F'; };
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
    // So 'A' matches 'a', but an accented capital does not match its small letter, since both
    // codes lie outside the ASCII range.
    return a == b || (ascii(a) && ascii(b) && lower(a) == lower(b));
}

/// Whether the word at the characters matches, letters of the ASCII range in either case. The characters are taken
/// as spell checking copies them, as the word was, so a word too long for the copy matches on what was copied.
bool MatchesWord(const PARAGRAPH& paragraph, SimpleCharRange range, GlbStringView word)
{
    // GetWordForSpelling cuts a word at the same length, so both sides must be cut alike before
    // their lengths are compared; otherwise an overlong word would not even match itself.
    const int32_t checked = std::min(range.GetSize(), kLongestSpellingWord);
    if (checked != static_cast<int32_t>(word.size()))
        return false;
    for (int32_t i = 0; i < checked; ++i) {
        const CGlbChar held = SpellingFormAt(paragraph, range.first + i);
        const CGlbChar wanted = word[static_cast<size_t>(i)];
        // The code alone does not make two characters equal: their extra data must agree as well,
        // and for that there is no case rule.
        if (held.ExtraData() != wanted.ExtraData())
            return false;
        if (!SameOrAsciiCaseVariant(held.Code(), wanted.Code()))
            return false;
    }
    return true;
}

/// The characters of every occurrence of the word in the paragraph get the ignored state, or, when it is no longer
/// ignored, a fresh verdict. Answers the first and last character that matched.
std::optional<SimpleCharRange> IgnoreWord(PARAGRAPH& paragraph, GlbStringView word, bool ignore)
{
    std::optional<SimpleCharRange> matched;
    if (paragraph.IsEmpty())
        return matched;
    for (std::optional<SimpleCharRange> bounds = paragraph.GetWordBounds(0); bounds && !bounds->IsInvalid();
         bounds = paragraph.GetAdjacentWord(*bounds, WordDirection::Forward)) {
        // Trimming works on a copy, because the step to the next word needs the untrimmed bounds.
        SimpleCharRange trimmed = *bounds;
        if (!paragraph.TrimWordRange(trimmed) || !MatchesWord(paragraph, trimmed, word))
            continue;
        if (!matched)
            matched = trimmed;
        // The range grows from the first match to the latest and takes in whatever lies between.
        // Matches at 4 to 8 and 20 to 24 answer 4 to 24, which is enough to find the lines to draw
        // but does not say which characters changed.
        matched->last = trimmed.last;
        if (ignore) {
            for (int32_t i = trimmed.first; i <= trimmed.last; ++i)
                paragraph.GetCharacter(i).SetSpellState(SpellState::Ignored);
        } else {
            // The caret is given as -1, so no word counts as being typed and the speller is asked
            // at once. The caller must have taken the word off the ignore list before this, or the
            // check would find it there and mark it ignored again.
            paragraph.SpellCheckWord(trimmed.first, -1, nullptr, nullptr, nullptr);
        }
    }
    return matched;
}

/// Puts the word into the user's dictionary; false when it is too long or the speller did not take it.
bool AddWordToPDictionary(PARAGRAPH& paragraph, SimpleCharRange word, int32_t position)
{
    SPELLASSIST_CONTEXT* context = paragraph.GetSpellAssistContext();
    if (word.GetSize() > kLongestWordForDictionary || !context || !context->speller)
        return false;
    const CGlbChar* copied = paragraph.GetWordForSpelling(position);
    bool disable = false;
    const bool added =
        copied && context->speller->AddWord(copied, &disable, paragraph.GetCharacter(word.first).GetGlbLang());
    if (disable)
        context->enabled = false;
    return added;
}

/// The spell-assist position in the text; nothing without spell assist, or when the position is not in this text.
std::optional<std::pair<int32_t, int32_t>> AssistPositionIn(const TextImp& text)
{
    const SPELLASSIST_CONTEXT* context = text.GetThreadInfo().spellAssist.get();
    return context ? context->PositionIn(text) : std::nullopt;
}

/// Draws again the lines that hold the characters, each row from its first line.
void RedrawLinesOf(TextImp& text, __DVXDC* dc, int32_t paragraph, SimpleCharRange characters)
{
    int32_t first = text.CurrentLine({paragraph, characters.first}, QmkTxt::LineScope::Valid);
    const int32_t last = text.CurrentLine({paragraph, characters.last}, QmkTxt::LineScope::Valid);
    if (first < 0 || last < first)
        return;
    // The first character may sit in a later line of a row. The walk goes back to the line that
    // starts the row, because the loop below skips lines that continue one and would otherwise
    // leave this row undrawn.
    while (first > 0 && text._Line(first).GetLineInfo().continuesRow)
        --first;
    for (int32_t line = first; line <= last; ++line) {
        if (text._Line(line).GetLineInfo().continuesRow)
            continue;
        if (const std::unique_ptr<WPartialBackup> backup = text.BackupData(BackupType::References))
            text.EraseAndRenderLine(dc, line, *backup, true, kNoBound, kNoBound, false);
    }
}

} // namespace

// ---- The position

void TextImp::SetSpellAssistPosition(int32_t offset)
{
    SPELLASSIST_CONTEXT* context = GetThreadInfo().spellAssist.get();
    if (!context)
        return;
    int32_t paragraph = -1;
    int32_t character = -1;
    GetCaretPosition(&paragraph, &character);
    if (paragraph < 0 || paragraph >= NumParagraphs())
        return;
    const int32_t count = _Paragraph(paragraph).NumCharacters();
    // The caret can stand behind the last character, where there is none to ask about, so the
    // position is held inside the paragraph. With 5 characters, a caret at 5 and an offset of 0
    // give 4. An empty paragraph gives 0.
    context->SetPosition(*this, paragraph, std::clamp(character + offset, 0, std::max(count - 1, 0)));
}

int TextImp::SetSpellAssistPosition(FrameID frame, const POINT* point)
{
    SPELLASSIST_CONTEXT* context = GetThreadInfo().spellAssist.get();
    const WFrame* target = FrameFromID(frame);
    if (!context || !target || !point)
        return 0;
    // A hit test alone: the caret and the selection stay where they are.
    int32_t paragraph = -1;
    int32_t character = -1;
    bool side = false;
    const int hit = GetClosestParaAndChar(m_frames.IndexOf(*target), *point, paragraph, character, false, &side);
    // A miss leaves the earlier position in place, so the caller has to look at the answer before
    // it relies on the position.
    if (hit)
        context->SetPosition(*this, paragraph, character);
    return hit;
}

// ---- What the menu shows

SA_MENU_TYPE TextImp::GetSpellAssistMenuType() const
{
    const SPELLASSIST_CONTEXT* context = GetThreadInfo().spellAssist.get();
    // A suspended context still reports the kind of word, from the states already written into the
    // characters. Only one that is neither enabled nor suspended answers None here.
    if (!context || (!context->enabled && !context->suspended))
        return SA_MENU_TYPE::None;
    switch (GetSpellAssistFlagType()) {
    case SA_CHAR_FLAG_TYPE::Ignored: return SA_MENU_TYPE::Ignored;
    case SA_CHAR_FLAG_TYPE::Misspelled: return SA_MENU_TYPE::Misspelled;
    case SA_CHAR_FLAG_TYPE::Questionable: return SA_MENU_TYPE::Questionable;
    case SA_CHAR_FLAG_TYPE::Repeated: return SA_MENU_TYPE::Repeated;
    case SA_CHAR_FLAG_TYPE::None: break;
    }
    return SA_MENU_TYPE::None;
}

SA_MENU_TYPE TextImp::GetRMBSpellAssistMenuType(int32_t offset)
{
    if (!SpellAssistActive())
        return SA_MENU_TYPE::None;
    // The position must be set before the type is read, since the type is that of the character at
    // the position. It also stays set for the alternatives and actions that follow.
    SetSpellAssistPosition(offset);
    return GetSpellAssistMenuType();
}

bool TextImp::GetSpellAssistAlternates(const CGlbChar** list, int32_t* count, int32_t* maxLength)
{
    // All three outputs are required. Once past this test they are cleared, so a text without a
    // usable position leaves the caller with an empty list.
    if (!list || !count || !maxLength)
        return false;
    *list = nullptr;
    *count = 0;
    *maxLength = 0;
    const auto position = AssistPositionIn(*this);
    return position && GetSpellAlternates(_Paragraph(position->first), position->second, list, count, maxLength);
}

int TextImp::RMBAddSpellAssistAlternatesToMenu(HMENU menu, uint32_t firstId)
{
    const CGlbChar* list = nullptr;
    int32_t count = 0;
    int32_t maxLength = 0;
    const BvnPlatform::BvnStringT none = Framework::Resources::GetString(kNoSuggestionsKey);
    if (!GetSpellAssistAlternates(&list, &count, &maxLength)) {
        InsertMenuW(menu, 0, kNoSuggestionsFlags, firstId, none);
        return 0;
    }
    // The context can be used without a test: the alternatives are answered with true only when a
    // position was found, and that takes a context.
    const std::vector<GlbStringView> words = TakeAlternatives(*GetThreadInfo().spellAssist, list, count);
    if (words.empty()) {
        InsertMenuW(menu, 0, kNoSuggestionsFlags, firstId, none);
        return 1;
    }
    // Each goes on top, so the menu lists them bottom-up while the identifiers follow the list.
    uint32_t id = firstId;
    // With a first identifier of 100 and the words A, B and C, the menu reads C (102), B (101), A
    // (100) from the top. The identifier less the first one is the word's index in the context's
    // list.
    for (const GlbStringView word : words)
        InsertMenuW(menu, 0, kAlternativeFlags, id++, CGlbChar::GlbStrToWStr(word));
    return 1;
}

std::vector<BvnPlatform::BvnStringT> TextImp::GetSpellAssistAlternates()
{
    const CGlbChar* list = nullptr;
    int32_t count = 0;
    int32_t maxLength = 0;
    std::vector<BvnPlatform::BvnStringT> texts;
    const bool asked = GetSpellAssistAlternates(&list, &count, &maxLength);
    if (asked) {
        for (const GlbStringView word : TakeAlternatives(*GetThreadInfo().spellAssist, list, count))
            texts.push_back(CGlbChar::GlbStrToWStr(word));
    }
    // The answer has at least one entry. The text for no suggestions stands in the same list as
    // real words would, with nothing to set it apart.
    if (texts.empty())
        texts.push_back(Framework::Resources::GetString(kNoSuggestionsKey));
    return texts;
}

const CGlbChar* TextImp::RMBGetSpellAssistAlternateSpelling(uint32_t firstId, uint32_t id) const
{
    const SPELLASSIST_CONTEXT* context = GetThreadInfo().spellAssist.get();
    // The identifier is compared with the first one before the subtraction, which is unsigned and
    // would wrap to a huge index. With a first identifier of 100 and 3 alternatives, 100 to 102
    // give a word and 103 gives null.
    if (!context || id < firstId || id - firstId >= static_cast<uint32_t>(context->alternatives.GetSize()))
        return nullptr;
    return context->alternatives[static_cast<int32_t>(id - firstId)];
}

int TextImp::RMBAddSpellAssistPDictionariesToMenu(HMENU, uint32_t, uint32_t, bool show)
{
    if (!show)
        return 1;
    std::vector<BvnPlatform::BvnStringT> names;
    std::vector<uint8_t> flags;
    DoSpellAssistGetPDictionaryNames(names, flags);
    return 1;
}

std::vector<BvnPlatform::BvnStringT> TextImp::GetSpellAssistPDictionariesItems() const
{
    Dictionaries().names.clear();
    Dictionaries().flags.clear();
    return {};
}

bool TextImp::DoSpellAssistGetPDictionaryNames(std::vector<BvnPlatform::BvnStringT>& names,
                                               std::vector<uint8_t>& flags)
{
    Dictionaries().names.clear();
    Dictionaries().flags.clear();
    names = Dictionaries().names;
    flags = Dictionaries().flags;
    const SPELLASSIST_CONTEXT* context = GetThreadInfo().spellAssist.get();
    // The lists come back empty in either case; the answer tells only whether there is a speller.
    return context && context->speller;
}

// ---- The actions

bool TextImp::DoSpellAssistAddTypeAssistRule(const CGlbChar* replacement)
{
    const SPELLASSIST_CONTEXT* context = GetThreadInfo().spellAssist.get();
    if (!context || !context->addCorrectionsToTypeAssist || m_shared->typeAssistOff || !replacement)
        return false;
    // The rule's left side is read from the selection, so the word to be replaced must be
    // selected, and still be in the text, when this is called.
    const CharIndex start = m_stream->selection.GetSelectionStart();
    const CharIndex end = m_stream->selection.GetSelectionEnd();
    if (start.paragraph != end.paragraph || start.paragraph < 0 || start.paragraph >= NumParagraphs())
        return false;
    const PARAGRAPH& paragraph = _Paragraph(start.paragraph);
    GlbString selected;
    // The selection's end lies behind its last character, so it is not copied.
    for (int32_t i = start.character; i < end.character && paragraph.HasCharacter(i); ++i)
        selected.push_back(paragraph.GetCharacter(i).GetGlbChar());
    selected.push_back(CGlbChar());
    const CGlbLang language =
        paragraph.HasCharacter(start.character) ? paragraph.GetCharacter(start.character).GetGlbLang() : CGlbLang();
    if (GetThreadInfo().typeAssist)
        AddWritingToolsTypeAssistRule(selected.data(), replacement, language);
    // True means that the settings and the selection allowed a rule. It is also the answer when
    // there is no type assist to add one to.
    return true;
}

bool TextImp::DoSpellAssistReplace(__DVXDC* dc, const CGlbChar* replacement)
{
    const auto position = AssistPositionIn(*this);
    if (!position || !replacement)
        return false;
    PARAGRAPH& paragraph = _Paragraph(position->first);
    const std::optional<SimpleCharRange> word = SpellingWordAt(paragraph, position->second);
    if (!word)
        return false;

    std::optional<TXT_DCAndSolidRenderingModeBitmap> bitmap;
    __DVXDC* drawOn = dc;
    if (dc && GetEditMode() == EditMode::TextTool) {
        bitmap.emplace(dc, this, QmkTxt::TransientBitmapDrawType::Clean);
        drawOn = bitmap->GetDvxDC();
    }
    {
        // The undo guard covers just the two steps that select the word. It is gone before the
        // replacement, which runs without it.
        const ForbiddenLocalUndo quiet(*m_undo);
        MoveCaret(drawOn, position->first, word->first);
        // The word's last character is inclusive and the selection's end is not, so a word at 4 to
        // 8 is selected from 4 to 9.
        UpdateSelection(drawOn, CharIndex(position->first, word->last + 1));
    }
    // This has to come before the replacement, because it takes the misspelled text from the
    // selection.
    DoSpellAssistAddTypeAssistRule(replacement);
    Replace(drawOn, replacement, false, CGlbLang());
    // The check looks at the old position, now inside the new text. If a shorter replacement
    // leaves no character there, SpellCheckWord returns without checking.
    paragraph.SpellCheckWord(position->second, -1, nullptr, nullptr, nullptr);

    QmkTxt::CharRange before = m_stream->selection.ReturnVisited();
    ClearSelection(drawOn, false);
    QmkTxt::CharRange after = m_stream->selection.ReturnVisited();
    if (bitmap)
        UpdateSelectionHilighting(drawOn, before, after);
    return true;
}

bool TextImp::DoSpellAssistIgnore(__DVXDC* dc, bool ignore)
{
    const auto position = AssistPositionIn(*this);
    if (!position)
        return true;
    SPELLASSIST_CONTEXT& context = *GetThreadInfo().spellAssist;
    const CGlbChar* found = _Paragraph(position->first).GetWordForSpelling(position->second);
    if (!found)
        return true;
    // Checking again overwrites the scratch buffer, so the word is kept apart first.
    const GlbStringView view = CGlbChar::View(found);
    GlbString word(view.begin(), view.end());
    word.push_back(CGlbChar());
    // The view leaves out the terminator, which the ignore list needs but which would make the
    // length differ from that of the same word in a paragraph.
    const GlbStringView letters(word.data(), word.size() - 1);

    m_stream->lastRedrawVisible = false;
    if (ignore) {
        bool added = false;
        context.ignoreList.Add(word.data(), false, &added);
    } else {
        bool removed = false;
        context.ignoreList.RemoveAndFree(word.data(), &removed);
    }
    for (int32_t p = 0; p < NumParagraphs(); ++p) {
        const std::optional<SimpleCharRange> matched = IgnoreWord(_Paragraph(p), letters, ignore);
        // Without a device context the states still change in all paragraphs; just the drawing is
        // left out.
        if (matched && dc)
            RedrawLinesOf(*this, dc, p, *matched);
    }
    return true;
}

bool TextImp::DoSpellAssistAddWordToPDictionary(__DVXDC* dc, uint32_t)
{
    const auto position = AssistPositionIn(*this);
    if (!position)
        return true;
    PARAGRAPH& paragraph = _Paragraph(position->first);
    const std::optional<SimpleCharRange> word = SpellingWordAt(paragraph, position->second);
    if (!word)
        return true;
    // False is kept for a word that could not be added. Having no position or no word counts as
    // nothing to do and answers true.
    if (!AddWordToPDictionary(paragraph, *word, position->second))
        return false;

    // The old mark is taken off first, because the check below may end without a verdict, for
    // instance when adding the word switched spell assist off. The characters then stay unchecked
    // rather than misspelled.
    for (int32_t i = word->first; i <= word->last; ++i)
        paragraph.GetCharacter(i).SetSpellState(SpellState::Unchecked);
    paragraph.SpellCheckWord(position->second, -1, nullptr, nullptr, nullptr);
    m_stream->lastRedrawVisible = false;
    const int32_t line = CurrentLine({position->first, position->second}, QmkTxt::LineScope::Valid);
    if (line >= 0) {
        if (const std::unique_ptr<WPartialBackup> backup = BackupData(BackupType::References))
            EraseAndRenderLine(dc, line, *backup, true, kNoBound, kNoBound, false);
    }
    return true;
}

bool TextImp::DoSpellAssistDelete()
{
    const auto position = AssistPositionIn(*this);
    if (!position)
        return false;
    const int32_t p = position->first;
    m_undo->RecordLocalUndo(static_cast<int32_t>(UndoAPI::UNDOOPERATION::DeleteInParagraph), 1, p, p, -1, -1, 0);
    PARAGRAPH& paragraph = _Paragraph(p);
    // The spaces behind the word go with it, so that deleting "big " from "a big cat" leaves "a
    // cat" with a single space.
    const SimpleCharRange word = paragraph.GetWordBounds(position->second, {.extendOverTrailing = true});
    if (word.IsInvalid())
        return false;
    paragraph.DeleteChars(word.first, word.last + 1);
    // The old position may now lie past the end of the paragraph or in another word, so it moves
    // to where the deleted text began.
    GetThreadInfo().spellAssist->SetPosition(*this, p, word.first);

    // The later of the two points comes back to where the word was.
    SELECTION& selection = m_stream->selection;
    CharIndex fixed = selection.GetFixedSelectionPoint();
    CharIndex movable = selection.GetMovableSelectionPoint();
    (movable > fixed ? movable : fixed) = CharIndex(p, word.first);
    selection.SetSelection(QmkTxt::CharRange(fixed.paragraph, fixed.character, movable.paragraph, movable.character));
    selection.UpdateVisited(CharIndex(p, word.first), CharIndex(p, word.first));
    selection.ReorderSelection(true);
    selection.SetSelectedNext(false);

    const int32_t line = CurrentLine({p, word.first}, QmkTxt::LineScope::All);
    if (line >= 0)
        SetRebreak(line, REBREAKTYPE::RebreakAll);
    // Everything from the deletion to the paragraph's end is shaped again, as those characters
    // have moved. When the deleted word was the last, the range ends before it starts.
    paragraph.ShapeRange(word.first, paragraph.NumCharacters() - 1);
    // What now stands here has a new word before it, which the speller sees too. Deleting "cat "
    // from "the cat the" puts the second "the" right behind the first, so it may now be reported
    // as repeated.
    paragraph.SpellCheckWord(word.first, -1, nullptr, nullptr, nullptr);
    return true;
}
