/*
 * Checks how a TXT_Attributes record keeps its values, its use flags and the styleset applied to
 * it. Each test starts from a fresh record and follows one path through it, such as clearing,
 * copying, switching groups of flags, reverting to the styleset, loading another one or filling in
 * defaults. Storing a value and marking it as in use are separate steps for much of the record, so
 * several tests look at both. Stylesets belong to the fixture's sheet, which is handed to the
 * calls that apply, load or revert them.
 */
#include "support/AttributesTest.h"

#include <BvnFOM/PaintStyles.h>
#include <BvnUtils/Json.h>
#include <QmkTxt/FarEastRules.h>
#include <control/Fonts.h>
#include <control/UserSettings.h>

#include <functional>

namespace {

class AttributeRecord : public AttributesTest
{
protected:
    /// A named styleset: large, red, centred text in a frame with a margin.
    Styles::Style* Heading()
    {
        // This record only serves to build the styleset. The new Style is constructed from it and
        // moved into the sheet, so the returned pointer owns nothing and outlives the local
        // record.
        TXT_Attributes look;
        look.SetTypeSize(kLatin, 90000);
        look.SetCharFill(Fill(kRed), &sheet);
        look.SetJustify(TXT_Justify::Centre);
        look.SetFrameMargin(500);
        return sheet.AddStyle(u"Heading", std::make_unique<Styles::Style>(look.GetStyleset()));
    }

    TXT_Attributes record;
};

TEST_F(AttributeRecord, UsesNothingWhenNewOrCleared)
{
    EXPECT_FALSE(record.AnyAttrsEnabled());
    EXPECT_FALSE(record.UsesAnyProperties());

    // A styleset, flags, a stored value and two property lists are put in place first, so that
    // Clear meets something of each kind.
    record.SetAppliedStyleset(Heading(), &sheet);
    record.EnableAllAttrs(true);
    record.SetRangeKern(40);
    record.SetRevertToStyleProperties({{Character_Angle}});
    record.SetForceAmbiguous({Character_Angle});
    record.Clear();
    EXPECT_FALSE(record.AnyAttrsEnabled());
    EXPECT_EQ(record.GetAppliedStyleset(), nullptr);
    EXPECT_EQ(record.GetRangeKern(), 0);
    EXPECT_TRUE(record.GetForceAmbiguous().empty());
    // The list of properties to revert survives Clear with its one entry, unlike the ambiguous
    // list above.
    EXPECT_EQ(record.GetRevertToStyleProperties().size(), 1u);
}

TEST_F(AttributeRecord, ACopyHasItsOwnValuesAndTheSameStyleset)
{
    Styles::Style* heading = Heading();
    record.SetAppliedStyleset(heading, &sheet);
    record.SetLeftMargin(7);
    record.SetIncrementFontSize(1.5);
    record.SetForceFrameStyleApplication(true);

    const TXT_Attributes copy = record;
    // Clearing the source first means that the copy has to answer from what it holds itself. The
    // styleset is shared by pointer, and the type size of 90000 is still read through it.
    record.Clear();
    EXPECT_EQ(copy.GetAppliedStyleset(), heading);
    EXPECT_EQ(copy.GetTypeSize(kLatin), 90000);
    EXPECT_EQ(copy.GetLeftMargin(), 7);
    EXPECT_EQ(copy.GetIncrementFontSize(), 1.5);
    EXPECT_TRUE(copy.ForceFrameStyleApplication());
}

TEST_F(AttributeRecord, FrameWidthIsThatOfTheColumnsUntilOneIsSet)
{
    record.SetColumns(ThreeColumns());
    EXPECT_EQ(record.GetFrameWidth(), 630);
    EXPECT_EQ(record.GetColumnWidth(1), 200);
    // A width set on the frame rescales the columns: 1260 is twice the 630 that they take up by
    // themselves, so column 1 grows from 200 to 400.
    record.SetFrameWidth(1260);
    EXPECT_EQ(record.GetColumnWidth(1), 400);
}

TEST_F(AttributeRecord, GroupsSwitchTheirOwnFlags)
{
    record.EnableAllParaAttrs(true, /*skipArtistic=*/true);
    EXPECT_EQ(record.GetParagraphUseFlags().ToWord(), 0x04FF60FEu);
    EXPECT_FALSE(record.UseFEProhibitedRules());

    record.Clear();
    record.EnableAllArtisticParaAttrs(true);
    // This word and the one above share a single bit, 0x04000000. The remaining bits here,
    // 0x01009F00, are the ones that skipArtistic left out.
    EXPECT_EQ(record.GetParagraphUseFlags().ToWord(), 0x05009F00u);

    // Nothing is cleared before this call, so the artistic paragraph flags are still on. The
    // checks therefore name single flags instead of comparing the paragraph word again.
    record.EnableAllStyleAttrs(true);
    EXPECT_TRUE(record.UseWeight(kRTL) && record.UseRangeKern() && record.UseColumnCount());
    EXPECT_FALSE(record.UseLangID() || record.UseCharFill() || record.AnyStreamAttrsEnabled());

    record.EnableAllAttrs(true);
    EXPECT_TRUE(record.UseFEProhibitedRules());
    // Bits 1 to 5 and bit 8 are set; the other bits of the frame word stay at zero even when
    // everything is switched on.
    EXPECT_EQ(record.GetFrameUseFlags().ToWord(), 0x13E);
    record.EnableAllAttrs(false);
    EXPECT_FALSE(record.AnyAttrsEnabled());

    // The settings last as long as this object, so it needs a name and must come before the call
    // that reads them.
    const HostControl::ScopedUserSettings keyboard({.otherKeyboards = {kFarEast}});
    record.EnableAllParaAttrs(true, /*skipArtistic=*/false);
    EXPECT_TRUE(record.UseFEProhibitedRules());
}

TEST_F(AttributeRecord, EachFlagCountsForItsOwnGroups)
{
    using A = TXT_Attributes;
    // Each row turns on one flag and lists the group queries that must then answer true. An empty
    // string means that no query sees the flag, although it was set.
    const struct
    {
        // One signature lets member functions and lambdas share the table. The OpenType row
        // ignores the bool, and shows that a feature set to 0 still counts as a character
        // attribute.
        std::function<void(A&, bool)> set;
        std::string groups;
    } cases[] = {
        {&A::SetUseIncrementFontSize, "c"},
        {&A::SetUsePartialBackFillProperties, "c"},
        {[](A& a, bool) { a.SetOpenTypeFeature(Styles::OpenType::liga, 0, false); }, "c"},
        {&A::SetUseAppliedStyleset, "cpPf"},
        {&A::SetUseEllipsis, "pP"},
        {&A::SetUseIncrementLevelIndent, "pP"},
        {&A::SetUseLeftMargin, "p"},
        {&A::SetUseDropCapOn, "p"},
        {&A::SetRevertToStyle, "f"},
        {&A::SetUseBaselineGridSpacing, "f"},
        {&A::SetUseHotelText, "s"},
        {&A::SetUseColumnCount, ""},
        {&A::SetUseSelectedLevels, ""},
    };
    for (int row = 0; const auto& [set, groups] : cases) {
        // The record is shared by the rows, so flags from the row before must go first.
        record.Clear();
        set(record, true);
        // The letters are appended in the fixed order c, p, P, f, s, and the strings in the table
        // have to keep that order to match. Small and capital p stand for the paragraph query with
        // both arguments false and both true.
        std::string found;
        found += record.AnyCharAttrsEnabled() ? "c" : "";
        found += record.AnyParaAttrsEnabled(false, false) ? "p" : "";
        found += record.AnyParaAttrsEnabled(true, true) ? "P" : "";
        found += record.AnyFrameAttrsEnabled() ? "f" : "";
        found += record.AnyStreamAttrsEnabled() ? "s" : "";
        EXPECT_EQ(found, groups) << "row " << row++;
    }
}

TEST_F(AttributeRecord, ShowsTheAppliedStylesetAndRevertsToIt)
{
    record.SetJustify(TXT_Justify::Right);
    // Applying the styleset after setting Right makes its Centre show. Values that are set later,
    // as below, show over the styleset again.
    record.SetAppliedStyleset(Heading(), &sheet);
    EXPECT_EQ(record.GetJustify(), TXT_Justify::Centre);
    EXPECT_EQ(record.GetFrameMargin(), 500);
    EXPECT_EQ(ColorOf(record.GetCharFill()), kRed);

    const Styles::PropertyKey character = GetCharacterStyleCategoryName();
    record.SetTypeSize(kLatin, 100);
    record.SetCharFill(Fill(kBlue), &sheet);
    record.SetFrameMargin(1);
    // The result tells whether anything was reverted. No angle was ever set, so there is nothing
    // to do, while the blue fill gives way to the styleset's red. The type size of 100 stays
    // because its key is not in the list.
    EXPECT_FALSE(record.RevertToStyleProperties({{character, Character_Angle}}, &sheet));
    EXPECT_TRUE(record.RevertToStyleProperties({{character, Character_Fill}}, &sheet));
    EXPECT_EQ(ColorOf(record.GetCharFill()), kRed);
    EXPECT_EQ(record.GetTypeSize(kLatin), 100);

    // Unlike the calls above, this takes no list and drops the remaining own values, here the type
    // size and the frame margin.
    EXPECT_TRUE(record.RevertToParent(&sheet));
    EXPECT_EQ(record.GetTypeSize(kLatin), 90000);
    EXPECT_EQ(record.GetFrameMargin(), 500);

    record.SetAppliedStyleset(nullptr, &sheet);
    EXPECT_FALSE(record.RevertToParent(&sheet));
}

TEST_F(AttributeRecord, RevertingTheNumberingIsSeenAtOnce)
{
    record.SetBulletLevelListStyle(0, TXT_LevelListType{3});
    // Reading the state before the revert matters: an answer remembered from here would show up as
    // a wrong one afterwards.
    ASSERT_FALSE(record.IsBulletLevelListEnabled(0));
    record.RevertToStyleProperties({{GetParagraphStyleCategoryName(), Paragraph_BulletNumberStyle}}, &sheet);
    EXPECT_TRUE(record.IsBulletLevelListEnabled(0));
}

TEST_F(AttributeRecord, LoadingAStylesetKeepsOrClearsThePartsThatItLacks)
{
    Styles::Style* heading = Heading();
    // Without its paragraph category the styleset says nothing about the left margin. SetStyleset
    // then keeps the record's 7, whereas SetFromStyleset further down resets it to 0.
    heading->ClearProperty(GetParagraphStyleCategoryName());

    record.SetLeftMargin(7);
    record.SetStyleset(*heading, &sheet);
    EXPECT_EQ(record.GetLeftMargin(), 7);
    EXPECT_TRUE(record.OverrideTypeSize(kLatin));

    // Source and destination are the same styleset here. Clearing the destination before reading
    // the source would lose the margin.
    record.SetFromStyleset(&record.GetStyleset(), &sheet);
    EXPECT_EQ(record.GetLeftMargin(), 7);

    record.SetFromStyleset(heading, &sheet);
    EXPECT_EQ(record.GetLeftMargin(), 0);
    EXPECT_EQ(ColorOf(record.GetCharFill()), kRed);
}

TEST_F(AttributeRecord, ReadsItsStylesetFromJsonEvenWhenPartsAreMissing)
{
    TXT_Attributes saved;
    saved.SetAppliedStyleset(Heading(), &sheet);
    saved.SetBulletFill(3, Fill(kBlue));
    // The JSON goes through the same sheet, and the applied styleset comes back as the very same
    // pointer, not as an equal copy.
    record.DeserializeStyleset(sheet, Json::Parse(saved.GetStyleset().Serialize(sheet)).value());
    EXPECT_EQ(record.GetAppliedStyleset(), saved.GetAppliedStyleset());
    EXPECT_EQ(ColorOf(record.GetCharFill()), kRed);
    EXPECT_EQ(ColorOf(record.GetBulletFill(3)), kBlue);

    // An empty object supplies no part at all. The record must still accept new values, and it
    // reads the default type size for the rest.
    record.DeserializeStyleset(sheet, Json::Parse(u"{}").value());
    record.SetFrameMargin(3);
    EXPECT_EQ(record.GetFrameMargin(), 3);
    EXPECT_EQ(record.GetTypeSize(kLatin), 42333);
}

TEST_F(AttributeRecord, FontInfoComesBackAsItWasSet)
{
    FONTSTYLE boldUnderlined(kWeightBold);
    boldUnderlined.underline = UNDERLINE::Thick;
    TXT_FontInfo info;
    // The sizes 100, 200 and 300 and the differing fonts and styles would reveal languages that
    // got mixed up.
    info.latin = {HostControl::TypeNumOf(u"Times New Roman"), 100, boldUnderlined};
    info.farEast = {HostControl::TypeNumOf(u"IPAGothic", SHIFTJIS_CHARSET), 200, FONTSTYLE(kWeightNormal)};
    info.rtl = {HostControl::TypeNumOf(u"Arial", HEBREW_CHARSET), 300, FONTSTYLE(kWeightNormal << 1)};
    record.SetFontInfo(info);
    EXPECT_EQ(record.GetFontInfo(), info);
    // Setting the font information stores values but raises no use flag.
    EXPECT_FALSE(record.AnyAttrsEnabled());

    record.ClearFontInfo();
    EXPECT_EQ(record.GetTypeNum(kFarEast), 0);
    EXPECT_EQ(record.GetTypeSize(kLatin), 0);
}

TEST_F(AttributeRecord, DefaultsReplaceOnlyWhatIsInUse)
{
    TXT_FarEastRules rules;
    rules.SetVerticalText(1);
    record.SetFEProhibitedRules(&rules);
    record.SetTypeSize(kLatin, 100);
    record.SetJustify(TXT_Justify::Right);
    record.SetLeftMargin(7);
    record.SetCharVShift(9);
    // This has to be a copy by value, since it is compared with the styleset after the call.
    const Styles::Style before = record.GetStyleset();
    record.SetToDefaults(/*artistic=*/false);
    EXPECT_EQ(record.GetStyleset(), before);

    record.EnableAllAttrs(true);
    record.SetToDefaults(/*artistic=*/true);
    // With 254000 units to the inch, 84667 is a third of an inch, or 24 points. The 42333 used for
    // text that is not artistic is a sixth, or 12 points.
    EXPECT_EQ(record.GetTypeSize(kFarEast), 84667);
    EXPECT_FALSE(record.UseVariableAxesProperties(kLatin));
    EXPECT_EQ(record.GetJustify(), TXT_Justify::None);
    EXPECT_EQ(record.GetCharVShift(), 0);
    // The record writes through the pointer it was given, so defaulting changes the caller's own
    // rules object.
    EXPECT_EQ(rules.IsVerticalText(), 0);
    // Artistic defaults leave the left margin alone even though its flag is on; the call below
    // resets it.
    EXPECT_EQ(record.GetLeftMargin(), 7);

    record.SetToDefaults(/*artistic=*/false);
    EXPECT_EQ(record.GetTypeSize(kLatin), 42333);
    EXPECT_EQ(record.GetLeftMargin(), 0);
    EXPECT_EQ(record.GetNumberOfTabs(), 12);
}

TEST_F(AttributeRecord, JapaneseParagraphTextIsJustifiedAndWidelySpaced)
{
    // The locale alone changes the paragraph defaults. The artistic ones still have no
    // justification, and no flag is raised in either case.
    const HostControl::ScopedUserSettings japan({.locale = kFarEast});
    record.SetToDefaults(/*artistic=*/true);
    EXPECT_EQ(record.GetJustify(), TXT_Justify::None);
    record.SetToDefaults(/*artistic=*/false);
    EXPECT_EQ(record.GetJustify(), TXT_Justify::Full);
    EXPECT_EQ(record.GetInterLineSpacing(), 1500000);
    EXPECT_FALSE(record.AnyAttrsEnabled());
}

TEST_F(AttributeRecord, DefaultColorsGoToOwnFillsOnly)
{
    const auto colorIn = [](const Styles::Style& owner, Styles::PropertyKey key) {
        return Styles::GetSubstyleProperty(owner, key, FillStyleProperty::PrimaryColor).Get<CLR_COLORSPEC>();
    };
    record.SetAppliedStyleset(Heading(), &sheet);
    record.SetCharBackFill(Fill(kBlue), &sheet);
    record.SetBulletFill(4, Fill(kBlue));
    record.InitDefaultColors(/*rgb=*/true);
    // The red fill comes from the applied styleset and is left alone. The back fill and the bullet
    // fill were set on the record itself, so they turn white and black.
    EXPECT_EQ(colorIn(record.GetCharacterStyle(), Character_Fill), kRed);
    EXPECT_EQ(colorIn(record.GetCharacterStyle(), Character_BackFill), CLR_COLORSPEC::MakeRGB(255, 255, 255));
    EXPECT_EQ(colorIn(QmkTxt::ResolveLevelStyle(record.GetParagraphStyle(), 4), Paragraph_BulletFill),
              CLR_COLORSPEC::MakeRGB(0, 0, 0));
}

} // namespace
