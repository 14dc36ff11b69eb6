/*
 * Checks which font, size, style and character a bullet is drawn with, as opposed to what is
 * stored for it. A level that inherits takes these from the paragraph, unless the paragraph's font
 * lacks the bullet's glyph, in which case the default level supplies the font and the character.
 * The tests change the paragraph directly or by merging, write the drawn values back into the
 * stored ones, and save for older streams. The last two look at how answers from the font are
 * remembered and at use from several threads.
 */
#include "support/AttributesTest.h"

#include <QmkTxt/LevelStyle.h>
#include <control/Fonts.h>

#include <future>

namespace {

using HostControl::TypeNumOf;

class DrawnBullets : public AttributesTest
{
protected:
    static constexpr CGlbChar kDot{U'\u2022'};
    static constexpr CGlbChar kKanji{U'\u6F22'};

    /// Bold Courier at one inch, whose characters are all 0.6 inches wide. The first level inherits it.
    DrawnBullets()
    {
        paragraph.SetTypeNum(kLatin, courier);
        paragraph.SetTypeSize(kLatin, 254000);
        paragraph.SetWeight(kLatin, kWeightBold);
        // The level's own font, size and weight differ from the paragraph's on purpose, so each
        // getter shows which of the two it answered from.
        paragraph.SetBulletTypeNum(0, garamond);
        paragraph.SetBulletTypeSize(0, 1000);
        paragraph.SetBulletWeight(0, kWeightNormal);
        paragraph.SetBulletChar(0, kDot);
        paragraph.SetBulletInheritFont(0, true);
    }

    const int courier = TypeNumOf(u"Courier New");
    const int garamond = TypeNumOf(u"EB Garamond");
    TXT_Attributes paragraph;
};

TEST_F(DrawnBullets, FollowTheParagraphsFontOnlyWhileTheyInherit)
{
    EXPECT_EQ(paragraph.GetBulletTypeNum(0), courier);
    EXPECT_EQ(paragraph.GetBulletTypeSize(0), 254000);
    EXPECT_EQ(paragraph.GetBulletTypeStyle(0), FONTSTYLE(kWeightBold));
    EXPECT_EQ(paragraph.GetBulletChar(0), kDot);

    paragraph.SetTypeNum(kLatin, TypeNumOf(u"Times New Roman"));
    EXPECT_EQ(paragraph.GetBulletTypeNum(0), TypeNumOf(u"Times New Roman"));

    // Inheriting only hides the level's own values. They were kept all along and show again once
    // it is off.
    paragraph.SetBulletInheritFont(0, false);
    EXPECT_EQ(paragraph.GetBulletTypeNum(0), garamond);
    EXPECT_EQ(paragraph.GetBulletTypeSize(0), 1000);
    EXPECT_EQ(paragraph.GetBulletTypeStyle(0), FONTSTYLE(kWeightNormal));
}

TEST_F(DrawnBullets, FollowAFontThatAMergeBringsByStyleOrByLanguage)
{
    const int times = TypeNumOf(u"Times New Roman");
    // The merged record refers to this one's character style by pointer, so it has to live until
    // the merge is done.
    TXT_Attributes look;
    look.SetTypeNum(kLatin, times);
    look.SetTypeNum(kRTL, courier);
    // Asking before the merge gives the record a chance to remember Courier, which the merge must
    // then not leave behind.
    ASSERT_EQ(paragraph.GetBulletTypeNum(0), courier);

    TXT_Attributes styled;
    styled.SetAppliedCharacterStyle(&look.GetCharacterStyle());
    styled.SetUseAppliedCharacterStyle(true);
    paragraph.Merge(styled, nullptr);
    EXPECT_EQ(paragraph.GetBulletTypeNum(0), times);

    TXT_Attributes arabic;
    arabic.SetGlbLang(kRTL);
    arabic.SetUseLangID(true);
    paragraph.Merge(arabic, nullptr);
    // With a right-to-left language in use, the bullet takes the font of that language instead of
    // the Latin one.
    EXPECT_EQ(paragraph.GetBulletTypeNum(0), paragraph.GetTypeNum(kRTL));
    EXPECT_NE(paragraph.GetBulletTypeNum(0), times);
}

TEST_F(DrawnBullets, FallBackOnTheDefaultLevelWhenTheFontLacksTheGlyph)
{
    WTXT_LevelListStyle defaults;
    defaults.SetToDefaults(false);
    const int defaultFont = defaults.GetLevelStyle(0).GetFontInfo().typeNum;
    // If the default font were Courier too, the checks below could not tell falling back from
    // inheriting.
    ASSERT_NE(defaultFont, courier);

    // Courier has no glyph for this character. Font, character and weight then come from the
    // default level, but the size remains the paragraph's, as the stored 254000 shows below.
    paragraph.SetBulletChar(0, kKanji);
    EXPECT_EQ(paragraph.GetBulletTypeNum(0), defaultFont);
    EXPECT_EQ(paragraph.GetBulletChar(0), kDot);
    EXPECT_EQ(paragraph.GetBulletTypeStyle(0), FONTSTYLE(kWeightNormal));

    TXT_Attributes numbered = paragraph;
    // A numbered level does not draw the bullet character, so the missing glyph no longer matters
    // and Courier is inherited.
    numbered.SetBulletLevelListStyle(0, TXT_LevelListType::Decimal);
    numbered.SetNumberInheritFont(0, true);
    EXPECT_EQ(numbered.GetBulletTypeNum(0), courier);

    // The getters ending in Prop read what is stored. This call writes the drawn values there,
    // replacing the Garamond, the 1000 and the kanji.
    paragraph.UpdateBulletInheritedProperties(0);
    EXPECT_EQ(paragraph.GetBulletTypeNumProp(0), defaultFont);
    EXPECT_EQ(paragraph.GetBulletTypeSizeProp(0), 254000);
    EXPECT_EQ(paragraph.GetBulletCharProp(0), kDot);
}

TEST_F(DrawnBullets, AreReadAsSymbolsInASymbolFont)
{
    paragraph.SetBulletInheritFont(0, false);
    paragraph.SetBulletTypeNum(0, TypeNumOf(u"Wingdings", SYMBOL_CHARSET));
    CGlbChar flagged(U'\uF09F');
    // The flag is part of the character's value, so the comparison below holds only if reading the
    // bullet drops it.
    flagged.ExtraData().SetRTLFlag(true);
    paragraph.SetBulletChar(0, flagged);
    EXPECT_EQ(paragraph.GetBulletChar(0), CGlbChar(U'\uF09F'));
}

TEST_F(DrawnBullets, OldStreamsGetTheDrawnFontAndAnIndentFromTheBulletsEnd)
{
    paragraph.SetBulletFirstCharIndent(0, 200000);
    paragraph.SetBulletFirstCharIndentIncludesBullet(0, true);
    // An indent that already includes the bullet adds no width for it. Ignoring that setting gives
    // the real width: 0.6 of 254000 is 152400, with some room for rounding.
    EXPECT_EQ(paragraph.GetBulletCharWidth(0, /*ignoreIncludesBullet=*/false), 0);
    EXPECT_NEAR(paragraph.GetBulletCharWidth(0, /*ignoreIncludesBullet=*/true), 152400, 50);

    // Version 14 comes first because it changes nothing, whereas saving for 13 alters the record.
    paragraph.DependentPropertiesAdjustments(14, CharacterStyle::EAdjustmentsType::BeforeSaving);
    EXPECT_EQ(paragraph.GetBulletFirstCharIndent(0), 200000);

    paragraph.DependentPropertiesAdjustments(13, CharacterStyle::EAdjustmentsType::BeforeSaving);
    // The older form counts from the bullet's end, so its width is taken off: 200000 - 152400 =
    // 47600.
    EXPECT_NEAR(paragraph.GetBulletFirstCharIndent(0), 47600, 50);
    EXPECT_EQ(paragraph.GetBulletTypeNumProp(0), courier);
    EXPECT_EQ(paragraph.GetBulletTypeSizeProp(0), 254000);
    EXPECT_EQ(paragraph.GetBulletWeight(0), kWeightBold);
    EXPECT_EQ(HostControl::GetFontActivity().fontsHeld, 0);
}

TEST_F(DrawnBullets, AskTheFontOnceButDoNotRememberAFailure)
{
    // No other test in this class uses this character, so an answer remembered earlier cannot
    // decide the first check.
    paragraph.SetBulletChar(0, CGlbChar(U'\u2021'));
    {
        // While fonts are refused the answer is false. The block ends the refusal, and a new copy
        // must then ask again instead of repeating that answer.
        const HostControl::ScopedFontSettings refusing({.refuseFonts = true});
        EXPECT_FALSE(TXT_Attributes(paragraph).IsBulletInheritParagraphStyle(0));
    }
    EXPECT_TRUE(TXT_Attributes(paragraph).IsBulletInheritParagraphStyle(0));

    const int64_t fontsMade = HostControl::GetFontActivity().fontsMade;
    // The answer was found through a temporary copy, yet the original record gets it without
    // another font being made.
    EXPECT_TRUE(paragraph.IsBulletInheritParagraphStyle(0));
    EXPECT_EQ(HostControl::GetFontActivity().fontsMade, fontsMade);
}

TEST_F(DrawnBullets, ResolveOnSeveralThreadsAtOnce)
{
    // The record is taken by value, so each thread changes its own and shares only what lies
    // behind the records.
    const auto countInheriting = [](TXT_Attributes own) {
        int count = 0;
        for (char32_t code = U'A'; code <= U'Z'; ++code) {
            // Each of the 26 letters is tried as itself and shifted into the kanji range, for
            // example A as U+6F63. Courier has just the letters, which gives 26 out of 52.
            for (const char32_t bullet : {code, static_cast<char32_t>(kKanji.CodePoint() + code)}) {
                own.SetBulletChar(0, CGlbChar(bullet));
                own.ClearCache(0);
                count += own.IsBulletInheritParagraphStyle(0);
            }
        }
        return count;
    };
    std::vector<std::future<int>> counts;
    // The async policy is needed, since a deferred call would run one after another inside get.
    // All four are started before the first result is awaited.
    for (int thread = 0; thread < 4; ++thread)
        counts.push_back(std::async(std::launch::async, countInheriting, paragraph));
    for (std::future<int>& count : counts)
        EXPECT_EQ(count.get(), 26);
}

} // namespace
