// Replacement of the word just typed, or of it and the word before, by a rule of the user's: the writing tools'
// first, the SwiftAmend list when they cannot take the language.

#include <algorithm>
#include <array>

#include <BvnUtils/Singleton.h>
#include <Windows/CharacterTypes.h>

#include "core/Paragraph.h"
#include "core/TextInfo.h"
#include "edit/UndoImp.h"
#include "language/SAmendReplace.h"
#include "language/TypeAssist.h"
#include "language/WritingTools.h"

using BvnPlatform::BvnStringT;

namespace {

/// The most characters of either word that are looked up.
constexpr int32_t kLongestLookedUpWord = 100;
/// A replacement from the SwiftAmend list, and one from the writing tools, without the terminator.
constexpr size_t kLongestListReplacement = 500;
constexpr int32_t kLongestToolsReplacement = 255;
/// The buffer that the writing tools write their answer into.
constexpr uint32_t kAnswerBytes = 256;
/// The writing tools refuse longer Polish texts.
constexpr CGlbLang kPolish{"PLK"};
constexpr size_t kLongestPolishBytes = 128;
/// How the writing tools are asked to keep a rule.
constexpr uint16_t kRuleFlags = 2;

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

bool CopyTerminated(const GlbString& from, CGlbChar* into, size_t most)
{
    const size_t count = std::min(from.size(), most);
    std::copy_n(from.begin(), count, into);
    into[count] = CGlbChar();
    return true;
}

/// What the writing tools give: nothing when they have no rule, or a check or a conversion failed.
std::optional<bool> LookupInWritingTools(const CGlbChar* text, CGlbChar* replacement, Part& part, CGlbLang language)
{
    using namespace WritingTools;
    const LanguageCode code = language.GetWTLang();
    Speller* speller = GetWritingToolsLoader().GetSpeller();
    const LanguageRequest request{kSpellerRequest, code};
    if (!speller || speller->SelectLanguage(&request, code) != 0)
        return std::nullopt;

    const size_t length = CGlbChar::strlen(text);
    if (language == kPolish && (length + 1) * 2 > kLongestPolishBytes)
        return false;
    if (speller->SelectLanguage(&request, code) != 0)
        return false;
    try {
        const WritingToolsTextBuffer converted(text, code, false);
        if (static_cast<size_t>(converted.Length()) != length || length * 2 > UINT16_MAX)
            return false;
        const auto total = static_cast<uint16_t>(length * 2);
        int32_t verdict = kAccepted;
        uint8_t flag = 0;
        uint16_t offset = static_cast<uint16_t>(part.start * 2);
        uint16_t reported = 0;
        bool found = false;
        if (offset != 0 && offset <= total) {
            // The word alone first, so that a rule for it wins over one that starts in the word before.
            uint16_t moved = 0;
            reported = static_cast<uint16_t>(total - offset);
            if (speller->Check(kSpellerRequest, code, converted.Text() + offset / 2, &reported, &moved, 0, kCheck,
                               &verdict, &flag) != 0)
                return false;
            if (verdict == kReplaceable) {
                offset = static_cast<uint16_t>(offset + moved);
                found = true;
            }
        }
        if (!found) {
            offset = 0;
            reported = total;
            if (speller->Check(kSpellerRequest, code, converted.Text(), &reported, &offset, 0, kCheck, &verdict,
                               &flag) != 0 ||
                verdict != kReplaceable)
                return false;
        }
        if (flag != kHasReplacement)
            return false;
        // An answer that reaches beyond the text describes nothing in it.
        if (offset % 2 != 0 || reported % 2 != 0 || int32_t{offset} + reported > total)
            return false;
        part = {static_cast<uint16_t>(offset / 2), static_cast<uint16_t>(reported / 2)};

        std::array<char16_t, kAnswerBytes / 2> answer{};
        if (speller->GetAnswer(answer.data(), kAnswerBytes, 0) != 0)
            return false;
        answer.back() = u'\0';
        const int32_t written = ConvertFromWritingToolsText(answer.data(), replacement, kAnswerBytes / 2,
                                                            kLongestToolsReplacement, code);
        replacement[written] = CGlbChar();
        const BvnStringT fetched(answer.data());
        return !IsReplacementInPlace(BvnStringT(converted.Text(), length), fetched, part.start, part.length);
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
    Speller* speller = GetWritingToolsLoader().GetSpeller();
    const LanguageRequest request{kSpellerRequest, code};
    if (speller && code != 0 && speller->SelectLanguage(&request, code) != 0)
        return false;
    try {
        const WritingToolsTextBuffer from(wrong, code, false);
        const WritingToolsTextBuffer to(replacement, code, false);
        return speller && speller->AddToUserList(kUserRule, from.Text(), nullptr, to.Text(), kRuleFlags) == 0;
    } catch (int) {
        return false;
    }
}

int32_t PARAGRAPH::ReplaceTypedWord(int32_t position, UndoImp* undo, int32_t paragraphIndex, bool* changed)
{
    if (g_replacing > 0)
        return position;
    const ReentryGuard guard;

    const SimpleCharRange word = GetWordBounds(position, kWordWithTrailing);
    const int32_t s = word.first;
    if (s < 0)
        return position;
    int32_t e = word.last;
    std::optional<int32_t> previous;
    if (s >= 1)
        previous = GetWordBounds(s - 1, {.extendOverTrailing = false, .keepFieldsApart = true}).first;
    while (e > s && IsTrailingBlank(*this, e))
        --e;

    int32_t k = previous && *previous >= 0 ? s - *previous : 0;
    if (k > kLongestLookedUpWord)
        k = 0;
    const int32_t n = e - s + 1;
    if (n < 1)
        return position;
    const CHARACTER& first = GetCharacter(s);
    if (n == 1 && (first.IsBullet() || first.IsKind3() || first.GetGlbChar().IsGlyphIndex()))
        return position;
    const CGlbLang language = first.GetGlbLang();
    if (language.IsRTL() || language.IsFarEast())
        return position;

    const bool capital = first.GetGlbChar() == first.GetGlbChar().CharUpperW();
    const int32_t m = std::min(n, kLongestLookedUpWord);
    std::array<CGlbChar, TEXTSCRATCH::kWordBufferSize>& text = GetScratch().word;
    int32_t used = 0;
    for (int32_t i = s - k; i < s + m; ++i)
        text[static_cast<size_t>(used++)] = GetCharacter(i).GetGlbChar().GetCharForSpellChecking(IsSymbolFont(i));
    text[static_cast<size_t>(used)] = CGlbChar();

    std::array<CGlbChar, kLongestListReplacement + 1> replacement{};
    uint16_t start = static_cast<uint16_t>(k);
    uint16_t length = static_cast<uint16_t>(m);
    if (!LookupTypeAssistReplacement(text.data(), replacement.data(), &start, &length, language, k))
        return position;
    // The answer describes a part of the text looked up, or nothing.
    if (int32_t{start} + length > used)
        return position;

    if (undo)
        undo->RecordLocalUndo(static_cast<int32_t>(UndoAPI::UNDOOPERATION::TypeAssist), 1, paragraphIndex,
                              paragraphIndex, -1, -1, UndoImp::kMayCombine);
    if (changed)
        *changed = true;
    const int32_t from = s - k + start;
    const int32_t before = NumCharacters();
    ReplaceChars(from, from + length, CGlbChar::View(replacement.data()), false, CGlbLang());
    // The typed character follows the replaced part, and moves by as much as the text grew or shrank.
    const int32_t moved = position + NumCharacters() - before;
    if (capital && HasCharacter(from))
        GetCharacter(from).SetGlbChar(GetCharacter(from).GetGlbChar().CharUpperW());
    return moved;
}
