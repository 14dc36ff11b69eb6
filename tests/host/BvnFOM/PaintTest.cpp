/*
 * Checks fill and outline handles, and their passage into styles, through JSON and back. Handles
 * act as values: changing a copy leaves the original alone, even where equal outlines share one
 * pooled record. Paint is written to a style as properties, which a child style inherits until it
 * gets its own.
 */
#include <BvnFOM/FOMStyleSheet.h>
#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnFOM/PaintStyles.h>
#include <BvnUtils/Json.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace BvnFOM;
using Styles::Style;

constexpr CLR_COLORSPEC kRed = CLR_COLORSPEC::MakeRGB(255, 0, 0);
constexpr CLR_COLORSPEC kBlue = CLR_COLORSPEC::MakeRGB(0, 0, 255);
constexpr PLM_FILL kFountain{PlmFillType::Fountain, kRed, kBlue, true};
constexpr PLM_OUTLINE kPen{PlmOutlineType::Solid, 2540, kBlue, PlmOutlineAlignment::Outside, true, true, true};

TEST(FillHandle, CopiesAreIndependentAndCompareByContents)
{
    const WFillHandle red(PLM_FILL::MakeUniform(kRed));
    WFillHandle copy = red;
    copy.SetUniformColorspec(kBlue);
    EXPECT_EQ(red.GetPLMFill()->color, kRed);
    EXPECT_FALSE(copy.SameContentsAs(red));
    // Setting the old colour again restores equality, so contents are compared and not the
    // identity of the record.
    copy.SetUniformColorspec(kRed);
    EXPECT_TRUE(copy.SameContentsAs(red));
    copy.SetOverprintFlag(true);
    EXPECT_FALSE(copy.SameContentsAs(red));

    // Without a fill there is nothing to paint, so a leftover colour must not make two handles
    // differ.
    EXPECT_TRUE(WFillHandle().SameContentsAs(WFillHandle(PLM_FILL{PlmFillType::None, kRed})));
    const WFillHandle moved(red.GetFill(), MATRIX{.tx = 5});
    EXPECT_FALSE(moved.SameContentsAs(red));
    // Equivalence leaves out the placement, which SameContentsAs includes.
    EXPECT_TRUE(moved.IsEquivalentTo(red));
}

TEST(OutlineHandle, EqualRecordsShareOneOutlineUnlessKeptApart)
{
    const WOutlineHandle pen(kPen);
    // An outline passed as a shared pointer bypasses the pool, so equal contents do not mean a
    // shared record here.
    const WOutlineHandle apart(std::make_shared<WRefCountOutline>(kPen));
    EXPECT_TRUE(apart.SameContentsAs(pen));
    EXPECT_FALSE(apart.SharesOutlineWith(pen));

    // Enough short-lived outlines for the pool to be swept.
    for (int32_t width = 1; width < 500; ++width)
        EXPECT_EQ(WOutlineHandle(PLM_OUTLINE::MakeSolid(width, kRed)).GetPLMOutline()->width, width);
    // The pen's record is still in use, so a sweep must keep it and an equal record must find it
    // again.
    EXPECT_TRUE(WOutlineHandle(kPen).SharesOutlineWith(pen));

    PLM_OUTLINE broken = kPen;
    // NaN is neither less nor greater than any number, so a lookup based on ordering could mistake
    // this record for kPen.
    broken.transform.xx = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(WOutlineHandle(broken).SharesOutlineWith(pen));

    WOutlineHandle copy = pen;
    // The change must detach the copy from the pooled record first, or it would alter each handle
    // that shares it.
    copy.SetOverprintFlag(false);
    EXPECT_TRUE(pen.GetPLMOutline()->overprint);
    EXPECT_FALSE(copy.SharesOutlineWith(pen));
}

class PaintStyles : public testing::Test
{
protected:
    Style ThroughJson(const Style& style)
    {
        // The new style has no parent, so whatever it yields later must have come from the JSON.
        Style read(nullptr, style.GetCategoryName());
        EXPECT_TRUE(Read(read, style.Serialize(sheet)));
        return read;
    }

    bool Read(Style& style, std::u16string_view text)
    {
        // Text that is not JSON has no value and throws here, so false stands for a rejected style
        // and not for a typing error in a test.
        return style.DeserializeJson(sheet, Json::Parse(text).value());
    }

    FOMStyleSheet sheet;
    Style fillStyle{nullptr, FillStyleCategoryName};
    Style outlineStyle{nullptr, OutlineStyleCategoryName};
};

TEST_F(PaintStyles, PaintSurvivesItsStyleAndJson)
{
    for (const PLM_FILL& record :
         {kFountain, FILLGetDefaultUniformFill(false), PLM_FILL::MakeUniform({}), PLM_FILL{}}) {
        const WFillHandle fill(record);
        // The same style is reused for each record, so properties left by the fountain would spoil
        // the records that follow.
        ApplyFillPropertiesToStyle(fillStyle, &fill, &sheet);
        const Style read = ThroughJson(fillStyle);
        EXPECT_EQ(*BuildFillFromStyle(&read, &sheet)->GetPLMFill(), record);
    }
    for (const PLM_OUTLINE& record : {kPen, OUTGetDefaultOutline(true), PLM_OUTLINE{}}) {
        const WOutlineHandle outline(record);
        ApplyOutlinePropertiesToStyle(outlineStyle, &outline);
        const Style read = ThroughJson(outlineStyle);
        // Equal records share one pooled outline, so sharing proves that each field came back
        // unchanged.
        EXPECT_TRUE(BuildOutlineFromStyle(&read, &sheet)->SharesOutlineWith(outline));
    }
}

TEST_F(PaintStyles, AChildInheritsPaintUntilGivenNone)
{
    const WFillHandle fill(kFountain);
    const WOutlineHandle outline(kPen);
    ApplyFillPropertiesToStyle(fillStyle, &fill, nullptr);
    ApplyOutlinePropertiesToStyle(outlineStyle, &outline);
    // The child refers to the fixture's style by pointer, so that style must outlive it.
    Style childFill(&fillStyle, FillStyleCategoryName);
    Style childOutline(&outlineStyle, OutlineStyleCategoryName);
    EXPECT_TRUE(BuildFillFromStyle(&childFill, nullptr)->SameContentsAs(fill));
    EXPECT_TRUE(BuildOutlineFromStyle(&childOutline, nullptr)->SameContentsAs(outline));

    // A null fill is stored as an explicit "none". Merely removing the properties would let the
    // parent's fountain show through again.
    ApplyFillPropertiesToStyle(childFill, nullptr, nullptr);
    ApplyOutlinePropertiesToStyle(childOutline, nullptr);
    EXPECT_EQ(BuildFillFromStyle(&childFill, nullptr)->GetPLMType(), PlmFillType::None);
    EXPECT_EQ(BuildOutlineFromStyle(&childOutline, nullptr)->GetPLMType(), PlmOutlineType::None);
}

TEST_F(PaintStyles, EarlierPaintLeavesNoTrace)
{
    const WFillHandle fountain(kFountain);
    const WFillHandle red(PLM_FILL::MakeUniform(kRed));
    // Copied while the style is still untouched, as the reference that never held a fountain.
    Style fresh = fillStyle;
    ApplyFillPropertiesToStyle(fresh, &red, &sheet);
    ApplyFillPropertiesToStyle(fillStyle, &fountain, &sheet);
    ApplyFillPropertiesToStyle(fillStyle, &red, &sheet);
    EXPECT_TRUE(fillStyle == fresh);
}

TEST_F(PaintStyles, ValuesOutOfRangeAreNotRead)
{
    // An unknown type and a colour with too few parts must both be dropped, which leaves no
    // property of its own on the style.
    Read(fillStyle, uR"({"type": "77", "primaryColor": "RGB,1"})");
    Read(outlineStyle, uR"({"width": "-5", "alignment": "3"})");
    EXPECT_FALSE(fillStyle.HasOwnProperties());
    EXPECT_FALSE(outlineStyle.HasOwnProperties());
}

} // namespace
