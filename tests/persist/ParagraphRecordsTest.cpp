#include <gtest/gtest.h>

#include <QmkTxt/StyleList.h>
#include <Styles/StyleSheet.h>

#include "core/Paragraph.h"
#include "persist/ByteWriter.h"
#include "persist/TextStream.h"
#include "support/TextStreamHost.h"
#include "support/TextTest.h"

namespace {

class ParagraphRecords : public TextTest
{
protected:
    /// What the paragraph's writer hands the host before its characters.
    static RecordedTextStream Written(PARAGRAPH& paragraph, int version)
    {
        TextStreamWriterHost host;
        int count = 0;
        TextStreamWriter out(host.Context(), &TextStreamWriterHost::Write, &count);
        paragraph.Write32(out, version, Sheet(), paragraph.GetLegacyStyle());
        return host.Recorded();
    }

    static std::vector<uint8_t> Prefix(const RecordedTextStream& recorded, size_t size)
    {
        return {recorded.bytes.begin(), recorded.bytes.begin() + std::min(size, recorded.bytes.size())};
    }

    static const Styles::StyleSheet& Sheet()
    {
        static const Styles::StyleSheet sheet;
        return sheet;
    }
};

TEST_F(ParagraphRecords, HandTheStyleOverWholeFromVersion2)
{
    PARAGRAPH& paragraph = ParagraphText({u"text"})._Paragraph(0);
    const RecordedTextStream written = Written(paragraph, 5);
    ASSERT_FALSE(written.objects.empty());
    EXPECT_EQ(written.objects[0].type, TEXTIO_BlockType::Style);
    EXPECT_EQ(written.objects[0].offset, 0u);
    EXPECT_EQ(written.objects[0].style, paragraph.GetLegacyStyle());
    EXPECT_EQ(Prefix(written, 1), std::vector<uint8_t>{0}) << "the reserved byte";
}

TEST_F(ParagraphRecords, StoreTheStylesIdBeforeVersion2)
{
    PARAGRAPH& paragraph = ParagraphText({u"text"})._Paragraph(0);
    const int id = m_info->styleList->GetID16ForStyle(paragraph.GetLegacyStyle());
    ByteWriter expected;
    expected.U32(static_cast<uint32_t>(id));

    const RecordedTextStream written = Written(paragraph, 1);
    EXPECT_TRUE(written.objects.empty());
    EXPECT_EQ(Prefix(written, 4), expected.Take());
    EXPECT_TRUE(paragraph.GetLegacyStyle()->IsSelected()) << "the style list writes what texts select";
}

TEST_F(ParagraphRecords, ArtisticTextKeepsATransformThatSaysSomething)
{
    TextImp& text = ArtisticText(u"art");
    PARAGRAPH& paragraph = text._Paragraph(0);

    ByteWriter plain;
    plain.U8(0); // reserved
    plain.U8(0); // no transform
    EXPECT_EQ(Prefix(Written(paragraph, 8), 2), plain.Take());

    paragraph.GetFitTxtScaleData() = {.orientation = FitOrientation::Upright,
                                      .matrix = {.xx = 2, .yy = -1, .ty = 500},
                                      .mirrorVertically = true};
    ByteWriter transformed;
    transformed.U8(0);
    transformed.U8(1);
    transformed.U32(1); // upright
    transformed.U32(0);
    for (const double value : {2.0, 0.0, 0.0, 0.0, -1.0, 500.0})
        transformed.F64(value);
    transformed.U32(1);
    transformed.U32(0);
    EXPECT_EQ(Prefix(Written(paragraph, 8), 66), transformed.Take());

}

} // namespace
