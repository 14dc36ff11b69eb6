/*
 * Checks the writing tools library through the interfaces that its loader hands out: spelling,
 * hyphenation and text conversion. The fixture loads the library, fetches its entry point, gets
 * the loader from it and initialises that with the program and data folders, after which Make can
 * create objects. A speller needs a language before it checks, and GetAnswer then supplies the
 * alternatives or the replacement for what was checked. Text sizes and offsets of the speller are
 * in bytes, two for each UTF-16 unit. Data folder and user rules last for the process, so tests
 * can affect each other through them.
 */
#include <BvnConfig/Folders.h>
#include <BvnUtils/Library.h>
#include <BvnUtils/SystemIO.h>
#include <BvnWritingTools/WritingTools.h>
#include <control/Folders.h>
#include <control/WritingTools.h>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <vector>

using namespace WritingTools;

namespace {

constexpr LanguageCode kUS = MakeLanguageCode("US");

// Objects of the library are given back through their own Release, not deleted by this program,
// whose heap may differ from the library's.
template <typename T>
struct Releaser
{
    void operator()(T* object) const { object->Release(); }
};
template <typename T>
using Owned = std::unique_ptr<T, Releaser<T>>;

class WritingToolsLibrary : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each step needs the one before, and a failed ASSERT leaves here with m_loader still
        // null, which TearDown allows for.
        ASSERT_TRUE(m_library.Load());
        const auto entry = reinterpret_cast<EntryFunction>(m_library.GetEntry(kEntryName));
        ASSERT_NE(entry, nullptr);
        m_loader = entry();
        ASSERT_NE(m_loader, nullptr);
        const std::u16string folder = INIGetWTDir();
        const std::u16string data = INIGetWTDataDir();
        m_loader->Initialise(u"", folder.c_str(), data.c_str(), u"");
    }

    // The library keeps its data folder for the process, so a test that moves it puts it back.
    void TearDown() override
    {
        if (m_loader)
            m_loader->Initialise(u"", INIGetWTDir().c_str(), INIGetWTDataDir().c_str(), u"");
    }

    // T has to be the interface that interfaceId names, since the object comes back as an untyped
    // pointer and is cast without a check. Failure is a negative result; a pointer left null is
    // then simply not released.
    template <typename T>
    Owned<T> Make(const Guid& classId, const Guid& interfaceId)
    {
        void* object = nullptr;
        EXPECT_GE(m_loader->CreateObject(classId, interfaceId, &object), 0);
        return Owned<T>(static_cast<T*>(object));
    }

    Owned<Speller> EnglishSpeller()
    {
        Owned<Speller> speller = Make<Speller>(kSpellerClass, kSpellerInterface);
        const LanguageRequest request{kSpellerRequest, kUS};
        EXPECT_EQ(speller->SelectLanguage(&request, kUS), 0);
        return speller;
    }

    // What a check reports. Offset and length go in as well as out: the start of the word and the
    // size of the text, then the place of what was found.
    struct Verdict
    {
        int32_t verdict = -1;
        uint8_t flag = 0;
        uint16_t offset = 0;
        uint16_t length = 0;
    };

    /// Checks the word that starts at a character of the text.
    static Verdict Check(Speller& speller, std::u16string_view text, size_t start, uint16_t mode = kCheck)
    {
        // The copy adds the terminating null, which a view need not have.
        const std::u16string buffer(text);
        Verdict result;
        // For "This is wrod" from character 8 the length is 24 bytes and the offset 16.
        result.length = static_cast<uint16_t>(buffer.size() * 2);
        const uint16_t startOffset = static_cast<uint16_t>(start * 2);
        result.offset = startOffset;
        EXPECT_EQ(speller.Check(kSpellerRequest, kUS, buffer.c_str(), &result.length, &result.offset, startOffset,
                                mode, &result.verdict, &result.flag),
                  0);
        return result;
    }

    /// The list that the speller's answer holds.
    static std::vector<std::u16string> Answers(Speller& speller, std::u16string_view word, uint32_t byteSize)
    {
        // One unit more than the speller is told of at most, filled with 0xFFFF like the rest, so
        // that writing past the end shows.
        std::vector<char16_t> buffer(kAlternativesBufferLength + 1, u'\xFFFF');
        // The word goes in through the same buffer that the answer then overwrites.
        std::copy(word.begin(), word.end(), buffer.begin());
        buffer[word.size()] = 0;
        EXPECT_EQ(speller.GetAnswer(buffer.data(), byteSize, 0), 0);
        EXPECT_EQ(buffer[kAlternativesBufferLength], u'\xFFFF') << "wrote beyond its size";
        std::vector<std::u16string> answers;
        // Answers stand one after another, each with its null, and an empty one ends the list:
        // "the", null, null gives one answer. Each step skips the string just added and its null.
        for (const char16_t* at = buffer.data(); *at != 0; at += answers.back().size() + 1)
            answers.emplace_back(at);
        return answers;
    }

    BvnUtils::BvnLibrary m_library{INIGetWTDir() + u"lgpk.dll"};
    Loader* m_loader = nullptr;
};

TEST_F(WritingToolsLibrary, GivesVerdictsOfARealDictionary)
{
    const Owned<Speller> speller = EnglishSpeller();
    struct Case
    {
        std::u16string_view text;
        size_t start;
        int32_t verdict;
    };
    // One word is judged for each start: "word wrod" from 0 is accepted although the next word is
    // wrong. A repetition is judged at its second word and regardless of case, also beyond ASCII.
    const Case cases[] = {
        {u"This is wrod", 8, kMisspelled},     {u"This is word", 8, kAccepted},
        {u"the the", 4, kRepeated},            {u"The the", 4, kRepeated},
        {u"on monday", 3, kWrongCapitals},    {u"HEllo", 0, kWrongCapitals},
        {u"Hello", 0, kAccepted},              {u"wrod,", 0, kMisspelled},
        {u"\u00DCber \u00FCber", 5, kRepeated},  {u"the then", 4, kAccepted},
        {u"word wrod", 0, kAccepted},           {u"wrod, word", 0, kMisspelled},
        // A word ends at any white space, and only there.
        {u"word\twrod", 0, kAccepted},          {u"word\u2003wrod", 0, kAccepted},
        {u"word\x1Fwrod", 0, kMisspelled},
    };
    for (const auto& [text, start, verdict] : cases) {
        const Verdict result = Check(*speller, text, start);
        EXPECT_EQ(result.verdict, verdict) << BvnPlatform::ToUtf8(text);
        EXPECT_EQ(result.offset, start * 2) << BvnPlatform::ToUtf8(text);
    }
}

TEST_F(WritingToolsLibrary, OffersAlternativesWithinTheGivenSize)
{
    const Owned<Speller> speller = EnglishSpeller();
    EXPECT_EQ(Check(*speller, u"wrod", 0, kCheckForAlternatives).verdict, kMisspelled);
    const std::vector<std::u16string> all = Answers(*speller, u"wrod", kAlternativesBufferLength * 2);
    EXPECT_EQ(std::ranges::count(all, u"word"), 1);
    // A buffer too small for the first answer still holds an empty list.
    EXPECT_TRUE(Answers(*speller, u"wrod", 6).empty());
}

TEST_F(WritingToolsLibrary, ReportsTheUsersRulesAndWords)
{
    const Owned<Speller> speller = EnglishSpeller();
    EXPECT_EQ(speller->AddToUserList(kUserRule, u"teh", nullptr, u"the", 2), 0);
    EXPECT_EQ(speller->AddToUserList(kUserRule, u"can not", nullptr, u"cannot", 2), 0);

    // Three characters in is byte 6, and the three letters of the rule are 6 bytes long.
    const Verdict word = Check(*speller, u"of teh,", 3);
    EXPECT_EQ(word.verdict, kReplaceable);
    EXPECT_EQ(word.flag, kHasReplacement);
    EXPECT_EQ(word.offset, 6);
    EXPECT_EQ(word.length, 6) << "the comma is not part of the rule";
    // No word is passed: the answer is the replacement found by the check just before.
    EXPECT_EQ(Answers(*speller, u"", 256), std::vector<std::u16string>{u"the"});

    // A rule may span a space: seven characters, 14 bytes.
    const Verdict phrase = Check(*speller, u"can not", 0);
    EXPECT_EQ(phrase.verdict, kReplaceable);
    EXPECT_EQ(phrase.offset, 0);
    EXPECT_EQ(phrase.length, 14);
    EXPECT_EQ(Answers(*speller, u"", 256), std::vector<std::u16string>{u"cannot"});
    EXPECT_EQ(Check(*speller, u"cannot", 0).flag, 0) << "a rule matches whole words only";

    // The dictionary does not know the word, so its later acceptance comes from the user's list.
    EXPECT_EQ(Check(*speller, u"qmktxt", 0).verdict, kMisspelled);
    EXPECT_EQ(speller->AddToUserList(kUserWord, u"qmktxt", nullptr, nullptr, 2), 0);
    EXPECT_EQ(Check(*speller, u"qmktxt", 0).verdict, kAccepted);
}

TEST_F(WritingToolsLibrary, ReportsTheWordsOfTheUsersReplacementListAsTheyAreTyped)
{
    const HostControl::TemporaryProfile profile;
    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the list is complete on disk before a speller reads it.
    const auto writeList = [](std::string_view words) {
        const std::string path = SystemIO::Path::ToNative(GetUserProfileCustomDir() + u"SAmendReplace.xml");
        std::ofstream(path) << "<?xml version='1.0'?><SwiftAmendSetting><SAmendReplaceWith>" << words
                            << "</SAmendReplaceWith></SwiftAmendSetting>";
    };
    // Written before the speller is made, because selecting the language is what reads the list.
    writeList("<language langID='ENU'><word replace='hte' with='the'/><word replace='as possible' with='ASAP'/>"
              "<word replace='empty' with=''/></language>"
              "<language langID='FRA'><word replace='ca' with='cela'/></language>");
    // Its words are others than those of the user's own rules, which the library keeps for the process.
    const Owned<Speller> speller = EnglishSpeller();

    const Verdict word = Check(*speller, u"of hte,", 3);
    EXPECT_EQ(word.verdict, kReplaceable);
    EXPECT_EQ(word.flag, kHasReplacement);
    EXPECT_EQ(word.offset, 6);
    EXPECT_EQ(word.length, 6);
    EXPECT_EQ(Answers(*speller, u"", 256), std::vector<std::u16string>{u"the"});
    const Verdict phrase = Check(*speller, u"as possible", 0);
    EXPECT_EQ(phrase.flag, kHasReplacement);
    EXPECT_EQ(phrase.length, 22);
    EXPECT_EQ(Answers(*speller, u"", 256), std::vector<std::u16string>{u"ASAP"});
    // Case has to match, an empty replacement does not count, and "ca" is listed for French.
    for (const std::u16string_view text : {u"Hte", u"empty", u"ca"})
        EXPECT_EQ(Check(*speller, text, 0).flag, 0) << "not as listed for English: " << BvnPlatform::ToUtf8(text);

    // The list is read again when the language is selected after its file changed.
    writeList("<language langID='ENU'><word replace='adn' with='and'/></language>");
    const LanguageRequest request{kSpellerRequest, kUS};
    ASSERT_EQ(speller->SelectLanguage(&request, kUS), 0);
    EXPECT_EQ(Check(*speller, u"hte", 0).flag, 0);
    EXPECT_EQ(Check(*speller, u"adn", 0).flag, kHasReplacement);
    EXPECT_EQ(Answers(*speller, u"", 256), std::vector<std::u16string>{u"and"});
}

TEST_F(WritingToolsLibrary, RefusesLanguagesWithoutDictionaries)
{
    const Owned<Speller> speller = Make<Speller>(kSpellerClass, kSpellerInterface);
    const Owned<Hyphenator> hyphenator = Make<Hyphenator>(kLanguageToolsClass, kHyphenatorInterface);
    const LanguageRequest request{kSpellerRequest, kUS};
    // A refused language does not spoil the speller: the next selection succeeds.
    EXPECT_NE(speller->SelectLanguage(&request, MakeLanguageCode("XX")), 0);
    EXPECT_EQ(speller->SelectLanguage(&request, kUS), 0);
    EXPECT_EQ(hyphenator->SelectLanguage(kUS), 0);
    EXPECT_EQ(hyphenator->SelectLanguage(MakeLanguageCode("EN")), 0);
    EXPECT_LT(hyphenator->SelectLanguage(MakeLanguageCode("XX")), 0);
}

TEST_F(WritingToolsLibrary, HyphenatesIntoEntriesOfCharacterCounts)
{
    const Owned<Hyphenator> hyphenator = Make<Hyphenator>(kLanguageToolsClass, kHyphenatorInterface);
    ASSERT_EQ(hyphenator->SelectLanguage(kUS), 0);
    // An entry is twice the number of characters before a break, and 0 ends the list: breaks after
    // 2 and 6 characters give 4, 12, 0.
    const auto breaks = [&](std::u16string_view word, uint32_t capacity) {
        const std::u16string text(word);
        std::array<uint16_t, 300> entries{};
        // Goes in as the room for entries, comes out as the number written, the closing 0
        // included.
        uint32_t count = capacity;
        EXPECT_GE(hyphenator->Hyphenate(text.c_str(), static_cast<uint16_t>(text.size() * 2), entries.data(), &count),
                  0);
        return std::vector<uint16_t>(entries.begin(), entries.begin() + count);
    };
    // hy-phen-ation; a capital and a letter beyond Latin-1 count as one character each.
    EXPECT_EQ(breaks(u"hyphenation", 300), (std::vector<uint16_t>{4, 12, 0}));
    EXPECT_EQ(breaks(u"Hyphenation", 300), (std::vector<uint16_t>{4, 12, 0}));
    // With room for two, the second break gives way to the closing 0.
    EXPECT_EQ(breaks(u"hyphenation", 2), (std::vector<uint16_t>{4, 0}));
    EXPECT_EQ(breaks(u"cat", 300), (std::vector<uint16_t>{0}));
    // A character beyond the basic plane takes two units but counts once, as the engine counts its characters.
    EXPECT_EQ(breaks(u"\U0001F600hyphenation", 300), (std::vector<uint16_t>{8, 0}));
}

TEST_F(WritingToolsLibrary, ConvertsWithoutChangingTheLength)
{
    const Owned<Converter> converter = Make<Converter>(kLanguageToolsClass, kConverterInterface);
    std::array<char16_t, 8> target{};
    char16_t* pointer = target.data();
    uint32_t length = target.size();
    // Set beforehand because a conversion that does not fit leaves the status as it was.
    int32_t status = kConversionPending;
    converter->Convert(kLibraryForm, &pointer, kHostForm, u"caf\u00E9", &length, 0, 0, 0, &status);
    EXPECT_EQ(status, kConverted);
    EXPECT_EQ(std::u16string(target.data()), u"caf\u00E9");

    status = kConversionPending;
    length = 4;
    converter->Convert(kLibraryForm, &pointer, kHostForm, u"longer", &length, 0, 0, 0, &status);
    EXPECT_EQ(status, kConversionPending) << "a target that is too small";

    uint16_t ansiStatus = kConversionPending;
    // In Windows-1252 the bytes 0x93 and 0x94 are the curly double quotes, U+201C and U+201D.
    converter->ConvertAnsi(target.data(), target.size(), "\x93q\x94", 3, kUS, &ansiStatus);
    EXPECT_EQ(ansiStatus, kConverted);
    EXPECT_EQ(std::u16string(target.data()), u"\u201Cq\u201D");

    LanguageCode code = 1;
    converter->SetCurrentLanguage(kUS);
    converter->GetCurrentLanguage(&code);
    EXPECT_EQ(code, kUS);
}

TEST_F(WritingToolsLibrary, FindsALanguageOnceItsDictionariesAreInstalled)
{
    const HostControl::TemporaryFolder data;
    const std::u16string folder = data.Path() + u"\\";
    // From here the library looks in an empty folder, until TearDown moves it back.
    m_loader->Initialise(u"", INIGetWTDir().c_str(), folder.c_str(), u"");
    const Owned<Speller> speller = Make<Speller>(kSpellerClass, kSpellerInterface);
    const Owned<Hyphenator> hyphenator = Make<Hyphenator>(kLanguageToolsClass, kHyphenatorInterface);
    const LanguageCode italian = MakeLanguageCode("IT");
    const LanguageRequest request{kSpellerRequest, italian};
    // The refusal is not remembered: the same two objects accept the language once the files are
    // there.
    EXPECT_NE(speller->SelectLanguage(&request, italian), 0);
    EXPECT_LT(hyphenator->SelectLanguage(italian), 0);

    // The English files stand in for Italian ones.
    const std::u16string system = INIGetWTDataDir();
    // Spelling and hyphenation look in separate folders, and the files are named by locale, it_IT
    // for the code IT.
    ASSERT_TRUE(SystemIO::Folder::Create(data.PathOf(u"hunspell")) && SystemIO::Folder::Create(data.PathOf(u"hyphen")));
    ASSERT_TRUE(SystemIO::File::Copy(system + u"hunspell/en_US.aff", data.PathOf(u"hunspell/it_IT.aff"), false));
    ASSERT_TRUE(SystemIO::File::Copy(system + u"hunspell/en_US.dic", data.PathOf(u"hunspell/it_IT.dic"), false));
    ASSERT_TRUE(SystemIO::File::Copy(system + u"hyphen/hyph_en_US.dic", data.PathOf(u"hyphen/hyph_it_IT.dic"), false));
    EXPECT_EQ(speller->SelectLanguage(&request, italian), 0);
    EXPECT_EQ(hyphenator->SelectLanguage(italian), 0);
}

TEST(WritingToolsFolder, HidingTheLibraryMakesItUnloadable)
{
    const HostControl::WritingToolsHider hidden;
    BvnUtils::BvnLibrary library(INIGetWTDir() + u"lgpk.dll");
    EXPECT_FALSE(library.Load());
    // Asking a library that failed to load for an entry gives null.
    EXPECT_EQ(library.GetEntry(kEntryName), nullptr);
}

TEST(WritingToolsFolder, AcceptsBackslashes)
{
    std::u16string folder = INIGetWTDir();
    std::ranges::replace(folder, u'/', u'\\');
    BvnUtils::BvnLibrary library(folder + u"lgpk.dll");
    EXPECT_TRUE(library.Load());
}

} // namespace
