/*
 * Checks the keyboard layouts and input method state that the program sees through the Windows
 * calls, and how they follow the user settings. Scoped settings install keyboards for one test,
 * the layout calls list, load or activate them, and the two helpers read the outcome back as a
 * name and as language identifiers.
 */
#include <BvnInternationalization/Keyboard.h>
#include <Windows/Keyboard.h>
#include <control/UserSettings.h>

#include <gtest/gtest.h>

#include <vector>

using HostControl::ScopedUserSettings;
using HostControl::UserSettings;

namespace {

std::u16string ActiveLayoutName()
{
    // The zeroed buffer has room for the eight hexadecimal digits of a layout name and its
    // terminator.
    char16_t name[KL_NAMELENGTH] = {};
    EXPECT_TRUE(GetKeyboardLayoutNameW(name));
    return name;
}

std::vector<LANGID> InstalledLanguages()
{
    // The first call, with no buffer, only returns the count. The second fills a vector of that
    // size and must report the same number.
    std::vector<HKL> layouts(static_cast<size_t>(GetKeyboardLayoutList(0, nullptr)));
    EXPECT_EQ(GetKeyboardLayoutList(static_cast<int>(layouts.size()), layouts.data()), std::ssize(layouts));
    std::vector<LANGID> languages;
    for (const HKL layout : layouts)
        languages.push_back(LanguageOfLayout(layout));
    return languages;
}

} // namespace

TEST(KeyboardLayouts, StartAsOneAmericanLayoutWithTheInputMethodClosed)
{
    EXPECT_EQ(ActiveLayoutName(), u"00000409");
    EXPECT_EQ(LanguageOfLayout(GetKeyboardLayout(0)), 0x0409);
    EXPECT_EQ(InstalledLanguages(), std::vector<LANGID>{0x0409});
    HKL systemDefault = nullptr;
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETDEFAULTINPUTLANG, 0, &systemDefault, 0));
    EXPECT_EQ(systemDefault, GetKeyboardLayout(0));
    // An action number that is not supported must fail rather than pretend to have filled in the
    // handle.
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETDEFAULTINPUTLANG + 1, 0, &systemDefault, 0));
    EXPECT_FALSE(BavGetIMEOpenStatus());
    EXPECT_EQ(GAPIGetIMEConversionStatus(), IMEConversionStatus{});
}

TEST(KeyboardLayouts, ActivatingOneChangesTheKeyboardLanguageAndItsName)
{
    const ScopedUserSettings settings({.otherKeyboards = {CGlbLang("HEB"), CGlbLang("DEA")}});
    // The list begins with the American default, followed by the two other keyboards in the order
    // of the settings.
    EXPECT_EQ(InstalledLanguages(), (std::vector<LANGID>{0x0409, 0x040D, 0x0C07}));
    std::vector<HKL> layouts(3);
    GetKeyboardLayoutList(3, layouts.data());

    const HKL american = GetKeyboardLayout(0);
    // Activation returns the layout that was active before, not the new one.
    EXPECT_EQ(ActivateKeyboardLayout(layouts[2], 0), american);
    EXPECT_EQ(WGlbKeyBoard::Instance().GetCurrentKeyBoardLanguage(), CGlbLang("DEA"));
    EXPECT_EQ(ActiveLayoutName(), u"00000C07");
    EXPECT_EQ(InstalledLanguages(), (std::vector<LANGID>{0x0409, 0x0C07, 0x040D}))
        << "the default first, then the active one";
    EXPECT_EQ(HostControl::GetUserSettings().currentKeyboard, CGlbLang("DEA"));

    // The Japanese identifier 0x0411 is not among the installed layouts. The attempt returns null
    // and changes nothing, as the next activation shows by still returning layouts[2].
    const HKL notInstalled = reinterpret_cast<HKL>(uintptr_t{0x04110411});
    EXPECT_EQ(ActivateKeyboardLayout(notInstalled, 0), nullptr);
    EXPECT_EQ(ActivateKeyboardLayout(american, 0), layouts[2]);
    EXPECT_EQ(InstalledLanguages(), (std::vector<LANGID>{0x0409, 0x040D, 0x0C07}));
}

TEST(KeyboardLayouts, LoadOnlyByAWellFormedNameOfAKnownLanguage)
{
    const ScopedUserSettings settings(UserSettings{});
    // The names fail in turn for being empty, one digit short, one digit long, not hexadecimal,
    // and well formed but for an unknown language.
    for (const char16_t* name : {u"", u"0000040", u"0000040D0", u"0000040G", u"0000047F"})
        EXPECT_EQ(LoadKeyboardLayoutW(name, KLF_SUBSTITUTE_OK), nullptr) << std::u16string_view(name).size();
    EXPECT_EQ(LoadKeyboardLayoutW(nullptr, 0), nullptr);

    // The lower-case digit is accepted, and the upper-case spelling further down gives the same
    // handle.
    const HKL hebrew = LoadKeyboardLayoutW(u"0000040d", KLF_SUBSTITUTE_OK);
    EXPECT_EQ(LanguageOfLayout(hebrew), 0x040D);
    EXPECT_EQ(ActiveLayoutName(), u"00000409") << "loading alone activates nothing";
    EXPECT_EQ(InstalledLanguages(), (std::vector<LANGID>{0x0409, 0x040D}));
    EXPECT_EQ(LoadKeyboardLayoutW(u"0000040D", KLF_ACTIVATE), hebrew);
    EXPECT_EQ(InstalledLanguages(), (std::vector<LANGID>{0x0409, 0x040D})) << "installed once";
    EXPECT_TRUE(WGlbKeyBoard::Instance().IsMiddleEastKeyBoardInstalled());
    EXPECT_EQ(ActiveLayoutName(), u"0000040D");
}

TEST(InputMethod, KeepsItsConversionModeAndTellsEastAsianIdentifiers)
{
    const ScopedUserSettings settings(UserSettings{});
    GAPISetFarEastIMEConversionStatus(IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE, IME_SMODE_PHRASEPREDICT);
    EXPECT_EQ(HostControl::GetUserSettings().imeConversion, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE);
    EXPECT_EQ(GAPIGetIMEConversionStatus().sentence, IME_SMODE_PHRASEPREDICT);

    // The primary language sits in the low ten bits, so 0x0C04 counts as Chinese like 0x0404, and
    // 0x0011 counts as Japanese without any sublanguage.
    for (const LANGID id : {0x0411, 0x0412, 0x0804, 0x0404, 0x0C04, 0x0011})
        EXPECT_TRUE(GBavIsFarEastLanguageID(id)) << id;
    for (const LANGID id : {0x0409, 0x040D, 0x0401, 0x0000})
        EXPECT_FALSE(GBavIsFarEastLanguageID(id)) << id;
}
