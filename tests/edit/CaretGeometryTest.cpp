/*
 * Checks where the caret is reported, shown and drawn, where the composition window of the input
 * method goes, and how the highlight follows the selection. Expected points come from the
 * formatter's own character positions, so two routes through the layout are compared instead of
 * fixed coordinates. The caret functions mostly take their place from the stream's selection,
 * which the tests therefore set first. An editing event is a pair of calls: one with true stores
 * the context and the selection, the one with false draws what changed and forgets both.
 */
#include <Bvn2D/Region.h>
#include <BvnClr/ColorContext.h>
#include <QmkTxt/RenderDevDVX.h>
#include <QmkFnt/Font.h>
#include <QmkFnt/FontManager.h>
#include <control/DeviceContexts.h>
#include <control/InputMethod.h>

#include "format/Formatter.h"
#include "support/EditingHost.h"
#include "support/Layout.h"

namespace {

using HostControl::PageBitmap;
using QmkTxt::CharIndex;
using QmkTxt::FrameID;

class CaretGeometry : public TextTest
{
protected:
    static SELECTION& Selection(TextImp& text) { return text.GetStreamInfo().selection; }

    // The presets of -1 are no real place, so a value that the caret query leaves unwritten fails
    // the comparison. The output operator makes such a failure readable.
    struct Place
    {
        FrameID frame;
        int32_t column = -1;
        POINT point{-1, -1};

        friend bool operator==(const Place&, const Place&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Place& place)
        {
            return out << static_cast<uint64_t>(place.frame) << '.' << place.column << " (" << place.point.x << ", " << place.point.y
                       << ')';
        }
    };
    // Replaces the text's selection with an empty one at the index, because the query reads the
    // caret from there.
    static Place CaretOf(TextImp& text, CharIndex at, bool formatIfNeeded)
    {
        Selection(text).SetSelection(at);
        Place place;
        text.GetCaretPosition(&place.frame, &place.column, &place.point, formatIfNeeded);
        return place;
    }
    static POINT PenAt(const TextImp& text, int32_t line, int32_t character)
    {
        const WLine& found = text._Line(line);
        return text._Formatter().GetCharPosition(found._Paragraph(), found, character);
    }

    PageBitmap m_page{{0, 0, 6 * kInch, -9 * kInch}, 72};
};

TEST_F(CaretGeometry, TheCaretIsAtItsCharacterInItsColumn)
{
    TextImp& text = ParagraphText({u"aaaa aaaa aaaa aaaa"});
    text.SetFrameData(text.Frame(0).GetID(), ColumnsFrame(2, kInch / 2, kInch / 10, kInch / 2, 7));
    Formatted(text);
    ASSERT_EQ(text._Line(2).columnIndex, 1);
    ASSERT_EQ(text._Line(2).GetFirstCharIndex(), 10);

    EXPECT_EQ(CaretOf(text, {0, 12}, false), (Place{FrameID(7), 1, PenAt(text, 2, 12)}));
    EXPECT_EQ(PenAt(text, 2, 10).y, text._Line(2).GetPosition().y);
    EXPECT_EQ(CaretOf(text, {0, 19}, false).point, PenAt(text, 3, 19)) << "after the last character";
}

TEST_F(CaretGeometry, ACaretBeyondTheLaidOutTextIsAtTheBottomOfTheLastFrame)
{
    TextImp& text = ParagraphText({u"aaaa aaaa aaaa aaaa", u"bbbb"}, kInch / 2, kInch / 2);
    AppendFrame(text, RectangleFrame(kInch / 2, kInch, 2));
    // Lays out the first frame alone, which leaves the second paragraph without a line and the
    // second frame empty.
    ASSERT_TRUE(text.FormatFrame(0));
    ASSERT_EQ(text._Line(text.NumLines() - 1).paragraphIndex, 0) << "the second paragraph has no line yet";

    // The fallback point is the left edge at the frame's full height, half an inch down.
    const Place bottom{text.Frame(0).GetID(), 0, {0, -kInch / 2}};
    EXPECT_EQ(CaretOf(text, {1, 2}, false), bottom);

    // Laying out the frames that are needed does not go on for ever where nothing more can be laid out.
    text.GetStreamInfo().formattingSuspended = true;
    EXPECT_EQ(CaretOf(text, {1, 2}, true), bottom);
    text.GetStreamInfo().formattingSuspended = false;

    // With formatting allowed again, the same call lays out the second frame and finds the real
    // line there.
    const Place laidOut = CaretOf(text, {1, 2}, true);
    EXPECT_EQ(laidOut.frame, FrameID(2));
    EXPECT_EQ(laidOut.point, PenAt(text, text.NumLines() - 1, 2));
}

TEST_F(CaretGeometry, VisibleIsWhatTheClipShows)
{
    TextImp& text = Formatted(ParagraphText({u"abc", u"def"}));
    __DVXDC* dc = m_page.DC();
    Selection(text).SetSelection({1, 1});
    EXPECT_EQ(text.IsCaretVisible(dc), 1);
    EXPECT_EQ(text.NeedsToPan(dc), 0);

    // A clip round the first line only.
    const POINT firstLine = m_page.PixelOf(text._Line(0).GetPosition());
    Bvn2D::Region clip;
    // The clip ends two pixels below the first baseline, so the caret in the second paragraph
    // falls outside it.
    clip.CreateRectRgn(0, 0, m_page.Width(), firstLine.y + 2);
    DvxSelectClipRgn(dc, &clip);
    EXPECT_EQ(text.IsCaretVisible(dc), 0);
    EXPECT_EQ(text.NeedsToPan(dc), 1);
    EXPECT_EQ(text.IsCharacterVisible(dc, {0, 1}), 1);

    // The clip stays selected from here on, so the edit mode alone turns the answer from 0 to 1.
    text.GetSharedData().editMode = EditMode::Uniform;
    EXPECT_EQ(text.IsCaretVisible(dc), 1) << "every frame counts as visible";
    text.GetSharedData().editMode = EditMode::CharacterNodes;
    EXPECT_EQ(text.IsCaretVisible(nullptr), 1);
    // The clip counts again in this mode. Index 7 is taken back to 3, the end of the first line,
    // which the clip shows.
    text.GetSharedData().editMode = EditMode::None;
    EXPECT_EQ(text.IsCharacterVisible(dc, {0, 7}), 1) << "past the end is at the end";
    DvxSelectClipRgn(dc, nullptr);
}

TEST_F(CaretGeometry, TheCaretShapeStandsAtTheCaretPoint)
{
    TextImp& text = Formatted(ParagraphText({u"abc", u""}));
    WRenderDevDVX device(m_page.DC(), PXRV_TE_PaletteDisplayData{},
                         ColorSystem::ColorContext::GetApplicationDefaultColorContext());
    std::vector<POINT> points;
    std::vector<QmkCrv::NodeType> types;
    POINT origin;
    ASSERT_TRUE(text.GetCaretCurve(0, 0, 1, device, points, types, origin));
    ASSERT_FALSE(points.empty());
    // Points and node types run in parallel; the curve built from them below needs a type for each
    // point.
    EXPECT_EQ(points.size(), types.size());
    const RECT box = QmkCrv::Polycurve(points, types).GetTightBBox();
    // The index 1 asked for above is a character of paragraph 0, so its pen position must fall
    // within the width of the shape.
    const POINT caret = PenAt(text, 0, 1);
    EXPECT_LE(box.left, caret.x);
    EXPECT_GE(box.right, caret.x);
    EXPECT_GT(box.top, caret.y) << "it reaches above the baseline";
    // The curve was asked for character 1 while the selection stood at 0, so the place comes from
    // the arguments and the selection must not move with it.
    EXPECT_EQ(Selection(text).GetMovableSelectionPoint(), CharIndex(0, 0)) << "the selection is left as it was";

    QmkTxt::Text& host = text;
    std::vector<POINT> atPoint;
    std::vector<QmkCrv::NodeType> atPointTypes;
    POINT atPointOrigin;
    // This overload takes a frame and a point instead of indices. Given the pen position of
    // character 1, it has to find that character again.
    ASSERT_TRUE(host.GetCaretCurve(host.GetFrameID(0), caret, device, atPoint, atPointTypes, atPointOrigin));
    EXPECT_EQ(atPoint, points) << "the caret's own point gives the caret's curve";
    EXPECT_EQ(atPointOrigin, origin);

    EXPECT_FALSE(text.GetCaretCurve(0, 1, 0, device, points, types, origin)) << "an empty paragraph has no cluster";
    EXPECT_FALSE(text.GetCaretCurve(0, 0, -1, device, points, types, origin));
}

TEST_F(CaretGeometry, TheCompositionWindowStandsAboveTheCaretByTheFontsUpperExtent)
{
    TextImp& text = Formatted(ParagraphText({u"abc"}));
    ASSERT_TRUE(text.FarEastSupportEnabled());
    // Forgets what was recorded before, so that the window position read below comes from this
    // test.
    HostControl::ResetInputMethod();
    Selection(text).SetSelection({0, 2});
    EXPECT_EQ(text.SetIMECompositionWindowPos(m_page.DC()), 1);

    // Rebuilds the font that the window is placed by: the alternate of the Far East typeface, with
    // the style and size the text has for Japanese. The top of its M is the upper extent.
    TXT_Attributes attributes;
    text.GetTextAttributes(attributes, false);
    const int typeNum = NVKGetAlternateFarEastFont(attributes.GetTypeNum(CharacterStyle::FarEast), false);
    const ScopedFont font({.typeNum = typeNum,
                           .style = attributes.GetTypeStyle(CGlbLang("JPN")),
                           .size = attributes.GetTypeSize(CGlbLang("JPN"))});
    const std::optional<CharExtents> m = NVKGetCharExtents(font, CGlbChar(U'M'));
    ASSERT_TRUE(m && m->top > 0);
    const POINT caret = m_page.PixelOf(PenAt(text, 0, 2));
    // Negative, since up in logical units is towards smaller pixel rows. Taking the difference of
    // two converted points leaves out the page's origin.
    const int32_t above = m_page.PixelOf({0, m->top}).y - m_page.PixelOf({0, 0}).y;

    const HostControl::InputMethodRecord record = HostControl::GetInputMethodRecord();
    ASSERT_TRUE(record.compositionWindow);
    EXPECT_EQ(record.compositionWindow->x, caret.x);
    // Points are rounded to pixels one by one, so the sum may differ by one.
    EXPECT_NEAR(record.compositionWindow->y, caret.y + above, 1);
    EXPECT_GT(record.fontSize.value_or(0), 0);
    EXPECT_EQ(text.SetIMECompositionWindowPos(nullptr), 0);
}

TEST_F(CaretGeometry, AnEditingEventKeepsItsContextAndTheSelectionItBeganWith)
{
    TextImp& text = Formatted(ParagraphText({u"abc"}));
    STREAMINFO& stream = text.GetStreamInfo();
    Selection(text).SetSelection({{0, 1}, {0, 2}});
    text.UpdateDvxDCForTextEditingEvent(m_page.DC(), true);
    const PageBitmap other({0, 0, kInch, -kInch}, 72);
    // A begin during a running event changes neither the stored context nor the stored selection.
    text.UpdateDvxDCForTextEditingEvent(other.DC(), true);
    EXPECT_EQ(text.GetTextEditingEventDvxDC(), m_page.DC()) << "the event that began first goes on";
    EXPECT_EQ(stream.eventStartSelection, QmkTxt::CharRange(0, 1, 0, 2));

    Selection(text).SetSelection({0, 3});
    text.UpdateDvxDCForTextEditingEvent(nullptr, false);
    EXPECT_EQ(text.GetTextEditingEventDvxDC(), nullptr);
    // The ending call resets the stored range to -1 throughout, which is no position in a text,
    // rather than to the selection of that moment.
    EXPECT_EQ(stream.eventStartSelection, QmkTxt::CharRange(-1, -1, -1, -1));
}

/// The highlight drawn at the end of an editing event, on a page that a host serves.
class HighlightUpdates : public TextTest
{
protected:
    // The page starts out white, so the count of highlight pixels starts at zero.
    HighlightUpdates() : m_host(*m_info) { m_page.Fill(kWhite); }

    /// Pixels of the highlight colour, near enough.
    int64_t HighlightPixels() const
    {
        int64_t count = 0;
        for (int32_t y = 0; y < m_page.Height(); ++y)
            for (int32_t x = 0; x < m_page.Width(); ++x) {
                const COLORREF color = m_page.ColorAt(x, y);
                // A channel may be off by up to 7. White passes in blue, 255 against 253, but
                // fails in red, 255 against 198, so the bare page is not counted.
                count += std::abs(GetRValue(color) - 198) < 8 && std::abs(GetGValue(color) - 230) < 8 &&
                         std::abs(GetBValue(color) - 253) < 8;
            }
        return count;
    }

    static constexpr COLORREF kWhite = RGB(255, 255, 255);
    EditingHost m_host;
    PageBitmap m_page{{0, 0, 4 * kInch, -2 * kInch}, 72};
};

TEST_F(HighlightUpdates, TheLinesWhoseSelectionChangedAreDrawnWhenTheEventEnds)
{
    TextImp& text = Formatted(ParagraphText({u"one two three", u"four"}, 3 * kInch, 2 * kInch));
    // The highlight is updated in this mode; the last part of the test shows that None leaves the
    // page as it is.
    text.GetSharedData().editMode = EditMode::TextTool;
    SELECTION& selection = text.GetStreamInfo().selection;
    selection.SetSelection({0, 2});

    text.UpdateDvxDCForTextEditingEvent(m_page.DC(), true);
    selection.SetSelection({{0, 4}, {0, 7}});
    EXPECT_EQ(HighlightPixels(), 0) << "nothing is drawn before the event ends";
    text.UpdateDvxDCForTextEditingEvent(nullptr, false);
    const int64_t word = HighlightPixels();
    EXPECT_GT(word, 0);

    // A wider selection is drawn wider.
    text.UpdateDvxDCForTextEditingEvent(m_page.DC(), true);
    selection.SetSelection({{0, 0}, {0, 13}});
    text.UpdateDvxDCForTextEditingEvent(nullptr, false);
    // Thirteen characters are selected now instead of three, so more than twice the pixels is a
    // bound that does not hang on exact glyph widths.
    EXPECT_GT(HighlightPixels(), 2 * word);

    // Back to a caret, the highlight goes.
    text.UpdateDvxDCForTextEditingEvent(m_page.DC(), true);
    selection.SetSelection({0, 3});
    text.UpdateDvxDCForTextEditingEvent(nullptr, false);
    // The stored selection was a range and the new one is empty, so the line has to be drawn again
    // without highlight.
    EXPECT_EQ(HighlightPixels(), 0);

    // Outside editing no highlight is updated.
    text.GetSharedData().editMode = EditMode::None;
    m_page.Fill(kWhite);
    text.UpdateDvxDCForTextEditingEvent(m_page.DC(), true);
    selection.SetSelection({{0, 4}, {0, 7}});
    text.UpdateDvxDCForTextEditingEvent(nullptr, false);
    EXPECT_EQ(HighlightPixels(), 0);
}

} // namespace
