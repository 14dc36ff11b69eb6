/*
 * Checks the settings for corrections made while typing, such as word replacements, quotes and
 * options, over the life of their XML file. The first use loads the user's file, or makes one from
 * the installation's file or an empty document; changes then stay in memory until the end of the
 * library writes them. Each test has a temporary profile, and Restart ends the library so that the
 * next Settings() loads again. A file must therefore be put in place before the first use.
 */
#include <BvnConfig/Folders.h>
#include <BvnUtils/Singleton.h>
#include <BvnUtils/SystemIO.h>
#include <BvnXml/Xml.h>
#include <QmkTxt/Module.h>
#include <control/Folders.h>

#include <gtest/gtest.h>

#include <memory>

#include "language/Lifetime.h"
#include "language/SAmendReplace.h"
#include "support/WordLists.h"

using BvnPlatform::BvnStringT;

namespace {

constexpr CGlbLang kEnglish{"ENU"};
constexpr CGlbLang kCanadianFrench{"FRC"};

class SwiftAmendSettings : public testing::Test
{
protected:
    // Members are built before this body runs, so the temporary profile is already in place when
    // the word lists are forgotten.
    SwiftAmendSettings() { ForgetWordLists(); }
    // The body runs before m_profile is destroyed, so the lists go while the temporary profile
    // still stands.
    ~SwiftAmendSettings() override { ForgetWordLists(); }

    // Asked for anew after a Restart or a release of the word lists, since the object may have
    // gone and a reference kept from before would dangle.
    static WSAmendReplaceData& Settings() { return BvnUtils::Singleton<WSAmendReplaceData>::GetInstance(); }
    static BvnStringT UserFile() { return SystemIO::Path::Combine(GetUserProfileCustomDir(), u"SAmendReplace.xml"); }
    /// The library ends, and the next use finds what a new start of the application finds.
    static void Restart() { QMKTXTShutDownModule(); }

    static std::unique_ptr<WXmlDoc> UserDocument()
    {
        auto document = std::make_unique<WXmlDoc>();
        // A failed load is noted but the document is still returned, so the caller's comparison
        // fails as well.
        EXPECT_TRUE(document->Load(UserFile()));
        return document;
    }

    const HostControl::TemporaryProfile m_profile;
};

} // namespace

TEST_F(SwiftAmendSettings, AFirstStartWritesTheInstallationsFileOrAnEmptyOneAsTheUsers)
{
    // The value does not matter: any use loads the settings, and with no file present that writes
    // one.
    Settings().GetCapitalizeFirstLetterSetting();
    // The expected text goes through the same parser and GetXml as the user's file, so the two
    // strings are made in the same way.
    WXmlDoc empty;
    empty.LoadXml(u"<?xml version='1.0'?><SwiftAmendSetting><SAmendReplaceWith/><SAmendSingleQuotes/>"
                  u"<SAmendDoubleQuotes/></SwiftAmendSetting>");
    EXPECT_EQ(UserDocument()->GetXml(), empty.GetXml());

    Restart();
    // Deleted only after the restart, because the end of the library leaves a user file behind and
    // would bring it back.
    ASSERT_TRUE(SystemIO::File::Delete(UserFile()));
    ASSERT_TRUE(HostControl::InstallShippedFiles());
    BvnStringT open;
    BvnStringT close;
    // An empty document has no quotes, so finding them shows that the installed file was taken.
    EXPECT_TRUE(Settings().GetDoubleQuotesForLang(open, close, kEnglish));
    EXPECT_EQ(open, u"\u201C");
    EXPECT_EQ(close, u"\u201D");
    EXPECT_TRUE(SystemIO::File::Exists(UserFile()));
}

TEST_F(SwiftAmendSettings, TheEndOfTheLibraryLeavesTheUserTheFileAlsoWhenNothingUsedIt)
{
    ASSERT_TRUE(HostControl::InstallShippedFiles());
    // Nothing has asked for the settings yet, so the file that exists after the restart was made
    // by the ending itself.
    ASSERT_FALSE(SystemIO::File::Exists(UserFile()));
    Restart();
    ASSERT_TRUE(SystemIO::File::Exists(UserFile()));
    BvnStringT open;
    BvnStringT close;
    EXPECT_TRUE(Settings().GetDoubleQuotesForLang(open, close, kEnglish));
    EXPECT_EQ(open, u"\u201C");
}

TEST_F(SwiftAmendSettings, ChangedSettingsSurviveTheEndOfTheLibrary)
{
    WSAmendReplaceData& settings = Settings();
    // With nothing stored, both options are on; switching them off below makes the change visible.
    EXPECT_TRUE(settings.GetAutomaticalyHyperlinkSetting());
    EXPECT_TRUE(settings.GetCorrectTwoInitialSetting());
    settings.SetAutomaticalyHyperlinkSetting(false);
    settings.SetCorrectTwoInitialSetting(false);
    settings.Add(u"teh", kEnglish, u"the");
    settings.SetDialogLanguageSetting(kCanadianFrench);
    // The public object goes with each host state; the document stays until the library ends.
    ReleaseWordLists();
    // The object is a new one but reads the same document, so the change is there before anything
    // was saved.
    EXPECT_FALSE(Settings().GetAutomaticalyHyperlinkSetting());

    Restart();
    BvnStringT with;
    EXPECT_FALSE(Settings().GetAutomaticalyHyperlinkSetting());
    EXPECT_FALSE(Settings().GetCorrectTwoInitialSetting());
    // An option that was not changed still has its default after the reload.
    EXPECT_TRUE(Settings().GetCapitalizeFirstLetterSetting());
    EXPECT_TRUE(Settings().Lookup(u"teh", kEnglish, with));
    EXPECT_EQ(with, u"the");
    EXPECT_FALSE(Settings().Lookup(u"Teh", kEnglish, with)) << "the case counts";
    // `with` still held "the" from the lookup before, so a failed lookup clears it.
    EXPECT_TRUE(with.empty());
    EXPECT_FALSE(Settings().Lookup(u"teh", CGlbLang(), with));
    CGlbLang dialog;
    EXPECT_TRUE(Settings().GetDialogLanguageSetting(dialog));
    EXPECT_EQ(dialog, kCanadianFrench);
    // The attribute keeps the name that the files have always used.
    EXPECT_EQ(UserDocument()->GetRoot().GetAttribute(u"AutoHyperLink"), BvnStringT(u"false"));
}

TEST_F(SwiftAmendSettings, AnOptionOfALanguageIsWrittenOnlyOnceItWasRead)
{
    WSAmendReplaceData& settings = Settings();
    // Nothing has read these options for English yet, so both calls are without effect, and the
    // three reads below still give true, false and true.
    settings.SetReplaceTypingSetting(false, kEnglish);
    settings.SetStraightQuotesForNumberSetting(true, kEnglish);
    EXPECT_TRUE(settings.GetReplaceTypingSetting(kEnglish));
    EXPECT_FALSE(settings.GetStraightQuotesForNumberSetting(kEnglish));
    EXPECT_TRUE(settings.GetChangeQuotesSetting(kEnglish));

    // The same calls now take hold, because the reads above made a place for each option.
    settings.SetReplaceTypingSetting(false, kEnglish);
    settings.SetStraightQuotesForNumberSetting(true, kEnglish);
    settings.SetChangeQuotesSetting(false, kEnglish);
    EXPECT_FALSE(settings.GetReplaceTypingSetting(kEnglish));
    EXPECT_TRUE(settings.GetStraightQuotesForNumberSetting(kEnglish));
    EXPECT_FALSE(settings.GetChangeQuotesSetting(kEnglish));

    // Each option that was read first went into an element of its own, and words go into the first one.
    settings.Add(u"teh", kEnglish, u"the");
    BvnStringT with;
    EXPECT_TRUE(settings.Lookup(u"teh", kEnglish, with));
    WXmlNodeList words;
    EXPECT_TRUE(settings.GetSwiftAmendListForLang(words, kEnglish));
    // Although the language now has several elements, the list holds the single word that was
    // added.
    EXPECT_EQ(words.GetCount(), 1u);
    settings.Remove(u"teh", kEnglish);
    EXPECT_FALSE(settings.Lookup(u"teh", kEnglish, with));
}

TEST_F(SwiftAmendSettings, QuotesSetTwiceLeaveOnePair)
{
    WSAmendReplaceData& settings = Settings();
    BvnStringT open = u"\u2018";
    BvnStringT close = u"\u2019";
    EXPECT_TRUE(settings.SetSingleQuotesForLang(open, close, kEnglish));
    open = u"\u201A";
    // The second call changes only the opening quote; it must replace the pair and not add
    // another, so the list below counts one.
    EXPECT_TRUE(settings.SetSingleQuotesForLang(open, close, kEnglish));
    EXPECT_FALSE(settings.SetSingleQuotesForLang(open, close, CGlbLang()));
    WXmlNodeList quotes;
    EXPECT_TRUE(settings.GetSingleQuotesList(quotes));
    EXPECT_EQ(quotes.GetCount(), 1u);
    BvnStringT gotOpen = u"untouched";
    BvnStringT gotClose;
    EXPECT_TRUE(settings.GetSingleQuotesForLang(gotOpen, gotClose, kEnglish));
    EXPECT_EQ(gotOpen, u"\u201A");
    // Unlike a failed word lookup, a failed quote lookup leaves its outputs alone: `gotOpen` keeps
    // the single quote from before.
    EXPECT_FALSE(settings.GetDoubleQuotesForLang(gotOpen, gotClose, kEnglish));
    EXPECT_EQ(gotOpen, u"\u201A");
    EXPECT_FALSE(settings.GetDoubleQuotesList(quotes));
}

TEST_F(SwiftAmendSettings, OlderFrenchQuotesAreRepairedInMemoryAtLoad)
{
    const std::string older = "<SwiftAmendSetting><SAmendReplaceWith/><SAmendSingleQuotes>"
                              "<language langID='FRC'><SingleQuote open='\xC2\xA0\xE2\x80\x98' "
                              "close='\xC2\xA0\xE2\x80\x99'/></language></SAmendSingleQuotes><SAmendDoubleQuotes>"
                              "<language langID='FRC'><DoubleQuote open='\xC2\xAB\xC2\xA0' close='\xC2\xA0'/>"
                              "</language></SAmendDoubleQuotes></SwiftAmendSetting>";
    // Written before the first Settings() call, which is the one that loads it.
    ASSERT_TRUE(SystemIO::File::WriteAllBytes(UserFile(), older));
    BvnStringT open;
    BvnStringT close;
    // Loading drops the no-break space in front of each single quote. The closing double quote
    // holds only a no-break space in the file and comes back with its guillemet after it.
    EXPECT_TRUE(Settings().GetSingleQuotesForLang(open, close, kCanadianFrench));
    EXPECT_EQ(open, u"\u2018");
    EXPECT_EQ(close, u"\u2019");
    EXPECT_TRUE(Settings().GetDoubleQuotesForLang(open, close, kCanadianFrench));
    EXPECT_EQ(close, u"\u00A0\u00BB");
    EXPECT_EQ(SystemIO::File::ReadAllBytes(UserFile()), older) << "the file gets it only with the next save";
}

TEST_F(SwiftAmendSettings, AUserFileThatCannotBeReadIsSetAsideNotWrittenOver)
{
    // Ends in the middle of an element, so no XML parser can accept it.
    const std::string damaged = "<SwiftAmendSetting><SAmendReplaceWith><language langID='ENU'><word replace='x'";
    ASSERT_TRUE(SystemIO::File::WriteAllBytes(UserFile(), damaged));
    // This use loads the file; the option answers with its default because nothing could be read.
    EXPECT_TRUE(Settings().GetCapitalizeNameDaysSetting());
    // The same bytes must turn up under the other name, so the user's words are not lost.
    EXPECT_EQ(SystemIO::File::ReadAllBytes(SystemIO::Path::Combine(GetUserProfileCustomDir(),
                                                                   u"SAmendReplace.unreadable.xml")),
              damaged);
    EXPECT_TRUE(UserDocument()->GetRoot().GetChild(u"SAmendReplaceWith")) << "a readable file took its place";
}
