/*
 * Checks that the system language identifier follows the user settings in force.
 */
#include <Windows/Locale.h>
#include <control/UserSettings.h>

#include <gtest/gtest.h>

TEST(SystemLanguage, IsSetWithTheUsersSettings)
{
    EXPECT_EQ(GetSystemDefaultLangID(), 0x409);
    {
        const HostControl::ScopedUserSettings hebrew(CGlbLang("HEB"));
        EXPECT_EQ(GetSystemDefaultLangID(), 0x40D);
    }
    // Copying the current settings and changing one field shows that the system language moves
    // alone, leaving the locale English.
    HostControl::UserSettings settings = HostControl::GetUserSettings();
    settings.systemLanguage = CGlbLang("JPN");
    const HostControl::ScopedUserSettings japanese(settings);
    EXPECT_EQ(GetSystemDefaultLangID(), 0x411);
    EXPECT_EQ(HostControl::GetUserSettings().locale, CGlbLang("ENU"));
}
