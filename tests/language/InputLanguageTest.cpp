/*
 * Checks how a text's ChangeInputLanguage picks a keyboard layout and sets up the input method,
 * and how related calls read that state. Tests put user settings in place with ScopedUserSettings,
 * make the call, and then look at the active layout, the installed layouts and the input method.
 * What the text remembers is kept in its stream info as inputLanguage.
 */
#include <BvnInternationalization/Keyboard.h>
#include <Windows/Keyboard.h>
#include <control/UserSettings.h>

#include "support/TextTest.h"

namespace {

using HostControl::GetUserSettings;
using HostControl::ScopedUserSettings;
using HostControl::UserSettings;

// The text is made before the test body runs, and so before the body's user settings apply.
// Keyboard() asks for the active layout anew at each call.
class InputLanguage : public TextTest
{
protected:
    static CGlbLang Keyboard() { return WGlbKeyBoard::Instance().GetCurrentKeyBoardLanguage(); }

    TextImp& m_text = ParagraphText({u"text"});
};

TEST_F(InputLanguage, SwitchesToAnInstalledLayoutAndKeepsItsLanguage)
{
    const ScopedUserSettings settings({.otherKeyboards = {CGlbLang("DEU"), CGlbLang("HEB")}});
    EXPECT_TRUE(m_text.ChangeInputLanguage(CGlbLang("HEB")));
    EXPECT_EQ(Keyboard(), CGlbLang("HEB"));
    EXPECT_EQ(m_text.GetStreamInfo().inputLanguage, CGlbLang("HEB"));
    // With a size of 0 the call only returns the number of layouts: the American one, German and
    // Hebrew.
    EXPECT_EQ(GetKeyboardLayoutList(0, nullptr), 3) << "the American layout stays installed";

    // Another region of an installed language takes that language's layout.
    EXPECT_TRUE(m_text.ChangeInputLanguage(CGlbLang("DEA")));
    EXPECT_EQ(Keyboard(), CGlbLang("DEU"));
}

TEST_F(InputLanguage, ALanguageThatIsTypedAlreadyChangesNoLayout)
{
    const ScopedUserSettings settings({.otherKeyboards = {CGlbLang("HEB")}});
    // A copy taken before the call, so that the settings afterwards have something to be compared
    // with.
    const UserSettings before = GetUserSettings();
    EXPECT_TRUE(m_text.ChangeInputLanguage(CGlbLang("ENU")));
    EXPECT_EQ(GetUserSettings().currentKeyboard, before.currentKeyboard);
    EXPECT_EQ(GetUserSettings().otherKeyboards, before.otherKeyboards);
    EXPECT_TRUE(m_text.GetStreamInfo().inputLanguage.IsNULL()) << "nothing was switched";
}

TEST_F(InputLanguage, LoadsALayoutThatIsNotInstalled)
{
    const ScopedUserSettings settings(UserSettings{});
    EXPECT_TRUE(m_text.ChangeInputLanguage(CGlbLang("FRA")));
    EXPECT_EQ(Keyboard(), CGlbLang("FRA"));
    // The missing layout is loaded and added to the user's list. Together with the American one
    // that makes the 2 counted below.
    EXPECT_EQ(GetUserSettings().otherKeyboards, std::vector{CGlbLang("FRA")});
    EXPECT_EQ(GetKeyboardLayoutList(0, nullptr), 2);
}

TEST_F(InputLanguage, FailsForALanguageWithoutAWindowsIdentifier)
{
    const ScopedUserSettings settings(UserSettings{});
    EXPECT_FALSE(m_text.ChangeInputLanguage(CGlbLang("XYZ")));
    // A failed call leaves the active layout alone.
    EXPECT_EQ(Keyboard(), CGlbLang("ENU"));
}

TEST_F(InputLanguage, AJapaneseDefaultLayoutGetsItsInputMethodReady)
{
    // Starts on the American layout although Japanese is the default, so that the call really has
    // to switch.
    const ScopedUserSettings settings({.defaultKeyboard = CGlbLang("JPN"), .currentKeyboard = CGlbLang("ENU")});
    EXPECT_TRUE(m_text.ChangeInputLanguage(CGlbLang("JPN")));
    EXPECT_EQ(Keyboard(), CGlbLang("JPN"));
    EXPECT_TRUE(BavGetIMEOpenStatus());
    EXPECT_EQ(GAPIGetIMEConversionStatus(),
              (IMEConversionStatus{IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN, IME_SMODE_PHRASEPREDICT}));
}

TEST_F(InputLanguage, AWesternLanguageInAnEastAsianWindowFallsBackOnTheSystemLayout)
{
    // Korean is active with its input method open, so that both the fall back to the default
    // layout and the closing of the input method can be seen.
    UserSettings japanese = UserSettings::For(CGlbLang("JPN"));
    japanese.currentKeyboard = CGlbLang("KOR");
    japanese.imeOpen = true;
    const ScopedUserSettings settings(japanese);
    // The call reports failure and still changes the layout: French is not loaded, as it was for
    // the American user above, but the Japanese default becomes active.
    EXPECT_FALSE(m_text.ChangeInputLanguage(CGlbLang("FRA")));
    EXPECT_EQ(Keyboard(), CGlbLang("JPN"));
    EXPECT_FALSE(BavGetIMEOpenStatus());

    UserSettings chinese = UserSettings::For(CGlbLang("CHS"));
    chinese.currentKeyboard = CGlbLang("KOR");
    chinese.imeOpen = true;
    // Laid over the Japanese settings, which are still in scope. The two are undone in reverse
    // order.
    const ScopedUserSettings inChina(chinese);
    EXPECT_FALSE(m_text.ChangeInputLanguage(CGlbLang("FRA")));
    EXPECT_TRUE(BavGetIMEOpenStatus()) << "a Chinese input method passes letters through instead";
    // The input method stays open but loses its native mode, which is how Latin letters get
    // through.
    EXPECT_EQ(GAPIGetIMEConversionStatus(), (IMEConversionStatus{IME_CMODE_ROMAN, 0}));
}

TEST_F(InputLanguage, TheLayoutHelperReadsTheActiveLayoutAndTheKeptLanguage)
{
    const ScopedUserSettings settings({.currentKeyboard = CGlbLang("HEB")});
    CGlbLang layout;
    CGlbLang fallback;
    m_text.GetStreamInfo().inputLanguage = CGlbLang("DEU");
    m_text.KeyboardLayoutHelper(layout, fallback);
    EXPECT_EQ(layout, CGlbLang("HEB"));
    EXPECT_EQ(fallback, CGlbLang("DEU"));

    // The text still keeps German, so French surviving the next call shows that the fallback was
    // not written at all.
    fallback = CGlbLang("FRA");
    const ScopedUserSettings unknown({.currentKeyboard = CGlbLang("XYZ")});
    m_text.KeyboardLayoutHelper(layout, fallback);
    EXPECT_EQ(layout, CGlbLang("HEB")) << "a layout that cannot be named changes nothing";
    EXPECT_EQ(fallback, CGlbLang("FRA"));
}

TEST_F(InputLanguage, EastAsianAndRightToLeftUsersSwitchKeyboardsAutomatically)
{
    // Only the first element names std::pair. The loop deduces the element type from it, and the
    // braced ones after it convert to that type.
    for (const auto& [language, automatic] : {std::pair{CGlbLang("ENU"), false}, {CGlbLang("DEU"), false},
                                              {CGlbLang("HEB"), true}, {CGlbLang("ARA"), true},
                                              {CGlbLang("JPN"), true}}) {
        const ScopedUserSettings settings({.defaultKeyboard = language});
        EXPECT_EQ(QmkTxt::Text::GetAutoKeyBoardSwitchingDefaultSetting(), automatic)
            << CGlbLang(language).GetLanguageTag();
    }
}

TEST_F(InputLanguage, WhereNothingIsTypedTheInputMethodTellsEastAsianText)
{
    // An empty paragraph followed by one with a Latin letter, so both ways of deciding can be
    // tried with the input method open.
    TextImp& text = ParagraphText({u"", u"a"});
    const ScopedUserSettings settings({.imeOpen = true});
    EXPECT_TRUE(text.IsFarEastChar(0, 0));
    // Where there is a character, it decides, and the open input method is not considered.
    EXPECT_FALSE(text.IsFarEastChar(1, 0));
    // Places outside the text, before its start or past its last paragraph, answer false even with
    // the input method open.
    EXPECT_FALSE(text.IsFarEastChar(-1, 0));
    EXPECT_FALSE(text.IsFarEastChar(0, -1));
    EXPECT_FALSE(text.IsFarEastChar(2, 0));
    // The same empty paragraph now gives the other answer, so the input method alone decided it.
    BavSetIMEOpenStatus(false);
    EXPECT_FALSE(text.IsFarEastChar(0, 0));
}

} // namespace
