/*
 * Checks that the byte writer and reader agree on one little-endian layout, and that a read past
 * the end fails for good without reaching foreign bytes.
 */
#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"

#include <gmock/gmock.h>

#include <limits>

namespace {

// Fields of 2, 4, 2, 8 and 2 bytes, shared by the writer and reader tests.
const uint8_t kFields[] = {0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0x22, 0x20};

TEST(ByteWriter, LaysFieldsOutLowByteFirst)
{
    ByteWriter out;
    out.I16(-2);
    out.U32(0x12345678);
    out.Zeros(2);
    out.F64(1.5);
    out.Utf16(u"\u2022");
    EXPECT_THAT(out.Take(), testing::ElementsAreArray(kFields));
}

TEST(ByteReader, ReadsFieldsLowByteFirst)
{
    ByteReader in(kFields);
    EXPECT_EQ(in.I16(), -2);
    EXPECT_EQ(in.U32(), 0x12345678u);
    in.Skip(2);
    EXPECT_EQ(in.F64(), 1.5);
    EXPECT_EQ(in.Utf16(1), u"\u2022");
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ByteReader, YieldsOnlyZerosOnceAReadHasPassedTheEnd)
{
    ByteReader in{std::span(kFields).first(3)};
    EXPECT_EQ(in.U32(), 0u);
    // Three bytes are still there, yet the earlier failure sticks.
    EXPECT_EQ(in.U8(), 0);
    EXPECT_FALSE(in.Ok());
}

TEST(ByteReader, RefusesACountThatTheBytesCannotBack)
{
    // Doubled, this count wraps round to 2.
    const size_t count = std::numeric_limits<size_t>::max() / 2 + 2;
    ByteReader in(kFields);
    // Comparing the doubled count, 2, with the 18 bytes would wrongly let it pass.
    EXPECT_TRUE(in.Utf16(count).empty());
    EXPECT_FALSE(in.Ok());
}

TEST(ByteReader, ASubReaderCannotReachTheBytesAfterIt)
{
    ByteReader in(kFields);
    ByteReader part = in.Sub(2);
    EXPECT_EQ(part.U32(), 0u);
    EXPECT_FALSE(part.Ok());
    // The failed part leaves its parent readable, just past the two bytes handed over.
    EXPECT_EQ(in.U32(), 0x12345678u);
    EXPECT_FALSE(in.Sub(100).Ok());
}

} // namespace
