/*
 * Checks which character properties a record marks as used, and how its own values give way to, or
 * combine with, those of a parent. The first group of tests sets usage flags and overrides and
 * reads them back as a word or as property paths. The second keeps two records on one sheet, a
 * named one that serves as parent or paragraph style and a local one with overrides, and then
 * applies, reverts, clears or folds. The two differ in size and fill, so each result shows which
 * record it came from.
 */
#include "CharacterRecord.h"
#include "support/StyleTest.h"

#include <BvnFOM/FOMStyleSheet.h>
#include <BvnFOM/PaintStyles.h>
#include <control/Fonts.h>

namespace {

using QmkTxt::CharacterUse;
using QmkTxt::CharacterUses;
using QmkTxt::FontProperty;
using QmkTxt::PropertyPaths;

class CharacterUsage : public StyleTest
{
protected:
    CharacterRecord record;
};

TEST_F(CharacterUsage, FlagsLieInOneBlockForEachCategory)
{
    record.SetUseWeight(kFarEast, true);
    // The word holds three blocks of ten flags, starting at bits 2, 12 and 22. This flag is the
    // second in the middle block, hence bit 12 + 1.
    EXPECT_EQ(record.GetUsageFlags().ToWord(), 1u << 13);
    record.EnableFontInfoAttrs(true);
    EXPECT_EQ(record.GetUsageFlags().ToWord(), 0xFFFFFFFC);

    record.EnableFontStyleAttrs(false);
    // Eight flags in each block are cleared; those at offsets 0 and 8 stay, which gives 0x101 at
    // each block's start. They are why the language properties still count as used.
    EXPECT_EQ(record.GetUsageFlags().ToWord(), 0x101u << 2 | 0x101u << 12 | 0x101u << 22);
    EXPECT_FALSE(record.AnyFontStyleAttrsEnabled());
    EXPECT_TRUE(record.UsesLanguageCharacterProperties());
}

TEST_F(CharacterUsage, EverythingLeavesOutTheAxes)
{
    EXPECT_TRUE(record.SetUseEverything(true, false));
    // The result tells whether any flag changed, so repeating the call yields false.
    EXPECT_FALSE(record.SetUseEverything(true, false));
    // A true argument here exempts something from the check: the same flags pass with (true, true)
    // and fail with (true, false).
    EXPECT_TRUE(record.EverythingIsUsed(true, true));
    EXPECT_FALSE(record.EverythingIsUsed(true, false));

    EXPECT_TRUE(record.SetUseEverything(false, true));
    EXPECT_TRUE(record.EverythingIsUsed(true, false));
    EXPECT_FALSE(record.EverythingIsUsed(false, false));
    record.EnableAllCharacterStyleAttributes(true);
    EXPECT_TRUE(record.EverythingIsUsed(false, false));
}

TEST_F(CharacterUsage, FollowsTheOverridesAndIsListedAsPaths)
{
    record.SetFontSubstitutionDoc(kRightToLeft, nullptr);
    record.SetItalicUpdate(kLatin, true, false);
    record.SetTypeSize(kLatin, 10);
    record.SetCharVShift(4);
    record.SetOpenTypeFeature(Styles::OpenType::frac, 1, false);
    // The colour goes straight into the substyle, so no fill handle exists yet and only the
    // partial flag can be raised from it.
    record.style.GetOrCreateSubstyle(Character_Fill, FillStyleCategoryName)
        .SetProperty(FillStyleProperty::PrimaryColor, kRed);

    record.SetUsedCharacterPropertiesFromOverrides();
    EXPECT_TRUE(record.UsePartialFillProperties());
    EXPECT_FALSE(record.UseCharFill());

    // The order is that of the properties, not of the calls above: the right-to-left document was
    // set first but follows the Latin values. Setting it also accounts for the type name and
    // charset.
    PropertyPaths expected{
        {Character_Latin, Font_TypeSize}, {Character_Latin, Font_Italic},        {Character_RTL, Font_TypeName},
        {Character_RTL, Font_Charset},    {Character_RTL, Font_SubstitutionDoc}, {Character_VShift},
        {Styles::OpenType::frac}};
    EXPECT_EQ(record.GetUsedCharacterProperties(), expected) << "a fill without a handle is not listed";

    record.BuildCharacterFillAndOutlinesFromStyle(nullptr, true, false);
    // OpenType features close the list, so the two new paths go in before the last element. The
    // fill appears as its single overridden colour, the outline as a whole.
    expected.insert(expected.end() - 1, {{Character_Fill, FillStyleProperty::PrimaryColor}, {Character_Outline}});
    EXPECT_EQ(record.GetUsedCharacterProperties(), expected);
}

class CharacterInheritance : public StyleTest
{
protected:
    CharacterInheritance()
    {
        named.SetTypeSize(kLatin, 100);
        named.SetCharAngle(10);
        named.SetCharFill(UniformFill(kRed), &sheet);
    }

    void OverrideSizeShiftAndFill()
    {
        local.SetTypeSize(kLatin, 200);
        local.SetCharHShift(20);
        local.SetCharFill(UniformFill(kBlue), &sheet);
        // Raised by hand so that the revert tests can see the flag disappear again; the named
        // style has no horizontal shift.
        local.SetUseCharHShift(true);
    }

    bool Fold(const CharacterRecord& paragraph)
    {
        // The result is true when the fold changed the local record.
        return local.FoldParagraphCharacterStyleOntoLocalCharacterStyle(paragraph.style, &sheet);
    }

    BvnFOM::FOMStyleSheet sheet;
    CharacterRecord named;
    CharacterRecord local;
};

TEST_F(CharacterInheritance, OnlyAnotherAppliedStyleRemovesTheOwnValues)
{
    local.SetCharHShift(20);
    local.SetAppliedCharacterStyle(&named.style);
    // Applying a different style drops the own shift, and the named style supplies none.
    EXPECT_FALSE(local.OverrideCharHShift());

    local.SetCharHShift(20);
    // The style is already applied, so the shift set just before survives. Removing the style with
    // null keeps it as well, but the inherited angle of 10 falls back to 0.
    local.SetAppliedCharacterStyle(&named.style);
    local.SetAppliedCharacterStyle(nullptr);
    EXPECT_EQ(local.GetCharHShift(), 20);
    EXPECT_EQ(local.GetCharAngle(), 0);
}

TEST_F(CharacterInheritance, RevertingLeavesOnlyTheValuesOfStyleOrStyleset)
{
    named.SetVariableAxesProperty(kFarEast, {});
    OverrideSizeShiftAndFill();
    // With no parent on either the style or the styleset there is nothing to revert to, so the
    // overrides must stay.
    EXPECT_FALSE(local.RevertToCharacterParent(&sheet));
    EXPECT_EQ(local.GetCharHShift(), 20);

    for (const bool throughStyleset : {false, true}) {
        // Exactly one of the two parents is set in each pass; otherwise the second pass could
        // succeed through the style's parent and prove nothing about the styleset.
        local.style.SetParent(throughStyleset ? nullptr : &named.style);
        local.styleset.SetParent(throughStyleset ? &named.styleset : nullptr);
        OverrideSizeShiftAndFill();

        EXPECT_TRUE(local.RevertToCharacterParent(&sheet));
        EXPECT_FALSE(local.style.HasOwnProperties());
        EXPECT_EQ(local.GetTypeSize(kLatin), 100);
        EXPECT_TRUE(Paints(local.GetCharFill(), kRed));
        // The flags are rebuilt from what the parent sets, so the horizontal shift is gone. The
        // axes bring the type number of the same category with them, and the outline is flagged
        // although the named record never set one.
        EXPECT_EQ(local.GetUsageFlags(),
                  (CharacterUses{UseOf(kLatin, FontProperty::TypeSize), UseOf(kFarEast, FontProperty::VariableAxes),
                                 UseOf(kFarEast, FontProperty::TypeNum), CharacterUse::Angle, CharacterUse::Fill,
                                 CharacterUse::Outline}));
    }
}

TEST_F(CharacterInheritance, RevertingPathsTakesJustThose)
{
    const Styles::PropertyKey character = GetCharacterStyleCategoryName();
    // Paths given to the revert start with the category name, unlike the ones listed by
    // GetUsedCharacterProperties.
    const PropertyPaths paths{{character, Character_Latin, Font_TypeSize}, {character, Character_Fill}};
    OverrideSizeShiftAndFill();
    EXPECT_FALSE(local.RevertToCharacterStyleProperties(paths, &sheet));

    local.styleset.SetParent(&named.styleset);
    EXPECT_TRUE(local.RevertToCharacterStyleProperties(paths, &sheet));
    EXPECT_EQ(Styles::GetOverriddenProperties(local.style), Styles::PropertyPath{Character_HShift});
    EXPECT_TRUE(Paints(local.GetCharFill(), kRed));
    // Both paths have lost their overrides by now, so there is nothing left to change.
    EXPECT_FALSE(local.RevertToCharacterStyleProperties(paths, &sheet));
}

TEST_F(CharacterInheritance, ClearingOverridesKeepsWhatTheStylesetLeavesOpen)
{
    local.styleset.SetParent(&named.styleset);
    OverrideSizeShiftAndFill();
    local.ClearCharacterStyleOverrides();
    EXPECT_EQ(local.GetTypeSize(kLatin), 100);
    // The named styleset gives a size but no shift, so 200 returns to 100 while the shift of 20
    // stays.
    EXPECT_EQ(local.GetCharHShift(), 20);
}

TEST_F(CharacterInheritance, FoldingKeepsLocalValuesAndAddsMissingOnes)
{
    const int mono = HostControl::TypeNumOf(u"Liberation Mono");
    named.SetTypeNum(kLatin, mono);
    named.SetCharOutline(SolidOutline(300, kRed));
    OverrideSizeShiftAndFill();
    // Guards the later check: if the default font were already this one, folding it in would go
    // unnoticed.
    ASSERT_NE(local.GetTypeNum(kLatin), mono);

    EXPECT_TRUE(Fold(named));
    EXPECT_EQ(local.GetTypeSize(kLatin), 200);
    EXPECT_TRUE(Paints(local.GetCharFill(), kBlue));
    EXPECT_EQ(local.GetTypeNum(kLatin), mono);
    EXPECT_EQ(local.GetCharAngle(), 10);
    EXPECT_TRUE(local.HasSameCharOutline(named));

    // The first fold filled the gaps in the local style, so a shift added to the paragraph style
    // afterwards finds no opening and the local value stays 0.
    named.SetCharVShift(30);
    EXPECT_FALSE(Fold(named)) << "the style now decides everything itself";
    EXPECT_EQ(local.GetCharVShift(), 0);
}

TEST_F(CharacterInheritance, FoldingReplacesAnUnusedFillButNotTheBackgroundWithIt)
{
    named.SetCharBackFill(UniformFill(kRed), &sheet);
    local.SetCharBackFill(UniformFill(kBlue), &sheet);
    local.SetCharFill(UniformFill(kBlue), &sheet);
    // The blue substyle remains, but with the flag off it no longer counts as a local choice, so
    // the red fill may take its place.
    local.SetUseCharFill(false);

    EXPECT_TRUE(Fold(named));
    EXPECT_TRUE(Paints(local.GetCharFill(), kRed));
    EXPECT_TRUE(Paints(local.GetCharBackFill(), kBlue));
}

TEST_F(CharacterInheritance, FoldingGivesAStyleBasedOnANamedOneOnlyTheMissingDecorations)
{
    const CharacterRecord plain;
    // An applied style settles size and angle even though it is empty, so folding brings in the
    // missing fill but not the 100 or the 10.
    local.SetAppliedCharacterStyle(&plain.style);

    EXPECT_TRUE(Fold(named));
    EXPECT_TRUE(Paints(local.GetCharFill(), kRed));
    EXPECT_FALSE(local.OverrideCharAngle() || local.OverrideTypeSize(kLatin));
}

TEST_F(CharacterInheritance, FoldingBringsTheParagraphsNamedStyleWithItsOverrides)
{
    CharacterRecord paragraph;
    paragraph.SetAppliedCharacterStyle(&named.style);
    // These two override the named style's 100 and 10, so the fold has to carry both the link to
    // that style and the paragraph's own values.
    paragraph.SetTypeSize(kLatin, 150);
    paragraph.SetCharAngle(15);

    EXPECT_TRUE(Fold(paragraph));
    EXPECT_EQ(local.GetAppliedCharacterStyle(), &named.style);
    EXPECT_EQ(local.GetTypeSize(kLatin), 150);
    EXPECT_EQ(local.GetCharAngle(), 15);
    EXPECT_TRUE(Paints(local.GetCharFill(), kRed));
}

} // namespace
