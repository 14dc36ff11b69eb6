/*
 * Tests the boxes and labels that are drawn around glyph clusters and lines while a preference is
 * on. Most tests format one line, draw its box decorators into a recording device, count the
 * outlines by pen colour and look for labels. One test renders a whole text to a port instead and
 * reads the same facts from the port's log. Labels are not compared as text: the expected string
 * is shaped with the font of a run, and the glyph codes are compared.
 */
#include <control/Ports.h>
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

// The pen's colour tells one kind of box from another: grey for a cluster's advance, dark red for
// a displaced cluster, bright red for the line's extent. The two reds differ only in their first
// component, 200 against 255.
constexpr CLR_COLORSPEC kAdvanceGrey = CLR_COLORSPEC::MakeRGB(200, 200, 200);
constexpr CLR_COLORSPEC kDisplacedRed = CLR_COLORSPEC::MakeRGB(200, 0, 0);
constexpr CLR_COLORSPEC kLineExtentRed = CLR_COLORSPEC::MakeRGB(255, 0, 0);

class RunBoxes : public GlyphTest
{
protected:
    // A member, so it is in force before a test's body formats any text. A test can lay another
    // preference over it, as the last one does.
    const ScopedPreference m_on{u"TextTool/BBoxDecorator", true};

    TextImp& BoxedText(std::u16string_view chars)
    {
        TextImp& text = ParagraphText({chars}, 20 * kInch);
        // The last index is inclusive: "abcd" gives 0 to 3, and an empty paragraph gives 0 to -1.
        // The size is applied before formatting, so the returned text has its final lines.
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
            // A line's stroke decorators can belong to other layers too. Those are passed over, so
            // what the device holds comes from the boxes alone.
            if (decorator->GetLayer() == RenderLayer::BoundingBoxes) {
                EXPECT_TRUE(decorator->Draw(device));
            }
        }
        return device;
    }

    // Counts the shapes that have a pen of exactly this colour and a fill that is given but of
    // kind none. A shape drawn with a null fill, or without a pen, does not count.
    static size_t CountPen(const RecordingDevice& device, const CLR_COLORSPEC& colour)
    {
        return std::ranges::count_if(device.shapes, [&](const RecordingDevice::Shape& shape) {
            return shape.outlinePen && shape.outlinePen->color == colour && shape.fill && shape.fill->IsNone();
        });
    }

    // Reduces a run to its glyph codes, so that position and size play no part when two runs are
    // compared.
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
        // Shapes the wanted text in the run's own typeface and style, at a twentieth of its size.
        // A recorded run matches only if it has the same codes in the same order and number; one
        // that merely contains them does not.
        const std::vector<GCP_RUN> shaped =
            NVKConvertStringToGlyphRuns(text, {}, font.typeNum, font.style, font.typeSize / 20);
        // An expectation rather than an assertion, because a function that returns a value cannot
        // use the asserting form. The test goes on after a failure, so the next line must not take
        // the front of an empty list.
        EXPECT_EQ(shaped.size(), 1u) << "no glyphs for the label";
        const std::vector<uint16_t> expected = shaped.empty() ? std::vector<uint16_t>{} : GlyphsOf(shaped.front());
        return std::ranges::any_of(device.glyphRuns, [&](const GCP_RUN& run) { return GlyphsOf(run) == expected; });
    }

    // Makes one UTF-16 unit of each char, which is right for the ASCII labels that snprintf builds
    // here.
    static std::u16string Widen(const char* narrow)
    {
        const std::string_view view(narrow);
        return {view.begin(), view.end()};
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
    // Taken from the runs, the paragraph's end included, so that the grey boxes are checked
    // against the line itself and not against a fixed number.
    for (int32_t r = 0; r < line.GetRuns().GetCount(); ++r)
        clusters += line.GetRuns()._GetRun(r).GetClusterCount();

    const RecordingDevice device = DrawBoxes(line);
    EXPECT_EQ(CountPen(device, kAdvanceGrey), clusters);
    EXPECT_EQ(CountPen(device, kLineExtentRed), 1u);
    EXPECT_EQ(CountPen(device, kDisplacedRed), 0u);

    const FontRecord& font = FontOf(text);
    const uint32_t glyphA = ClusterAt(text, 0).GetGlyph(0).GetGlyphIndex();
    // The glyph index depends on the font, so this label has to be built at run time. The labels
    // in the list below depend only on the text and the selection.
    char glyphLabel[32];
    std::snprintf(glyphLabel, sizeof glyphLabel, "G:0x%x", glyphA);
    const std::string narrow(glyphLabel);
    for (std::u16string_view label : {std::u16string_view(u"C:'a'-0x61"), std::u16string_view(u"i:0"),
                                      std::u16string_view(u"C:'b'-0x62"), std::u16string_view(u"i:1"),
                                      std::u16string_view(u"p0c0->p0c0 (bSelNext=FALSE)")}) {
        EXPECT_TRUE(HasLabel(device, label, font)) << std::string(label.begin(), label.end());
    }
    EXPECT_TRUE(HasLabel(device, std::u16string(narrow.begin(), narrow.end()), font));
    // A letter that the text lacks. It shows that the search can also answer no, which gives the
    // positive checks above their worth.
    EXPECT_FALSE(HasLabel(device, u"C:'c'-0x63", font));

    // Labels stand at the top of each advance box, less a twentieth of the ascent, at a twentieth of the size.
    const GCP_RUN& first = device.glyphRuns.front();
    int32_t ascent = 0, descent = 0;
    ClusterAt(text, 0).GetAscentDescent(ascent, descent);
    EXPECT_EQ(first.size, font.typeSize / 20);
    // The y axis points up, so the top of the box is the start point plus the ascent. With an
    // ascent of 1000 the label stands 1000 - 50 = 950 above the start.
    EXPECT_EQ(first.positions.front().y, line.GetRuns()._GetRun(0).GetStartPoint().y + ascent - ascent / 20);
}

// Goes through the text's own rendering to a port instead of drawing the decorators by hand, so it
// also covers how often the renderer calls them.
TEST_F(RunBoxes, ARenderedTextBoxesAndLabelsEveryClusterAndEachLineOnce)
{
    // Two lines of three runs each: a letter, a letter filled otherwise, and the paragraph's end.
    TextImp& text = ParagraphText({u"ab", u"cd"}, 4 * kInch, 3 * kInch);
    for (int32_t p = 0; p < 2; ++p) {
        Apply(text, Sized(kInch), 0, 1, p);
        Apply(text, Filled(kRed), 1, 1, p);
    }
    Formatted(text);
    ASSERT_EQ(text.NumLines(), 2);
    size_t clusters = 0;
    for (int32_t l = 0; l < text.NumLines(); ++l) {
        ASSERT_EQ(text._Line(l).GetRuns().GetCount(), 3);
        for (int32_t r = 0; r < 3; ++r)
            clusters += text._Line(l).GetRuns()._GetRun(r).GetClusterCount();
    }
    // Two lines of three runs with one cluster each. The numbers below, and the indexing of the
    // grey boxes, rest on this.
    ASSERT_EQ(clusters, 6u);

    UDIPort* port = HostControl::CreateTestPort({});
    const DISPATTRIB attributes;
    ASSERT_EQ(text.RenderToUdiPort(port, text.GetFrameID(0), &attributes), TXT_RESULT::Done);
    // The log is fetched before the port is destroyed, and the checks below work on this list
    // alone.
    const std::vector<HostControl::PortEvent> log = HostControl::PortLog(port);
    UDIDestroyPort(port);

    // The counterpart of CountPen for the port's log: path events with a pen of this colour and a
    // fill of kind none.
    const auto outlined = [&](const CLR_COLORSPEC& colour) {
        return std::ranges::count_if(log, [&](const HostControl::PortEvent& event) {
            return event.call == HostControl::PortCall::PolyCurve && event.paint.outline &&
                   event.paint.outline->color == colour && event.paint.fill && event.paint.fill->IsNone();
        });
    };
    EXPECT_EQ(outlined(kAdvanceGrey), 6);
    EXPECT_EQ(outlined(kDisplacedRed), 0);
    // The line's extent and its cells, each once for each line though each line has three runs.
    EXPECT_EQ(outlined(kLineExtentRed), 2);
    EXPECT_EQ(outlined(CLR_COLORSPEC::MakeRGB(175, 0, 0)), 2);
    EXPECT_EQ(outlined(CLR_COLORSPEC::MakeRGB(100, 0, 0)), 2);
    // The grey boxes of a line stand side by side, each as wide as its cluster.
    std::vector<RECT> grey;
    for (const HostControl::PortEvent& event : log) {
        if (event.paint.outline && event.paint.outline->color == kAdvanceGrey) {
            EXPECT_EQ(event.paint.outline->width, OUTGetDefaultOutline(true).width / 8);
            grey.push_back(event.rect);
        }
    }
    ASSERT_EQ(grey.size(), 6u);
    for (int32_t l = 0; l < 2; ++l) {
        // Each line starts again at 0, and each box must begin where the one before it ended. A
        // gap or an overlap fails at the left edge.
        int32_t x = 0;
        for (int32_t r = 0; r < 3; ++r) {
            const RECT& box = grey[3 * l + r];
            EXPECT_EQ(box.left, x) << l << " " << r;
            EXPECT_EQ(box.right - box.left, text._Line(l).GetRuns()._GetRun(r).GetCluster(0)->GetWidth());
            x = box.right;
        }
    }

    const FontRecord& font = FontOf(text);
    // Counts the labels with this text instead of only finding one, so a label drawn twice is
    // noticed. If the text does not shape into exactly one run the answer is -1, which no count
    // can equal, so the expectation fails.
    const auto labelled = [&](std::u16string_view label) {
        const std::vector<GCP_RUN> shaped = NVKConvertStringToGlyphRuns(label, {}, font.typeNum, font.style, 1000);
        if (shaped.size() != 1)
            return -1;
        const std::vector<uint16_t> expected = GlyphsOf(shaped.front());
        return static_cast<int>(std::ranges::count_if(log, [&](const HostControl::PortEvent& event) {
            std::vector<uint16_t> glyphs;
            for (const CGlbChar& glyph : event.glyphs)
                glyphs.push_back(glyph.Code());
            return event.call == HostControl::PortCall::SimpleGlyphs && glyphs == expected;
        }));
    };
    const std::u16string_view letters = u"abcd";
    // Letters 0 and 1 stand in the first paragraph, 2 and 3 in the second. For 'd', i is 3, which
    // gives paragraph 3 / 2 = 1 and character 3 % 2 = 1.
    for (size_t i = 0; i < letters.size(); ++i) {
        const char16_t letter = letters[i];
        char characters[32], glyph[32], index[8];
        std::snprintf(characters, sizeof characters, "C:'%c'-0x%x", static_cast<char>(letter), unsigned{letter});
        std::snprintf(glyph, sizeof glyph, "G:0x%x",
                      text._Paragraph(static_cast<int32_t>(i / 2)).GetCharacter(static_cast<int32_t>(i % 2))
                          .GetGlyphCluster()->GetGlyph(0).GetGlyphIndex());
        std::snprintf(index, sizeof index, "i:%d", static_cast<int>(i % 2));
        EXPECT_EQ(labelled(Widen(characters)), 1) << characters;
        // The glyph label of a letter is shared only by the same letter.
        EXPECT_EQ(labelled(Widen(glyph)), 1) << glyph;
        // Indexes begin again in each paragraph, so "i:0" and "i:1" are each drawn twice.
        EXPECT_EQ(labelled(Widen(index)), 2) << index;
    }
    // Each paragraph's end has its own cluster, labelled too.
    EXPECT_EQ(labelled(u"i:-1"), 2);
}

TEST_F(RunBoxes, ADisplacedClusterGetsARedBoxOfItsOwn)
{
    TextImp& text = ParagraphText({u"abc"}, 20 * kInch);
    Apply(text, Sized(kInch), 0, 2);
    Apply(text, Shifted(30), 1, 1);
    Formatted(text);
    // Makes sure that the shift moved exactly one cluster, so that a mistake in the setup fails
    // here and not in the count of boxes.
    size_t displaced = 0;
    for (int32_t i = 0; i < 3; ++i)
        displaced += ClusterAt(text, i).GetX() != 0 || ClusterAt(text, i).GetY() != 0;
    ASSERT_EQ(displaced, 1u);

    const RecordingDevice device = DrawBoxes(text._Line(0));
    EXPECT_EQ(CountPen(device, kDisplacedRed), 1u);
    // Three letters and the paragraph's end. The displaced cluster keeps its grey box and gets the
    // red one in addition.
    EXPECT_EQ(CountPen(device, kAdvanceGrey), 4u);
}

TEST_F(RunBoxes, TheSelectionIsPrintedEarlierPointFirst)
{
    TextImp& text = BoxedText(u"abcd");
    SELECTION& selection = text.GetStreamInfo().selection;
    // The fixed point lies after the movable one, as when a selection is dragged backwards. The
    // label must still put character 1 before character 3.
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
    // The row belongs to the font object for this weight, so the face alone is not enough to build
    // the label.
    const std::shared_ptr<INVKFONT> object = face->GetNVKFont(font.style.weight);
    ASSERT_TRUE(object);
    char label[160];
    // Has to match the drawn label character for character, since any other digit or space shapes
    // into other glyphs. The type number is padded to eight hexadecimal digits, and the size is
    // the full one, not the twentieth at which the label is drawn.
    std::snprintf(label, sizeof label, "TypeNum:%08x RowID:%d Name:\"%s\" TypeSize:%d Charset:%d Weight:%x",
                  static_cast<unsigned>(font.typeNum), object->GetRowID(),
                  std::string(face->name.begin(), face->name.end()).c_str(), font.typeSize, int{face->charSet},
                  static_cast<unsigned>(font.style.weight));
    const std::string narrow(label);
    EXPECT_TRUE(HasLabel(DrawBoxes(text._Line(0)), std::u16string(narrow.begin(), narrow.end()), font)) << narrow;
}

// Without letters the only run left is the paragraph's end. It still gets a grey box, and its
// label carries the index -1.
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
    // An empty list passes as well, and rightly: where there is no decorator there is no box.
    for (const std::shared_ptr<WRunDecorator>& decorator : text._Line(0).GetStrokeDecorators())
        EXPECT_NE(decorator->GetLayer(), RenderLayer::BoundingBoxes);
}

} // namespace

