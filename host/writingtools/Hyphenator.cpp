#include "Library.h"

#include <hyphen.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

namespace WritingToolsLibrary {

namespace {

using namespace WritingTools;

// The fewest characters that a break leaves on either side of it.
constexpr int kLeftMinimum = 2;
constexpr int kRightMinimum = 3;
/// The marks that libhyphen writes need room for this many more than the word's bytes.
constexpr size_t kHyphenMarksBeyondWord = 5;

/// libhyphen marks a break after a byte with an odd number.
bool AllowsBreak(char mark)
{
    return (mark & 1) != 0;
}

/// Patterns are kept for the life of the library, as dictionaries are.
class Patterns
{
public:
    static Patterns& Instance()
    {
        static Patterns& patterns = *new Patterns;
        return patterns;
    }

    /// Empty for a language that has no dictionary name.
    static std::string PathOf(LanguageCode code)
    {
        const std::string_view locale = LocaleOf(code);
        return locale.empty() ? std::string() : DataFolder() + "hyphen/hyph_" + std::string(locale) + ".dic";
    }

    /// A module that was installed without any patterns.
    static bool IsEmpty(LanguageCode code)
    {
        const std::string path = PathOf(code);
        std::error_code failed;
        return !path.empty() && std::filesystem::is_regular_file(path, failed) &&
               std::filesystem::file_size(path, failed) == 0;
    }

    HyphenDict* Find(LanguageCode code)
    {
        const std::string path = PathOf(code);
        if (path.empty() || IsEmpty(code))
            return nullptr;
        const std::lock_guard lock(m_mutex);
        // A language that is missing now may be installed later, so only what was found is kept.
        if (const auto found = m_loaded.find(path); found != m_loaded.end())
            return found->second;
        HyphenDict* patterns = std::filesystem::is_regular_file(path) ? hnj_hyphen_load(path.c_str()) : nullptr;
        if (patterns)
            m_loaded.emplace(path, patterns);
        return patterns;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, HyphenDict*> m_loaded;
};

/// For each byte of the word's UTF-8 form, the number of characters up to and including its character; a pair of
/// 16-bit units is one character, as the engine counts.
std::vector<size_t> CharactersThrough(std::u16string_view word, const std::string& bytes)
{
    std::vector<size_t> characters(bytes.size(), 0);
    size_t byte = 0;
    size_t counted = 0;
    for (size_t unit = 0; unit < word.size(); ++unit) {
        const bool pairStart = word[unit] >= 0xD800 && word[unit] <= 0xDBFF && unit + 1 < word.size();
        const std::string one = ToUtf8(word.substr(unit, pairStart ? 2 : 1));
        unit += pairStart ? 1 : 0;
        ++counted;
        for (size_t i = 0; i < one.size() && byte < characters.size(); ++i)
            characters[byte++] = counted;
    }
    return characters;
}

class HyphenatorObject final : public Hyphenator
{
public:
    Status Unused0() override { return kFailed; }
    Status Unused1() override { return kFailed; }
    void Release() override { delete this; }

    Status SelectLanguage(LanguageCode code) override
    {
        m_patterns = Patterns::Instance().Find(code);
        if (m_patterns)
            return kOk;
        return Patterns::IsEmpty(code) ? kNotReady : kFailed;
    }

    Status Terminate() override
    {
        m_patterns = nullptr;
        return kOk;
    }

    Status Hyphenate(const char16_t* word, uint16_t byteLength, uint16_t* entries, uint32_t* count) override
    {
        if (!m_patterns || !word || !entries || !count || *count == 0)
            return kFailed;
        const std::u16string_view text = TextOf(word, byteLength / kUnitBytes);
        const std::u16string lower = ToLower(text);
        if (lower.size() != text.size())
            return kFailed;
        const std::string bytes = ToUtf8(lower);
        std::vector<char> hyphens(bytes.size() + kHyphenMarksBeyondWord, 0);
        char** replacements = nullptr;
        int* positions = nullptr;
        int* cuts = nullptr;
        const int failed = hnj_hyphen_hyphenate3(m_patterns, bytes.c_str(), static_cast<int>(bytes.size()),
                                                 hyphens.data(), nullptr, &replacements, &positions, &cuts,
                                                 kLeftMinimum, kRightMinimum, kLeftMinimum, kRightMinimum);
        const bool nonStandard = replacements != nullptr;
        if (replacements) {
            for (size_t i = 0; i < bytes.size(); ++i)
                free(replacements[i]);
            free(replacements);
        }
        free(positions);
        free(cuts);
        if (failed != 0)
            return kFailed;
        WriteBreaks(text, bytes, hyphens, nonStandard, entries, *count);
        return kOk;
    }

private:
    // A break that changes letters around it (as some languages' patterns ask) is not offered: the caller can only
    // put a hyphen between the letters as they stand.
    static void WriteBreaks(std::u16string_view word, const std::string& bytes, const std::vector<char>& hyphens,
                            bool nonStandard, uint16_t* entries, uint32_t& count)
    {
        const std::vector<size_t> characters = CharactersThrough(word, bytes);
        uint32_t used = 0;
        for (size_t i = 0; i + 1 < bytes.size() && used + 1 < count && !nonStandard; ++i)
            if (AllowsBreak(hyphens[i]) && characters[i + 1] != characters[i])
                entries[used++] = static_cast<uint16_t>(characters[i] * kUnitBytes);
        entries[used++] = kEndOfBreaks;
        count = used;
    }

    HyphenDict* m_patterns = nullptr;
};

} // namespace

Object* MakeHyphenator()
{
    return new HyphenatorObject;
}

} // namespace WritingToolsLibrary
