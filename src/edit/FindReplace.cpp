// Finding strings, attributes and paragraph styles, and replacing what was found.

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include <QmkFnt/FontManager.h>
#include <QmkTxt/EditingBitmap.h>
#include <QmkTxt/StyleList.h>
#include <Windows/CharacterTypes.h>

#include "clipboard/ImportImp.h"
#include "core/CharConstants.h"
#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "edit/PartialBackup.h"
#include "edit/UndoImp.h"
#include "format/LineArray.h"

using namespace QmkTxt;
using UNDOOPERATION = UndoAPI::UNDOOPERATION;
using MatchResult = PARAGRAPH::MatchResult;

namespace {

std::span<const CGlbChar> SearchString(const CGlbChar* text)
{
    return text ? std::span<const CGlbChar>(text, CGlbChar::strlen(text)) : std::span<const CGlbChar>();
}

bool SameChar(CGlbChar a, CGlbChar b, bool matchCase)
{
    return matchCase ? a == b : a.CharUpperW() == b.CharUpperW();
}

/// A neighbour of a match that keeps it from standing as a word: a letter or digit of a text font.
bool JoinsWord(const CHARACTER& character)
{
    const CGlbChar code = character.GetGlbChar();
    return !code.IsGlyphIndex() && !code.HasLeadChar() && Crt::iswalnum(code.Code()) && !character.IsSymbolFont();
}

/// A search begins past the selection in its direction, or at the end of the text it starts from when there is no
/// selection or it is to start there.
CharIndex SearchStart(const TextImp& text, const SELECTION& selection, const TXT_FindOptions& options)
{
    if (!selection.IsSelectionEmpty() && !options.fromStart)
        return options.forward ? selection.GetSelectionEnd() : selection.GetSelectionStart();
    const int32_t lastParagraph = text.NumParagraphs() - 1;
    return options.forward ? CharIndex(0, 0) : CharIndex(lastParagraph, text.NumCharacters(lastParagraph));
}

/// While the text is edited with the text tool, a search or a replacement draws as an editing event does: on an
/// off-screen bitmap that the text knows as the event's device context.
class EventDrawing
{
public:
    EventDrawing(TextImp& text, __DVXDC* dc) : m_text(text), m_dc(dc)
    {
        if (!dc || text.GetEditMode() != EditMode::TextTool)
            return;
        m_bitmap.emplace(dc, &text, TransientBitmapDrawType::Clean);
        m_dc = m_bitmap->GetDvxDC();
        m_text.UpdateDvxDCForTextEditingEvent(m_dc, true);
    }
    EventDrawing(const EventDrawing&) = delete;
    EventDrawing& operator=(const EventDrawing&) = delete;
    ~EventDrawing()
    {
        if (m_bitmap)
            m_text.UpdateDvxDCForTextEditingEvent(m_dc, false);
    }

    __DVXDC* DC() const { return m_dc; }

private:
    TextImp& m_text;
    __DVXDC* m_dc;
    std::optional<TXT_DCAndSolidRenderingModeBitmap> m_bitmap;
};

/// The first occurrence in one paragraph, walking from the position in the direction asked for.
std::optional<CharInterval> FindInParagraph(const PARAGRAPH& paragraph, int32_t position,
                                            std::span<const CGlbChar> text, const TXT_FindOptions& options)
{
    const int32_t length = paragraph.NumCharacters();
    const int32_t size = static_cast<int32_t>(text.size());
    position = std::clamp(position, 0, length);
    // Forward the positions run up to the last one with room for the string, backward from the one whose match
    // would end at the starting position.
    const int32_t step = options.forward ? 1 : -1;
    const int32_t from = options.forward ? position : position - size;
    const int32_t to = options.forward ? length - size : 0;
    CharInterval found;
    for (int32_t at = from; options.forward ? at <= to : at >= to; at += step) {
        const MatchResult result = paragraph.MatchAt(text, options.matchCase, options.wholeWord, at, length, found);
        if (result == MatchResult::Match)
            return found;
        if (result == MatchResult::NoRoom)
            break;
    }
    return std::nullopt;
}

/// The record as a search compares it: its East-Asian face as the text's orientation shows it.
TXT_Attributes SearchedAttributes(const TXT_Attributes& attributes, const SHAREDDATA& shared)
{
    TXT_Attributes searched = attributes;
    constexpr CGlbLang kFarEast = CharacterStyle::FarEast;
    const int face = searched.GetTypeNum(kFarEast);
    const int shown = NVKGetAlternateFarEastFont(face, shared.IsVerticalText());
    if (shown != face) {
        searched.SetTypeNum(kFarEast, shown);
        searched.UpdateFontDependentProperties(kFarEast, /*writeFont=*/true);
    }
    return searched;
}

bool SameParagraphValues(const ParagraphStyle& wanted, const ParagraphStyle& own)
{
    struct Check
    {
        bool (ParagraphStyle::*used)() const;
        bool (*same)(const ParagraphStyle&, const ParagraphStyle&);
    };
    using P = const ParagraphStyle&;
    static constexpr Check kChecks[] = {
        {&ParagraphStyle::UseJustify, [](P a, P b) { return a.GetJustify() == b.GetJustify(); }},
        {&ParagraphStyle::UseInterCharSpacing,
         [](P a, P b) { return a.GetInterCharSpacing() == b.GetInterCharSpacing(); }},
        {&ParagraphStyle::UseInterLangSpacing,
         [](P a, P b) { return a.GetInterLangSpacing() == b.GetInterLangSpacing(); }},
        {&ParagraphStyle::UseInterWordSpacing,
         [](P a, P b) { return a.GetInterWordSpacing() == b.GetInterWordSpacing(); }},
        {&ParagraphStyle::UseSpacingMethod, [](P a, P b) { return a.GetSpacingMethod() == b.GetSpacingMethod(); }},
        {&ParagraphStyle::UseInterLineSpacing,
         [](P a, P b) { return a.GetInterLineSpacing() == b.GetInterLineSpacing(); }},
        {&ParagraphStyle::UseBeforeParaSpacing,
         [](P a, P b) { return a.GetBeforeParaSpacing() == b.GetBeforeParaSpacing(); }},
        {&ParagraphStyle::UseAfterParaSpacing,
         [](P a, P b) { return a.GetAfterParaSpacing() == b.GetAfterParaSpacing(); }},
        {&ParagraphStyle::UseMaxInterCharSpacing,
         [](P a, P b) { return a.GetMaxInterCharSpacing() == b.GetMaxInterCharSpacing(); }},
        {&ParagraphStyle::UseMaxInterWordSpacing,
         [](P a, P b) { return a.GetMaxInterWordSpacing() == b.GetMaxInterWordSpacing(); }},
        {&ParagraphStyle::UseMinInterWordSpacing,
         [](P a, P b) { return a.GetMinInterWordSpacing() == b.GetMinInterWordSpacing(); }},
        {&ParagraphStyle::UseTabs, [](P a, P b) { return a.IsTabsEqual(b); }},
        {&ParagraphStyle::UseLeftMargin, [](P a, P b) { return a.GetLeftMargin() == b.GetLeftMargin(); }},
        {&ParagraphStyle::UseRightMargin, [](P a, P b) { return a.GetRightMargin() == b.GetRightMargin(); }},
        {&ParagraphStyle::UseFirstLineIndent,
         [](P a, P b) { return a.GetFirstLineIndent() == b.GetFirstLineIndent(); }},
        {&ParagraphStyle::UseRestOfLinesIndent,
         [](P a, P b) { return a.GetRestOfLinesIndent() == b.GetRestOfLinesIndent(); }},
        {&ParagraphStyle::UseHyphenation, [](P a, P b) { return a.GetHyphenate() == b.GetHyphenate(); }},
        {&ParagraphStyle::UseDropCap, [](P a, P b) { return a.GetDropCap() == b.GetDropCap(); }},
        // Asking for a drop cap or a list asks for one to be on, whatever the record says.
        {&ParagraphStyle::UseDropCapOn, [](P, P b) { return b.GetDropCapOn(); }},
        {&ParagraphStyle::UseUnderlines, [](P a, P b) { return a.IsUnderlinesEqual(b); }},
        {&ParagraphStyle::UseLevelOn, [](P, P b) { return b.GetLevelOn(); }},
        {&ParagraphStyle::UseLevelListStyle, [](P a, P b) { return a.IsLevelListStyleEqual(b); }},
    };
    return std::ranges::all_of(kChecks,
                               [&](const Check& check) { return !(wanted.*check.used)() || check.same(wanted, own); });
}

/// The entry of the style list that a paragraph style stands for: its name looked up among the named styles.
const WStyle* ListedStyle(const WStyleList* list, const WStyle* style)
{
    static const BvnPlatform::BvnStringT kNoName;
    return list ? list->GetStyle(style ? style->GetName() : kNoName) : nullptr;
}

/// The look that a character gives what replaces it, without what belongs to it alone.
TXT_Attributes ReplacedLook(const PARAGRAPH& paragraph, int32_t index)
{
    TXT_Attributes look;
    paragraph.GetAttributesAtChar(look, index, /*withParagraph=*/false, /*withKernOffsets=*/false);
    look.SetUseEmbeddedGraphic(false);
    look.SetUseFieldData(false);
    look.SetUseLangID(false);
    return look;
}

/// What replaces a character keeps its look and, unless another language is asked for, its language.
struct OldCharacter
{
    CGlbChar code;
    TXT_Attributes look;
    CGlbLang language;
};

/// How many spaces and codes end both the old characters and the new text; they stay as they are.
int32_t SharedBlankEnd(const PARAGRAPH& paragraph, CharInterval replaced, std::span<const CGlbChar> text)
{
    const int32_t most = std::min(replaced.end - replaced.start, static_cast<int32_t>(text.size()));
    int32_t kept = 0;
    while (kept < most) {
        const CGlbChar old = paragraph.GetCharacter(replaced.end - 1 - kept).GetGlbChar();
        if (old > SPACE || old != text[text.size() - 1 - static_cast<size_t>(kept)])
            break;
        ++kept;
    }
    return kept;
}

/// The first `count` of the `replaced` characters from the start, whose look and language the new ones take. With
/// nothing replaced, what is typed there next would take the look of the character before, or of the paragraph's
/// first own character.
std::vector<OldCharacter> OldCharacters(const PARAGRAPH& paragraph, int32_t start, int32_t replaced, int32_t count,
                                        int32_t firstOwn)
{
    std::vector<OldCharacter> old;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = std::max(replaced > 0 ? start + i : start - 1, firstOwn);
        const CHARACTER& character =
            paragraph.HasCharacter(index) ? paragraph.GetCharacter(index) : paragraph.Characters().GetSentinel();
        old.push_back({character.GetGlbChar(), ReplacedLook(paragraph, index), character.GetGlbLang()});
    }
    return old;
}

/// Of a paragraph's formatting only its fonts and sizes go on to the one that replaces it.
void TakeFontsOf(PARAGRAPH& fresh, const TXT_Attributes& replaced)
{
    TXT_Attributes fonts = replaced;
    fonts.EnableAllAttrs(false);
    for (const CGlbLang category : CharacterStyle::Languages) {
        fonts.SetUseTypeNum(category, true);
        fonts.SetUseTypeSize(category, true);
    }
    fresh.ApplyTextAttributes(fonts);
}

/// The caret goes to the end of the text, in an edit of its own where none is open.
void CaretToTextEnd(TextImp& text)
{
    if (text.GetEditMode() != EditMode::None) {
        text.MoveCaret(nullptr, MOVEMENTTYPE::TextEnd);
    } else if (text.BeginEdit(EditMode::TextTool, nullptr, false)) {
        text.MoveCaret(nullptr, MOVEMENTTYPE::TextEnd);
        text.EndEdit(nullptr, nullptr, false);
    }
}

/// Case keeping: an ASCII letter takes the case of the letter it replaces, and letters beyond the replaced ones take
/// the case that all the replaced letters shared.
class CaseKeeper
{
public:
    CGlbChar Follow(CGlbChar replaced, CGlbChar replacement)
    {
        if (!IsAsciiLetter(replaced))
            return replacement;
        m_sawLetter = true;
        const bool upper = Crt::towupper(replaced.Code()) == replaced.Code();
        (upper ? m_allLower : m_allUpper) = false;
        return Cased(replacement, upper);
    }

    CGlbChar Extend(CGlbChar replacement) const
    {
        if (!m_sawLetter || m_allUpper == m_allLower)
            return replacement;
        return Cased(replacement, m_allUpper);
    }

private:
    static bool IsAsciiLetter(CGlbChar code) { return code.IsAscii() && Crt::iswalpha(code.Code()); }
    static CGlbChar Cased(CGlbChar code, bool upper)
    {
        if (!IsAsciiLetter(code))
            return code;
        const char32_t cased = upper ? Crt::towupper(code.Code()) : Crt::towlower(code.Code());
        return CGlbChar(static_cast<char16_t>(cased), code.ExtraData());
    }

    bool m_sawLetter = false;
    bool m_allUpper = true;
    bool m_allLower = true;
};

} // namespace

// ---- The paragraph's part

PARAGRAPH::MatchResult PARAGRAPH::MatchAt(std::span<const CGlbChar> text, bool matchCase, bool wholeWord,
                                          int32_t position, int32_t limit, CharInterval& found) const
{
    const int32_t size = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < size; ++i) {
        if (position + i >= limit || !HasCharacter(position + i))
            return MatchResult::NoRoom;
        if (!SameChar(GetCharacter(position + i).GetGlbChar(), text[i], matchCase))
            return MatchResult::NoMatch;
    }
    if (wholeWord) {
        const std::optional<bool> word = IsWholeWordMatch(position, position + size);
        if (!word)
            return MatchResult::NoRoom;
        if (!*word)
            return MatchResult::NoMatch;
    }
    found = {position, position + size};
    return MatchResult::Match;
}

std::optional<bool> PARAGRAPH::IsWholeWordMatch(int32_t start, int32_t end) const
{
    if (start < 0 || end < start)
        return std::nullopt;
    const bool joinedBefore = start > 0 && HasCharacter(start - 1) && JoinsWord(GetCharacter(start - 1));
    const bool joinedAfter = HasCharacter(end) && JoinsWord(GetCharacter(end));
    return !joinedBefore && !joinedAfter;
}

CharInterval PARAGRAPH::ReplaceChars(int32_t start, int32_t end, std::span<const CGlbChar> text, bool keepCase,
                                     CGlbLang language)
{
    // The bullet belongs to the list: what would go before it goes after it, where the paragraph puts typing too.
    const int32_t firstOwn = HasBullet() ? 1 : 0;
    start = std::clamp(start, firstOwn, NumCharacters());
    end = std::clamp(end, start, NumCharacters());
    const int32_t kept = language.IsNULL() ? SharedBlankEnd(*this, {start, end}, text) : 0;
    const int32_t replaced = end - start - kept;
    const int32_t size = static_cast<int32_t>(text.size()) - kept;

    // A replacement in another language gives every new character the look of the first old one.
    const int32_t inPlace = language.IsNULL() ? std::min(size, replaced) : 0;
    const std::vector<OldCharacter> old = OldCharacters(*this, start, replaced, std::max(inPlace, 1), firstOwn);
    DeleteChars(start, start + replaced);

    CaseKeeper caseKeeper;
    int32_t inserted = 0;
    for (int32_t i = 0; i < size; ++i) {
        const OldCharacter& model = old[std::min<size_t>(i, old.size() - 1)];
        CGlbChar code = text[i];
        if (keepCase && language.IsNULL())
            code = i < inPlace ? caseKeeper.Follow(model.code, code) : caseKeeper.Extend(code);
        const CharInsertion insertion{
            .code = code, .language = language.IsNULL() ? model.language : language, .attributes = &model.look};
        if (InsertChar(start + i, insertion, Reshape::Later) < 0)
            break;
        ++inserted;
    }
    ShapeAllRuns();
    return {start, start + inserted + kept};
}

bool PARAGRAPH::MatchesParagraphAttributes(const TXT_Attributes& record, SimpleCharRange& range) const
{
    if (!record.AnyAttrsEnabled())
        return !IsEmpty();
    if (IsEmpty())
        return false;
    range.Set(std::clamp(range.first, 0, NumCharacters() - 1), std::clamp(range.last, 0, NumCharacters() - 1));
    if (range.first > range.last)
        return false;
    if (record.AnyParaAttrsEnabled(false, false) && !SameParagraphValues(record, m_attributes))
        return false;
    return m_chars.MatchesAttributes(record, range);
}

// ---- Finding

bool TextImp::Find(__DVXDC* dc, const CGlbChar* text, const TXT_FindOptions& options)
{
    const EventDrawing drawing(*this, dc);
    const std::span<const CGlbChar> search = SearchString(text);
    if (search.empty() || NumParagraphs() == 0)
        return false;

    const int32_t lastParagraph = NumParagraphs() - 1;
    SELECTION& selection = m_stream->selection;
    const CharIndex from = SearchStart(*this, selection, options);

    // A selection that lies beyond the text starts the search in its last paragraph, which also ends a search that
    // goes round.
    const int32_t firstSearched = std::clamp(from.paragraph, 0, lastParagraph);
    int32_t paragraph = firstSearched;
    int32_t position = from.character;
    bool wrapped = false;
    while (true) {
        if (const std::optional<CharInterval> found =
                FindInParagraph(_Paragraph(paragraph), position, search, options)) {
            if (drawing.DC())
                FormatAndRender(drawing.DC(), paragraph, FORMATOBJECT::PastParagraph);
            selection.SetSelection(CharRange({paragraph, found->start}, {paragraph, found->end}));
            return true;
        }
        // Going round ends once the paragraph where the search began has been searched whole.
        if (wrapped && paragraph == firstSearched)
            return false;
        int32_t next = options.forward ? paragraph + 1 : paragraph - 1;
        if (next < 0 || next > lastParagraph) {
            if (options.clearAtEnd) {
                if (drawing.DC())
                    ClearSelection(drawing.DC(), true);
                return false;
            }
            if (options.stopAtEnd)
                return false;
            next = options.forward ? 0 : lastParagraph;
            wrapped = true;
        }
        paragraph = next;
        position = options.forward ? 0 : NumCharacters(paragraph);
        if (paragraph == firstSearched)
            wrapped = true;
    }
}

CharRange TextImp::Find(const TXT_Attributes* attributes, const CGlbChar* text, bool matchCase, CharIndex start)
{
    const CharRange none(kNoIndex, kNoIndex, kNoIndex, kNoIndex);
    const std::span<const CGlbChar> search = SearchString(text);
    if ((search.empty() && !attributes) || start.paragraph < 0 || start.character < 0 ||
        start.paragraph >= NumParagraphs())
        return none;

    const std::optional<TXT_Attributes> searched =
        attributes ? std::optional(SearchedAttributes(*attributes, *m_shared)) : std::nullopt;
    for (int32_t index = start.paragraph; index < NumParagraphs(); ++index) {
        const PARAGRAPH& paragraph = _Paragraph(index);
        const int32_t from = index == start.paragraph ? start.character : 0;
        if (search.empty()) {
            SimpleCharRange range(from, paragraph.NumCharacters() - 1);
            if (paragraph.MatchesParagraphAttributes(*searched, range))
                return {{index, range.first}, {index, range.last + 1}};
            continue;
        }
        for (int32_t at = from; at + static_cast<int32_t>(search.size()) <= paragraph.NumCharacters(); ++at) {
            CharInterval found;
            if (paragraph.MatchAt(search, matchCase, false, at, paragraph.NumCharacters(), found) != MatchResult::Match)
                continue;
            // The attributes must be those of every matched character, and of none beside them.
            const SimpleCharRange matched(found.start, found.end - 1);
            SimpleCharRange carrying = matched;
            if (!searched || (paragraph.MatchesParagraphAttributes(*searched, carrying) &&
                              carrying.first == matched.first && carrying.last == matched.last))
                return {{index, found.start}, {index, found.end}};
        }
    }
    return none;
}

bool TextImp::FindParagraphWithStyle(__DVXDC*, const WStyle* style, bool fromStart)
{
    const WStyleList* list = m_info->styleList;
    const WStyle* target = ListedStyle(list, style);

    SELECTION& selection = m_stream->selection;
    const CharIndex low = selection.GetSelectionStart();
    const CharIndex high = selection.GetSelectionEnd();
    int32_t first = 0;
    if (!fromStart && NumParagraphs() > 0) {
        first = std::clamp(low.paragraph, 0, NumParagraphs() - 1);
        const bool wholeParagraphSelected =
            low.paragraph == high.paragraph && low.character == 0 && high.character == NumCharacters(low.paragraph);
        if (wholeParagraphSelected)
            ++first;
    }
    for (int32_t index = first; index < NumParagraphs(); ++index) {
        if (ListedStyle(list, _Paragraph(index).GetLegacyStyle()) == target) {
            selection.SetSelection(CharRange({index, 0}, {index, NumCharacters(index)}));
            return true;
        }
    }
    return false;
}

// ---- Replacing

bool TextImp::Replace(__DVXDC* dc, const CGlbChar* text, bool keepCase, CGlbLang language)
{
    const EventDrawing drawing(*this, dc);
    if (NumParagraphs() == 0)
        return false;
    const CharRange selected = GetSelectionRange();
    // Whatever a replacement that is drawn may do to shifted characters or a path, the full copy can erase.
    const std::unique_ptr<WPartialBackup> backup =
        BackupData(drawing.DC() ? BackupType::FullCopies : BackupType::References);
    m_undo->RecordParagraphsChange(UNDOOPERATION::Replace, selected.start.paragraph, selected.end.paragraph);

    const std::span<const CGlbChar> replacement = SearchString(text);
    if (selected.start == selected.end || selected.start.paragraph != selected.end.paragraph) {
        if (replacement.empty() && selected.start != selected.end)
            return DeleteChars(drawing.DC(), DELETIONTYPE::SelectionOnly) != TXT_RESULT::Failed;
        for (const CGlbChar ch : replacement) {
            if (InsertChar(InsertCharType::Plain, ch, drawing.DC(), {.language = language}) == TXT_RESULT::Failed)
                return false;
        }
        return true;
    }

    const int32_t index = selected.start.paragraph;
    const CharInterval replaced = _Paragraph(index).ReplaceChars(selected.start.character, selected.end.character,
                                                                 replacement, keepCase, language);
    m_stream->selection.SetSelection(CharRange({index, replaced.start}, {index, replaced.end}));
    const int32_t line = CurrentLine({index, replaced.start}, LineScope::All);
    SetRebreak(line, REBREAKTYPE::RebreakAll);
    if (drawing.DC() && backup)
        LazyBreakFormat(drawing.DC(), line, 1, *backup, true, kNoBound, kNoBound);
    m_stream->MarkChanged();
    return true;
}

bool TextImp::Replace(const CGlbChar* text, bool keepStyle)
{
    if (NumParagraphs() == 0)
        return false;
    const PARAGRAPH& first = _Paragraph(0);
    const TXT_Attributes firstAttributes = first.GetAttributes();
    const int32_t oldCount = NumParagraphs() - (IsArtisticText() ? 1 : 0);

    NewParagraphOptions options{.style = keepStyle ? firstAttributes.GetAppliedParagraphStyle() : nullptr,
                                .rightToLeft = m_rightToLeft};
    auto fresh = std::make_unique<PARAGRAPH>(*this, first.GetLanguageAt(0).value_or(DetermineDefaultLang()), options);
    if (!keepStyle)
        TakeFontsOf(*fresh, firstAttributes);
    if (IsArtisticText()) {
        m_paragraphs->RemoveAt(0);
        SetRebreak(0, REBREAKTYPE::RebreakAll);
    }

    // The string goes into the new paragraph, also while the text is being edited.
    const int32_t freshIndex = NumParagraphs();
    m_paragraphs->InsertAt(freshIndex, std::move(fresh));
    m_stream->selection.SetSelection(CharIndex(freshIndex, 0));
    const bool imported = ImpImport().ImportTXT(text, CGlbLang()) != 0;

    for (int32_t remaining = oldCount; remaining > 0; --remaining) {
        if (keepStyle && NumParagraphs() > remaining)
            _Paragraph(remaining).ReplaceWithLanguageFont(firstAttributes);
        m_paragraphs->RemoveAt(0);
    }

    SetRebreak(0, REBREAKTYPE::RebreakAll);
    CaretToTextEnd(*this);
    m_stream->insertAttributesStale = true;
    return imported;
}

bool TextImp::DeleteCharacters(const CharRange& range)
{
    // An edit that the host has begun goes on: ending it here would end the host's editing, and its undo.
    const bool began = GetEditMode() == EditMode::None;
    if (began && !BeginEdit(EditMode::TextTool, nullptr, false))
        return false;
    MoveCaret(nullptr, range.start.paragraph, range.start.character);
    UpdateSelection(nullptr, range.end);
    const TXT_RESULT result = DeleteChars(nullptr, DELETIONTYPE::SelectionOnly);
    if (began)
        EndEdit(nullptr, nullptr, false);
    return result == TXT_RESULT::Done;
}
