/*
 * Checks the recording hosts that stand behind the style stream tests, by calling their Write and
 * Read callbacks directly. The writer turns objects into small numbers and keeps the bytes; the
 * reader is built from that recording and turns the numbers back into objects. The second half
 * covers the failures that a host can be told to produce.
 */
#include "support/StyleStreamHost.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// The callbacks are static and find their host through the context pointer, so this wrapper passes
// both from one object.
int Write(StyleStreamWriterHost& host, const void* block, int length, STYLEIO_BlockType type)
{
    return StyleStreamWriterHost::Write(host.Context(), block, length, type);
}

int Read(StyleStreamReaderHost& host, void* block, int length, STYLEIO_BlockType type)
{
    return StyleStreamReaderHost::Read(host.Context(), block, length, type);
}

} // namespace

TEST(RecordingStyleStream, WritesObjectsAndReferencesAsNumbers)
{
    StyleStreamWriterHost host;
    const WFillHandle fill(PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(1, 2, 3)));
    // Only the addresses of these two matter: they serve as identities for the references.
    const int style = 0, property = 0;
    NarrowStringBlock name{"Abc", 0};
    ASSERT_TRUE(Write(host, &style, 0, STYLEIO_BlockType::InnerStyleRef));
    ASSERT_TRUE(Write(host, &property, 0, STYLEIO_BlockType::PropertyRef));
    ASSERT_TRUE(Write(host, &style, 0, STYLEIO_BlockType::InnerStyleRef));
    ASSERT_TRUE(Write(host, nullptr, 0, STYLEIO_BlockType::PropertyRef));
    ASSERT_TRUE(Write(host, &fill, 0, STYLEIO_BlockType::Fill));
    ASSERT_TRUE(Write(host, nullptr, 0, STYLEIO_BlockType::Outline));
    ASSERT_TRUE(Write(host, &fill, 0, STYLEIO_BlockType::RecordFill));
    ASSERT_TRUE(Write(host, &name, 0, STYLEIO_BlockType::NarrowString));
    // The count covers the four bytes of the length and the three characters.
    EXPECT_EQ(name.byteCount, 7);

    // Numbers are given out in order of first use: style 1, property 2, fill 3. The repeated style
    // is 1 again and each null is 0.
    Bytes expected = {1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0};
    // The record fill is its number followed by 48 zero bytes, 52 in all.
    expected.resize(expected.size() + 48);
    expected.insert(expected.end(), {3, 0, 0, 0, 'A', 'b', 'c'});
    EXPECT_EQ(host.Recorded().bytes, expected);

    StyleStreamReaderHost reader(host.Recorded());
    uint8_t references[16];
    WFillHandle* fillBack = nullptr;
    // Starts out as a non-null pointer, so that the null found later must have been stored by the
    // read.
    WOutlineHandle* outlineBack = reinterpret_cast<WOutlineHandle*>(&reader);
    WFillHandle* recordFill = nullptr;
    NarrowStringBlock nameBack;
    // The four references of four bytes each are skipped as plain data.
    ASSERT_TRUE(Read(reader, references, 16, STYLEIO_BlockType::Data));
    ASSERT_TRUE(Read(reader, &fillBack, 0, STYLEIO_BlockType::Fill));
    ASSERT_TRUE(Read(reader, &outlineBack, 0, STYLEIO_BlockType::Outline));
    ASSERT_TRUE(Read(reader, &recordFill, 0, STYLEIO_BlockType::RecordFill));
    ASSERT_TRUE(Read(reader, &nameBack, 0, STYLEIO_BlockType::NarrowString));
    EXPECT_TRUE(reader.AtEnd());
    ASSERT_TRUE(fillBack && recordFill);
    EXPECT_TRUE(fillBack->SameContentsAs(fill));
    EXPECT_TRUE(recordFill->SameContentsAs(fill));
    EXPECT_EQ(outlineBack, nullptr);
    EXPECT_EQ(nameBack.text, "Abc");
    EXPECT_EQ(nameBack.byteCount, 7);
    // The two reads made separate objects, although both carried number 3, and the caller frees
    // them.
    delete fillBack;
    delete recordFill;
}

TEST(RecordingStyleStream, DeclinesNarrowStringsAndFailsWhereItIsTold)
{
    StyleStreamWriterHost declining({}, false);
    NarrowStringBlock name{"Abc", 0};
    EXPECT_FALSE(Write(declining, &name, 0, STYLEIO_BlockType::NarrowString));
    EXPECT_TRUE(declining.Recorded().bytes.empty());

    // Four bytes fit below the limit of six; of the next four, two are still recorded before the
    // call fails.
    StyleStreamWriterHost full({.atByte = 6});
    EXPECT_TRUE(Write(full, "abcd", 4, STYLEIO_BlockType::Data));
    EXPECT_FALSE(Write(full, "efgh", 4, STYLEIO_BlockType::Data));
    EXPECT_EQ(full.Recorded().bytes, (Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));

    // Blocks count from zero, so the second is refused. The host itself accepts the third: staying
    // failed is up to the stream classes.
    StyleStreamWriterHost refusing({.atBlock = 1});
    EXPECT_TRUE(Write(refusing, "ab", 2, STYLEIO_BlockType::Data));
    EXPECT_FALSE(Write(refusing, "cd", 2, STYLEIO_BlockType::Data));
    EXPECT_TRUE(Write(refusing, "ef", 2, STYLEIO_BlockType::Data));

    // A number that the table does not know, as a cut or forged block has, is refused.
    StyleStreamReaderHost forged({.bytes = {9, 0, 0, 0}});
    WFillHandle* fill = nullptr;
    EXPECT_FALSE(Read(forged, &fill, 0, STYLEIO_BlockType::Fill));
    StyleStreamReaderHost cut({.bytes = {1, 0, 0, 0}}, {.atByte = 3});
    uint8_t bytes[4];
    EXPECT_FALSE(Read(cut, bytes, 4, STYLEIO_BlockType::Data));
}
