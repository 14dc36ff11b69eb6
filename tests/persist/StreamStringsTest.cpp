/*
 * Checks, byte by byte, how strings and link texts are written to a text stream and read back in
 * the forms of different versions. Written runs a write function against a recording host and
 * returns the bytes; ReadBack feeds bytes to a read function and returns its success, the text and
 * the largest block. Tables of version, text and bytes go through both. Further tests forge or cut
 * the bytes, refuse writes, and check which style strings count as a styleset.
 */
#include "persist/StreamStrings.h"
#include "persist/TextStream.h"
#include "support/TextStreamHost.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Expects the write to succeed, so tests of refused writes build their own host. The writer adds
// to the local count through a pointer, which is why countOut is filled only after the write has
// run.
Bytes Written(const std::function<bool(TextStreamWriter&)>& write, int* countOut = nullptr)
{
    TextStreamWriterHost host;
    int count = 0;
    TextStreamWriter out(host.Context(), &TextStreamWriterHost::Write, &count);
    EXPECT_TRUE(write(out));
    if (countOut)
        *countOut = count;
    return host.Recorded().bytes;
}

struct ReadResult
{
    bool ok = false;
    std::u16string text;
    // Shows whether a count taken from the stream was turned into one huge read; stays zero when
    // no block was read.
    size_t largestBlock = 0;
};

ReadResult ReadBack(Bytes bytes, const std::function<bool(TextStreamReader&, std::u16string&)>& read)
{
    TextStreamReaderHost host({.bytes = std::move(bytes)});
    int count = 0;
    TextStreamReader in(host.Context(), &TextStreamReaderHost::Read, &count);
    ReadResult result;
    result.ok = read(in, result.text);
    for (const TextStreamBlock& block : host.Blocks())
        result.largestBlock = std::max(result.largestBlock, static_cast<size_t>(block.length));
    return result;
}

TEST(StreamStrings, StringBlocksAreUtf16BeforeVersion13AndUtf8From13)
{
    // The leading count is in units of the form that follows: UTF-16 units in version 12, bytes
    // from 13. The accented letter tells them apart, with a count of 1 before E9 00 but 2 before
    // C3 A9.
    const struct
    {
        int version;
        std::u16string text;
        Bytes bytes;
    } cases[] = {
        {12, u"ab", {2, 0, 0, 0, 'a', 0, 'b', 0}},
        {13, u"ab", {2, 0, 0, 0, 'a', 'b'}},
        {14, u"\u00E9", {2, 0, 0, 0, 0xC3, 0xA9}},
        {12, u"\u00E9", {1, 0, 0, 0, 0xE9, 0}},
    };
    for (const auto& [version, text, bytes] : cases) {
        int count = 0;
        EXPECT_EQ(Written([&](TextStreamWriter& out) { return WriteStringBlock(out, version, text); }, &count), bytes);
        // The running count includes the four bytes of the length, so "ab" counts 8 in version 12
        // and 6 in version 13.
        EXPECT_EQ(count, static_cast<int>(bytes.size()));
        const ReadResult back =
            ReadBack(bytes, [&](TextStreamReader& in, std::u16string& into) { return ReadStringBlock(in, version, into); });
        EXPECT_TRUE(back.ok);
        EXPECT_EQ(back.text, text);
    }
}

TEST(StreamStrings, AnEmptyTextIsFourZeroBytesInEveryVersion)
{
    for (int version = 0; version <= 14; ++version) {
        // The parentheses matter: Bytes(4, 0) is four zeros, while braces would make the two bytes
        // 4 and 0.
        EXPECT_EQ(Written([&](TextStreamWriter& out) { return WriteStringBlock(out, version, u""); }), Bytes(4, 0));
        EXPECT_EQ(Written([&](TextStreamWriter& out) { return WriteAnchorText(out, u"", version); }), Bytes(4, 0))
            << version;
    }
}

TEST(StreamStrings, AnAsciiStyleTakesTwiceTheBytesInVersion12)
{
    const std::u16string style = u"{\"character\":{\"size\":254000}}";
    const size_t utf16 = Written([&](TextStreamWriter& out) { return WriteStringBlock(out, 12, style); }).size();
    const size_t utf8 = Written([&](TextStreamWriter& out) { return WriteStringBlock(out, 13, style); }).size();
    // The 4 taken off each side is the length field, which does not double. The style has 29
    // characters, so 62 - 4 = 58 is twice 33 - 4 = 29.
    EXPECT_EQ(utf16 - 4, 2 * (utf8 - 4));
}

TEST(StreamStrings, LinkTextsTakeTheFormOfTheirVersion)
{
    const struct
    {
        int version;
        std::u16string text;
        Bytes bytes;
        // Kept apart from text because a version may lose it: "xy" goes out in version 7 as a bare
        // zero count and reads back empty.
        std::u16string readBack;
    } cases[] = {
        {5, u"\u00E9x", {3, 0, 0, 0, 0xC3, 0xA9, 'x'}, u"\u00E9x"},
        // Versions 6 and 7 keep a one-character text as its low byte, and drop longer ones.
        {6, u"x", {1, 0, 0, 0, 'x'}, u"x"},
        {7, u"xy", {0, 0, 0, 0}, u""},
        {8, u"xy", {2, 0, 0, 0, 'x', 0, 'y', 0}, u"xy"},
        {13, u"xy", {2, 0, 0, 0, 'x', 'y'}, u"xy"},
    };
    for (const auto& [version, text, bytes, readBack] : cases) {
        EXPECT_EQ(Written([&](TextStreamWriter& out) { return WriteAnchorText(out, text, version); }), bytes)
            << version;
        const ReadResult back =
            ReadBack(bytes, [&](TextStreamReader& in, std::u16string& into) { return ReadAnchorText(in, into, version); });
        EXPECT_TRUE(back.ok);
        EXPECT_EQ(back.text, readBack) << version;
    }
}

TEST(StreamStrings, AByteLinkOfSeveralBytesReadsAsEmptyAndIsPassedOver)
{
    // A count of 3, its three bytes, then the number 7 as a marker. If the reader left any of the
    // three bytes unread, the U32 at the end would not give 7.
    const Bytes bytes = {3, 0, 0, 0, 'a', 'b', 'c', 7, 0, 0, 0};
    TextStreamReaderHost host({.bytes = bytes});
    int count = 0;
    TextStreamReader in(host.Context(), &TextStreamReaderHost::Read, &count);
    // Starts out filled, so the empty result proves that the read clears old contents.
    std::u16string text = u"old";
    ASSERT_TRUE(ReadAnchorText(in, text, 6));
    EXPECT_EQ(text, u"");
    EXPECT_EQ(in.U32(), 7u);
}

TEST(StreamStrings, ACutOrForgedCountFailsWithoutAHugeRead)
{
    // The count claims 4294967295 units with only four bytes behind it.
    const Bytes forged = {0xFF, 0xFF, 0xFF, 0xFF, 'a', 0, 'b', 0};
    for (const int version : {5, 6, 8, 12, 13}) {
        const ReadResult string =
            ReadBack(forged, [&](TextStreamReader& in, std::u16string& into) { return ReadStringBlock(in, version, into); });
        EXPECT_FALSE(string.ok) << version;
        const ReadResult link =
            ReadBack(forged, [&](TextStreamReader& in, std::u16string& into) { return ReadAnchorText(in, into, version); });
        EXPECT_FALSE(link.ok) << version;
        EXPECT_LE(std::max(string.largestBlock, link.largestBlock), blockio::kPieceSize);
    }
    // Four UTF-16 units need eight bytes, and only four follow.
    const Bytes cut = {4, 0, 0, 0, 'a', 0, 'b', 0};
    EXPECT_FALSE(ReadBack(cut, [](TextStreamReader& in, std::u16string& into) { return ReadStringBlock(in, 12, into); }).ok);
}

TEST(StreamStrings, ARefusedWriteFailsTheString)
{
    for (const int refusedBlock : {0}) {
        TextStreamWriterHost host({.atBlock = refusedBlock});
        int count = 0;
        TextStreamWriter out(host.Context(), &TextStreamWriterHost::Write, &count);
        EXPECT_FALSE(WriteStringBlock(out, 13, u"style"));
        EXPECT_FALSE(WriteAnchorText(out, u"link", 5));
    }
    // The limit falls past the four bytes of the count and inside the characters, as the whole
    // string needs 4 + 5 * 2 = 14 bytes. A failure after a good start must be reported too.
    TextStreamWriterHost full({.atByte = 6});
    int count = 0;
    TextStreamWriter out(full.Context(), &TextStreamWriterHost::Write, &count);
    EXPECT_FALSE(WriteStringBlock(out, 12, u"style"));
}

TEST(StreamStrings, AStylesetTextNamesASubstyleAfterItsFirstBrace)
{
    // The match is on the text, not on parsed JSON: a substyle name counts at any place after the
    // first brace, even behind "size", but a space before its colon defeats it.
    const struct
    {
        std::u16string_view text;
        bool styleset;
    } cases[] = {
        {u"{\"paragraph\":{}}", true},
        {u"{\"size\":1,\"character\":{\"size\":2}}", true},
        {u"{\"frame\":{}}", true},
        {u"{}", false},
        {u"\"frame\":{\"size\":1}", false},
        {u"\"frame\": {} {\"size\":1}", false},
        {u"{\"character\" :{}}", false},
        {u"", false},
    };
    for (const auto& [text, styleset] : cases)
        EXPECT_EQ(IsStylesetJson(text), styleset) << std::string(text.begin(), text.end());
}

} // namespace
