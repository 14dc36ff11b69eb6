#include <BvnPref/Preferences.h>

#include <gmock/gmock.h>

using BvnPlatform::BvnStringT;
using testing::Contains;
using testing::Not;

TEST(Preferences, AnnounceOnlyRealChanges)
{
    CAppPrefObject<BvnStringT> preference(u"Test", u"Name", u"first");
    std::vector<BvnStringT> heard;
    auto listener = std::make_shared<CAppPrefManager::Listener>(
        [&](std::u16string_view name) { heard.push_back(BvnStringT(name) + u"=" + preference.GetValue()); });
    CAppPrefManager::GetInstance().AddListener(listener);

    preference.SetValue(u"first");
    preference.SetValue(u"second");
    listener.reset();
    preference.SetValue(u"third");
    EXPECT_EQ(heard, std::vector<BvnStringT>{u"Test/Name=second"});
}

TEST(Preferences, RefuseBadTextsAndOtherTypes)
{
    CAppPrefManager& manager = CAppPrefManager::GetInstance();
    const CAppPrefObject<bool> preference(u"Test", u"Switch", false);
    manager.SetText(u"Test/Switch", u"True");
    EXPECT_THROW(manager.SetText(u"Test/Switch", u"maybe"), BvnPref::Detail::BadConversion);
    EXPECT_THROW(manager.SetValue(u"Test/Switch", 0), std::bad_cast);
    EXPECT_THROW(manager.SetValue(u"Test/Switch", {}), std::bad_cast);
    EXPECT_TRUE(preference.GetValue());
    EXPECT_EQ(manager.GetText(u"Test/Switch"), u"1");
}

TEST(Preferences, AreRegisteredWhileAnObjectLives)
{
    CAppPrefManager& manager = CAppPrefManager::GetInstance();
    {
        const CAppPrefObject<bool> shown(u"Test", u"Shown", false);
        const CSecretAppPrefObject<bool> hidden(u"Test", u"Hidden", false);
        CAppPrefObject<bool>(u"Test", u"Shown", false).SetValue(true);
        EXPECT_TRUE(shown.GetValue());
        EXPECT_THAT(manager.GetShownNames(), Contains(u"Test/Shown"));
        EXPECT_THAT(manager.GetShownNames(), Not(Contains(u"Test/Hidden")));
    }
    EXPECT_THROW(manager.GetValue(u"Test/Shown"), BvnPref::PrefNotFound);
}
