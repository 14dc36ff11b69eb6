#include "stylelist/StyleStream.h"

#include <gmock/gmock.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

/// A host end of the style list's stream in memory. Data goes to `bytes`; every other kind is only logged. It may
/// decline narrow strings, and refuse from a given call on.
struct MemoryBlock
{
    std::vector<uint8_t> bytes;
    size_t readAt = 0;
    int calls = 0;
    int refuseFromCall = std::numeric_limits<int>::max();
    bool takeNarrowStrings = true;
    size_t largestRequest = 0;

    static int Write(void* context, const void* block, int length, STYLEIO_BlockType type)
    {
        auto& self = *static_cast<MemoryBlock*>(context);
        if (++self.calls >= self.refuseFromCall)
            return 0;
        if (type == STYLEIO_BlockType::NarrowString) {
            if (!self.takeNarrowStrings)
                return 0;
            auto& record = *static_cast<NarrowStringBlock*>(const_cast<void*>(block));
            record.byteCount = static_cast<int32_t>(record.text.size()) + 4;
        } else if (type == STYLEIO_BlockType::Data) {
            const auto* data = static_cast<const uint8_t*>(block);
            self.bytes.insert(self.bytes.end(), data, data + length);
        }
        return 1;
    }

    static int Read(void* context, void* block, int length, STYLEIO_BlockType type)
    {
        auto& self = *static_cast<MemoryBlock*>(context);
        if (++self.calls >= self.refuseFromCall || type != STYLEIO_BlockType::Data)
            return 0;
        self.largestRequest = std::max(self.largestRequest, static_cast<size_t>(length));
        if (self.bytes.size() - self.readAt < static_cast<size_t>(length))
            return 0;
        std::memcpy(block, self.bytes.data() + self.readAt, static_cast<size_t>(length));
        self.readAt += static_cast<size_t>(length);
        return 1;
    }
};

TEST(StyleStreamWriter, RaisesTheTotalByWhatEachKindOfBlockCounts)
{
    MemoryBlock block;
    int total = 0;
    StyleStreamWriter out(&block, MemoryBlock::Write, &total);
    int object = 0;
    EXPECT_TRUE(out.U32(7));
    EXPECT_TRUE(out.Object(STYLEIO_BlockType::Fill, &object));
    EXPECT_TRUE(out.Object(STYLEIO_BlockType::RecordFill, &object));
    EXPECT_TRUE(out.Object(STYLEIO_BlockType::InnerStyleRef, nullptr));
    EXPECT_EQ(out.NarrowString("Arial"), std::optional(true));
    EXPECT_EQ(total, 4 + 4 + 52 + 4 + (5 + 4));
}

TEST(StyleStreamWriter, LetsTheHostDeclineANarrowStringButNotRefuseData)
{
    MemoryBlock block;
    block.takeNarrowStrings = false;
    int total = 0;
    StyleStreamWriter out(&block, MemoryBlock::Write, &total);
    EXPECT_EQ(out.NarrowString("Arial"), std::nullopt);
    EXPECT_TRUE(out.Ok()) << "a declined string is written as data instead";
    EXPECT_EQ(total, 0);

    block.refuseFromCall = block.calls + 1;
    EXPECT_FALSE(out.U32(1));
    EXPECT_FALSE(out.Object(STYLEIO_BlockType::PropertyRef, nullptr));
    EXPECT_EQ(block.calls, 2) << "nothing reaches the host after a refusal";
    EXPECT_EQ(total, 0);
}

TEST(StyleStreamReader, ReadsAStoredLengthInBoundedPiecesAndRefusesOneOverTheLimit)
{
    MemoryBlock block;
    block.bytes.assign(stylestream::kPieceSize + 10, 0x5A);
    int total = 0;
    StyleStreamReader in(&block, MemoryBlock::Read, &total);
    const auto bytes = in.Stored(block.bytes.size(), block.bytes.size());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, block.bytes);
    EXPECT_EQ(block.calls, 2);
    EXPECT_EQ(total, static_cast<int>(block.bytes.size()));

    MemoryBlock huge;
    StyleStreamReader hugeIn(&huge, MemoryBlock::Read, &total);
    EXPECT_FALSE(hugeIn.Stored(0xFFFFFFFFu, 1 << 16));
    EXPECT_EQ(huge.calls, 0);

    MemoryBlock cut;
    cut.bytes.assign(3, 0);
    StyleStreamReader cutIn(&cut, MemoryBlock::Read, &total);
    EXPECT_FALSE(cutIn.Stored(0xFFFFFFFFu, std::numeric_limits<uint64_t>::max()));
    EXPECT_LE(cut.largestRequest, stylestream::kPieceSize);
    EXPECT_FALSE(cutIn.Reference()) << "the reader stays failed";
}

} // namespace
