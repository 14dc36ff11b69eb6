#include "Library.h"

#include <hunspell/hunspell.hxx>
#include <unicode/uchar.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace WritingToolsLibrary {

namespace {

using namespace WritingTools;

/// Dictionaries are kept for the life of the library: a session changes its language often, and loading one takes
/// far longer than a check. The user's words are added to every dictionary.
class Dictionaries
{
public:
    static Dictionaries& Instance()
    {
        static Dictionaries& dictionaries = *new Dictionaries;
        return dictionaries;
    }

    /// Null when the language has no dictionary in the data folder.
    Hunspell* Find(LanguageCode code)
    {
        const std::string_view locale = LocaleOf(code);
        if (locale.empty())
            return nullptr;
        const std::string stem = DataFolder() + "hunspell/" + std::string(locale);
        const std::lock_guard lock(m_mutex);
        // A language that is missing now may be installed later, so only what was found is kept.
        if (const auto found = m_loaded.find(stem); found != m_loaded.end())
            return found->second.get();
        if (!std::filesystem::is_regular_file(stem + ".aff") || !std::filesystem::is_regular_file(stem + ".dic"))
            return nullptr;
        auto dictionary = std::make_unique<Hunspell>((stem + ".aff").c_str(), (stem + ".dic").c_str());
        for (const std::string& word : m_userWords)
            dictionary->add(word);
        return m_loaded.emplace(stem, std::move(dictionary)).first->second.get();
    }

    void AddUserWord(std::u16string_view word)
    {
        const std::string bytes = ToUtf8(word);
        const std::lock_guard lock(m_mutex);
        m_userWords.insert(bytes);
        for (auto& [stem, dictionary] : m_loaded)
            if (dictionary)
                dictionary->add(bytes);
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::unique_ptr<Hunspell>> m_loaded;
    std::set<std::string> m_userWords;
};

/// The rules that the user added, by language, for the life of the library. Their keys are matched in any case.
class Rules
{
public:
    static Rules& Instance()
    {
        static Rules& rules = *new Rules;
        return rules;
    }

    void Add(LanguageCode code, std::u16string_view key, std::u16string_view replacement)
    {
        const std::lock_guard lock(m_mutex);
        m_rules[code].insert_or_assign(ToLower(key), std::u16string(replacement));
        m_anyAdded = true;
    }

    bool HoldsAny(LanguageCode code)
    {
        // Asked at every check, from any thread, and mostly no rule was ever added.
        if (!m_anyAdded)
            return false;
        const std::lock_guard lock(m_mutex);
        const auto language = m_rules.find(code);
        return language != m_rules.end() && !language->second.empty();
    }

    std::optional<std::u16string> Find(LanguageCode code, const std::u16string& foldedKey)
    {
        const std::lock_guard lock(m_mutex);
        const auto language = m_rules.find(code);
        if (language == m_rules.end())
            return std::nullopt;
        const auto found = language->second.find(foldedKey);
        return found == language->second.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::mutex m_mutex;
    std::map<LanguageCode, Replacements> m_rules;
    /// Rules are kept for the life of the library, so once set this stays set.
    std::atomic<bool> m_anyAdded = false;
};

constexpr char16_t kFirstNonAscii = 0x80;

bool IsWordChar(char16_t c)
{
    return u_isalnum(c) || c == u'\'' || c == u'\u2019';
}

/// Each check looks for the spaces of its whole text, which is mostly ASCII; those are told apart without asking ICU.
bool IsSpace(char16_t c)
{
    if (c < kFirstNonAscii)
        return c == u' ' || (c >= u'\t' && c <= u'\r');
    return u_isUWhiteSpace(c);
}

bool IsAscii(std::u16string_view text)
{
    return std::ranges::all_of(text, [](char16_t c) { return c < kFirstNonAscii; });
}

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

/// Asked of every checked word and the one before it: ASCII words, the most of them, are compared without folding
/// copies, which give the same answer for them.
bool SameIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    if (IsAscii(a) && IsAscii(b))
        return std::ranges::equal(a, b, {}, AsciiLower, AsciiLower);
    return ToLower(a) == ToLower(b);
}

/// The text without what cannot belong to a word at its ends.
std::u16string_view WordIn(std::u16string_view text)
{
    while (!text.empty() && !IsWordChar(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && !IsWordChar(text.back()))
        text.remove_suffix(1);
    return text;
}

/// The word that a text starts with: a check looks at one word, however much text follows it.
std::u16string_view FirstWordOf(std::u16string_view text)
{
    text = WordIn(text);
    return WordIn(text.substr(0, std::ranges::find_if(text, IsSpace) - text.begin()));
}

/// The last word of a text.
std::u16string_view LastWordOf(std::u16string_view text)
{
    text = WordIn(text);
    size_t start = text.size();
    while (start > 0 && IsWordChar(text[start - 1]))
        --start;
    return text.substr(start);
}

struct RuleMatch
{
    size_t position = 0;
    size_t length = 0;
    std::u16string replacement;
};

/// The longest rule that stands at a word start, from the start on, and ends where a word may end. At one length
/// the user's own rules come before the words of the replacement list.
std::optional<RuleMatch> FindRule(std::u16string_view text, size_t start, LanguageCode code, const Replacements& listed)
{
    // Every word that is checked is searched for a rule, and mostly there are none to find.
    if (listed.empty() && !Rules::Instance().HoldsAny(code))
        return std::nullopt;
    const std::u16string folded = ToLower(text);
    // Folding may change the length, and then no folded key lines up with the text.
    const bool foldable = folded.size() == text.size();
    for (size_t i = start; i < text.size(); ++i) {
        if (IsSpace(text[i]) || (i > 0 && !IsSpace(text[i - 1])))
            continue;
        for (size_t end = text.size(); end > i; --end) {
            if (end < text.size() && IsWordChar(text[end]))
                continue;
            const size_t length = end - i;
            if (foldable)
                if (std::optional<std::u16string> own = Rules::Instance().Find(code, folded.substr(i, length)))
                    return RuleMatch{i, length, std::move(*own)};
            if (const auto found = listed.find(std::u16string(text.substr(i, length))); found != listed.end())
                return RuleMatch{i, length, found->second};
        }
    }
    return std::nullopt;
}

class SpellerObject final : public Speller
{
public:
    Status Unused0() override { return kFailed; }
    Status Unused1() override { return kFailed; }
    void Release() override { delete this; }
    Status Unused3() override { return kFailed; }

    Status SelectLanguage(const LanguageRequest* request, LanguageCode code) override
    {
        if (!request || request->request != kSpellerRequest)
            return kFailed;
        m_dictionary = Dictionaries::Instance().Find(code);
        m_code = m_dictionary ? code : 0;
        // Read here rather than at every check, which idle checking makes for each word: whoever asks for
        // replacements selects the language first.
        m_listed = m_dictionary ? ReplacementListOf(code) : nullptr;
        return m_dictionary ? kOk : kNotReady;
    }

    Status Terminate() override
    {
        m_dictionary = nullptr;
        m_code = 0;
        m_listed = nullptr;
        return kOk;
    }

    Status Check(uint16_t request, LanguageCode code, const char16_t* text, uint16_t* byteLength, uint16_t* wordOffset,
                 uint16_t startOffset, uint16_t mode, int32_t* verdict, uint8_t* flag) override
    {
        if (!text || !byteLength || !wordOffset || !verdict || !flag || request != kSpellerRequest)
            return kFailed;
        const LanguageRequest select{kSpellerRequest, code};
        if (code != m_code && SelectLanguage(&select, code) != kOk)
            return kFailed;
        const std::u16string_view all = TextOf(text, *byteLength / kUnitBytes);
        const size_t start = startOffset / kUnitBytes;
        if (start > all.size())
            return kFailed;
        m_replacement.reset();
        *flag = 0;
        if (mode == kCheck) {
            static const Replacements kNoneListed;
            if (const std::optional<RuleMatch> rule = FindRule(all, start, code, m_listed ? *m_listed : kNoneListed)) {
                *wordOffset = static_cast<uint16_t>(rule->position * kUnitBytes);
                *byteLength = static_cast<uint16_t>(rule->length * kUnitBytes);
                *verdict = kReplaceable;
                *flag = kHasReplacement;
                m_replacement = rule->replacement;
                return kOk;
            }
        }
        *wordOffset = startOffset;
        *verdict = VerdictOn(LastWordOf(all.substr(0, start)), FirstWordOf(all.substr(start)));
        return kOk;
    }

    Status Unused7() override { return kFailed; }

    Status GetAnswer(char16_t* buffer, uint32_t byteSize, int32_t) override
    {
        const size_t capacity = byteSize / kUnitBytes;
        if (!buffer || capacity == 0)
            return kFailed;
        std::vector<std::u16string> answers;
        if (m_replacement)
            answers.push_back(*m_replacement);
        else if (m_dictionary)
            for (const std::string& suggestion : m_dictionary->suggest(ToUtf8(TextOf(buffer, capacity))))
                answers.push_back(FromUtf8(suggestion));
        m_replacement.reset();
        WriteList(answers, buffer, capacity);
        return kOk;
    }

    Status Unused9() override { return kFailed; }
    Status Unused10() override { return kFailed; }
    Status Unused11() override { return kFailed; }
    Status Unused12() override { return kFailed; }
    Status Unused13() override { return kFailed; }
    Status Unused14() override { return kFailed; }
    Status Unused15() override { return kFailed; }
    Status Unused16() override { return kFailed; }

    Status AddToUserList(uint16_t entry, const char16_t* word, const char16_t*, const char16_t* replacement,
                         uint16_t) override
    {
        const std::u16string_view key = word ? TextOf(word, kAlternativesBufferLength) : std::u16string_view();
        if (key.empty())
            return kFailed;
        if (entry == kUserWord) {
            Dictionaries::Instance().AddUserWord(key);
            return kOk;
        }
        if (entry != kUserRule || !replacement || m_code == 0)
            return kFailed;
        const std::u16string_view with = TextOf(replacement, kAlternativesBufferLength);
        if (with.empty())
            return kFailed;
        Rules::Instance().Add(m_code, key, with);
        return kOk;
    }

private:
    int32_t VerdictOn(std::u16string_view previous, std::u16string_view word) const
    {
        if (word.empty() || !m_dictionary)
            return kAccepted;
        if (!previous.empty() && SameIgnoringCase(previous, word))
            return kRepeated;
        if (m_dictionary->spell(ToUtf8(word)))
            return kAccepted;
        // Hunspell takes a lower-case word in capitals too, but not the reverse.
        std::u16string lower = ToLower(word);
        if (m_dictionary->spell(ToUtf8(lower)))
            return kWrongCapitals;
        lower[0] = static_cast<char16_t>(u_toupper(lower[0]));
        return m_dictionary->spell(ToUtf8(lower)) ? kWrongCapitals : kMisspelled;
    }

    /// Each answer ended by 0 and the list by an empty one, as many whole answers as fit.
    static void WriteList(const std::vector<std::u16string>& answers, char16_t* buffer, size_t capacity)
    {
        // An answer's terminator and the list's.
        constexpr size_t kTerminators = 2;
        size_t used = 0;
        for (const std::u16string& answer : answers) {
            if (used + answer.size() + kTerminators > capacity)
                break;
            std::copy(answer.begin(), answer.end(), buffer + used);
            used += answer.size();
            buffer[used++] = 0;
        }
        buffer[used] = 0;
    }

    Hunspell* m_dictionary = nullptr;
    LanguageCode m_code = 0;
    /// The replacement list of the selected language, as it was when the language was selected.
    std::shared_ptr<const Replacements> m_listed;
    std::optional<std::u16string> m_replacement;
};

} // namespace

Object* MakeSpeller()
{
    // The speller is installed with the data folder, and without that folder there is none.
    if (!std::filesystem::is_directory(DataFolder()))
        return nullptr;
    return new SpellerObject;
}

} // namespace WritingToolsLibrary
