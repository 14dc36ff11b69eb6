// Replacement of the word just typed, or of it and the word before, by a rule of the user's: the writing tools'
// first, the SwiftAmend list when they cannot take the language.

#include <algorithm>
#include <array>

#include <BvnUtils/Singleton.h>
#include <Windows/CharacterTypes.h>

#include "core/Paragraph.h"
#include "core/TextInfo.h"
#include "language/SAmendReplace.h"
#include "language/SpellingWord.h"
#include "language/TypeAssist.h"
#include "language/WritingTools.h"

using BvnPlatform::BvnStringT;
using QmkTxt::SimpleCharRange;

namespace {

/// The most characters of either word that are looked up.
constexpr int32_t kLongestLookedUpWord = 100;
/// A replacement from the SwiftAmend list, and one from the writing tools, without the terminator.
constexpr size_t kLongestListReplacement = 500;
constexpr int32_t kLongestToolsReplacement = 255;
/// The buffer that the writing tools write their answer into.
constexpr uint32_t kAnswerBytes = 256;

/// While a replacement is being made, the edits it makes are not looked at again.
int g_replacing = 0;

struct ReentryGuard
{
    ReentryGuard() { ++g_replacing; }
    ~ReentryGuard() { --g_replacing; }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;
};

/// The part of a text to replace, in characters.
struct Part
{
    uint16_t start = 0;
    uint16_t length = 0;
};

void CopyTerminated(const GlbString& from, CGlbChar* into, size_t most)
{
    const size_t count = std::min(from.size(), most);
    std::copy_n(from.begin(), count, into);
    into[count] = CGlbChar();
}

/// A rule that the speller reported, in bytes of the text it was given.
struct ReportedRule
{
    uint16_t offset = 0;
    uint16_t length = 0;
    uint8_t flag = 0;
};

/// Asks the speller for a rule in the text: for the word alone first, so that a rule for it wins over one that
/// starts in the word before, then for both words. Nothing when it finds none or a check fails.
std::optional<ReportedRule> FindRule(WritingTools::Speller& speller, WritingTools::LanguageCode code,
                                     const char16_t* text, uint16_t total, uint16_t wordOffset)
{
    using namespace WritingTools;
    int32_t verdict = kAccepted;
    ReportedRule rule;
    if (wordOffset != 0 && wordOffset <= total) {
        uint16_t moved = 0;
        rule.length = static_cast<uint16_t>(total - wordOffset);
        if (speller.Check(kSpellerRequest, code, text + wordOffset / kWritingToolsUnitBytes, &rule.length, &moved, 0,
                          kCheck, &verdict, &rule.flag) != 0)
            return std::nullopt;
        if (verdict == kReplaceable) {
            rule.offset = static_cast<uint16_t>(wordOffset + moved);
            return rule;
        }
    }
    rule.offset = 0;
    rule.length = total;
    if (speller.Check(kSpellerRequest, code, text, &rule.length, &rule.offset, 0, kCheck, &verdict, &rule.flag) != 0 ||
        verdict != kReplaceable)
        return std::nullopt;
    return rule;
}

/// Converts the replacement of the rule just found into `replacement`; answers it as the writing tools gave it.
std::optional<BvnStringT> FetchReplacement(WritingTools::Speller& speller, WritingTools::LanguageCode code,
                                           CGlbChar* replacement)
{
    std::array<char16_t, kAnswerBytes / kWritingToolsUnitBytes> answer{};
    if (speller.GetAnswer(answer.data(), kAnswerBytes, 0) != 0)
        return std::nullopt;
    answer.back() = u'\0';
    const int32_t written = ConvertFromWritingToolsText(
        answer.data(), replacement, kAnswerBytes / kWritingToolsUnitBytes, kLongestToolsReplacement, code);
    replacement[written] = CGlbChar();
    return BvnStringT(answer.data());
}

/// What the writing tools give: nothing when they have no rule, or a check or a conversion failed.
std::optional<bool> LookupInWritingTools(const CGlbChar* text, CGlbChar* replacement, Part& part, CGlbLang language)
{
    using namespace WritingTools;
    const LanguageCode code = language.GetWTLang();
    const WritingToolsUse use;
    Speller* speller = GetWritingToolsLoader().GetSpeller();
    const LanguageRequest request{kSpellerRequest, code};
    // Selecting looks at the user's folder and replacement file, which may change between two look-ups, so it is
    // done at each; once is enough for the checks of one.
    if (!speller || speller->SelectLanguage(&request, code) != 0)
        return std::nullopt;

    if (IsTooLongForWritingTools(text, language))
        return false;
    const size_t length = CGlbChar::strlen(text);
    try {
        const WritingToolsTextBuffer converted(text, code, false);
        if (static_cast<size_t>(converted.Length()) != length || length * kWritingToolsUnitBytes > UINT16_MAX)
            return false;
        const auto total = static_cast<uint16_t>(length * kWritingToolsUnitBytes);
        const std::optional<ReportedRule> rule = FindRule(*speller, code, converted.Text(), total,
                                                          static_cast<uint16_t>(part.start * kWritingToolsUnitBytes));
        if (!rule || rule->flag != kHasReplacement)
            return false;
        // An answer that reaches beyond the text describes nothing in it.
        if (rule->offset % kWritingToolsUnitBytes != 0 || rule->length % kWritingToolsUnitBytes != 0 ||
            int32_t{rule->offset} + rule->length > total)
            return false;
        part = {static_cast<uint16_t>(rule->offset / kWritingToolsUnitBytes),
                static_cast<uint16_t>(rule->length / kWritingToolsUnitBytes)};

        const std::optional<BvnStringT> fetched = FetchReplacement(*speller, code, replacement);
        if (!fetched)
            return false;
        return !IsReplacementInPlace(BvnStringT(converted.Text(), length), *fetched, part.start, part.length);
    } catch (int) {
        return false;
    }
}

bool LookupInSwiftAmendList(const CGlbChar* text, CGlbChar* replacement, Part& part, CGlbLang language,
                            int32_t prefixLength)
{
    const WSAmendReplaceData& list = BvnUtils::Singleton<WSAmendReplaceData>::GetInstance();
    const GlbStringView all = CGlbChar::View(text);
    BvnStringT answer;
    if (list.Lookup(CGlbChar::GlbStrToWStr(all), language, answer)) {
        CopyTerminated(CGlbChar::WStrToGlbStr(answer, kLongestListReplacement), replacement,
                       kLongestListReplacement);
        // A rule of two words replaces both, and the spaces between them.
        const CGlbChar separator = language.IsFarEast() ? DBYTE_SPACE : SPACE;
        const auto found = std::find(all.begin(), all.end(), separator);
        if (found != all.end() && found != all.begin())
            part = {0, static_cast<uint16_t>(all.size())};
        return true;
    }
    const size_t skipped = std::min(all.size(), static_cast<size_t>(std::max(prefixLength, 0)));
    if (!list.Lookup(CGlbChar::GlbStrToWStr(all.subspan(skipped)), language, answer))
        return false;
    CopyTerminated(CGlbChar::WStrToGlbStr(answer, kLongestListReplacement), replacement, kLongestListReplacement);
    return true;
}

/// Ends a word for the replacement: the blanks that follow it.
bool IsTrailingBlank(const PARAGRAPH& paragraph, int32_t index)
{
    const CHARACTER& character = paragraph.GetCharacter(index);
    const CGlbChar ch = character.GetGlbChar();
    return ch.IsControl() || ch == SPACE || ch.IsSpecialSpaceChar(paragraph.IsSymbolFont(index)) ||
           ch.IsDBSpace(character.GetGlbLang());
}

/// The word just typed and the word before it, as far as they are looked up.
struct TypedWords
{
    /// Where the word just typed starts.
    int32_t start = 0;
    /// How much of the word before is looked up with it; none when that word is too long.
    int32_t previousLength = 0;
    /// How much of the word just typed is looked up.
    int32_t lookedUpLength = 0;
    CGlbLang language;
    /// Whether the word starts with a capital, which its replacement keeps.
    bool capital = false;

    int32_t LookedUpStart() const { return start - previousLength; }
};

/// Nothing where no replacement is looked for: no word, a lone bullet, marker or glyph, or text written from right
/// to left or East-Asian.
std::optional<TypedWords> TypedWordsAt(const PARAGRAPH& paragraph, int32_t position)
{
    const SimpleCharRange word = paragraph.GetWordBounds(position, kWordWithTrailing);
    TypedWords typed{.start = word.first};
    if (typed.start < 0)
        return std::nullopt;
    int32_t last = word.last;
    std::optional<int32_t> previous;
    if (typed.start >= 1)
        previous = paragraph.GetWordBounds(typed.start - 1, {.extendOverTrailing = false, .keepFieldsApart = true})
                       .first;
    while (last > typed.start && IsTrailingBlank(paragraph, last))
        --last;

    typed.previousLength = previous && *previous >= 0 ? typed.start - *previous : 0;
    if (typed.previousLength > kLongestLookedUpWord)
        typed.previousLength = 0;
    const int32_t length = last - typed.start + 1;
    if (length < 1)
        return std::nullopt;
    const CHARACTER& first = paragraph.GetCharacter(typed.start);
    if (length == 1 && (first.IsBullet() || first.IsKind3() || first.GetGlbChar().IsGlyphIndex()))
        return std::nullopt;
    typed.language = first.GetGlbLang();
    if (typed.language.IsRTL() || typed.language.IsFarEast())
        return std::nullopt;
    typed.capital = first.GetGlbChar() == first.GetGlbChar().CharUpperW();
    typed.lookedUpLength = std::min(length, kLongestLookedUpWord);
    return typed;
}

/// Copies the words into the scratch buffer as the writing tools read them, terminated; answers how many
/// characters.
int32_t CopyForLookup(const PARAGRAPH& paragraph, const TypedWords& typed)
{
    std::array<CGlbChar, TEXTSCRATCH::kWordBufferSize>& text = paragraph.GetScratch().word;
    int32_t used = 0;
    for (int32_t i = typed.LookedUpStart(); i < typed.start + typed.lookedUpLength; ++i)
        text[static_cast<size_t>(used++)] = SpellingFormAt(paragraph, i);
    text[static_cast<size_t>(used)] = CGlbChar();
    return used;
}

} // namespace

bool LookupTypeAssistReplacement(const CGlbChar* text, CGlbChar* replacement, uint16_t* start, uint16_t* length,
                                 CGlbLang language, int32_t prefixLength)
{
    if (!text || !replacement || !start || !length)
        return false;
    Part part{*start, *length};
    const std::optional<bool> tools = LookupInWritingTools(text, replacement, part, language);
    const bool found = tools ? *tools : LookupInSwiftAmendList(text, replacement, part, language, prefixLength);
    if (found) {
        *start = part.start;
        *length = part.length;
    }
    return found;
}

bool IsReplacementInPlace(BvnStringT text, BvnStringT replacement, uint16_t start, uint16_t length)
{
    if (text.empty() || replacement.empty() || length > replacement.size() || size_t{start} + length > text.size())
        return false;
    const auto alnum = [](char16_t c) { return Crt::iswalnum(c); };
    if (alnum(replacement.front()) && alnum(replacement.back()))
        return false;
    const size_t within = replacement.find(std::u16string_view(text).substr(start, length));
    if (within == BvnStringT::npos)
        return false;
    const size_t from = start >= within ? start - within : 0;
    return text.find(replacement, from) != BvnStringT::npos;
}

bool AddWritingToolsTypeAssistRule(const CGlbChar* wrong, const CGlbChar* replacement, CGlbLang language)
{
    using namespace WritingTools;
    if (!wrong || !replacement)
        return false;
    const LanguageCode code = language.GetWTLang();
    const WritingToolsUse use;
    Speller* speller = GetWritingToolsLoader().GetSpeller();
    const LanguageRequest request{kSpellerRequest, code};
    if (speller && code != 0 && speller->SelectLanguage(&request, code) != 0)
        return false;
    try {
        const WritingToolsTextBuffer from(wrong, code, false);
        const WritingToolsTextBuffer to(replacement, code, false);
        return speller && speller->AddToUserList(kUserRule, from.Text(), nullptr, to.Text(), kUserListFlags) == 0;
    } catch (int) {
        return false;
    }
}

int32_t PARAGRAPH::ReplaceTypedWord(int32_t position, UndoImp* undo, int32_t paragraphIndex, bool* changed)
{
    if (g_replacing > 0)
        return position;
    const ReentryGuard guard;

    const std::optional<TypedWords> typed = TypedWordsAt(*this, position);
    if (!typed)
        return position;
    const int32_t used = CopyForLookup(*this, *typed);
    std::array<CGlbChar, kLongestListReplacement + 1> replacement{};
    uint16_t start = static_cast<uint16_t>(typed->previousLength);
    uint16_t length = static_cast<uint16_t>(typed->lookedUpLength);
    if (!LookupTypeAssistReplacement(GetScratch().word.data(), replacement.data(), &start, &length, typed->language,
                                     typed->previousLength))
        return position;
    // The answer describes a part of the text looked up, or nothing.
    if (int32_t{start} + length > used)
        return position;

    RecordTypeAssistUndo(undo, paragraphIndex);
    if (changed)
        *changed = true;
    const int32_t from = typed->LookedUpStart() + start;
    const int32_t before = NumCharacters();
    ReplaceChars(from, from + length, CGlbChar::View(replacement.data()), false, CGlbLang());
    // The typed character follows the replaced part, and moves by as much as the text grew or shrank.
    const int32_t moved = position + NumCharacters() - before;
    if (typed->capital && HasCharacter(from))
        GetCharacter(from).SetGlbChar(GetCharacter(from).GetGlbChar().CharUpperW());
    return moved;
}
