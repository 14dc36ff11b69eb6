/*
 * Runs StyleStreamWriter and StyleStreamReader against the recording hosts. Both take a context, a
 * callback and a running total, and both stay failed after the first refusal. The tests pin down
 * what is added to the total, what reaches the host after a failure, and how a stored length is
 * kept from driving huge reads.
 */
#include "stylelist/StyleStream.h"

#include "support/StyleStreamHost.h"

#include <gmock/gmock.h>

#include <limits>
#include <vector>

namespace {

RecordedStyleStream Bytes(std::vector<uint8_t> bytes)
{
    return {.bytes = std::move(bytes), .fills = {}, .outlines = {}};
}

TEST(StyleStreamWriter, RaisesTheTotalByWhatEachKindOfBlockCounts)
{
    StyleStreamWriterHost host;
    int total = 0;
    StyleStreamWriter out(host.Context(), StyleStreamWriterHost::Write, &total);
    EXPECT_TRUE(out.U32(7));
    EXPECT_TRUE(out.Object(STYLEIO_BlockType::Fill, nullptr));
    EXPECT_TRUE(out.Object(STYLEIO_BlockType::RecordFill, nullptr));
    EXPECT_TRUE(out.Object(STYLEIO_BlockType::InnerStyleRef, nullptr));
    EXPECT_EQ(out.NarrowString("Arial"), std::optional(true));
    // The record fill counts 52 even when null, and the string its five characters plus four for
    // the length, which makes 73.
    EXPECT_EQ(total, 4 + 4 + 52 + 4 + (5 + 4));
}

TEST(StyleStreamWriter, LetsTheHostDeclineANarrowStringButNotRefuseData)
{
    // The host declines the string, the first call, and refuses the call after it.
    StyleStreamWriterHost host({.atBlock = 1, .atByte = std::nullopt}, false);
    int total = 0;
    StyleStreamWriter out(host.Context(), StyleStreamWriterHost::Write, &total);
    // An empty optional means declined, which differs from false: the writer stays usable and the
    // total stays put.
    EXPECT_EQ(out.NarrowString("Arial"), std::nullopt);
    EXPECT_TRUE(out.Ok()) << "a declined string is written as data instead";
    EXPECT_EQ(total, 0);

    EXPECT_FALSE(out.U32(1));
    EXPECT_FALSE(out.Object(STYLEIO_BlockType::PropertyRef, nullptr));
    // The two calls are the declined string and the refused U32; Object failed without calling the
    // host.
    EXPECT_EQ(host.Blocks().size(), 2u) << "nothing reaches the host after a refusal";
    EXPECT_EQ(total, 0);
}

TEST(StyleStreamReader, ReadsAStoredLengthInBoundedPiecesAndRefusesOneOverTheLimit)
{
    const std::vector<uint8_t> stored(stylestream::kPieceSize + 10, 0x5A);
    StyleStreamReaderHost host(Bytes(stored));
    int total = 0;
    StyleStreamReader in(host.Context(), StyleStreamReaderHost::Read, &total);
    const auto bytes = in.Stored(stored.size(), stored.size());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, stored);
    // Ten bytes more than one piece take a second call.
    EXPECT_EQ(host.Calls(), 2);
    EXPECT_EQ(total, static_cast<int>(stored.size()));

    StyleStreamReaderHost huge(Bytes({}));
    StyleStreamReader hugeIn(huge.Context(), StyleStreamReaderHost::Read, &total);
    // The length is over the limit of 65536, so it is refused before the host is asked for
    // anything.
    EXPECT_FALSE(hugeIn.Stored(0xFFFFFFFFu, 1 << 16));
    EXPECT_EQ(huge.Calls(), 0);

    StyleStreamReaderHost cut(Bytes(std::vector<uint8_t>(3, 0)));
    StyleStreamReader cutIn(cut.Context(), StyleStreamReaderHost::Read, &total);
    // Here the limit lets the length through, and the piece size alone bounds the request. The
    // stream ends after three bytes, so the read fails.
    EXPECT_FALSE(cutIn.Stored(0xFFFFFFFFu, std::numeric_limits<uint64_t>::max()));
    EXPECT_LE(cut.LargestRequest(), stylestream::kPieceSize);
    EXPECT_FALSE(cutIn.Reference()) << "the reader stays failed";
}

} // namespace
