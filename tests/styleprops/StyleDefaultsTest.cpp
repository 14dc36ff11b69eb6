/*
 * Checks the default font records, the default attributes of artistic and paragraph text, and the
 * built-in styles. InitDefaultFonts chooses fonts by locale and font settings and tells the font
 * manager, and SetToDefaults then fills a record from that choice. This state outlives a test, so
 * tests that alter it restore it through ScopeExit, and the one that needs fonts never set up
 * before runs in a fresh process.
 */
#include <QmkTxt/StyleDefaults.h>

#include "support/FreshProcess.h"
#include "support/StyleTest.h"

#include <QmkTxt/Attributes.h>
#include <QmkTxt/FontInfo.h>

#include <BvnClr/Color.h>
#include <BvnFOM/FOMStyleSheet.h>
#include <BvnFOM/PaintStyles.h>
#include <BvnPlatform/ScopeGuard.h>
#include <control/Fonts.h>
#include <control/UserSettings.h>

namespace {

using HostControl::TypeNumOf;
using Styles::Style;

class StyleDefaults : public StyleTest
{
protected:
    // Starts from an untouched record, which is what the caller gets back if the default fonts
    // could not be set up.
    static TXT_FontInfo DefaultFonts(bool large = false)
    {
        TXT_FontInfo fonts;
        fonts.SetToDefaults(large);
        return fonts;
    }

    // The styleset must hold a character substyle, since the pointer is dereferenced at once.
    static CLR_COLORSPEC FillColorOf(const Style& styleset)
    {
        const Style& character = *styleset.GetSubstyle(GetCharacterStyleCategoryName());
        return GetSubstyleProperty(character, Character_Fill, FillStyleProperty::PrimaryColor).Get<CLR_COLORSPEC>();
    }

    const CLR_COLORSPEC m_rgbBlack = CLR_COLORSPEC::MakeRGB(0, 0, 0);
    const CLR_COLORSPEC m_cmykBlack = CLR_COLORSPEC::MakeCMYK(0, 0, 0, 100);
};

TEST_F(StyleDefaults, TheTwoFontRecordsDifferOnlyInSize)
{
    TXT_FontInfo fonts = DefaultFonts();
    EXPECT_EQ(fonts.valid, 1);
    EXPECT_EQ(fonts.latin, (TXT_FontInfo::Font{TypeNumOf(u"Arial"), 42333, FONTSTYLE(kWeightNormal)}));

    // Once its three sizes are raised, the normal record must equal the large one as a whole,
    // which rules out any other difference.
    fonts.latin.typeSize = fonts.farEast.typeSize = fonts.rtl.typeSize = 84667;
    EXPECT_EQ(DefaultFonts(true), fonts);
}

TEST_F(StyleDefaults, TheLocaleChoosesTheFontsAndTheFontManagerIsTold)
{
    // Runs after the loop's scoped settings have ended, even when an ASSERT leaves the test early,
    // so the fonts are chosen again under the original settings.
    const BvnPlatform::ScopeExit restore([] { InitDefaultFonts(); });
    // Only the Hebrew case moves the right-to-left charset away from Arabic.
    const struct
    {
        CGlbLang locale;
        int farEast;
        uint8_t rtlCharSet;
    } cases[] = {
        {CGlbLang("JPN"), TypeNumOf(u"ＭＳ 明朝", SHIFTJIS_CHARSET), ARABIC_CHARSET},
        {CGlbLang("CHS"), TypeNumOf(u"宋体", GB2312_CHARSET), ARABIC_CHARSET},
        {CGlbLang("KOR"), TypeNumOf(u"굴림", HANGUL_CHARSET), ARABIC_CHARSET},
        {CGlbLang("CHT"), TypeNumOf(u"細明體", CHINESEBIG5_CHARSET), ARABIC_CHARSET},
        {CGlbLang("HEB"), TypeNumOf(u"ＭＳ ゴシック", SHIFTJIS_CHARSET), HEBREW_CHARSET},
    };
    for (const auto& [locale, farEast, rtlCharSet] : cases) {
        const HostControl::ScopedUserSettings settings(locale);
        // Gives the font manager a different family and weight first, so the checks of its default
        // below pass only if InitDefaultFonts replaced both.
        NVKSetDefaultFont(TypeNumOf(u"Times New Roman"), FONTSTYLE(kWeightBold));
        ASSERT_TRUE(InitDefaultFonts());

        const TXT_FontInfo fonts = DefaultFonts();
        EXPECT_EQ(fonts.farEast.typeNum, farEast);
        EXPECT_EQ(fonts.rtl.typeNum, TypeNumOf(u"Arial", rtlCharSet));
        EXPECT_EQ(NVKGetDefaultFarEastFontNum(), farEast);
        EXPECT_EQ(NVKGetDefaultRTLFontNum(), fonts.rtl.typeNum);
        EXPECT_EQ(NVKGetDefaultFontNum(), TypeNumOf(u"Arial"));
        EXPECT_EQ(NVKGetDefaultFontStyle(), FONTSTYLE(kWeightNormal));
    }
}

TEST_F(StyleDefaults, AMissingOrUnusableFamilyLeavesTheFontManagersChoice)
{
    const BvnPlatform::ScopeExit restore([] { InitDefaultFonts(); });
    const TXT_FontInfo::Font choice{TypeNumOf(u"Times New Roman"), 42333, FONTSTYLE(kWeightBold)};
    for (const HostControl::FontSettings trouble :
         {HostControl::FontSettings{.refuseFonts = true}, {.familiesMissing = true}}) {
        const HostControl::ScopedFontSettings settings(trouble);
        NVKSetDefaultFont(choice.typeNum, choice.typeStyle);
        // The set-up succeeds even though Arial cannot be had: the record takes the number and
        // style already in the font manager, here Times New Roman bold, and keeps the usual size
        // of 42333.
        ASSERT_TRUE(InitDefaultFonts());
        EXPECT_EQ(DefaultFonts().latin, choice);
    }
}

TEST(DefaultFonts, ARefusedSetUpLeavesTheRecordAloneAndIsTriedAgain)
{
    InFreshProcess([] {
        TXT_FontInfo fonts;
        {
            const HostControl::ScopedFontSettings settings({.refuseDefaults = true});
            EXPECT_FALSE(InitDefaultFonts());
            fonts.SetToDefaults(false);
            EXPECT_EQ(fonts, TXT_FontInfo());
        }
        // No call to InitDefaultFonts comes between, so SetToDefaults itself has to try the set-up
        // again; a refusal must not be remembered as done.
        fonts.SetToDefaults(false);
        EXPECT_EQ(fonts.latin.typeNum, TypeNumOf(u"Arial"));
    });
}

TEST_F(StyleDefaults, ArtisticTextIsLargeAndHasNoParagraphFurniture)
{
    TXT_Attributes artistic;
    // The second argument picks the colour model: true gives RGB black here, and false gives CMYK
    // black in the paragraph test.
    GetDefaultArtisticTextAttribs(artistic, true);
    EXPECT_EQ(artistic.GetTypeSize(CharacterStyle::Latin), 84667);
    EXPECT_EQ(FillColorOf(artistic.GetStyleset()), m_rgbBlack);
    EXPECT_TRUE(artistic.UseJustify());
    EXPECT_TRUE(artistic.UseDirection());
    EXPECT_FALSE(artistic.UseTabs());
    EXPECT_FALSE(artistic.UseBeforeParaSpacing());
}

TEST_F(StyleDefaults, ParagraphTextHasTabsAndNeverUsesEastAsianRulesOfItsOwn)
{
    // A Japanese keyboard is present, and still the prohibited rules must stay unset in the
    // attributes.
    const HostControl::ScopedUserSettings settings({.otherKeyboards = {CGlbLang("JPN")}});
    TXT_Attributes paragraph;
    GetDefaultParagraphTextAttribs(paragraph, false);
    EXPECT_EQ(paragraph.GetTypeSize(CharacterStyle::FarEast), 42333);
    EXPECT_EQ(FillColorOf(paragraph.GetStyleset()), m_cmykBlack);
    EXPECT_EQ(paragraph.GetTabs().count, 12);
    EXPECT_TRUE(paragraph.UseColumns());
    EXPECT_FALSE(paragraph.UseFEProhibitedRules());
}

TEST_F(StyleDefaults, ABuiltInStyleKeepsItsColourModelUntilItIsReset)
{
    const Style& style = GetDefaultArtisticTextStyle(false, false);
    // The reset below changes the shared style in place, so later tests would see RGB without
    // this.
    const BvnPlatform::ScopeExit restore([] { GetDefaultArtisticTextStyle(false, true); });
    // The second argument asks for a reset. Without it the colour model asked for is ignored and
    // the style stays CMYK; with it the same object turns to RGB, which the reference taken
    // earlier shows.
    EXPECT_EQ(FillColorOf(GetDefaultArtisticTextStyle(true, false)), m_cmykBlack);
    EXPECT_EQ(&GetDefaultArtisticTextStyle(true, true), &style);
    EXPECT_EQ(FillColorOf(style), m_rgbBlack);

    EXPECT_FALSE(style.DoesOverrideProperty(GetFrameStyleCategoryName()));
    EXPECT_TRUE(GetDefaultParagraphTextStyle(false, false).DoesOverrideProperty(GetFrameStyleCategoryName()));
}

TEST_F(StyleDefaults, ADocumentsOwnDefaultStyleComesFirst)
{
    BvnFOM::FOMStyleSheet sheet;
    // The sheet takes ownership, so the returned pointer is good only while the sheet holds the
    // style. The name is what the lookup finds it by.
    const Style* own = sheet.AddStyle(u"~artistic~", std::make_unique<Style>(nullptr, Styles::StyleCategoryName));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(GetDefaultTextStyle(&sheet, true), own);
    // The sheet has no paragraph default of its own, so the built-in style answers, as it does for
    // a null sheet.
    EXPECT_EQ(GetDefaultTextStyle(&sheet, false), &GetDefaultParagraphTextStyle(false, false));
    EXPECT_EQ(GetDefaultTextStyle(nullptr, true), &GetDefaultArtisticTextStyle(false, false));
}

} // namespace
