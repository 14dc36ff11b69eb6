#include <control/Folders.h>
#include <control/Messages.h>
#include <control/WritingTools.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/SpellerSession.h"
#include "language/WritingTools.h"
#include "support/FreshProcess.h"
#include "support/GlbText.h"

using WritingTools::MakeLanguageCode;

namespace {

constexpr CGlbLang kEnglish{"ENU"};

struct Check
{
    int32_t result = -1;
    int32_t verdict = -1;
    uint16_t start = 0;
};

Check CheckAt(SpellerSession& session, std::u16string_view text, uint16_t start, CGlbLang language = kEnglish)
{
    Check check;
    check.start = start;
    check.result = session.CheckWord(Terminated(text).data(), &check.verdict, &check.start, language, false);
    return check;
}

std::vector<std::u16string> ListOf(const CGlbChar* list)
{
    std::vector<std::u16string> words;
    for (const CGlbChar* at = list; !at->IsNull(); at += CGlbChar::strlen(at) + 1)
        words.push_back(CGlbChar::GlbStrToWStr(CGlbChar::View(at)));
    return words;
}

} // namespace

TEST(SpellerSession, OpensForALanguageThatHasADictionaryAndClosesAgain)
{
    SpellerSession session;
    EXPECT_FALSE(session.IsOpen());
    EXPECT_TRUE(session.Open(MakeLanguageCode("US")));
    EXPECT_TRUE(session.Open(MakeLanguageCode("US")));
    EXPECT_EQ(session.GetLanguage(), MakeLanguageCode("US"));
    // No Icelandic dictionary is installed.
    EXPECT_FALSE(session.Open(MakeLanguageCode("IS")));
    EXPECT_TRUE(session.Close());
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(session.GetLanguage(), 0);
}

TEST(SpellerSession, MapsTheVerdictsOfARealDictionary)
{
    SpellerSession session;
    const struct
    {
        std::u16string_view text;
        uint16_t start;
        int32_t verdict;
    } cases[] = {
        {u"This is wrod", 8, SpellerVerdict::Misspelled}, {u"This is word", 8, SpellerVerdict::Accepted},
        {u"the the", 4, SpellerVerdict::Repeated},        {u"on monday", 3, SpellerVerdict::WrongCapitals},
        {u"HEllo", 0, SpellerVerdict::WrongCapitals},     {u"Hello", 0, SpellerVerdict::Accepted},
    };
    for (const auto& [text, start, verdict] : cases) {
        const Check check = CheckAt(session, text, start);
        EXPECT_EQ(check.result, 0) << BvnPlatform::ToUtf8(text);
        EXPECT_EQ(check.verdict, verdict) << BvnPlatform::ToUtf8(text);
        EXPECT_EQ(check.start, start) << BvnPlatform::ToUtf8(text);
    }
    EXPECT_TRUE(session.IsOpen());
}

TEST(SpellerSession, ReportsFailuresAndLeavesTheWordAccepted)
{
    SpellerSession session;
    uint16_t start = 0;
    int32_t verdict = -1;
    EXPECT_EQ(session.CheckWord(Terminated(u"wrod").data(), nullptr, &start, kEnglish, false), 1);
    EXPECT_EQ(session.CheckWord(nullptr, &verdict, &start, kEnglish, false), 1);

    // A language that cannot be opened leaves the verdict as it was.
    const Check icelandic = CheckAt(session, u"orð", 0, CGlbLang("ISL"));
    EXPECT_EQ(icelandic.result, 1);
    EXPECT_EQ(icelandic.verdict, -1);

    // Languages that the writing tools have no code for are not checked.
    for (const CGlbLang unchecked : {CGlbLang("ARA"), CGlbLang("JPN")}) {
        const Check check = CheckAt(session, u"\u0646\u0635", 0, unchecked);
        EXPECT_EQ(check.result, 1);
        EXPECT_EQ(check.verdict, -1);
    }

    // A start beyond the text fails once the session is open.
    const Check beyond = CheckAt(session, u"wrod", 9);
    EXPECT_EQ(beyond.result, 1);
    EXPECT_EQ(beyond.verdict, SpellerVerdict::Accepted);
}

TEST(SpellerSession, OffersAlternativesUpToTheCallersMaximum)
{
    SpellerSession session;
    const CGlbChar* list = nullptr;
    int32_t count = 20;
    int32_t maxLength = 0;
    bool disable = false;
    ASSERT_EQ(session.GetAlternates(Terminated(u"wrod").data(), &list, &count, &maxLength, &disable, kEnglish), 0);
    const std::vector<std::u16string> all = ListOf(list);
    EXPECT_EQ(static_cast<int32_t>(all.size()), count);
    EXPECT_EQ(std::ranges::count(all, u"word"), 1);
    EXPECT_EQ(maxLength, 128);
    EXPECT_FALSE(disable);

    int32_t two = 2;
    ASSERT_EQ(session.GetAlternates(Terminated(u"wrod").data(), &list, &two, &maxLength, &disable, kEnglish), 0);
    EXPECT_EQ(two, 2);
    EXPECT_EQ(ListOf(list), std::vector<std::u16string>(all.begin(), all.begin() + 2));

    int32_t none = 0;
    ASSERT_EQ(session.GetAlternates(Terminated(u"wrod").data(), &list, &none, &maxLength, &disable, kEnglish), 0);
    EXPECT_EQ(none, 0);
    EXPECT_TRUE(list[0].IsNull());

    EXPECT_EQ(session.GetAlternates(Terminated(u"wrod").data(), &list, &count, nullptr, &disable, kEnglish), 1);
}

TEST(SpellerSession, ALanguageThatCannotBeOpenedSwitchesSpellAssistOff)
{
    SpellerSession session;
    const CGlbChar* list = nullptr;
    int32_t count = 5;
    int32_t maxLength = 0;
    bool disable = false;
    EXPECT_EQ(session.GetAlternates(Terminated(u"orð").data(), &list, &count, &maxLength, &disable, CGlbLang("ISL")),
              1);
    EXPECT_TRUE(disable);

    bool disableAdd = false;
    EXPECT_FALSE(session.AddWord(Terminated(u"orð").data(), &disableAdd, CGlbLang("ISL")));
    EXPECT_TRUE(disableAdd);
}

TEST(SpellerSession, AWordAddedToTheUsersDictionaryIsAccepted)
{
    SpellerSession session;
    EXPECT_EQ(CheckAt(session, u"qmkfrobnitz", 0).verdict, SpellerVerdict::Misspelled);
    bool disable = false;
    EXPECT_TRUE(session.AddWord(Terminated(u"qmkfrobnitz").data(), &disable, kEnglish));
    EXPECT_FALSE(disable);
    EXPECT_EQ(CheckAt(session, u"qmkfrobnitz", 0).verdict, SpellerVerdict::Accepted);
}

TEST(SpellerSession, ChecksPolishWordsOnlyUpToTheirLimit)
{
    // Without a Polish dictionary the limit shows as a failure to open; with one, as a failed check.
    SpellerSession session;
    const std::u16string longWord(64, u'a');
    const Check check = CheckAt(session, longWord, 0, CGlbLang("PLK"));
    EXPECT_EQ(check.result, 1);
    EXPECT_NE(check.verdict, SpellerVerdict::Misspelled);

    // The limit itself: 63 characters and the terminator fill the 128 bytes, and only Polish has it.
    const struct
    {
        size_t length;
        CGlbLang language;
        bool tooLong;
    } cases[] = {{63, CGlbLang("PLK"), false}, {64, CGlbLang("PLK"), true}, {64, kEnglish, false}};
    for (const auto& [length, language, tooLong] : cases)
        EXPECT_EQ(IsTooLongForWritingTools(Terminated(std::u16string(length, u'a')).data(), language), tooLong)
            << length;
}

TEST(SpellerSession, AConverterWithoutASpellerOpensNothingAndChecksNothing)
{
    InFreshProcess([] {
        // Without its data folder the library converts texts, but has no speller to offer.
        const HostControl::TemporaryFolder empty;
        const HostControl::WritingToolsFolders saved = HostControl::GetWritingToolsFolders();
        HostControl::SetWritingToolsFolders({saved.tools, empty.Path() + u"/missing/"});
        ASSERT_TRUE(GetWritingToolsConverter());
        ASSERT_EQ(GetWritingToolsLoader().GetSpeller(), nullptr);

        SpellerSession session;
        EXPECT_FALSE(session.Open(MakeLanguageCode("US")));
        EXPECT_FALSE(session.IsOpen());
        const Check check = CheckAt(session, u"wrod", 0);
        EXPECT_EQ(check.result, 1);
        EXPECT_EQ(check.verdict, -1);
        bool disable = false;
        EXPECT_FALSE(session.AddWord(Terminated(u"wrod").data(), &disable, kEnglish));
        EXPECT_TRUE(disable);
    });
}
