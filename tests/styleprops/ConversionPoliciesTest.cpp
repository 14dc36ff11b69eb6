/*
 * Pins down the text and integer forms that conversion policies give to style values. Each test
 * writes a value, reads text back, or does both, and checks what happens to malformed input. The
 * types differ on that point: integers, enumerations and axis maps throw BadConversion, while
 * characters, colours, columns, tabs and single axes fall back to a default or drop the bad part.
 */
#include "styleprops/ConversionPolicies.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using BvnPlatform::BvnStringT;
using BvnPlatform::ToUtf8;
using BvnPref::Detail::BadConversion;
using BvnPref::Detail::ConversionPolicy;
using BvnUtils::Any;
using Tabs = std::vector<TXT_Tab>;

template <typename T>
T Parsed(std::u16string_view text)
{
    // The keyword template is needed because the result's type depends on T; without it the angle
    // bracket would be read as less-than.
    return ConversionPolicy<T>().FromString(text).template Get<T>();
}

template <typename T>
std::string TextOf(const T& value)
{
    // Converted to UTF-8 so that results compare with plain literals and print legibly on failure.
    return ToUtf8(ConversionPolicy<T>().ToString(value));
}

TEST(ConversionPolicies, IntegersAreASignAndDigitsWithin32Bits)
{
    EXPECT_EQ(Parsed<int32_t>(u"+7"), 7);
    EXPECT_EQ(Parsed<int32_t>(u"-0"), 0);
    EXPECT_EQ(Parsed<int32_t>(u"2147483647"), INT32_MAX);
    EXPECT_EQ(Parsed<int32_t>(u"-2147483648"), INT32_MIN);
    EXPECT_EQ(TextOf(INT32_MIN), "-2147483648");
    // The last two are 2^32 and its negative, beyond what either type takes; blanks and a lone
    // sign are refused as well.
    for (const auto* text : {u" 7", u"7 ", u"7a", u"", u"+", u"-", u"--7", u"4294967296", u"-4294967296"}) {
        EXPECT_THROW(Parsed<int32_t>(text), BadConversion) << ToUtf8(text);
        EXPECT_THROW(Parsed<uint32_t>(text), BadConversion) << ToUtf8(text);
    }
    EXPECT_THROW(Parsed<int32_t>(u"2147483648"), BadConversion);
    EXPECT_THROW(Parsed<int32_t>(u"-2147483649"), BadConversion);
}

TEST(ConversionPolicies, UnsignedValuesAreWrittenSignedAndReadEitherWay)
{
    // The 32 bits are written as a signed number. Reading takes both spellings, so -5 becomes
    // 4294967296 - 5 = 4294967291.
    EXPECT_EQ(TextOf(UINT32_MAX), "-1");
    EXPECT_EQ(Parsed<uint32_t>(u"-1"), UINT32_MAX);
    EXPECT_EQ(Parsed<uint32_t>(u"4294967295"), UINT32_MAX);
    EXPECT_EQ(Parsed<uint32_t>(u"-5"), 4294967291u);
}

TEST(ConversionPolicies, EnumerationsTakeNumbersWithoutAnEnumerator)
{
    EXPECT_EQ(TextOf(TXT_Justify::Full), "4");
    // A number with no enumerator is kept as it is, but a name is never looked up.
    EXPECT_EQ(Parsed<TXT_Justify>(u"99"), TXT_Justify{99});
    EXPECT_THROW(Parsed<UNDERLINE>(u"thin"), BadConversion);
}

TEST(ConversionPolicies, CharactersAreTwoUnitsInHexadecimal)
{
    // Each UTF-16 unit is written low byte first: 0x2022 gives 2220, and the unused second unit
    // gives 0000. The emoji further down fills both with its surrogates D83D and DE00.
    EXPECT_EQ(TextOf(CGlbChar(U'\u2022')), "22200000");
    EXPECT_EQ(Parsed<CGlbChar>(u"22200000"), CGlbChar(U'\u2022'));
    EXPECT_EQ(TextOf(CGlbChar(U'\U0001F600')), "3DD800DE");
    EXPECT_EQ(Parsed<CGlbChar>(u"3dd800de"), CGlbChar(U'\U0001F600'));
    // Anything other than eight hexadecimal digits yields the null character instead of an
    // exception.
    for (const auto* text : {u"", u"2220", u"2220000g", u"2220000000"})
        EXPECT_EQ(Parsed<CGlbChar>(text), GLBCHAR_NULL) << ToUtf8(text);
}

TEST(ConversionPolicies, ColoursSurviveAndBadOnesDoNotThrow)
{
    const CLR_COLORSPEC color = CLR_COLORSPEC::MakeCMYK(10, 20, 30, 40);
    EXPECT_EQ(Parsed<CLR_COLORSPEC>(BvnPlatform::FromUtf8(TextOf(color))), color);
    EXPECT_TRUE(Parsed<CLR_COLORSPEC>(u"mauve").IsInvalid());
}

TEST(ConversionPolicies, MalformedColumnsCountAndOnlyEightAreRead)
{
    const TXT_Columns two{.count = 2, .equalWidth = true, .column = {{{1000, 500}, {2000, 0}}}};
    EXPECT_EQ(TextOf(two), "1000,500|2000,0");
    EXPECT_EQ(Parsed<TXT_Columns>(u"1000,500|2000,0"), two);
    // The first entry lacks a gutter and becomes {0, 0}, but still counts. In the second, the
    // blank and the x are tolerated and the gutter is capped at INT32_MAX. The text has no
    // equal-width flag; it comes back true.
    EXPECT_EQ(Parsed<TXT_Columns>(u"1| 2x,99999999999"),
              (TXT_Columns{.count = 2, .equalWidth = true, .column = {{{0, 0}, {2, INT32_MAX}}}}));

    const TXT_Columns many = Parsed<TXT_Columns>(u"1,0|2,0|3,0|4,0|5,0|6,0|7,0|8,0|9,0|10,0");
    EXPECT_EQ(many.count, 8);
    // Entries nine and ten are ignored, so the last slot holds the eighth width.
    EXPECT_EQ(many.column.back().width, 8);
    EXPECT_EQ(TextOf(TXT_Columns{.count = -1}), "");
}

TEST(ConversionPolicies, MalformedTabsAreDropped)
{
    const Tabs tabs{{false, TXT_TabAlign::Right, 127000}, {true, TXT_TabAlign::Left, 254000}};
    // Unlike a bad column, a bad tab leaves no trace: the entry without numbers and the one with
    // four fields vanish, and two tabs remain.
    EXPECT_EQ(Parsed<Tabs>(u"0,1,127000|bad|1,0,254000|1,2,3,4"), tabs);
    EXPECT_EQ(TextOf(tabs), "0,1,127000|1,0,254000");
    EXPECT_EQ(TextOf(Tabs()), "");
}

TEST(ConversionPolicies, AnAxisKeepsSixDigitsAndLosesItsName)
{
    // Six significant digits turn 412.34567 into 412.346. The text ends with a blank where the
    // name would follow, so the name cannot be read back.
    EXPECT_EQ(TextOf(VariableAxisValue{UINT32_MAX, 1, 412.34567, 400, -0.5, 1e7, u"Weight"}),
              "4294967295 1 412.346 400 -0.5 1e+07 ");
    EXPECT_EQ(Parsed<VariableAxisValue>(u"4294967295 1 412.346 400 -0.5 1e+07 "),
              (VariableAxisValue{UINT32_MAX, 1, 412.346, 400, -0.5, 1e7}));
    // Reading stops at the first number that is not finite or not a number. The fields before it
    // are kept, and the 7 after it is not used.
    for (const auto* text : {u"5 6 abc 7", u"5 6 nan 7", u"5 6 1e999 7"})
        EXPECT_EQ(Parsed<VariableAxisValue>(text), (VariableAxisValue{5, 6})) << ToUtf8(text);
}

TEST(ConversionPolicies, AxisMapsFrameEachPartWithItsLength)
{
    const VariableAxisMap axes{{2, {1, 2, 3, 4, 5, 6}}, {UINT32_MAX, {7}}};
    // Each key and value is preceded by its length in characters. The value's 12 includes its
    // trailing blank, and the key UINT32_MAX is written as -1, hence length 2.
    EXPECT_EQ(TextOf(axes), "<1>2<12>1 2 3 4 5 6 <2>-1<12>7 0 0 0 0 0 ");
    EXPECT_EQ(Parsed<VariableAxisMap>(BvnPlatform::FromUtf8(TextOf(axes))), axes);
    EXPECT_TRUE(Parsed<VariableAxisMap>(u"").empty());
    // A key that occurs twice keeps its last value, and a length of -1 takes the rest of the text.
    EXPECT_EQ(Parsed<VariableAxisMap>(u"<1>2<1>5<1>2<-1>8 9"), (VariableAxisMap{{2, {8, 9}}}));
    for (const auto* text : {u"<1>2", u"<x>2<1>5", u"1>2<1>5", u"<1>x<1>5", u"<1>2<1", u"<>", u"<1>2<1>5junk"})
        EXPECT_THROW(Parsed<VariableAxisMap>(text), BadConversion) << ToUtf8(text);
}

TEST(ConversionPolicies, OnlySomeTypesHaveAnIntegerForm)
{
    int32_t integer = 0;
    EXPECT_TRUE(ConversionPolicy<SCRIPT>().ToInteger(SCRIPT::Subscript, integer));
    EXPECT_FALSE(ConversionPolicy<FONTTECH>().ToInteger(FONTTECH::TrueType, integer));
    EXPECT_FALSE(ConversionPolicy<CGlbChar>().ToInteger(SPACE, integer));
    // Still the 2 from the subscript: a policy without an integer form returns false and leaves
    // the output alone.
    EXPECT_EQ(integer, 2);
    // The argument holds an int rather than columns, which is an error of type and not a missing
    // integer form.
    EXPECT_THROW(ConversionPolicy<TXT_Columns>().ToInteger(7, integer), std::bad_cast);

    Any value;
    // This type can be made from an integer although it refuses to become one.
    EXPECT_TRUE(ConversionPolicy<FONTTECH>().FromInteger(2, value));
    EXPECT_EQ(value, Any(FONTTECH::PostScript));
    // Only the low 16 bits are used, so 0x12022 yields the bullet 0x2022. The failed call for tabs
    // then leaves that value in place.
    EXPECT_TRUE(ConversionPolicy<CGlbChar>().FromInteger(0x12022, value));
    EXPECT_FALSE(ConversionPolicy<Tabs>().FromInteger(1, value));
    EXPECT_EQ(value, Any(CGlbChar(U'\u2022')));
}

} // namespace
