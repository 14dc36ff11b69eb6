#include <BvnUtils/DataEncoding.h>

#include <gtest/gtest.h>

#include <array>

using namespace BvnUtils::DataEncoding;

TEST(Hex, DecodesWholePairsThatFit)
{
    std::array<uint8_t, 2> bytes{};
    EXPECT_EQ(HexDecode(u"0aF1ff", bytes), 2u);
    EXPECT_EQ(HexEncode(bytes), u"0AF1");
    EXPECT_EQ(HexDecode(u"123", bytes), 1u);
    EXPECT_EQ(HexDecode(u"1g22", bytes), 0u);
}
