/*
 * Checks how one attribute record is folded into another: by a plain merge, by the narrower merge
 * and subtraction for list styles, and by the merge that finds what records have in common. A
 * table of settings drives the broad checks, each row able to change a value, recognise it and
 * read its use flag, while other tests build source and target by hand. Values and use flags are
 * kept apart: a plain merge carries what the source has in use, and the ambiguity merge switches a
 * flag off in the target once the records disagree.
 */
#include "support/AttributesTest.h"

#include <QmkFnt/FontManager.h>
#include <QmkTxt/FarEastRules.h>
#include <QmkTxt/LevelListStyle.h>
#include <control/Fonts.h>
#include <control/UserSettings.h>

#include <gmock/gmock.h>

#include <functional>

namespace {

using A = TXT_Attributes;
using HostControl::TypeNumOf;
using QmkTxt::PropertyPath;

/// One setting: how to give it a value that is not its default, and how to see that value and its use flag.
struct Setting
{
    const char* name;
    std::function<void(A&)> change;
    std::function<bool(const A&)> isChanged;
    std::function<bool(const A&)> isUsed;
};

// The row SETTING(CharAngle, UseCharAngle, 1) yields SetCharAngle(1), GetCharAngle() == (1) and
// &A::UseCharAngle. The value is variadic because the preprocessor splits at commas inside braces:
// SIZE{300, 300} comes in as two arguments, and __VA_ARGS__ joins them again.
#define SETTING(Name, Use, ...)                                                                                        \
    Setting                                                                                                            \
    {                                                                                                                  \
#Name, [](A &                                                                                                  \
                  a) { a.Set##Name(__VA_ARGS__); }, [](const A& a) { return a.Get##Name() == (__VA_ARGS__); }, &A::Use \
    }
// Works on the RTL slot of settings that are kept per language group. The value is one macro
// argument, so a value with commas needs parentheses around it, as the row for
// VariableAxesProperty has.
#define FONT_SETTING(Name, Use, value)                                                                                 \
    Setting                                                                                                            \
    {                                                                                                                  \
#Name, [](A& a) { a.Set##Name(A::RTL, value); }, [](const A& a) { return a.Get##Name(A::RTL) == (value); },    \
            [](const A& a) { return a.Use(A::RTL); }       \
    }
// Works on list level 5. The getter is named apart because BulletChar is read through
// GetBulletCharProp, and the rows share one flag, UseLevelListStyle, so they cannot be told apart
// by use.
#define LEVEL_SETTING(Name, Getter, value)                                                                             \
    Setting                                                                                                            \
    {                                                                                                                  \
#Name, [](A &                                                                                                  \
                  a) { a.Set##Name(5, value); }, [](const A& a) { return a.Getter(5) == (value); },                    \
                                                                                                 &A::UseLevelListStyle \
    }

// Each value has to differ from what a cleared record returns, or the checks that nothing was
// carried would fail. The values are pasted into lambda bodies, so the fonts are looked up when a
// test runs and not while this table is being initialised.
const Setting kSettings[] = {
    FONT_SETTING(TypeNum, UseTypeNum, TypeNumOf(u"Courier New", HEBREW_CHARSET)),
    FONT_SETTING(TypeSize, UseTypeSize, 100),
    FONT_SETTING(Weight, UseWeight, kWeightBold),
    FONT_SETTING(Italic, UseItalic, true),
    FONT_SETTING(Underline, UseUnderline, UNDERLINE::Thin),
    FONT_SETTING(Overline, UseOverline, OVERLINE::Thin),
    FONT_SETTING(StrikeOut, UseStrikeout, STRIKEOUT::Thin),
    FONT_SETTING(Script, UseScript, SCRIPT::Subscript),
    FONT_SETTING(Effect, UseEffect, EFFECT::AllCaps),
    FONT_SETTING(VariableAxesProperty, UseVariableAxesProperties, (VariableAxisMap{{1, {.value = 2}}})),
    SETTING(CharAngle, UseCharAngle, 1),
    SETTING(CharHShift, UseCharHShift, 1),
    SETTING(CharVShift, UseCharVShift, 1),
    SETTING(RangeKern, UseRangeKern, 1),
    SETTING(GlbLang, UseLangID, CGlbLang("DEU")),
    SETTING(Justify, UseJustify, TXT_Justify::Right),
    SETTING(InterCharSpacing, UseInterCharSpacing, 1),
    SETTING(InterLangSpacing, UseInterLangSpacing, 1),
    SETTING(InterWordSpacing, UseInterWordSpacing, 1),
    SETTING(InterLineSpacing, UseInterLineSpacing, 1),
    SETTING(BeforeParaSpacing, UseBeforeParaSpacing, 1),
    SETTING(AfterParaSpacing, UseAfterParaSpacing, 1),
    SETTING(MaxInterCharSpacing, UseMaxInterCharSpacing, 1),
    SETTING(MinInterWordSpacing, UseMinInterWordSpacing, 1),
    SETTING(MaxInterWordSpacing, UseMaxInterWordSpacing, 1),
    SETTING(LeftMargin, UseLeftMargin, 1),
    SETTING(RightMargin, UseRightMargin, 1),
    SETTING(FirstLineIndent, UseFirstLineIndent, 1),
    SETTING(RestOfLinesIndent, UseRestOfLinesIndent, 1),
    SETTING(NumberOfTabs, UseTabs, 2),
    SETTING(TabsLeaderSpacing, UseLeaders, 3),
    SETTING(TabsLeaderChar, UseLeaders, CGlbChar(U'-')),
    SETTING(HyphHotZone, UseHyphenation, 1),
    SETTING(LinesToDrop, UseDropCap, 1),
    SETTING(DropCapOn, UseDropCapOn, true),
    SETTING(DblStrikeout2StrokeThickness, UseUnderlines, 1),
    SETTING(LevelOn, UseLevelOn, true),
    LEVEL_SETTING(BulletAngle, GetBulletAngle, 1),
    LEVEL_SETTING(BulletChar, GetBulletCharProp, CGlbChar(U'*')),
    LEVEL_SETTING(BulletFormat, GetBulletFormat, u"(\u2022)"),
    LEVEL_SETTING(BulletTypeNum, GetBulletTypeNum, TypeNumOf(u"EB Garamond")),
    LEVEL_SETTING(BulletWeight, GetBulletWeight, kWeightBold),
    LEVEL_SETTING(BulletScript, GetBulletScript, SCRIPT::Superscript),
    LEVEL_SETTING(NumberInheritFont, GetNumberInheritFont, false),
    SETTING(RTLColumns, UseColumns, true),
    SETTING(VJustify, UseVJustify, TXT_VJustify::Bottom),
    SETTING(FrameMargin, UseFrameMargin, 1),
    SETTING(BaselineGridSpacing, UseBaselineGridSpacing, 1),
    SETTING(HotelText, UseHotelText, true),
    SETTING(FEVerticalText, UseFEVerticalText, true),
    SETTING(FormatterID, UseFormatter, QmkTxt::EFormatterID::Version16),
    SETTING(RenderNonPrintingChars, UseRenderNonPrintingChars, true),
    SETTING(RasterOvrRdDPI, UseRasterOverRide, SIZE{300, 300}),
    SETTING(RasterOvrRdStreamAntiAlias, UseRasterOverRide, NVK_RasterOverRide::Aliased),
};

// Both suites below use this fixture under their own names. GoogleTest makes a new instance for
// each test, so changes to the records do not reach the next one.
class TwoRecords : public AttributesTest
{
protected:
    static void UseEverySetting(A& record)
    {
        record.EnableAllAttrs(true);
        record.SetUseBaselineGridSpacing(true);
    }

    A source;
    A target;
};

using AttributeMerge = TwoRecords;

TEST_F(AttributeMerge, CarriesWhatIsInUseAndNothingElse)
{
    for (const Setting& setting : kSettings) {
        SCOPED_TRACE(setting.name);
        source.Clear();
        target.Clear();
        // The value is there but its flag is off, so the merge must leave the target untouched.
        // The second half repeats it with the flags on.
        setting.change(source);
        target.Merge(source, &sheet);
        EXPECT_FALSE(setting.isChanged(target));
        EXPECT_FALSE(target.AnyAttrsEnabled());

        UseEverySetting(source);
        target.Merge(source, &sheet);
        EXPECT_TRUE(setting.isChanged(target));
        EXPECT_TRUE(setting.isUsed(target));
    }
}

TEST_F(AttributeMerge, CarriesFillsNumberingFeaturesAndRequests)
{
    source.SetCharFill(Fill(kRed), &sheet);
    source.SetFrameFill(Fill(kBlue));
    source.SetBulletFill(2, Fill(kBlue));
    source.SetBulletLevelListStyle(2, TXT_LevelListType::UpperRoman);
    source.SetLevelIndent(2);
    source.SetRTL(true);
    source.EnableAllParaAttrs(true, /*skipArtistic=*/false);
    source.SetOpenTypeFeature(Styles::OpenType::smcp, 1, /*enforce=*/false);
    source.SetUseCharVShift(true);
    source.SetAddKern(true);
    source.SetApplyTo(APPLYTO{2});
    // A request to revert that is left over in the target must not outlive the merge.
    target.SetRevertToStyleProperties({{Character_Angle}});

    target.Merge(source, &sheet);
    EXPECT_EQ(target.GetCharFill(), source.GetCharFill());
    EXPECT_EQ(ColorOf(target.GetFrameFill()), kBlue);
    EXPECT_EQ(ColorOf(target.GetBulletFill(2)), kBlue);
    EXPECT_EQ(target.GetBulletLevelListStyle(2)->GetLevelListType(), TXT_LevelListType::UpperRoman);
    EXPECT_EQ(target.GetLevelIndent(), 2);
    EXPECT_TRUE(target.GetRTL() && target.GetAddKern());
    EXPECT_EQ(target.GetOpenTypeFeature(Styles::OpenType::smcp), 1);
    EXPECT_EQ(target.GetApplyTo(), APPLYTO{2});
    EXPECT_FALSE(target.UseRevertToStyleProperties());
}

TEST_F(AttributeMerge, AnUnchangedParagraphGetsNoOverrides)
{
    // The values are in use in the source, but the target is based on the source's own styles and
    // inherits them already. Writing them again would give the paragraph overrides that change
    // nothing.
    source.SetLeftMargin(7);
    source.SetBulletAngle(3, 30);
    source.EnableAllParaAttrs(true, /*skipArtistic=*/false);
    target.SetAppliedStyleset(&source.GetStyleset(), nullptr);
    target.Merge(source, nullptr);
    EXPECT_FALSE(target.GetParagraphStyle().HasOwnProperties());
}

TEST_F(AttributeMerge, ASizeIncrementIsLimitedExceptForListStyles)
{
    // Each case starts from size 100. An increment of 2.9 gives 102.9, cut to 102; -1000 gives
    // -900, which the plain merge raises to 4; 2e7 gives 20000100, which it lowers to 10583333.
    // The last sum does not fit an int32_t, so even the unlimited path has to stop at INT32_MAX.
    const struct
    {
        double increment;
        int32_t limited, unlimited;
    } cases[] = {{2.9, 102, 102}, {-1000, 4, -900}, {2e7, 10583333, 20000100}, {1e300, 10583333, INT32_MAX}};

    source.SetUseTypeSize(kLatin, true);
    source.SetUseIncrementFontSize(true);
    for (const auto& [increment, limited, unlimited] : cases) {
        source.SetIncrementFontSize(increment);
        target.Clear();
        target.SetTypeSize(kLatin, 100);
        A style = target;

        target.Merge(source, nullptr);
        EXPECT_EQ(target.GetTypeSize(kLatin), limited);
        EXPECT_FALSE(target.UseTypeSize(kLatin));
        // This path also puts the size in use, whereas the plain merge leaves the flag off.
        QMKSTY_MergeTextAttributes(&style, &source);
        EXPECT_EQ(style.GetTypeSize(kLatin), unlimited);
        EXPECT_TRUE(style.UseTypeSize(kLatin));
    }
}

TEST_F(AttributeMerge, ColumnsBringTheirWidthAndACountAloneDoesNot)
{
    source.SetColumns(ThreeColumns());
    source.SetFrameWidth(1260);
    source.SetUseColumns(true);
    target.Merge(source, nullptr);
    EXPECT_EQ(target.GetFrameWidth(), 1260);
    EXPECT_EQ(target.GetColumnWidth(2), 600);

    // With the count alone in use, the target keeps the columns it took over before and cuts them
    // to two. Its width is then 200 + 20 + 400 = 620, the two columns and the gap between them.
    source.Clear();
    source.SetNumberOfColumns(2);
    source.SetUseColumnCount(true);
    target.Merge(source, nullptr);
    EXPECT_EQ(target.GetNumberOfColumns(), 2);
    EXPECT_EQ(target.GetStyleWidth(), 200 + 20 + 400);
}

TEST_F(AttributeMerge, AnAppliedStyleWinsOverTheValuesThatComeWithIt)
{
    A look;
    look.SetTypeSize(kLatin, 90000);
    look.SetJustify(TXT_Justify::Centre);
    look.SetFrameMargin(500);
    const auto setOwnValues = [&] {
        source.SetTypeSize(kLatin, 1);
        source.SetCharAngle(30);
        source.SetJustify(TXT_Justify::Right);
        source.SetBulletLevelListStyle(0, TXT_LevelListType::Decimal);
        source.SetFrameMargin(1);
        source.EnableAllStyleAttrs(true);
    };

    source.SetAppliedStyleset(&look.GetStyleset(), &sheet);
    source.SetUseAppliedStyleset(true);
    setOwnValues();
    target.Merge(source, &sheet);
    EXPECT_EQ(target.GetTypeSize(kLatin), 90000);
    EXPECT_EQ(target.GetCharAngle(), 30) << "the style says nothing about it";
    EXPECT_EQ(target.GetJustify(), TXT_Justify::Centre);
    EXPECT_TRUE(target.IsBulletLevelListEnabled(0));
    EXPECT_EQ(target.GetFrameMargin(), 500);

    // The same look again, now as three separate styles. The character and frame styles still win,
    // but the alignment comes out as Right, where the styleset gave Centre.
    source.Clear();
    target.Clear();
    target.SetEllipsis(true);
    source.SetAppliedCharacterStyle(&look.GetCharacterStyle());
    source.SetAppliedParagraphStyle(&look.GetParagraphStyle(), &sheet, false);
    source.SetAppliedFrameStyle(&look.GetFrameStyle(), &sheet);
    source.SetUseAppliedCharacterStyle(true);
    source.SetUseAppliedParagraphStyle(true);
    source.SetUseAppliedFrameStyle(true);
    setOwnValues();
    target.Merge(source, &sheet);
    EXPECT_EQ(target.GetTypeSize(kLatin), 90000);
    EXPECT_EQ(target.GetJustify(), TXT_Justify::Right) << "a paragraph style yields to them";
    EXPECT_FALSE(target.GetEllipsis());
    EXPECT_EQ(target.GetFrameMargin(), 500);
    EXPECT_TRUE(target.UseFrameMargin());
}

TEST_F(AttributeMerge, ANewParentOfTheCharacterStyleBringsItsFace)
{
    A look;
    look.SetTypeNum(kLatin, TypeNumOf(u"EB Garamond"));
    source.SetAppliedCharacterStyle(&look.GetCharacterStyle());
    source.SetUseCharacterStyle(true);
    // The target's own angle must survive the new parent, which brings the face the target has not
    // set itself.
    target.SetCharAngle(30);
    ASSERT_NE(target.GetTypeNum(kLatin), look.GetTypeNum(kLatin));

    target.Merge(source, nullptr);
    EXPECT_EQ(target.GetTypeNum(kLatin), look.GetTypeNum(kLatin));
    EXPECT_EQ(target.GetCharAngle(), 30);
}

TEST_F(AttributeMerge, VerticalTextTurnsTheEastAsianFace)
{
    source.SetTypeNum(kFarEast, TypeNumOf(u"IPAGothic", SHIFTJIS_CHARSET));
    source.SetUseTypeNum(kFarEast, true);
    // The font given is upright. The vertical flag that comes in the same merge has to be applied
    // to it, so the font stored is a vertical one.
    source.SetFEVerticalText(true);
    source.SetUseFEVerticalText(true);
    target.Merge(source, nullptr);
    EXPECT_TRUE(NVKIsVerticalFont(target.GetTypeNum(kFarEast)));
}

TEST_F(AttributeMerge, APinnedRecordNeverTakesAnothersRules)
{
    TXT_FarEastRules callers;
    TXT_FarEastRules own;
    source.SetFEProhibitedRules(&callers);
    source.SetUseFEProhibitedRules(true);
    target.Merge(source, nullptr);
    EXPECT_EQ(target.GetFEProhibitedRules(), &callers);

    A kept;
    // Pinning outlasts a merge, an assignment and a copy: the use flag still comes over from the
    // source, but the pointer stays at the record's own rules.
    kept.PinFEProhibitedRules(&own);
    kept.Merge(source, nullptr);
    EXPECT_TRUE(kept.UseFEProhibitedRules());
    EXPECT_EQ(kept.GetFEProhibitedRules(), &own);
    kept = source;
    EXPECT_EQ(A(kept).GetFEProhibitedRules(), &own);
}

TEST_F(AttributeMerge, ListStylesMergeAndSubtractOnlyTheirOwnGroups)
{
    source.SetCharFill(Fill(kRed), nullptr);
    source.SetCharBackFill(Fill(kBlue), nullptr);
    source.SetCharAngle(30);
    source.SetBulletAngle(3, 30);
    source.SetLinesToDrop(5);
    source.EnableAllAttrs(true);

    // The list style merge takes some groups and passes over others, although the source has them
    // in use. The bullet angle shows the split within one setting: its value 30 arrives, but
    // UseLevelListStyle stays off.
    QMKSTY_MergeTextAttributes(&target, &source);
    EXPECT_EQ(ColorOf(target.GetCharFill()), kRed);
    EXPECT_EQ(target.GetBulletAngle(3), 30);
    EXPECT_EQ(target.GetLinesToDrop(), 5);
    // The source was never given an alignment, yet has it in use, so the target gets the default
    // as an override.
    EXPECT_TRUE(target.GetParagraphStyle().DoesOverrideProperty(Paragraph_Justify));
    EXPECT_TRUE(target.UseFormatter());
    EXPECT_FALSE(target.UseLevelListStyle() || target.UseCharBackFill() || target.UseCharAngle());
    EXPECT_FALSE(target.AnyFrameAttrsEnabled());

    target = source;
    // Subtraction clears flags in the target that both records use. Justify and the RTL italic
    // survive because the source has just given them up; LevelIndent, DropCapOn, the angle and the
    // back fill survive because this subtraction leaves them alone. The values behind cleared
    // flags stay, as the 5 lines to drop show.
    source.SetUseJustify(false);
    source.SetUseItalic(kRTL, false);
    QMKSTY_ClearCommonCharacterUses(&target, &source);
    EXPECT_EQ(target.GetParagraphUseFlags(),
              (ParagraphUseFlags{ParagraphUse::Justify, ParagraphUse::LevelIndent, ParagraphUse::DropCapOn}));
    EXPECT_TRUE(target.UseItalic(kRTL) && target.UseCharAngle() && target.UseCharBackFill());
    EXPECT_FALSE(target.UseItalic(kLatin) || target.UseCharFill());
    EXPECT_EQ(target.GetLinesToDrop(), 5);
}

TEST_F(AttributeMerge, TheLatinFontIsProjectedWhereItsFamilyHasTheScript)
{
    const int arial = TypeNumOf(u"Arial");
    target.SetTypeNum(kLatin, arial);
    target.SetTypeSize(kLatin, 100);
    target.SetUseTypeSize(kLatin, true);
    // The effect is set for Latin without its flag, while RTL has the flag without the value.
    // Projection copies both from Latin, so RTL ends with small caps and no flag.
    target.SetEffect(kLatin, EFFECT::SmallCaps);
    target.SetUseEffect(kRTL, true);

    target.ProjectLatinAccrossLangCats();
    EXPECT_TRUE(target.UseTypeNum(kRTL));
    EXPECT_TRUE(NVKIsRTLFont(target.GetTypeNum(kRTL)));
    // Arial has a right-to-left face but none for the Far East, so that slot holds Arial's own
    // number and is not marked as in use.
    EXPECT_FALSE(target.UseTypeNum(kFarEast));
    EXPECT_EQ(target.GetTypeNum(kFarEast), arial);
    for (const CGlbLang lang : {kFarEast, kRTL}) {
        EXPECT_EQ(target.GetTypeSize(lang), 100);
        EXPECT_EQ(target.GetEffect(lang), EFFECT::SmallCaps);
        EXPECT_TRUE(target.UseTypeSize(lang));
        EXPECT_FALSE(target.UseEffect(lang));
    }
}

using MixedAttributes = TwoRecords;

TEST_F(MixedAttributes, AValueStaysInUseUntilItDiffers)
{
    for (const Setting& setting : kSettings) {
        SCOPED_TRACE(setting.name);
        source.Clear();
        UseEverySetting(source);
        target = source;
        setting.change(target);

        // A record merged with its own copy agrees in its values, so the flag must stay. The
        // source merged next still has the value from before the change, and that difference
        // switches the flag off.
        target.MergeTXTAttribsForAmbiguousState(A(target));
        EXPECT_TRUE(setting.isUsed(target));
        target.MergeTXTAttribsForAmbiguousState(source);
        EXPECT_FALSE(setting.isUsed(target));
    }
}

TEST_F(MixedAttributes, WhatTheNextRecordDoesNotUseGoesOutOfUse)
{
    UseEverySetting(target);
    target.SetAddKern(true);
    target.SetOpenTypeFeature(Styles::OpenType::smcp, 1, /*enforce=*/false);
    // The source is fresh and uses nothing, so the flags go off even where the values agree.
    // Anchor and LevelIndent are exceptions and stay in use.
    target.MergeTXTAttribsForAmbiguousState(source);
    for (const Setting& setting : kSettings)
        EXPECT_FALSE(setting.isUsed(target)) << setting.name;
    EXPECT_FALSE(target.GetAddKern());
    EXPECT_FALSE(target.AnyOpenTypeAttrsEnabled());
    EXPECT_TRUE(target.UseAnchor() && target.UseLevelIndent());
}

TEST_F(MixedAttributes, EqualSpacingInAnotherUnitDiffers)
{
    source.SetInterLineSpacing(1500000);
    source.EnableAllParaAttrs(true, /*skipArtistic=*/false);
    target = source;
    source.SetSpacingMethod(TXT_SpacingMethod::Absolute);
    target.MergeTXTAttribsForAmbiguousState(source);

    // Turns the source into the expected result: the method goes out of use and takes the three
    // spacings measured by it along.
    source.SetParagraphUseFlags({ParagraphUse::SpacingMethod, ParagraphUse::InterLineSpacing,
                                 ParagraphUse::BeforeParaSpacing, ParagraphUse::AfterParaSpacing},
                                false);
    EXPECT_EQ(target.GetParagraphUseFlags(), source.GetParagraphUseFlags());
}

TEST_F(MixedAttributes, FillsGoByHandleRulesByValueAndDirectionByWindow)
{
    TXT_FarEastRules rules[2];
    source.SetCharFill(Fill(kRed), nullptr);
    source.SetCharBackFill(Fill(kRed), nullptr);
    source.SetFEProhibitedRules(&rules[0]);
    UseEverySetting(source);
    target = source;
    // A second handle of the same red is a different fill, whereas rules[1] equals rules[0] in
    // content and counts as the same. The direction differs too, but stays in use as long as the
    // window is not right to left.
    source.SetCharBackFill(Fill(kRed), nullptr);
    source.SetFEProhibitedRules(&rules[1]);
    source.SetRTL(true);

    target.MergeTXTAttribsForAmbiguousState(source);
    EXPECT_TRUE(target.UseCharFill() && target.UseFEProhibitedRules() && target.UseDirection());
    EXPECT_FALSE(target.UseCharBackFill());

    const HostControl::ScopedUserSettings window({.rtlWindow = true});
    rules[1].SetVerticalText(1);
    target.MergeTXTAttribsForAmbiguousState(source);
    EXPECT_FALSE(target.UseFEProhibitedRules() || target.UseDirection());
}

TEST_F(MixedAttributes, AMixedCharacterStyleIsNoLongerApplied)
{
    A look;
    target.SetAppliedCharacterStyle(&look.GetCharacterStyle());
    target.SetUseAppliedCharacterStyle(true);
    target.MergeTXTAttribsForAmbiguousState(A(target));
    EXPECT_EQ(target.GetAppliedCharacterStyle(), &look.GetCharacterStyle());

    // The flag is on but no style is named, which differs from the target's look. The pointer is
    // then cleared along with the flag, so no outdated style is reported.
    source.SetUseAppliedCharacterStyle(true);
    target.MergeTXTAttribsForAmbiguousState(source);
    EXPECT_FALSE(target.UseAppliedCharacterStyle());
    EXPECT_EQ(target.GetAppliedCharacterStyle(), nullptr);
}

TEST_F(MixedAttributes, DifferingPropertiesAreListedByPath)
{
    const Styles::PropertyKey character = GetCharacterStyleCategoryName();
    const Styles::PropertyKey paragraph = GetParagraphStyleCategoryName();
    const PropertyPath size{character, Character_Latin, Font_TypeSize};
    const PropertyPath angle{character, Character_Angle};
    const PropertyPath margin{paragraph, Paragraph_LeftMargin};
    const PropertyPath justify{paragraph, Paragraph_Justify};

    target.SetTypeSize(kLatin, 100);
    source.SetTypeSize(kLatin, 200);
    // The target sets nothing here and the source sets 0, which does not count as a difference, so
    // no path for it is expected below.
    source.SetCharHShift(0);
    source.SetLeftMargin(7);
    source.SetForceAmbiguous(angle);
    source.SetForceAmbiguous(justify);

    // Limited to the character category: the size differs, and the angle is listed because the
    // source forces it. The margin and the forced alignment lie outside and follow with the full
    // merge.
    target.ExpandAmbiguity(source, character);
    EXPECT_THAT(target.GetForceAmbiguous(), testing::UnorderedElementsAre(size, angle));
    target.MergeTXTAttribsForAmbiguousState(source);
    EXPECT_THAT(target.GetForceAmbiguous(), testing::UnorderedElementsAre(size, angle, margin, justify));

    // Only the source has set anything for RTL. The path listed is then the group itself, not the
    // type size inside it.
    const PropertyPath oneSided{character, Character_RTL};
    source.SetTypeSize(kRTL, 1);
    target.ClearForceAmbiguous();
    target.ExpandAmbiguity(source, oneSided);
    EXPECT_THAT(target.GetForceAmbiguous(), testing::ElementsAre(oneSided));
}

} // namespace
