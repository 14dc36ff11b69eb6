#include "persist/TextStream.h"

#include <gmock/gmock.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

/// A host end of a text stream in memory: raw bytes go to `bytes`, value blocks as their four bytes, objects only
/// into the call log. It can refuse from a given call on.
struct MemoryStream
{
    std::vector<uint8_t> bytes;
    size_t readAt = 0;
    int calls = 0;
    int refuseFromCall = std::numeric_limits<int>::max();
    size_t largestRequest = 0;
    std::vector<TEXTIO_BlockType> types;

    static int Write(void* context, const void* block, int length, TEXTIO_BlockType type)
    {
        auto& self = *static_cast<MemoryStream*>(context);
        if (++self.calls >= self.refuseFromCall)
            return 0;
        self.types.push_back(type);
        if (type == TEXTIO_BlockType::Value) {
            const uint64_t value = *static_cast<const uint64_t*>(block);
            const uint32_t stored = value == textstream::kNoValue ? 0 : static_cast<uint32_t>(value);
            for (int shift = 0; shift < 32; shift += 8)
                self.bytes.push_back(static_cast<uint8_t>(stored >> shift));
        } else if (type == TEXTIO_BlockType::Bytes) {
            const auto* data = static_cast<const uint8_t*>(block);
            self.bytes.insert(self.bytes.end(), data, data + length);
        }
        return 1;
    }

    static int Read(void* context, void* block, int length, TEXTIO_BlockType type)
    {
        auto& self = *static_cast<MemoryStream*>(context);
        if (++self.calls >= self.refuseFromCall)
            return 0;
        self.largestRequest = std::max(self.largestRequest, static_cast<size_t>(length));
        const size_t size = type == TEXTIO_BlockType::Value ? 4 : static_cast<size_t>(length);
        if (type != TEXTIO_BlockType::Bytes && type != TEXTIO_BlockType::Value)
            return 0;
        if (self.bytes.size() - self.readAt < size)
            return 0;
        if (type == TEXTIO_BlockType::Value) {
            uint64_t value = 0;
            for (int i = 0; i < 4; ++i)
                value |= uint64_t{self.bytes[self.readAt + i]} << (8 * i);
            *static_cast<uint64_t*>(block) = value;
        } else {
            std::memcpy(block, self.bytes.data() + self.readAt, size);
        }
        self.readAt += size;
        return 1;
    }
};

TEST(TextStreamWriter, CountsRawAndValueBlocksButNotObjectsOnTopOfTheCallersCount)
{
    MemoryStream stream;
    int count = 10;
    TextStreamWriter out(&stream, MemoryStream::Write, &count);
    int fill = 0;
    EXPECT_TRUE(out.U32(0x11223344));
    EXPECT_TRUE(out.Value(textstream::kNoValue));
    EXPECT_TRUE(out.Object(TEXTIO_BlockType::ExtendedFill, &fill));
    EXPECT_TRUE(out.Value(0x1'0000'0007));
    EXPECT_EQ(count, 10 + 4 + 4 + 4);
    EXPECT_THAT(stream.bytes, testing::ElementsAre(0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0, 7, 0, 0, 0));
}

TEST(TextStreamWriter, StaysRefusedAfterTheFirstRefusalAndCountsNothingMore)
{
    MemoryStream stream;
    stream.refuseFromCall = 2;
    int count = 0;
    TextStreamWriter out(&stream, MemoryStream::Write, &count);
    EXPECT_TRUE(out.U32(1));
    EXPECT_FALSE(out.U32(2));
    EXPECT_FALSE(out.U32(3));
    EXPECT_FALSE(out.Ok());
    EXPECT_EQ(stream.calls, 2) << "nothing reaches the host after a refusal";
    EXPECT_EQ(count, 4);

    TextStreamWriter none(&stream, nullptr, &count);
    EXPECT_FALSE(none.U32(1));
}

TEST(TextStreamReader, ReadsAStoredLengthInBoundedPieces)
{
    MemoryStream stream;
    const size_t length = 3 * textstream::kPieceSize + 123;
    for (size_t i = 0; i < length; ++i)
        stream.bytes.push_back(static_cast<uint8_t>(i * 7));
    int count = 0;
    TextStreamReader in(&stream, MemoryStream::Read, &count);

    const auto bytes = in.Stored(length, length);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, stream.bytes);
    EXPECT_EQ(stream.calls, 4);
    EXPECT_EQ(stream.largestRequest, textstream::kPieceSize);
    EXPECT_EQ(count, static_cast<int>(length));
}

TEST(TextStreamReader, RefusesLengthsOverTheLimitAndCutStreamsWithoutReadingThem)
{
    MemoryStream stream;
    stream.bytes.assign(100, 0xAB);
    int count = 0;
    TextStreamReader in(&stream, MemoryStream::Read, &count);
    EXPECT_FALSE(in.Stored(0xFFFFFFFFu, 1 << 20));
    EXPECT_EQ(stream.calls, 0) << "a stored length over the limit is never asked for";
    EXPECT_FALSE(in.Ok());

    // A length inside the limit but past the end of the bytes: the buffer never outgrows what may arrive in a piece.
    MemoryStream cut;
    cut.bytes.assign(100, 0xAB);
    TextStreamReader shortIn(&cut, MemoryStream::Read, &count);
    EXPECT_FALSE(shortIn.Stored(0xFFFFFFFFu, std::numeric_limits<uint64_t>::max()));
    EXPECT_EQ(cut.calls, 1);
    EXPECT_LE(cut.largestRequest, textstream::kPieceSize);
    EXPECT_FALSE(shortIn.U32()) << "the reader stays failed";
    EXPECT_EQ(count, 0);
}

TEST(TextStreamReader, ReadsValuesAndSkipsWhatItDoesNotKeep)
{
    MemoryStream stream;
    for (const uint8_t byte : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFF, 0xFF, 0xFF, 0xFF})
        stream.bytes.push_back(byte);
    int count = 0;
    TextStreamReader in(&stream, MemoryStream::Read, &count);
    EXPECT_TRUE(in.Skip(5));
    EXPECT_EQ(in.U32(), std::optional<uint32_t>(0x09080706));
    EXPECT_EQ(in.Value(), std::optional<uint64_t>(0xFFFFFFFF)) << "zero-extended from four bytes";
    EXPECT_FALSE(in.Value());
    EXPECT_EQ(count, 5 + 4 + 4);
}

} // namespace
