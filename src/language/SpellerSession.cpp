// Checking words, adding them to the user's dictionary and asking for alternatives, through the writing tools.

#include "language/SpellerSession.h"

#include <algorithm>
#include <array>

#include "language/WritingTools.h"

namespace {

using namespace WritingTools;

/// What a failure inside an operation throws, beside the conversions' own int.
constexpr int kSpellerFailed = 2;
constexpr int32_t kRan = 0;
constexpr int32_t kFailed = 1;

/// The longest alternative that a menu is told to expect.
constexpr int32_t kLongestAlternative = 128;

/// The last alternatives, each ended by 0, the list by an empty one.
std::array<CGlbChar, kAlternativesBufferLength>& Alternatives()
{
    static std::array<CGlbChar, kAlternativesBufferLength> list{};
    return list;
}

/// What spell assist keeps of each verdict the speller may give; the speller's codes beyond the named ones are its
/// own business.
struct VerdictMapping
{
    int32_t verdict;
    int32_t result;
};
constexpr VerdictMapping kVerdicts[] = {
    {kAccepted, SpellerVerdict::Accepted},
    {1026, SpellerVerdict::Accepted},
    {1028, SpellerVerdict::Accepted},
    {1029, SpellerVerdict::Accepted},
    {1030, SpellerVerdict::Accepted},
    {1031, SpellerVerdict::Accepted},
    {kReplaceable, SpellerVerdict::Accepted},
    {1042, SpellerVerdict::Accepted},
    {1046, SpellerVerdict::Accepted},
    {1047, SpellerVerdict::Accepted},
    {1048, SpellerVerdict::Accepted},
    {1049, SpellerVerdict::Accepted},
    {kMisspelled, SpellerVerdict::Misspelled},
    {1043, SpellerVerdict::Misspelled},
    {kWrongCapitals, SpellerVerdict::WrongCapitals},
    {1044, SpellerVerdict::WrongCapitals},
    {kRepeated, SpellerVerdict::Repeated},
};

/// A verdict that the table does not hold fails the check.
int32_t MapVerdict(int32_t verdict)
{
    const auto found = std::ranges::find(kVerdicts, verdict, &VerdictMapping::verdict);
    if (found == std::end(kVerdicts))
        throw kSpellerFailed;
    return found->result;
}

Speller& TheSpeller()
{
    Speller* speller = GetWritingToolsLoader().GetSpeller();
    if (!speller)
        throw kSpellerFailed;
    return *speller;
}

uint16_t ByteLengthOf(const WritingToolsTextBuffer& text)
{
    if (text.Length() > UINT16_MAX / kWritingToolsUnitBytes)
        throw kSpellerFailed;
    return static_cast<uint16_t>(text.Length() * kWritingToolsUnitBytes);
}

/// The length of the 0-terminated text that starts there, not reading beyond the end.
size_t LengthFrom(const char16_t* at, const char16_t* end)
{
    return static_cast<size_t>(std::find(at, end, u'\0') - at);
}

} // namespace

bool SpellerSession::Open(LanguageCode language)
{
    if (language == m_language)
        return m_open;
    if (m_open)
        Close();
    if (!GetWritingToolsConverter()) {
        m_open = false;
        return false;
    }
    m_open = true;
    m_language = language;
    WritingToolsLanguage defaults;
    GetDefaultWritingToolsLanguage(defaults);
    // A converter without a speller checks nothing.
    const WritingToolsUse use;
    Speller* speller = GetWritingToolsLoader().GetSpeller();
    const LanguageRequest request{kSpellerRequest, defaults.code};
    if (!speller || speller->SelectLanguage(&request, language) != 0)
        m_open = false;
    return m_open;
}

bool SpellerSession::Close()
{
    ReleaseWritingToolsConverter();
    m_open = false;
    m_language = 0;
    return true;
}

bool SpellerSession::OpenFor(CGlbLang language)
{
    const LanguageCode code = language.GetWTLang();
    return (m_open && m_language == code) || Open(code);
}

int32_t SpellerSession::CheckWord(const CGlbChar* text, int32_t* verdict, uint16_t* start, CGlbLang language, bool ansi)
{
    if (!text || !verdict || !start || !OpenFor(language))
        return kFailed;
    try {
        if (IsTooLongForWritingTools(text, language))
            throw kSpellerFailed;
        const WritingToolsTextBuffer word(text, m_language, ansi);
        uint16_t byteLength = ByteLengthOf(word);
        if (*start > byteLength / kWritingToolsUnitBytes)
            throw kSpellerFailed;
        const auto startOffset = static_cast<uint16_t>(*start * kWritingToolsUnitBytes);
        uint16_t wordOffset = startOffset;
        int32_t answer = kAccepted;
        uint8_t flag = 0;
        const WritingToolsUse use;
        if (TheSpeller().Check(kSpellerRequest, m_language, word.Text(), &byteLength, &wordOffset, startOffset, kCheck,
                               &answer, &flag) != 0) {
            Close();
            throw kSpellerFailed;
        }
        *verdict = MapVerdict(answer);
        *start = static_cast<uint16_t>(wordOffset / kWritingToolsUnitBytes);
        return kRan;
    } catch (int) {
        *verdict = SpellerVerdict::Accepted;
        return kFailed;
    }
}

bool SpellerSession::AddWord(const CGlbChar* word, bool* disable, CGlbLang language)
{
    if (!word)
        return false;
    if (!OpenFor(language)) {
        if (disable)
            *disable = true;
        return false;
    }
    try {
        const WritingToolsTextBuffer converted(word, m_language, false);
        const WritingToolsUse use;
        return TheSpeller().AddToUserList(kUserWord, converted.Text(), nullptr, nullptr, kUserListFlags) == 0;
    } catch (int) {
        return false;
    }
}

int32_t SpellerSession::GetAlternates(const CGlbChar* word, const CGlbChar** list, int32_t* count, int32_t* maxLength,
                                      bool* disable, CGlbLang language)
{
    if (!word || !list || !count || !maxLength || !disable)
        return kFailed;
    if (!OpenFor(language)) {
        *disable = true;
        return kFailed;
    }
    try {
        const WritingToolsTextBuffer converted(word, m_language, false);
        uint16_t byteLength = ByteLengthOf(converted);
        uint16_t wordOffset = 0;
        int32_t answer = kAccepted;
        uint8_t flag = 0;
        // The answers belong to the check before them.
        const WritingToolsUse use;
        Speller& speller = TheSpeller();
        if (speller.Check(kSpellerRequest, m_language, converted.Text(), &byteLength, &wordOffset, 0,
                          kCheckForAlternatives, &answer, &flag) != 0) {
            Close();
            throw kSpellerFailed;
        }
        *maxLength = kLongestAlternative;

        std::array<char16_t, kAlternativesBufferLength> answers{};
        std::copy_n(converted.Text(), std::min<size_t>(converted.Length(), answers.size() - 1), answers.begin());
        if (speller.GetAnswer(answers.data(), static_cast<uint32_t>(answers.size() * kWritingToolsUnitBytes), 0) != 0)
            throw kSpellerFailed;
        *count = TakeAlternatives(answers.data(), *count);
        *list = Alternatives().data();
        return kRan;
    } catch (int) {
        return kFailed;
    }
}

int32_t SpellerSession::TakeAlternatives(const char16_t* answers, int32_t most) const
{
    // The last place of either list holds the terminator of the whole list.
    const size_t room = kAlternativesBufferLength - 1;
    const char16_t* const answersEnd = answers + room;
    std::array<CGlbChar, kAlternativesBufferLength>& list = Alternatives();
    list.fill(CGlbChar());

    int32_t taken = 0;
    size_t source = 0;
    size_t target = 0;
    while (taken < most && source < room) {
        const size_t length = LengthFrom(answers + source, answersEnd);
        // Each alternative needs its terminator in both lists.
        if (length == 0 || source + length >= room || target + length >= room)
            break;
        target += static_cast<size_t>(ConvertFromWritingToolsText(answers + source, list.data() + target,
                                                                  static_cast<int32_t>(length),
                                                                  static_cast<int32_t>(room - target - 1), m_language));
        list[target++] = CGlbChar();
        source += length + 1;
        ++taken;
    }
    list[target] = CGlbChar();
    return taken;
}
