/*
 * Checks that text settings are written to and read from one ini file in the user's profile, with
 * defaults where a key is absent. The fixture's tests share that file within the process and empty
 * it around each test. Tests that depend on the first access, or on another profile root, run in a
 * process of their own, because the place of the file does not follow a later change of profile.
 */
#include "core/IniFile.h"
#include "core/Preferences.h"

#include <BvnConfig/Folders.h>
#include <BvnUtils/SystemIO.h>
#include <QmkTxt/Settings.h>
#include <Windows/Profile.h>
#include <control/Folders.h>
#include <control/Preferences.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/FreshProcess.h"

namespace {

/// Each test starts from an empty file and leaves one.
class Settings : public testing::Test
{
protected:
    void SetUp() override { Empty(); }
    void TearDown() override { Empty(); }

    // A failed assertion here during SetUp keeps the test body from running on leftover settings.
    static void Empty() { ASSERT_TRUE(SystemIO::File::WriteAllBytes(TXTINIEnsureFile(), "")); }

    // Reads through the profile API instead of the settings' own getters, so a wrong section or
    // key cannot cancel out. The -1 tells a missing key from a stored 0.
    static int32_t Stored(std::u16string_view section, std::u16string_view key)
    {
        return GetPrivateProfileIntW(section, key, -1, GetUserProfileConfigDir() + u"BavinTxt.ini");
    }
};

TEST_F(Settings, AFreshProfileGivesTheDefaults)
{
    EXPECT_EQ(TXTINIGetInt(IniKeys::kMaxAlternatives), 10);
    // With no key in the file, the argument comes back as the answer, so the two calls use
    // opposite values.
    EXPECT_TRUE(TXTINIGetEditDialogShowFonts(true));
    EXPECT_FALSE(TXTINIGetEditDialogShowToolbar(false));
}

TEST_F(Settings, EachWriterHasItsOwnKey)
{
    EXPECT_TRUE(TXTINIWriteSAEnabled(false));
    EXPECT_TRUE(TXTINIWriteSAMaxSuggestions(5));
    EXPECT_TRUE(TXTINIWriteSACorrectsToTypeAssist(true));
    EXPECT_TRUE(TXTINIWriteSAShowIgnoreMarkup(false));
    EXPECT_TRUE(TXTINIWriteEditDialogShowToolbar(true));
    EXPECT_TRUE(TXTINIWriteEditDialogShowFonts(false));
    EXPECT_EQ(Stored(u"SpellAssist", u"Enabled"), 0);
    EXPECT_EQ(Stored(u"SpellAssist", u"MaxAlternativesToDisplay"), 5);
    EXPECT_EQ(Stored(u"SpellAssist", u"AddCorrectionsToTypeAssistRules"), 1);
    EXPECT_EQ(Stored(u"SpellAssist", u"ShowIgnoredWords"), 0);
    EXPECT_EQ(Stored(u"TextEditDialog", u"ShowToolbar"), 1);
    EXPECT_EQ(Stored(u"TextEditDialog", u"ShowFoNTS_TXT"), 0);

    // Two visibility types share one key: AllFrames is stored as 1 and EditedFrame as 0.
    EXPECT_TRUE(TXTINIWriteSAVisibility(SA_ERROR_VISIBILITY_TYPE::AllFrames));
    EXPECT_EQ(Stored(u"SpellAssist", u"VisibleInAllTextFrames"), 1);
    EXPECT_TRUE(TXTINIWriteSAVisibility(SA_ERROR_VISIBILITY_TYPE::EditedFrame));
    EXPECT_EQ(Stored(u"SpellAssist", u"VisibleInAllTextFrames"), 0);
}

TEST_F(Settings, WhatOthersWriteIsSeenAtOnceAndKept)
{
    // Read once before the file is replaced from outside, so that a value remembered from this
    // call would show up as 1 below. The write of another key in between must also leave
    // HyphenEnabled at 0.
    EXPECT_EQ(TXTINIGetInt(IniKeys::kHyphenEnabled), 1);
    ASSERT_TRUE(SystemIO::File::WriteAllBytes(TXTINIEnsureFile(),
                                              "[SpellAssist]\nHyphenEnabled=0\n[TextEditDialog]\nShowToolbar=-3\n"));
    EXPECT_TRUE(TXTINIWriteSAEnabled(true));
    EXPECT_EQ(TXTINIGetInt(IniKeys::kHyphenEnabled), 0);
    // Any nonzero number means true: the stored -3 wins over the fallback of false.
    EXPECT_TRUE(TXTINIGetEditDialogShowToolbar(false));
}

TEST_F(Settings, TheFileStaysWhenTheProfileMoves)
{
    TXTINIWriteSAMaxSuggestions(5);
    const HostControl::TemporaryProfile otherProfile;
    // The other profile has no such setting and would give the default 10, so 5 shows the first
    // file is still in use.
    EXPECT_EQ(TXTINIGetInt(IniKeys::kMaxAlternatives), 5);
}

TEST(SettingsInAFreshProcess, TheFirstAccessMakesAUnicodeFile)
{
    const auto firstAccess = [] {
        TXTINIGetEditDialogShowFonts(true);
        // The result leaves the child process as its exit code. Reading one setting must create a
        // file holding just the UTF-16 little-endian byte order mark.
        std::exit(SystemIO::File::ReadAllBytes(GetUserProfileConfigDir() + u"BavinTxt.ini") == "\xFF\xFE" ? 0 : 1);
    };
    EXPECT_EXIT(firstAccess(), testing::ExitedWithCode(0), "");
}

TEST(SettingsInAFreshProcess, AProfileThatCannotBeWrittenFailsSoftly)
{
    const auto write = [] {
        // Nothing can be created below /dev/null, as it is not a directory. The roots must be set
        // before the first access to the settings; then the write reports false and the read gives
        // the default 10.
        HostControl::SetFolderRoots({u"/dev/null/Profile", u"/dev/null/Installation"});
        std::exit(!TXTINIWriteSAMaxSuggestions(5) && TXTINIGetInt(IniKeys::kMaxAlternatives) == 10 ? 0 : 1);
    };
    EXPECT_EXIT(write(), testing::ExitedWithCode(0), "");
}

TEST(SettingsInAFreshProcess, WhatOneProcessWritesTheNextReadsBack)
{
    // Both processes start afresh and take their profile from this one, which they find in their environment.
    constexpr const char* kSharedRoot = "QMKTXT_TEST_SHARED_PROFILE";
    const HostControl::TemporaryFolder folder;
    // A process that runs this line again with a folder of its own keeps the value it inherited,
    // so both children use the first folder.
    setenv(kSharedRoot, BvnPlatform::ToUtf8(folder.Path()).c_str(), /*overwrite=*/0);
    const auto useSharedProfile = [&] {
        const BvnPlatform::BvnStringT root = BvnPlatform::FromUtf8(std::getenv(kSharedRoot));
        HostControl::SetFolderRoots(
            {SystemIO::Path::Combine(root, u"Profile"), SystemIO::Path::Combine(root, u"Installation")});
    };

    InFreshProcess([&] {
        useSharedProfile();
        EXPECT_TRUE(TXTINIWriteSAMaxSuggestions(5));
        EXPECT_TRUE(TXTINIWriteSAVisibility(SA_ERROR_VISIBILITY_TYPE::AllFrames));
    });
    InFreshProcess([&] {
        useSharedProfile();
        EXPECT_EQ(TXTINIGetInt(IniKeys::kMaxAlternatives), 5);
        EXPECT_EQ(TXTINIGetInt(IniKeys::kVisibleInAllTextFrames), 1);
        // Not written by the first process, so this is the default.
        EXPECT_EQ(TXTINIGetInt(IniKeys::kSpellAssistEnabled), 1);
    });
    // Later tests, or a repeat of this one, must not inherit a path to a folder that is gone.
    unsetenv(kSharedRoot);
}

TEST(EnginePreferences, TheHostSwitchesBoundingBoxesOnByName)
{
    const HostControl::ScopedPreference on(u"TextTool/BBoxDecorator", true);
    EXPECT_TRUE(TXTGetBBoxDecoratorPref().GetValue());
}

} // namespace
