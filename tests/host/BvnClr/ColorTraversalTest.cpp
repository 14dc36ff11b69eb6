/*
 * Drives colour traversals through the static callback that receives an object's fill and outline.
 * The callback answers 1 to go on or 0 to stop, and hands back new paint through two output
 * pointers when something changed. The traversal gathers a result and a count of colours, both of
 * which carry over from one call to the next. S_OK means that a change was found, S_FALSE that
 * there was none.
 */
#include <BvnClr/ColorConverters.h>
#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr CLR_COLORSPEC kRed = CLR_COLORSPEC::MakeRGB(255, 0, 0);
constexpr CLR_COLORSPEC kBlue = CLR_COLORSPEC::MakeRGB(0, 0, 255);
const CLR_COLORSPEC kCmykRed = CLR_COLORSPEC::MakeCMYK(0, 100, 100, 0);
const CLR_COLORSPEC kCmykBlue = CLR_COLORSPEC::MakeCMYK(100, 100, 0, 0);

WFillHandle RedToBlueFountain()
{
    PLM_FILL fill{.type = PlmFillType::Fountain, .color = kRed, .endColor = kBlue};
    // A shifted placement, unlike the identity, makes it visible if a conversion drops the
    // transform.
    MATRIX placed;
    UTLTranslateMatrix(placed, 1000, 2000);
    return WFillHandle(std::make_shared<const WRefCountFill>(fill), placed);
}

/// What the callback gave back, owned.
struct Offered
{
    int answer = 0;
    std::unique_ptr<WFillHandle> fill;
    std::unique_ptr<WOutlineHandle> outline;
};

Offered Offer(CTraverseFillAndOutlineColors* traversal, const WFillHandle* fill, const WOutlineHandle* outline)
{
    // Both pointers start at null, so paint the callback does not replace ends up as an empty
    // owner.
    WFillHandle* newFill = nullptr;
    WOutlineHandle* newOutline = nullptr;
    Offered offered;
    offered.answer =
        CTraverseFillAndOutlineColors::CB_ProcessFillAndOutline(fill, outline, &newFill, &newOutline, traversal);
    // Takes ownership of the new handle, which keeps the tests free of manual deletes.
    offered.fill.reset(newFill);
    offered.outline.reset(newOutline);
    return offered;
}

TEST(ColorTraversal, CombiningKeepsTheFirstFailureAndAnyChange)
{
    // The failure codes have their top bit set, so they count as failures just as long as HRESULT
    // is a signed 32-bit type.
    static_assert(E_FAIL < 0 && E_INVALIDARG < 0);
    const struct
    {
        // A change outweighs no change, and a failure outweighs both. Between two failures the
        // earlier stays: E_FAIL then E_INVALIDARG gives E_FAIL.
        HRESULT first, second, combined;
    } cases[] = {
        {S_FALSE, S_FALSE, S_FALSE}, {S_FALSE, S_OK, S_OK},   {S_OK, S_FALSE, S_OK},
        {S_OK, E_FAIL, E_FAIL},      {E_INVALIDARG, S_OK, E_INVALIDARG}, {E_FAIL, E_INVALIDARG, E_FAIL},
    };
    for (const auto& [first, second, combined] : cases)
        EXPECT_EQ(CTraverseColorBase::CombineHRESULT(first, second), combined) << first << ", " << second;
}

TEST(ColorTraversal, AConverterReplacesEachColourAndKeepsThePlacement)
{
    const WFillHandle fill = RedToBlueFountain();
    const WOutlineHandle outline(PLM_OUTLINE::MakeSolid(3000, kBlue));
    CFillAndOutlineColorsConverter converter;
    converter.ConvertTo(BvnClr::ColorModel::Cmyk);

    const Offered offered = Offer(&converter, &fill, &outline);
    EXPECT_EQ(offered.answer, 1);
    ASSERT_TRUE(offered.fill && offered.outline);
    EXPECT_EQ(offered.fill->GetPLMType(), PlmFillType::Fountain);
    EXPECT_EQ(offered.fill->GetPLMFill()->color, kCmykRed);
    EXPECT_EQ(offered.fill->GetPLMFill()->endColor, kCmykBlue);
    EXPECT_EQ(offered.fill->GetTransform(), fill.GetTransform());
    EXPECT_EQ(offered.outline->GetPLMOutline()->color, kCmykBlue);
    EXPECT_EQ(offered.outline->GetPLMOutline()->width, 3000);
    EXPECT_EQ(converter.GetResult(), S_OK);
    // Two colours of the fountain and one of the outline.
    EXPECT_EQ(converter.GetColorsMet(), 3);

    // What is already in the target model stays; no outline has no colour.
    converter.SetResult(S_FALSE);
    const WOutlineHandle none;
    const Offered again = Offer(&converter, offered.fill.get(), &none);
    EXPECT_EQ(again.answer, 1);
    EXPECT_FALSE(again.fill || again.outline);
    // The result had been set back by hand; otherwise the S_OK of the first pass would hide that
    // nothing changed in the second.
    EXPECT_EQ(converter.GetResult(), S_FALSE);
    // The count is not reset: 3 from before plus the 2 fountain colours met again.
    EXPECT_EQ(converter.GetColorsMet(), 5);
}

TEST(ColorTraversal, OnlyATraversalThatKeepsChangesHandsBackNewPaint)
{
    const WFillHandle fill(PLM_FILL::MakeUniform(kRed));
    CTraverseFillAndOutlineColors lister;
    const Offered listed = Offer(&lister, &fill, nullptr);
    EXPECT_EQ(listed.answer, 1);
    EXPECT_FALSE(listed.fill);
    EXPECT_EQ(lister.GetResult(), S_FALSE);
    EXPECT_EQ(lister.GetColorsMet(), 1);

    // Told the model but not to keep changes, it finds what would change and changes nothing.
    CFillAndOutlineColorsConverter looking;
    // Sets the model alone, whereas ConvertTo also makes the traversal keep its changes. That is
    // why S_OK is reported here without a new fill.
    looking.SetTargetModel(BvnClr::ColorModel::Cmyk);
    const Offered looked = Offer(&looking, &fill, nullptr);
    EXPECT_FALSE(looked.fill);
    EXPECT_EQ(looking.GetResult(), S_OK);
}

TEST(ColorTraversal, AColourThatCannotBeConvertedStopsTheObject)
{
    const WFillHandle fill(PLM_FILL::MakeUniform(kRed));
    CFillAndOutlineColorsConverter converter;
    // The value 9 matches no colour model, which forces the conversion to fail.
    converter.ConvertTo(static_cast<BvnClr::ColorModel>(9));
    const Offered offered = Offer(&converter, &fill, nullptr);
    // The failure stops the walk and hands back no partly converted paint.
    EXPECT_EQ(offered.answer, 0);
    EXPECT_FALSE(offered.fill);
    EXPECT_EQ(converter.GetResult(), E_FAIL);

    // Without a traversal the callback has nothing to work with and must answer 0.
    EXPECT_EQ(Offer(nullptr, &fill, nullptr).answer, 0);
}

} // namespace
