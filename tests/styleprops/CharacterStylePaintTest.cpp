/*
 * Checks how the fill, outline and background of a character record stay in step between two
 * forms: the substyles inside its style and the handles built from them. Tests write through one
 * form and read the other, after JSON, partial copies, null handles, overprint changes and
 * duplication. Handles may be shared between records, so several tests compare pointers as well as
 * contents. A duplication context decides whether a copy shares them or gets its own for another
 * sheet.
 */
#include "CharacterRecord.h"
#include "support/StyleTest.h"

#include <BvnFOM/FOMStyleSheet.h>
#include <BvnFOM/PaintStyles.h>
#include <BvnUtils/Json.h>
#include <QmkTxt/DuplicationContext.h>
#include <QmkTxt/PaintSubstyles.h>

namespace {

/// Leads to another document, in which no style has a parent.
struct ForeignContext : QmkTxt::IDuplicationContext,
                        BvnUtl::DuplicationContextImpl,
                        QmkSty::DuplicationContextImpl,
                        BvnFOM::DuplicationContextImpl
{
    // Mutable because the const accessor below has to hand out a sheet that can be changed.
    mutable BvnFOM::FOMStyleSheet destination;

    explicit ForeignContext(BvnFOM::FOMStyleSheet& source) : QmkSty::DuplicationContextImpl(nullptr, &source) {}

    BvnFOM::FOMStyleSheet* GetDestinationStyleSheet() const override { return &destination; }
    // Dropping the parent stands for a document that lacks the named style; the copy then ends up
    // with no applied character style.
    void RemapStyleDependencies(Styles::Style* style, bool) const override { style->SetParent(nullptr); }

    bool IsDeepCopy() const override { return true; }
    TEXTINFO* GetDestinationTextInfo() const override { return nullptr; }
    bool GetPreserveFittedTextInfo() const override { return false; }
    bool GetPreserveSelectedText() const override { return false; }
    bool GetNoCharsForBackupForNewParagraphs() const override { return false; }
    SHAREDDATA* GetSharedDataForNewParagraphs() const override { return nullptr; }
    bool GetShouldDuplicateLevelForNewParagraphs() const override { return false; }
    bool GetOnlyDuplicateLevelListIndirectly() const override { return false; }
};

class CharacterPaint : public StyleTest
{
protected:
    BvnFOM::FOMStyleSheet sheet;
    CharacterRecord record;
};

TEST_F(CharacterPaint, SurvivesItsJsonForm)
{
    // The value 650 differs from the 400 beside it and lies between 100 and 900, so a lost axis
    // value would show.
    const VariableAxisMap axes{{MakeOpenTypeTag(u"wght"), {MakeOpenTypeTag(u"wght"), 0, 650, 400, 100, 900}}};
    record.SetCharFill(UniformFill(kRed), &sheet);
    record.SetCharOutline(SolidOutline(700, kRed));
    record.SetCharBackFill(UniformFill(kBlue), &sheet);
    record.SetVariableAxesProperty(kLatin, axes);
    record.SetEffect(kLatin, EFFECT::SmallCaps);
    const std::optional<Json::Object> json = Json::Parse(record.style.Serialize(sheet));
    // The parsed object is dereferenced below, so a failed parse has to end the test here.
    ASSERT_TRUE(json);

    CharacterRecord read;
    // Must vanish on reading: the style is replaced by the one in the JSON, not merged into it, or
    // the equality below would fail.
    read.SetCharAngle(5);
    read.DeserializeCharacterStyle(true, sheet, *json, true, true);
    EXPECT_EQ(read.style, record.style);
    EXPECT_EQ(read.GetVariableAxesProperty(kLatin), axes);
    EXPECT_EQ(read.GetEffect(kLatin), EFFECT::SmallCaps);
    EXPECT_TRUE(read.HasSameCharFill(record));
    EXPECT_TRUE(read.HasSameCharOutline(record));
    EXPECT_TRUE(read.HasSameCharBackFill(record));
    EXPECT_EQ(read.GetUsageFlags(), record.GetUsageFlags());

    CharacterRecord background;
    // With the last two arguments false, no fill or outline is built from the substyles. The
    // background is built regardless, and its flag is the only one raised.
    background.DeserializeCharacterStyle(true, sheet, *json, false, false);
    EXPECT_EQ(background.GetUsageFlags(), QmkTxt::CharacterUse::BackFill);
    EXPECT_FALSE(background.HasSameCharFill(record) || background.HasSameCharOutline(record));
}

TEST_F(CharacterPaint, WhatPaintsNothingGetsAHandleOnlyByForce)
{
    // A null handle is written as a substyle that paints nothing. Character_Fill is left
    // untouched, so the loop also covers a substyle that was never created.
    ApplyFillToSubstyle(record.style, Character_BackFill, nullptr, &sheet);
    ApplyOutlineToSubstyle(record.style, Character_Outline, nullptr);
    for (const bool force : {false, true}) {
        EXPECT_EQ(BuildFillHandleFromSubstyle(record.style, Character_BackFill, &sheet, force) != nullptr, force);
        EXPECT_EQ(BuildOutlineHandleFromSubstyle(record.style, Character_Outline, &sheet, force) != nullptr, force);
        EXPECT_EQ(BuildFillHandleFromSubstyle(record.style, Character_Fill, &sheet, force) != nullptr, force);
    }
}

TEST_F(CharacterPaint, AStyleThatNamesNoFillIsBlackWithoutBackground)
{
    // An empty style still yields a usable fill, namely black, because text needs a colour; a
    // missing background simply stays unused.
    record.SetCharacterStyle(CharacterRecord().style, &sheet);
    EXPECT_TRUE(Paints(record.GetCharFill(), CLR_COLORSPEC::MakeRGB(0, 0, 0)));
    EXPECT_TRUE(record.UseCharFill());
    EXPECT_FALSE(record.UseCharBackFill());
}

TEST_F(CharacterPaint, ANullHandleLeavesTheSubstyleWhichOnlyTheFillCompares)
{
    record.SetCharFill(UniformFill(kRed), &sheet);
    record.SetCharBackFill(UniformFill(kRed), &sheet);
    record.SetCharFill(nullptr, &sheet);
    record.SetCharBackFill(nullptr, &sheet);
    // The null handle switches the fill off without removing the red substyle, so the style still
    // overrides it.
    EXPECT_FALSE(record.UseCharFill() || record.GetCharFill());
    EXPECT_TRUE(record.OverrideCharFill());

    const CharacterRecord blank;
    // The leftover red substyle makes the fill differ from that of a blank record. The background
    // was treated alike, yet compares equal, so the two comparisons must not be taken for one
    // another.
    EXPECT_FALSE(record.HasSameCharFill(blank));
    EXPECT_TRUE(record.HasSameCharBackFill(blank));
}

TEST_F(CharacterPaint, APartialCopyIsLaidOverTheOwnPaintOrElseThatOfTheBase)
{
    CharacterRecord wider;
    // Only a width is set, with no colour and no handle, so whatever is copied from here needs
    // another outline to complete it.
    wider.style.GetOrCreateSubstyle(Character_Outline, OutlineStyleCategoryName).SetProperty(Outline_Width, 900);
    CharacterRecord paragraph;
    paragraph.SetCharOutline(SolidOutline(100, kRed));

    // The record has no outline of its own, so the base supplies the rest: the paragraph's red
    // outline of 100 becomes red at 900, and the result is flagged as partial.
    record.CopyCharOutline(wider, true, &paragraph, &sheet);
    ASSERT_TRUE(record.UseCharOutline());
    EXPECT_EQ(*record.GetCharOutline()->GetPLMOutline(), PLM_OUTLINE::MakeSolid(900, kRed));
    EXPECT_TRUE(record.UsePartialOutlineProperties());

    CharacterRecord blue;
    blue.SetCharOutline(SolidOutline(100, kBlue));
    // Here the own blue outline is the base and the paragraph is ignored: 100 blue becomes 900
    // blue. The outline was complete already, so it does not count as partial.
    blue.CopyCharOutline(wider, true, &paragraph, &sheet);
    EXPECT_EQ(*blue.GetCharOutline()->GetPLMOutline(), PLM_OUTLINE::MakeSolid(900, kBlue));
    EXPECT_FALSE(blue.UsePartialOutlineProperties());

    // A full copy needs neither base nor sheet; it takes over the source's handle itself along
    // with its substyle.
    blue.CopyCharOutline(paragraph, false, nullptr, nullptr);
    EXPECT_EQ(blue.GetCharOutline(), paragraph.GetCharOutline());
    EXPECT_EQ(blue.style, paragraph.style);
}

TEST_F(CharacterPaint, OverprintNeedsAnOwnSubstyleAndLeavesCopiesAlone)
{
    // With no fill substyle there is nothing to carry the setting, and the call must not create
    // one.
    record.SetCharFillOverprint(true);
    EXPECT_FALSE(record.GetCharFillOverprint() || record.OverrideCharFill());

    record.SetCharFill(UniformFill(kRed), &sheet);
    record.SetCharOutline(SolidOutline(100, kRed));
    const CharacterRecord copy(record);
    // Both records hold the same handle at this point, which is what makes the checks on the copy
    // below meaningful.
    EXPECT_EQ(copy.GetCharFill(), record.GetCharFill());

    // The setter has to give the record a new handle instead of writing through the shared one, or
    // the copy would start to overprint too.
    record.SetCharFillOverprint(true);
    record.SetCharOutlineOverprint(true);
    EXPECT_TRUE(record.GetCharFillOverprint() && record.GetCharFill()->GetPLMFill()->overprint);
    EXPECT_TRUE(record.GetCharOutlineOverprint() && record.GetCharOutline()->GetPLMOutline()->overprint);
    EXPECT_FALSE(copy.GetCharFill()->GetPLMFill()->overprint || copy.GetCharOutline()->GetPLMOutline()->overprint);
}

TEST_F(CharacterPaint, ACopyGetsHandlesOfItsOwnOnlyInAnotherSheet)
{
    const CharacterRecord named;
    // Applied before the fill is set, since applying another style removes the record's own
    // values.
    record.SetAppliedCharacterStyle(&named.style);
    record.SetCharFill(UniformFill(kRed), &sheet);

    QmkTxt::DuplicationContext sameSheet({.styleSheet = &sheet});
    // Source and destination sheet are the same, so the copy can share the handle.
    EXPECT_EQ(CharacterRecord(record, &sameSheet).GetCharFill(), record.GetCharFill());

    ForeignContext otherSheet(sheet);
    const CharacterRecord copy(record, &otherSheet);
    EXPECT_NE(copy.GetCharFill(), record.GetCharFill());
    EXPECT_TRUE(Paints(copy.GetCharFill(), kRed));
    // The source had no outline, so none is made up for the copy.
    EXPECT_FALSE(copy.GetCharOutline() || copy.GetAppliedCharacterStyle());
}

} // namespace
