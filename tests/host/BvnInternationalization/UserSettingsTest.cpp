#include <BvnInternationalization/Keyboard.h>
#include <BvnInternationalization/Locale.h>
#include <Windows/Locale.h>
#include <control/UserSettings.h>

#include <gtest/gtest.h>

using HostControl::ScopedUserSettings;

TEST(UserSettings, ReachLocaleWindowKeyboardAndCodePage)
{
    const WGlbKeyBoard& keyboard = WGlbKeyBoard::Instance();
    {
        const ScopedUserSettings japan(CGlbLang("JPN"));
        EXPECT_TRUE(BavIsUserLocaleJapanese() && BavIsFarEastWindow() && keyboard.IsFarEastKeyBoardInstalled());
        EXPECT_FALSE(BavIsRTLWindow() || keyboard.IsMiddleEastKeyBoardInstalled());
        EXPECT_EQ(WideCharToMultiByte(CP_ACP, u"\u3042"), "\x82\xA0");
        EXPECT_EQ(CGlbLang().SetFromCodePage(CP_ACP), CGlbLang("JPN"));

        EXPECT_EQ(keyboard.GetCurrentIMEModeLanguage(), CGlbLang("ENU"));
        BavSetIMEOpenStatus(true);
        EXPECT_EQ(keyboard.GetCurrentIMEModeLanguage(), CGlbLang("JPN"));
    }
    EXPECT_FALSE(BavIsUserLocaleJapanese() || BavIsFarEastWindow() || BavGetIMEOpenStatus());

    const ScopedUserSettings secondKeyboard({.otherKeyboards = {CGlbLang("HEB")}});
    EXPECT_TRUE(keyboard.IsMiddleEastKeyBoardInstalled());
}

TEST(UserSettings, TheLocaleDecidesTheDecimalSeparator)
{
    for (const auto& [language, separator] :
         {std::pair{CGlbLang("ENU"), u"."}, {CGlbLang("DEU"), u","}, {CGlbLang("ARA"), u"."}}) {
        const ScopedUserSettings settings(language);
        EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), separator);
    }
}
