// Correction of the word that the user has just finished: capitals, day names, quotes, and the hand-over to the
// replacement rules, the hyperlinks and the user's optional hyphens.

#include "language/TypeAssist.h"

#include <algorithm>
#include <array>

#include <BvnResources/Resources.h>
#include <BvnUtils/Singleton.h>
#include <Windows/CharacterTypes.h>

#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "core/TextImp.h"
#include "edit/UndoImp.h"
#include "language/CustomHyphenMode.h"
#include "language/CustomHyphens.h"
#include "language/SAmendReplace.h"
#include "language/SpellAssistContext.h"

using BvnPlatform::BvnStringT;

namespace {

constexpr CGlbChar kOpeningSingleQuote{U'\u2018'};
constexpr CGlbChar kClosingSingleQuote{U'\u2019'};
constexpr CGlbChar kOpeningDoubleQuote{U'\u201C'};
constexpr CGlbChar kClosingDoubleQuote{U'\u201D'};

/// The characters after which a new sentence begins.
constexpr char16_t kSentenceEndsKey[] = u"7c55c288-8ceb-4879-9e5e-f9dafc333f19";
/// The names of the week's days, in lower case, from Monday.
constexpr std::array<const char16_t*, 7> kDayNameKeys = {
    u"96899877-94b7-4e20-95e8-cc9afaeba9ff", u"24c6bbbb-b0cf-468d-a7ba-62847015bbaf",
    u"beff12b8-a7f1-4f97-b7e3-74831e5030c0", u"9fe8fffb-edbe-422b-9499-1754e428d75d",
    u"d45f53cf-6255-436e-a91b-54053400168b", u"84d0358f-b390-4f54-9864-4cb2492de39a",
    u"533be255-0c76-413b-b803-84e7f1724cce",
};

WSAmendReplaceData& Settings()
{
    return BvnUtils::Singleton<WSAmendReplaceData>::GetInstance();
}

void SetChanged(bool* changed)
{
    if (changed)
        *changed = true;
}

/// A character, not a glyph index, from the controls up to the space.
bool IsSpaceOrControl(CGlbChar ch)
{
    return !ch.IsGlyphIndex() && !ch.HasLeadChar() && ch.Code() <= SPACE.Code();
}

bool IsUpperCase(CGlbChar ch)
{
    return ch == ch.CharUpperW();
}

bool IsDigit(CGlbChar ch)
{
    return !ch.HasLeadChar() && !ch.IsGlyphIndex() && Crt::iswdigit(ch.Code());
}

/// A capital letter for the two-capitals rule: plain ASCII, in upper case, and no digit.
bool IsAsciiCapital(CGlbChar ch)
{
    return ch.IsAscii() && !ch.HasLeadChar() && IsUpperCase(ch) && !Crt::iswdigit(ch.Code());
}

/// Told without asking the host, which the C runtime's classes do.
bool IsAsciiLetterOrDigit(CGlbChar ch)
{
    const char16_t code = ch.Code();
    return ch.IsAscii() && ((code >= u'0' && code <= u'9') || (code >= u'A' && code <= u'Z') ||
                            (code >= u'a' && code <= u'z'));
}

bool IsAsciiAlnum(CGlbChar ch)
{
    return ch.IsAscii() && !ch.HasLeadChar() && Crt::iswalnum(ch.Code());
}

GlbString ResourceChars(std::u16string_view key)
{
    return CGlbChar::WStrToGlbStr(Framework::Resources::GetString(key));
}

/// How the user's optional hyphens go into what type assist looks at; nothing at the end of an edit.
std::optional<CustomHyphenMode> CustomHyphenModeFor(TypeAssistMode mode)
{
    switch (mode) {
    case TypeAssistMode::UpToPosition: return CustomHyphenMode::WordsBefore;
    case TypeAssistMode::WordJustTyped: return CustomHyphenMode::Word;
    case TypeAssistMode::EndOfEdit: break;
    }
    return std::nullopt;
}

/// The corrections that the settings switch on for the language of the typed character.
struct Corrections
{
    bool twoCapitals = false;
    bool firstLetter = false;
    bool dayNames = false;
    bool replace = false;
    bool quotes = false;
    bool hyperlinks = false;

    bool AnyBesideHyperlinks() const { return twoCapitals || firstLetter || dayNames || replace || quotes; }
};

Corrections ReadCorrections(CGlbLang language)
{
    WSAmendReplaceData& settings = Settings();
    return {.twoCapitals = settings.GetCorrectTwoInitialSetting(),
            .firstLetter = settings.GetCapitalizeFirstLetterSetting(),
            .dayNames = settings.GetCapitalizeNameDaysSetting(),
            .replace = settings.GetReplaceTypingSetting(language),
            .quotes = settings.GetChangeQuotesSetting(language),
            .hyperlinks = settings.GetAutomaticalyHyperlinkSetting()};
}

/// Puts the user's optional hyphens into the words before the typed character; answers where that character is now.
int32_t WithCustomHyphens(PARAGRAPH& paragraph, int32_t position, TypeAssistMode mode)
{
    const std::optional<CustomHyphenMode> hyphenMode = CustomHyphenModeFor(mode);
    if (!hyphenMode)
        return position;
    // Most users keep no words at all: then no word can take a hyphen, and none need be looked at. This is asked at
    // the end of every typed or imported word.
    if (!BvnUtils::Singleton<WCustomHyphenXmlData>::GetInstance().HoldsAnyLanguage())
        return position;
    const int32_t count = paragraph.NumCharacters();
    paragraph.ApplyCustomHyphens(position, *hyphenMode);
    return position + paragraph.NumCharacters() - count;
}

/// The corrections of the word that the typed character ends, as the settings switch them on; answers where that
/// character is now.
int32_t CorrectFinishedWord(PARAGRAPH& paragraph, int32_t position, UndoImp* undo, int32_t paragraphIndex,
                            bool* changed, const Corrections& on)
{
    if (on.replace)
        position = paragraph.ReplaceTypedWord(position, undo, paragraphIndex, changed);
    if (on.twoCapitals)
        paragraph.CorrectTwoInitialCapitals(position, undo, paragraphIndex, changed);
    if (on.firstLetter)
        paragraph.CapitalizeFirstLetter(position, undo, paragraphIndex, changed);
    if (on.dayNames)
        paragraph.CapitalizeDayName(position, undo, paragraphIndex, changed);
    if (*changed)
        paragraph.ShapeAllRuns();
    return position;
}

/// Whether the word at `start` begins a sentence: it opens the paragraph, follows only blanks, or follows a bullet or
/// a sentence end after which no letter or digit came.
bool StartsSentence(const PARAGRAPH& paragraph, int32_t start)
{
    if (start < 1)
        return true;
    const auto at = [&](int32_t index) { return paragraph.GetCharacter(index).GetGlbChar(); };
    int32_t k = start - 1;
    while (k > 0 && IsSpaceOrControl(at(k)))
        --k;
    if (k == 0) {
        for (int32_t i = 0; i < start; ++i)
            if (at(i) != SPACE && at(i) != HTABCHAR)
                return false;
        return true;
    }
    const GlbString ends = ResourceChars(kSentenceEndsKey);
    bool afterSentenceEnd = false;
    for (int32_t i = k; i > 0; --i) {
        const CGlbChar ch = at(i);
        if (IsSpaceOrControl(ch))
            return false;
        if (paragraph.GetCharacter(i).IsBullet())
            return true;
        if (std::find(ends.begin(), ends.end(), ch) != ends.end())
            afterSentenceEnd = true;
        if (IsAsciiAlnum(ch))
            break;
    }
    return afterSentenceEnd;
}

/// Gives the word at `start` its capital, as one correction, and shapes it up to the typed character.
void CapitalizeTypedWord(PARAGRAPH& paragraph, int32_t start, int32_t position, UndoImp* undo,
                         int32_t paragraphIndex, bool* changed)
{
    RecordTypeAssistUndo(undo, paragraphIndex);
    SetChanged(changed);
    CHARACTER& first = paragraph.GetCharacter(start);
    first.SetGlbChar(first.GetGlbChar().CharUpperW());
    paragraph.ShapeRange(std::max(start - 1, 0), std::max(position, start));
}

} // namespace

void RecordTypeAssistUndo(UndoImp* undo, int32_t paragraphIndex)
{
    if (undo)
        undo->RecordLocalUndo(static_cast<int32_t>(UndoAPI::UNDOOPERATION::TypeAssist), 1, paragraphIndex,
                              paragraphIndex, -1, -1, UndoImp::kMayCombine);
}

bool IsTypographicSingleQuote(const CGlbChar& ch)
{
    return ch == kOpeningSingleQuote || ch == kClosingSingleQuote;
}

bool IsTypographicDoubleQuote(const CGlbChar& ch)
{
    return ch == kOpeningDoubleQuote || ch == kClosingDoubleQuote;
}

bool IsTypographicQuote(const CGlbChar& ch)
{
    return IsTypographicSingleQuote(ch) || IsTypographicDoubleQuote(ch);
}

bool IsTypeAssistWhiteSpace(const CGlbChar& ch)
{
    return !ch.HasLeadChar() && Crt::iswspace(ch.Code());
}

// ---- what a character is to type assist

TypeAssistCharClass PARAGRAPH::ClassifyTypeAssistChar(int32_t position) const
{
    if (!HasCharacter(position))
        return {};
    const CHARACTER& character = GetCharacter(position);
    const CGlbChar ch = character.GetGlbChar();
    TypeAssistCharClass result;
    // The font is looked up only for a character that is a special space in one kind of font and not the other.
    const bool specialSpace = ch.IsSpecialSpaceChar(false) == ch.IsSpecialSpaceChar(true)
                                  ? ch.IsSpecialSpaceChar(false)
                                  : ch.IsSpecialSpaceChar(IsSymbolFont(position));
    result.separator = ch.IsGlyphIndex() || IsSpaceOrControl(ch) || specialSpace || ch == DBYTE_SPACE;
    result.address = !ch.IsGlyphIndex() && ch.IsValidUrlChar();
    const bool mayBeQuote = !character.IsBullet() && !character.IsKind3();
    result.quote = mayBeQuote && (ch == SINGLE_QUOTE || ch == DOUBLE_QUOTE ||
                                  (character.GetGlbLang().IsFarEast() && IsTypographicQuote(ch)));
    return result;
}

bool PARAGRAPH::TrimWordRange(int32_t* start, int32_t* end, bool skipSpaces) const
{
    if (*start < 0 || *start > *end)
        return false;
    const auto ignored = [&](int32_t index) {
        const CHARACTER& character = GetCharacter(index);
        const CGlbChar ch = character.GetGlbChar();
        if (character.IsBullet() || character.IsKind3() || character.IsEmbeddedGraphic())
            return true;
        // An ASCII letter or digit is none of what follows. Words are mostly made of them, and each word that is
        // checked or corrected is trimmed.
        if (IsAsciiLetterOrDigit(ch))
            return false;
        if (IsTypographicQuote(ch) || ch.IsGlyphIndex())
            return true;
        if (!ch.HasLeadChar() && Crt::iswpunct(ch.Code()))
            return true;
        if (!skipSpaces)
            return false;
        if (ch.IsControl() || ch == SPACE)
            return true;
        // The font is looked up only for a character that a symbol font reads otherwise.
        const bool special = ch.IsSpecialSpaceChar(false);
        return special == ch.IsSpecialSpaceChar(true) ? special : ch.IsSpecialSpaceChar(IsSymbolFont(index));
    };
    *end = std::min(*end, NumCharacters() - 1);
    while (*start <= *end && ignored(*start))
        ++*start;
    while (*end >= *start && ignored(*end))
        --*end;
    return *start <= *end;
}

bool PARAGRAPH::TrimWordRange(SimpleCharRange& word) const
{
    return TrimWordRange(&word.first, &word.last, true);
}

// ---- the corrections

int32_t PARAGRAPH::ApplyTypeAssist(int32_t position, UndoImp* undo, int32_t paragraphIndex, bool force,
                                   bool* changed, TypeAssistMode mode)
{
    if (IsEmpty())
        return position;
    int32_t p = std::min(position, NumCharacters() - 1);
    bool ownChanged = false;
    bool* const anyChange = changed ? changed : &ownChanged;
    *anyChange = false;
    // With type assist off only the user's own hyphens can change a word, and most users keep none. An import asks
    // this of every character.
    if (GetSharedData().typeAssistOff && !BvnUtils::Singleton<WCustomHyphenXmlData>::GetInstance().HoldsAnyLanguage())
        return p;

    const TypeAssistCharClass typed = ClassifyTypeAssistChar(p);
    const bool plain = !typed.separator && !typed.address && !typed.quote;
    bool customHyphens = true;
    if (!force) {
        // A letter inside a word is left alone; a quote is corrected at once; whatever else ends a word looks back.
        if (!typed.separator && !typed.quote && typed.address)
            return p;
        if (typed.quote && !typed.separator) {
            customHyphens = false;
        } else if (p < 1) {
            return p;
        } else if (const TypeAssistCharClass before = ClassifyTypeAssistChar(p - 1);
                   before.separator || !before.address) {
            return p;
        }
    }
    if (customHyphens && (typed.separator || force))
        p = WithCustomHyphens(*this, p, mode);

    if (GetSharedData().typeAssistOff)
        return p;
    const Corrections on = ReadCorrections(GetCharacter(p).GetGlbLang());
    if (!on.AnyBesideHyperlinks() && !on.hyperlinks)
        return p;
    if (on.hyperlinks) {
        ApplyAutoHyperlink(p, undo, paragraphIndex, anyChange, mode);
        if (plain && !force)
            return p;
    }

    if (!typed.quote)
        return CorrectFinishedWord(*this, p, undo, paragraphIndex, anyChange, on);
    return on.quotes ? ApplySmartQuotes(p, undo, paragraphIndex) : p;
}

void PARAGRAPH::CorrectTwoInitialCapitals(int32_t position, UndoImp* undo, int32_t paragraphIndex, bool* changed)
{
    const SimpleCharRange word = GetWordBounds(position, kWordWithTrailing);
    int32_t s = word.first;
    int32_t e = word.last;
    if (!TrimWordRange(&s, &e, true) || e - s < 2)
        return;
    const auto at = [&](int32_t index) { return GetCharacter(index).GetGlbChar(); };
    if (!IsUpperCase(at(s)) || !IsAsciiCapital(at(s)) || !IsAsciiCapital(at(s + 1)))
        return;
    for (int32_t i = s + 2; i <= e; ++i)
        if (IsAsciiCapital(at(i)))
            return;
    RecordTypeAssistUndo(undo, paragraphIndex);
    SetChanged(changed);
    GetCharacter(s + 1).SetGlbChar(at(s + 1).CharLowerW());
    ShapeRange(s, s + 1);
}

void PARAGRAPH::CapitalizeFirstLetter(int32_t position, UndoImp* undo, int32_t paragraphIndex, bool* changed)
{
    const SimpleCharRange word = GetWordBounds(position, kWordWithTrailing);
    if (word.first < 0)
        return;
    // The blanks after an address end a mail address's reading as one, so they are left out of the test.
    int32_t wordEnd = word.last;
    while (wordEnd > word.first && ClassifyTypeAssistChar(wordEnd).separator)
        --wordEnd;
    if (ClassifyAddress(word.first, wordEnd) != AddressKind::None)
        return;
    int32_t s = word.first;
    int32_t e = word.last;
    if (!TrimWordRange(&s, &e, false))
        return;
    if (IsUpperCase(GetCharacter(s).GetGlbChar()) || !StartsSentence(*this, s))
        return;
    CapitalizeTypedWord(*this, s, position, undo, paragraphIndex, changed);
}

void PARAGRAPH::CapitalizeDayName(int32_t position, UndoImp* undo, int32_t paragraphIndex, bool* changed)
{
    const SimpleCharRange word = GetWordBounds(position, kWordWithTrailing);
    int32_t s = word.first;
    int32_t e = word.last;
    if (!TrimWordRange(&s, &e, true))
        return;
    if (IsUpperCase(GetCharacter(s).GetGlbChar()))
        return;
    const auto matches = [&](const GlbString& name) {
        if (static_cast<int64_t>(name.size()) != int64_t{e} - s + 1)
            return false;
        for (size_t i = 0; i < name.size(); ++i)
            if (GetCharacter(s + static_cast<int32_t>(i)).GetGlbChar() != name[i])
                return false;
        return true;
    };
    for (const char16_t* key : kDayNameKeys) {
        if (matches(ResourceChars(key))) {
            CapitalizeTypedWord(*this, s, position, undo, paragraphIndex, changed);
            return;
        }
    }
}

int32_t PARAGRAPH::ApplySmartQuotes(int32_t position, UndoImp* undo, int32_t paragraphIndex)
{
    if (IsEmpty())
        return 0;
    const int32_t p = std::clamp(position, 0, NumCharacters() - 1);
    const CGlbChar typed = GetCharacter(p).GetGlbChar();
    const CGlbLang language = GetCharacter(p).GetGlbLang();
    WSAmendReplaceData& settings = Settings();
    if (p > 0 && IsDigit(GetCharacter(p - 1).GetGlbChar()) && settings.GetStraightQuotesForNumberSetting(language))
        return p;
    if (!settings.GetChangeQuotesSetting(language))
        return p;

    const bool farEast = language.IsFarEast();
    const bool single = typed == SINGLE_QUOTE || (farEast && IsTypographicSingleQuote(typed));
    const bool dbl = typed == DOUBLE_QUOTE || (farEast && IsTypographicDoubleQuote(typed));
    if (!single && !dbl)
        return p;
    const auto opens = [&] {
        if (p == 0)
            return true;
        const CGlbChar previous = GetCharacter(p - 1).GetGlbChar();
        return !previous.IsGlyphIndex() && IsTypeAssistWhiteSpace(previous);
    };
    BvnStringT open;
    BvnStringT close;
    const bool paired = single ? settings.GetSingleQuotesForLang(open, close, language)
                               : settings.GetDoubleQuotesForLang(open, close, language);
    if (!paired)
        return p;
    const GlbString quote = CGlbChar::WStrToGlbStr(opens() ? open : close);
    if (quote.empty())
        return p;

    RecordTypeAssistUndo(undo, paragraphIndex);
    int32_t inserted = 0;
    for (const CGlbChar ch : quote) {
        if (InsertChar(p + 1 + inserted, CharInsertion{.code = ch}) < 0)
            break;
        ++inserted;
    }
    if (inserted == 0)
        return p;
    Characters().RemoveAndFree(p);
    ShapeRange(std::max(p - 1, 0), p);
    return p + inserted - 1;
}

bool PARAGRAPH::TypeAndSpellAssist(int32_t position)
{
    if (IsEmpty())
        return false;
    const int32_t p = std::clamp(position, 0, NumCharacters() - 1);
    bool changed = false;
    ApplyTypeAssist(p, nullptr, 0, true, &changed, TypeAssistMode::EndOfEdit);

    const SPELLASSIST_CONTEXT* spellAssist = GetSpellAssistContext();
    if (spellAssist && spellAssist->suspended)
        return changed;
    for (int32_t i = 0; i < NumCharacters(); ++i) {
        const CHARACTER& character = GetCharacter(i);
        if (!character.GetGlbLang().IsLatin())
            continue;
        const SpellState state = character.GetSpellState();
        if (state != SpellState::Pending && state != SpellState::Unchecked)
            continue;
        int32_t wordEnd = -1;
        if (SpellCheckWord(i, -1, nullptr, nullptr, &wordEnd))
            i = std::max(i, wordEnd);
    }
    return changed;
}

// ---- the text's entries

int32_t TextImp::DoTypeAssist(PARAGRAPH& paragraph, int32_t position, int32_t paragraphIndex, bool force,
                              bool* changed, TypeAssistMode mode)
{
    if (position < 0 || paragraphIndex < 0)
        return 0;
    return paragraph.ApplyTypeAssist(position, &ImpUndo(), paragraphIndex, force, changed, mode);
}

bool TextImp::DoTypeAssist(int, TypeAssistMode mode)
{
    bool changed = false;
    for (int32_t i = 0; i < NumParagraphs(); ++i) {
        PARAGRAPH& paragraph = _Paragraph(i);
        if (!paragraph.IsEmpty())
            paragraph.ApplyTypeAssist(paragraph.NumCharacters() - 1, &ImpUndo(), i, true, &changed, mode);
    }
    return true;
}
