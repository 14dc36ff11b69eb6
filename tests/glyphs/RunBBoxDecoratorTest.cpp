#include <control/Preferences.h>
#include <QmkFnt/DeviceText.h>
#include <QmkFnt/Font.h>
#include <QmkFnt/FontManager.h>

#include "core/StreamInfo.h"
#include "format/Line.h"
#include "glyphs/Decorators.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphRun.h"
#include "glyphs/GlyphRunAttributes.h"
#include "glyphs/GlyphTest.h"
#include "glyphs/RecordingDevice.h"
#include "glyphs/RunDecorator.h"
#include "support/Paints.h"

using namespace QmkTxt;
using HostControl::ScopedPreference;

namespace {

constexpr CLR_COLORSPEC kAdvanceGrey = CLR_COLORSPEC::MakeRGB(200, 200, 200);
constexpr CLR_COLORSPEC kDisplacedRed = CLR_COLORSPEC::MakeRGB(200, 0, 0);
constexpr CLR_COLORSPEC kLineExtentRed = CLR_COLORSPEC::MakeRGB(255, 0, 0);

class RunBoxes : public GlyphTest
{
protected:
    const ScopedPreference m_on{u"TextTool/BBoxDecorator", true};

    TextImp& BoxedText(std::u16string_view chars)
    {
        TextImp& text = ParagraphText({chars}, 20 * kInch);
        Apply(text, Sized(kInch), 0, text._Paragraph(0).NumCharacters() - 1);
        return Formatted(text);
    }

    /// What the line's box decorators draw, in the order of its runs, once the line has been measured as the renderer
    /// measures it.
    static RecordingDevice DrawBoxes(WLine& line)
    {
        line.ComputeExtents();
        RecordingDevice device;
        for (const std::shared_ptr<WRunDecorator>& decorator : line.GetStrokeDecorators()) {
            if (decorator->GetLayer() == RenderLayer::BoundingBoxes) {
                EXPECT_TRUE(decorator->Draw(device));
            }
        }
        return device;
    }

    static size_t CountPen(const RecordingDevice& device, const CLR_COLORSPEC& colour)
    {
        return std::ranges::count_if(device.shapes, [&](const RecordingDevice::Shape& shape) {
            return shape.outlinePen && shape.outlinePen->color == colour && shape.fill && shape.fill->IsNone();
        });
    }

    static std::vector<uint16_t> GlyphsOf(const GCP_RUN& run)
    {
        std::vector<uint16_t> glyphs;
        for (const CGlbChar& glyph : run.glyphs)
            glyphs.push_back(glyph.Code());
        return glyphs;
    }

    /// Whether a label with exactly this text was drawn, told by its shaped glyphs.
    static bool HasLabel(const RecordingDevice& device, std::u16string_view text, const FontRecord& font)
    {
        const std::vector<GCP_RUN> shaped =
            NVKConvertStringToGlyphRuns(text, {}, font.typeNum, font.style, font.typeSize / 20);
        EXPECT_EQ(shaped.size(), 1u) << "no glyphs for the label";
        const std::vector<uint16_t> expected = shaped.empty() ? std::vector<uint16_t>{} : GlyphsOf(shaped.front());
        return std::ranges::any_of(device.glyphRuns, [&](const GCP_RUN& run) { return GlyphsOf(run) == expected; });
    }

    static const FontRecord& FontOf(const TextImp& text, int32_t run = 0)
    {
        return text._Line(0).GetRuns()._GetRun(run).MakeAttributes()->GetFontRecord();
    }
};

TEST_F(RunBoxes, EveryClusterIsBoxedAndLabelledAndTheLineOnlyOnce)
{
    // Two runs on one line: the second letter is filled otherwise.
    TextImp& text = ParagraphText({u"ab"}, 20 * kInch);
    Apply(text, Sized(kInch), 0, 1);
    Apply(text, Filled(kRed), 1, 1);
    Formatted(text);
    WLine& line = text._Line(0);
    // The paragraph's end has a run of its own, whose character stands outside the paragraph's array.
    ASSERT_EQ(line.GetRuns().GetCount(), 3);
    size_t clusters = 0;
    for (int32_t r = 0; r < line.GetRuns().GetCount(); ++r)
        clusters += line.GetRuns()._GetRun(r).GetClusterCount();

    const RecordingDevice device = DrawBoxes(line);
    EXPECT_EQ(CountPen(device, kAdvanceGrey), clusters);
    EXPECT_EQ(CountPen(device, kLineExtentRed), 1u);
    EXPECT_EQ(CountPen(device, kDisplacedRed), 0u);

    const FontRecord& font = FontOf(text);
    const uint32_t glyphA = ClusterAt(text, 0).GetGlyph(0).GetGlyphIndex();
    char glyphLabel[32];
    std::snprintf(glyphLabel, sizeof glyphLabel, "G:0x%x", glyphA);
    const std::string narrow(glyphLabel);
    for (std::u16string_view label : {std::u16string_view(u"C:'a'-0x61"), std::u16string_view(u"i:0"),
                                      std::u16string_view(u"C:'b'-0x62"), std::u16string_view(u"i:1"),
                                      std::u16string_view(u"p0c0->p0c0 (bSelNext=FALSE)")}) {
        EXPECT_TRUE(HasLabel(device, label, font)) << std::string(label.begin(), label.end());
    }
    EXPECT_TRUE(HasLabel(device, std::u16string(narrow.begin(), narrow.end()), font));
    EXPECT_FALSE(HasLabel(device, u"C:'c'-0x63", font));

    // Labels stand at the top of each advance box, less a twentieth of the ascent, at a twentieth of the size.
    const GCP_RUN& first = device.glyphRuns.front();
    int32_t ascent = 0, descent = 0;
    ClusterAt(text, 0).GetAscentDescent(ascent, descent);
    EXPECT_EQ(first.size, font.typeSize / 20);
    EXPECT_EQ(first.positions.front().y, line.GetRuns()._GetRun(0).GetStartPoint().y + ascent - ascent / 20);
}

TEST_F(RunBoxes, ADisplacedClusterGetsARedBoxOfItsOwn)
{
    TextImp& text = ParagraphText({u"abc"}, 20 * kInch);
    Apply(text, Sized(kInch), 0, 2);
    Apply(text, Shifted(30), 1, 1);
    Formatted(text);
    size_t displaced = 0;
    for (int32_t i = 0; i < 3; ++i)
        displaced += ClusterAt(text, i).GetX() != 0 || ClusterAt(text, i).GetY() != 0;
    ASSERT_EQ(displaced, 1u);

    const RecordingDevice device = DrawBoxes(text._Line(0));
    EXPECT_EQ(CountPen(device, kDisplacedRed), 1u);
    EXPECT_EQ(CountPen(device, kAdvanceGrey), 4u);
}

TEST_F(RunBoxes, TheSelectionIsPrintedEarlierPointFirst)
{
    TextImp& text = BoxedText(u"abcd");
    SELECTION& selection = text.GetStreamInfo().selection;
    selection.SetFixedSelectionPoint(0, 3);
    selection.SetMovableSelectionPoint(0, 1);
    const RecordingDevice device = DrawBoxes(text._Line(0));
    EXPECT_TRUE(HasLabel(device, u"p0c1->p0c3 (bSelNext=FALSE)", FontOf(text)));
    EXPECT_FALSE(HasLabel(device, u"p0c3->p0c1 (bSelNext=FALSE)", FontOf(text)));
}

TEST_F(RunBoxes, TheFontLabelNamesTheFaceAndTheRowOfItsFontObject)
{
    TextImp& text = BoxedText(u"a");
    const FontRecord& font = FontOf(text);
    const std::optional<NVKFACE> face = NVKGetFace(font.typeNum);
    ASSERT_TRUE(face);
    const std::shared_ptr<INVKFONT> object = face->GetNVKFont(font.style.weight);
    ASSERT_TRUE(object);
    char label[160];
    std::snprintf(label, sizeof label, "TypeNum:%08x RowID:%d Name:\"%s\" TypeSize:%d Charset:%d Weight:%x",
                  static_cast<unsigned>(font.typeNum), object->GetRowID(),
                  std::string(face->name.begin(), face->name.end()).c_str(), font.typeSize, int{face->charSet},
                  static_cast<unsigned>(font.style.weight));
    const std::string narrow(label);
    EXPECT_TRUE(HasLabel(DrawBoxes(text._Line(0)), std::u16string(narrow.begin(), narrow.end()), font)) << narrow;
}

TEST_F(RunBoxes, AnEmptyParagraphLabelsItsEndOutsideTheCharacters)
{
    TextImp& text = BoxedText(u"");
    ASSERT_EQ(text._Line(0).GetRuns().GetCount(), 1);
    const RecordingDevice device = DrawBoxes(text._Line(0));
    EXPECT_EQ(CountPen(device, kAdvanceGrey), 1u);
    EXPECT_TRUE(HasLabel(device, u"i:-1", FontOf(text)));
}

TEST_F(RunBoxes, NoBoxesWithoutThePreference)
{
    const ScopedPreference off(u"TextTool/BBoxDecorator", false);
    TextImp& text = BoxedText(u"ab");
    for (const std::shared_ptr<WRunDecorator>& decorator : text._Line(0).GetStrokeDecorators())
        EXPECT_NE(decorator->GetLayer(), RenderLayer::BoundingBoxes);
}

} // namespace
