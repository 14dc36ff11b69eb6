/*
 * Exercises the in-memory hosts that stand in for the two sides of a text stream: one records what
 * is written through its callback, the other plays a recording back. Raw bytes and objects are
 * kept in separate lists, and an object's byte offset ties it to its place among the bytes. Three
 * of the tests share one sample sequence and check its round trip, mismatched reads and injected
 * failures.
 */
#include "support/TextStreamHost.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<uint8_t>;

int Write(TextStreamWriterHost& host, const void* block, int length, TEXTIO_BlockType type)
{
    return TextStreamWriterHost::Write(host.Context(), block, length, type);
}

// For object blocks, the block argument is the address of a pointer, which a successful read fills
// in. The caller then owns that object.
int Read(TextStreamReaderHost& host, void* block, int length, TEXTIO_BlockType type)
{
    return TextStreamReaderHost::Read(host.Context(), block, length, type);
}

/// Four bytes, a fill, a value and an outline.
TextStreamWriterHost WriteSample(TextStreamFailure failure = {})
{
    TextStreamWriterHost host(failure);
    const WFillHandle fill(PLM_FILL::MakeUniform({}));
    const WOutlineHandle outline;
    // All ones is the special case here: it is stored as four zero bytes.
    const int64_t value = -1;
    // The results are ignored on purpose, so that with an injected failure the later blocks are
    // still attempted and can be inspected.
    Write(host, "abcd", 4, TEXTIO_BlockType::Bytes);
    Write(host, &fill, 0, TEXTIO_BlockType::ExtendedFill);
    Write(host, &value, 0, TEXTIO_BlockType::Value);
    Write(host, &outline, 0, TEXTIO_BlockType::Outline);
    return host;
}

} // namespace

TEST(RecordingTextStream, KeepsBytesAndObjectsApart)
{
    const TextStreamWriterHost written = WriteSample();
    EXPECT_EQ(written.Recorded().bytes, (Bytes{'a', 'b', 'c', 'd', 0, 0, 0, 0}));
    ASSERT_EQ(written.Recorded().objects.size(), 2u);
    // The fill follows the four text bytes. The value then adds four more, which puts the outline
    // at 8.
    EXPECT_EQ(written.Recorded().objects[0].offset, 4u);
    EXPECT_EQ(written.Recorded().objects[1].offset, 8u);

    TextStreamReaderHost reader(written.Recorded());
    char text[4];
    WFillHandle* fill = nullptr;
    int64_t value = -1;
    WOutlineHandle* outline = nullptr;
    ASSERT_TRUE(Read(reader, text, 4, TEXTIO_BlockType::Bytes));
    ASSERT_TRUE(Read(reader, &fill, 0, TEXTIO_BlockType::Fill));
    ASSERT_TRUE(Read(reader, &value, 0, TEXTIO_BlockType::Value));
    ASSERT_TRUE(Read(reader, &outline, 0, TEXTIO_BlockType::Outline));
    EXPECT_EQ(std::string(text, 4), "abcd");
    EXPECT_EQ(value, 0) << "all ones is stored as 0";
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetPLMType(), PlmFillType::Uniform);
    EXPECT_NE(outline, nullptr);
    EXPECT_TRUE(reader.AtEnd());
    delete fill;
    delete outline;
}

TEST(RecordingTextStream, CatchesAReaderThatTakesAnObjectElsewhere)
{
    const TextStreamWriterHost written = WriteSample();
    TextStreamReaderHost reader(written.Recorded());
    WFillHandle* fill = nullptr;
    char text[4];
    // The reader is at byte 0 but the fill was recorded at offset 4. The refusal does not stick,
    // so the text can still be read next.
    EXPECT_FALSE(Read(reader, &fill, 0, TEXTIO_BlockType::Fill)) << "before the bytes that precede it";
    ASSERT_TRUE(Read(reader, text, 4, TEXTIO_BlockType::Bytes));
    WOutlineHandle* outline = nullptr;
    EXPECT_FALSE(Read(reader, &outline, 0, TEXTIO_BlockType::Outline)) << "of another kind";
    EXPECT_EQ(outline, nullptr);
}

TEST(RecordingTextStream, FailsAtTheBlockOrTheByteItIsTold)
{
    // Blocks count from 0, so 2 is the value. Only that block is refused, and the outline after it
    // still succeeds.
    const TextStreamWriterHost refusing = WriteSample({.atBlock = 2});
    EXPECT_EQ(refusing.Recorded().bytes.size(), 4u);
    EXPECT_FALSE(refusing.Blocks()[2].done);
    EXPECT_TRUE(refusing.Blocks()[3].done);

    // A byte limit cuts inside a block: two of the four bytes are kept, and the objects after them
    // are refused as well.
    const TextStreamWriterHost full = WriteSample({.atByte = 2});
    EXPECT_EQ(full.Recorded().bytes, (Bytes{'a', 'b'}));
    EXPECT_TRUE(full.Recorded().objects.empty());

    const TextStreamWriterHost written = WriteSample();
    // Tries each cut from 0 to the full 8 bytes. With 6, the text fits but the value finds only
    // two of its four bytes.
    for (size_t cut = 0; cut <= written.Recorded().bytes.size(); ++cut) {
        TextStreamReaderHost reader(written.Recorded(), {.atByte = cut});
        char text[4];
        WFillHandle* fill = nullptr;
        int64_t value = -1;
        const bool done = Read(reader, text, 4, TEXTIO_BlockType::Bytes) &&
                          Read(reader, &fill, 0, TEXTIO_BlockType::Fill) &&
                          Read(reader, &value, 0, TEXTIO_BlockType::Value);
        // The fill may have been read before the value failed, so it is freed on each pass;
        // deleting null does nothing.
        delete fill;
        EXPECT_EQ(done, cut == written.Recorded().bytes.size()) << cut;
    }
}

TEST(RecordingTextStream, NumbersFillsAndOutlinesForTheIdentityKinds)
{
    TextStreamWriterHost host;
    const WFillHandle first, second;
    uint64_t cells[] = {reinterpret_cast<uintptr_t>(&first), reinterpret_cast<uintptr_t>(&second),
                        reinterpret_cast<uintptr_t>(&first), 0};
    // Each cell goes in holding an address and comes back holding a number: 1 and 2 in order of
    // first appearance, 1 again for the repeat, and 0 for null.
    for (uint64_t& cell : cells)
        ASSERT_TRUE(Write(host, &cell, 0, TEXTIO_BlockType::FillIdentity));
    EXPECT_EQ(cells[0], 1u);
    EXPECT_EQ(cells[1], 2u);
    EXPECT_EQ(cells[2], 1u);
    EXPECT_EQ(cells[3], 0u);
    EXPECT_TRUE(host.Recorded().bytes.empty());
}
