/*
 * Checks colours in their text form and as screen values.
 */
#include <BvnClr/Color.h>

#include <gtest/gtest.h>

namespace {

TEST(Color, SurvivesItsTextForm)
{
    // Ink amounts are percentages, so 200 is clamped to 100 before saving.
    const std::pair<CLR_COLORSPEC, std::u16string> cases[] = {
        {CLR_COLORSPEC::MakeRGB(198, 0, 255), u"RGB,198,0,255"},
        {CLR_COLORSPEC::MakeCMYK(1, 2, 200, 100), u"CMYK,1,2,100,100"},
    };
    for (const auto& [color, text] : cases) {
        EXPECT_EQ(color.SaveInStr(), text);
        CLR_COLORSPEC loaded;
        EXPECT_TRUE(loaded.LoadFromStr(text));
        EXPECT_EQ(loaded, color);
    }
}

TEST(Color, MalformedTextLeavesItInvalid)
{
    // Covers missing, extra and empty parts, values beyond 255 or 100, a sign, trailing text and
    // an unknown model.
    for (const auto* text : {u"", u"RGB", u"RGB,1,2", u"RGB,1,2,3,4", u"RGB,1,,3", u"RGB,1,2,256", u"RGB,-1,2,3",
                             u"RGB,1,2,3x", u"CMYK,0,0,0,101", u"LAB,1,2,3"}) {
        // Starts from a valid colour to show that a failed load invalidates it.
        CLR_COLORSPEC color = CLR_COLORSPEC::MakeBlack(true);
        EXPECT_FALSE(color.LoadFromStr(text)) << BvnPlatform::ToUtf8(text);
        EXPECT_TRUE(color.IsInvalid());
    }
}

TEST(Color, InksShowOnAScreen)
{
    EXPECT_EQ(CLR_COLORSPEC::MakeBlack(false).ToCOLORREF(), RGB(0, 0, 0));
    EXPECT_EQ(CLR_COLORSPEC::MakeCMYK(0, 100, 100, 0).ToCOLORREF(), RGB(255, 0, 0));
    // Green is 255 * (1 - 0) * (1 - 0.2) = 204; blue is 255 * 0.5 * 0.8 = 102.
    EXPECT_EQ(CLR_COLORSPEC::MakeCMYK(100, 0, 50, 20).ToCOLORREF(), RGB(0, 204, 102));
}

} // namespace
