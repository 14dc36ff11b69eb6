/*
 * Checks GetStringTypeW against a table of characters, each row giving the expected result for
 * both type requests.
 */
#include <Windows/CharacterTypes.h>

#include <gtest/gtest.h>

TEST(CharacterTypes, HaveThePlatformsValues)
{
    const struct
    {
        char32_t c;
        uint16_t type1;
        uint16_t type2;
    } cases[] = {
        {U'A', 0x381, 1},      {U'z', 0x302, 1},       {U'7', 0x284, 3},      {U' ', 0x248, 10},
        {U'\t', 0x268, 9},     {U'\r', 0x228, 8},      {U',', 0x210, 7},      {U'$', 0x210, 5},
        {U'+', 0x210, 4},      {U'\u00A0', 0x248, 7},  {U'\u05D0', 0x300, 2}, {U'\u0627', 0x300, 2},
        {U'\u0661', 0x204, 6}, {U'\u3000', 0x248, 10}, {U'\u3042', 0x300, 1}, {U'\u2192', 0x200, 11},
        {U'\uF0B7', 0x200, 1},
    };
    for (const auto& [c, type1, type2] : cases) {
        // The unary plus turns the char32_t into a plain integer, so a failure prints the code
        // point as a number.
        EXPECT_EQ(GetStringTypeW(CT_CTYPE1, c), type1) << +c;
        EXPECT_EQ(GetStringTypeW(CT_CTYPE2, c), type2) << +c;
    }
    // A value far above the last Unicode code point, 0x10FFFF, has no types and gives 0.
    EXPECT_EQ(GetStringTypeW(CT_CTYPE1, 0xFFFFFFFF), 0);
}
