#include <BvnPlatform/String.h>

#include <gtest/gtest.h>

using namespace BvnPlatform;
using BvnUtils::String::EmptyParts;
using BvnUtils::String::Split;

TEST(Strings, ConvertToAndFromUtf8)
{
    EXPECT_EQ(ToUtf8(u"a\u00E9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(FromUtf8("a\xC3\xA9\xF0\x9F\x98\x80"), u"a\u00E9\U0001F600");
    EXPECT_EQ(ToUtf8(BvnStringT(1, 0xD800)), "\xEF\xBF\xBD");
    EXPECT_EQ(FromUtf8("\xFF"), u"\uFFFD");
    EXPECT_EQ(FromUtf8({}), u"");
    EXPECT_EQ(ToUtf8({}), "");
}

TEST(Strings, ChangeAndIgnoreCaseBeyondAscii)
{
    EXPECT_EQ(ToUpper(u"\u00E9\u00DFa\U00010428"), u"\u00C9\u00DFA\U00010400");
    EXPECT_TRUE(EqualsNoCase(u"\u0416a", u"\u0436A"));
    EXPECT_LT(CompareNoCase(u"a", u"B"), 0);
    EXPECT_GT(CompareNoCase(u"ab", u"A"), 0);
}

TEST(Strings, SplitKeepsOrSkipsEmptyParts)
{
    using Parts = std::vector<BvnStringT>;
    EXPECT_EQ(Split(u"|a||b|", u"|"), (Parts{u"", u"a", u"", u"b", u""}));
    EXPECT_EQ(Split(u"|a||b|", u"|", EmptyParts::Skip), (Parts{u"a", u"b"}));
    EXPECT_EQ(Split(u"", u"|"), Parts());
    EXPECT_EQ(Split(u"ab", u""), Parts{u"ab"});
    EXPECT_EQ(ReplaceAll(u"%s and %s", u"%s", u"x%s"), u"x%s and x%s");
}

TEST(Numbers, IntegersAreThirtyTwoBitsWide)
{
    const struct
    {
        std::u16string_view text;
        int32_t asSigned;
        bool signedOverflow;
        uint32_t asUnsigned;
        bool unsignedOverflow;
        size_t length;
    } cases[] = {
        {u" \t+12px", 12, false, 12, false, 5},
        {u"-5", -5, false, 4294967291, false, 2},
        {u"-2147483648", INT32_MIN, false, 2147483648, false, 11},
        {u"2147483648", INT32_MAX, true, 2147483648, false, 10},
        {u"4294967296", INT32_MAX, true, UINT32_MAX, true, 10},
        {u"-99999999999999999999", INT32_MIN, true, UINT32_MAX, true, 21},
        {u"1\u0131", 1, false, 1, false, 1}, // the low byte of the letter is a digit
        {u" -", 0, false, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        EXPECT_EQ(ParseInt32(c.text).value, c.asSigned);
        EXPECT_EQ(ParseInt32(c.text).outOfRange, c.signedOverflow);
        EXPECT_EQ(ParseInt32(c.text).length, c.length);
        EXPECT_EQ(ParseUInt32(c.text).value, c.asUnsigned);
        EXPECT_EQ(ParseUInt32(c.text).outOfRange, c.unsignedOverflow);
    }
    EXPECT_EQ(ParseUInt32(u"0000040d", 16).value, 0x40Du);
}

TEST(Numbers, DoublesHaveTheClassicForm)
{
    EXPECT_EQ(FormatDouble(400), u"400");
    EXPECT_EQ(FormatDouble(0.123456789), u"0.123457");
    EXPECT_EQ(FormatDouble(-1234567), u"-1.23457e+06");
    EXPECT_EQ(ParseDouble(u" -1.5e2,7").value, -150);
    EXPECT_EQ(ParseDouble(u" -1.5e2,7").length, 7u);
    EXPECT_TRUE(ParseDouble(u"1e999").outOfRange);
}
