/*
 * Checks the stream writer and reader against the recording hosts, which act as the callbacks on
 * the other side. Both add the bytes they move to a count owned by the caller, and both stay
 * failed after the first failure. The host's log of blocks shows what was really requested, so the
 * tests can check piece sizes and calls that must not happen.
 */
#include "persist/TextStream.h"

#include "support/TextStreamHost.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Gives 0 when no block was requested.
size_t LargestRequest(const std::vector<TextStreamBlock>& blocks)
{
    size_t largest = 0;
    for (const TextStreamBlock& block : blocks)
        largest = std::max(largest, static_cast<size_t>(block.length));
    return largest;
}

RecordedTextStream Bytes(std::vector<uint8_t> bytes)
{
    return {.bytes = std::move(bytes), .objects = {}};
}

TEST(TextStreamWriter, CountsRawAndValueBlocksButNotObjectsOnTopOfTheCallersCount)
{
    TextStreamWriterHost host;
    // Starting at 10 shows that the writer adds to the count and does not reset it.
    int count = 10;
    TextStreamWriter out(host.Context(), TextStreamWriterHost::Write, &count);
    EXPECT_TRUE(out.U32(0x11223344));
    EXPECT_TRUE(out.Value(textstream::kNoValue));
    // A null object is still recorded as an object, but adds nothing to the count.
    EXPECT_TRUE(out.Object(TEXTIO_BlockType::ExtendedFill, nullptr));
    // Only the low four bytes are stored, lowest first, so this value comes out as 7, 0, 0, 0.
    EXPECT_TRUE(out.Value(0x1'0000'0007));
    EXPECT_EQ(count, 10 + 4 + 4 + 4);
    EXPECT_THAT(host.Recorded().bytes, testing::ElementsAre(0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0, 7, 0, 0, 0));
    EXPECT_EQ(host.Recorded().objects.size(), 1u);
}

TEST(TextStreamWriter, StaysRefusedAfterTheFirstRefusalAndCountsNothingMore)
{
    // Blocks count from 0, so the second write is the one refused. The third is stopped in the
    // writer, which leaves two blocks in the log and a count of 4.
    TextStreamWriterHost host({.atBlock = 1, .atByte = std::nullopt});
    int count = 0;
    TextStreamWriter out(host.Context(), TextStreamWriterHost::Write, &count);
    EXPECT_TRUE(out.U32(1));
    EXPECT_FALSE(out.U32(2));
    EXPECT_FALSE(out.U32(3));
    EXPECT_FALSE(out.Ok());
    EXPECT_EQ(host.Blocks().size(), 2u) << "nothing reaches the host after a refusal";
    EXPECT_EQ(count, 4);

    // Without a callback the very first write fails.
    TextStreamWriter none(host.Context(), nullptr, &count);
    EXPECT_FALSE(none.U32(1));
}

TEST(TextStreamReader, ReadsAStoredLengthInBoundedPieces)
{
    // Three full pieces and a remainder of 123 bytes make four requests.
    const size_t length = 3 * textstream::kPieceSize + 123;
    std::vector<uint8_t> stored;
    for (size_t i = 0; i < length; ++i)
        stored.push_back(static_cast<uint8_t>(i * 7));
    TextStreamReaderHost host(Bytes(stored));
    int count = 0;
    TextStreamReader in(host.Context(), TextStreamReaderHost::Read, &count);

    // The limit is inclusive: a length equal to it is accepted.
    const auto bytes = in.Stored(length, length);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, stored);
    EXPECT_EQ(host.Blocks().size(), 4u);
    EXPECT_EQ(LargestRequest(host.Blocks()), textstream::kPieceSize);
    EXPECT_EQ(count, static_cast<int>(length));
}

TEST(TextStreamReader, RefusesLengthsOverTheLimitAndCutStreamsWithoutReadingThem)
{
    TextStreamReaderHost host(Bytes(std::vector<uint8_t>(100, 0xAB)));
    int count = 0;
    TextStreamReader in(host.Context(), TextStreamReaderHost::Read, &count);
    EXPECT_FALSE(in.Stored(0xFFFFFFFFu, 1 << 20));
    EXPECT_TRUE(host.Blocks().empty()) << "a stored length over the limit is never asked for";
    EXPECT_FALSE(in.Ok());

    // A length inside the limit but past the end of the bytes: the buffer never outgrows what may arrive in a piece.
    TextStreamReaderHost cut(Bytes(std::vector<uint8_t>(100, 0xAB)));
    TextStreamReader shortIn(cut.Context(), TextStreamReaderHost::Read, &count);
    // The limit cannot trip here, so only the end of the data stops the read. The first piece
    // already asks for more than the 100 bytes present, and the failed block is not counted.
    EXPECT_FALSE(shortIn.Stored(0xFFFFFFFFu, std::numeric_limits<uint64_t>::max()));
    EXPECT_EQ(cut.Blocks().size(), 1u);
    EXPECT_LE(LargestRequest(cut.Blocks()), textstream::kPieceSize);
    EXPECT_FALSE(shortIn.U32()) << "the reader stays failed";
    EXPECT_EQ(count, 0);
}

TEST(TextStreamReader, ReadsValuesAndSkipsWhatItDoesNotKeep)
{
    // Laid out as five bytes to skip, four for the U32, two for the U16 and four for the value,
    // with multi-byte numbers stored lowest byte first.
    TextStreamReaderHost host(Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}));
    int count = 0;
    TextStreamReader in(host.Context(), TextStreamReaderHost::Read, &count);
    EXPECT_TRUE(in.Skip(5));
    EXPECT_EQ(in.U32(), std::optional<uint32_t>(0x09080706));
    EXPECT_EQ(in.U16(), std::optional<uint16_t>(0x1234));
    EXPECT_EQ(in.Value(), std::optional<uint64_t>(0xFFFFFFFF)) << "zero-extended from four bytes";
    // All 15 bytes are used up by now, so this read fails and adds nothing to the count.
    EXPECT_FALSE(in.Value());
    EXPECT_FALSE(in.U16()) << "the reader stays failed";
    // Skipped bytes count like the ones that are returned.
    EXPECT_EQ(count, 5 + 4 + 2 + 4);
}

} // namespace
