/*
 * Puts a text into character-node editing, has nodes drawn, selected or dragged, and compares the
 * result with values worked out from where the glyphs are drawn. The fixture's helpers take those
 * positions and boxes from the text's outline records, so the tests hold no layout coordinates of
 * their own. A drag needs a selection first, then the start and move that one helper makes, and
 * last an end that either commits or cancels.
 */
#include <gmock/gmock.h>

#include <BvnTransient/BaseObject.h>

#include "support/Layout.h"
#include "support/NodeEditingTest.h"

// Character nodes as a host sees them: the markers its view is given, the selection that its clicks and marquees
// make, and the shifts that a drag leaves, read back through the text's own interface.

namespace {

using namespace QmkTxt;
using testing::ElementsAre;

// A grey that is neither the white of a marker's inside nor the black of its border, so both stand
// out when pixels are read back.
constexpr COLORREF kPaper = RGB(200, 200, 200);

class NodesAsAHostSeesThem : public NodeEditingTest
{
protected:
    /// Every character in the large size, laid out, and edited by its nodes.
    Text& Edited(Paragraphs paragraphs, void (*prepare)(TextImp&) = nullptr)
    {
        Text& text = Enlarged(ParagraphText(paragraphs), prepare);
        EXPECT_TRUE(text.Frame(0).Format());
        EXPECT_TRUE(text.BeginEdit(EditMode::CharacterNodes, FrameID{1}, m_page.DC(), false));
        return text;
    }

    /// Where the text draws each glyph: the nodes stand there.
    static std::vector<POINT> Drawn(Text& text)
    {
        // Laid out again at the call, so that positions read after a commit come from the shifted
        // characters.
        EXPECT_TRUE(text.Frame(0).Format());
        std::vector<POINT> positions;
        // Records without a glyph are skipped, so an index into the result is no character index:
        // in "ab cd ef" c is the third glyph, index 2, but character 3.
        for (const CharOutlineInfo& record : text.GetOutlineInfo(true, false, {-1, -1}))
            if (record.glyph)
                positions.push_back(record.position);
        return positions;
    }

    /// The box of each glyph that the text draws.
    static std::vector<RECT> Boxes(Text& text)
    {
        EXPECT_TRUE(text.Frame(0).Format());
        std::vector<RECT> boxes;
        for (const CharOutlineInfo& record : text.GetOutlineInfo(true, false, {-1, -1}))
            if (record.glyph)
                boxes.push_back(record.outline.GetTightBBox());
        return boxes;
    }

    static RECT Moved(RECT box, POINT by) { return {box.left + by.x, box.top + by.y, box.right + by.x, box.bottom + by.y}; }

    static std::vector<int32_t> NodeSelected(const Text& text)
    {
        std::vector<int32_t> selected;
        for (int32_t i = 0; i < text.NumCharacters(0); ++i)
            if (text.Character({0, i}).IsNodeSelected())
                selected.push_back(i);
        return selected;
    }

    static int32_t CountSelected(Text& text)
    {
        // Starts at -1, so a count that was not written cannot pass for zero. Spaces are left out:
        // with a, b, a space and c selected the answer is 3.
        int32_t printable = -1;
        EXPECT_EQ(text.CountChars(true, &printable, nullptr, nullptr, nullptr), 1);
        return printable;
    }

    static std::vector<Shifts> ShiftsOf(const Text& text)
    {
        // One entry a character, spaces included, so here the indexes do match the characters.
        std::vector<Shifts> shifts;
        for (int32_t i = 0; i < text.NumCharacters(0); ++i)
            shifts.push_back(StoredShiftsOf(text.Character({0, i})));
        return shifts;
    }

    static TXT_KernInfo Drag(Text& text, POINT by)
    {
        // The start point is arbitrary, since the end is reckoned from it and the drag is their
        // difference. The move is left open: the caller must end it.
        const POINT start{kInch, -kInch};
        POINT mapped;
        EXPECT_EQ(text.StartMove(start, mapped), 1);
        TXT_KernInfo kern;
        QmkCrv::Polycurve outlines;
        EXPECT_EQ(text.Move(nullptr, {start.x + by.x, start.y + by.y}, false, true, &kern, outlines, nullptr, nullptr),
                  1);
        return kern;
    }

    static QmkCrv::Polycurve OutlinesOf(Text& text)
    {
        QmkCrv::Polycurve outlines;
        EXPECT_TRUE(text.GetOutlines(outlines, nullptr, nullptr, true, FrameID{1}, nullptr));
        return outlines;
    }
};

TEST_F(NodesAsAHostSeesThem, TheViewShowsAMarkerOnEveryCharacterButSpacesAndARoundOneOnTheBullet)
{
    Text& text = Edited({u"ab cd", u"ef"}, [](TextImp& text) { MakeListItem(text._Paragraph(1)); });
    ASSERT_TRUE(text.Character({1, 0}).IsBullet());
    ASSERT_EQ(m_objects->registered.size(), 1u) << "the view is given the nodes";

    // Reaches half an inch left of the text's origin, so that a marker at the start of a line is
    // not cut off.
    HostControl::PageBitmap view{RECT{-kInch / 2, 0, 6 * kInch, -2 * kInch}, 96};
    view.Fill(kPaper);
    ASSERT_TRUE(m_objects->registered[0]->Draw(view.DC()));

    const std::vector<POINT> drawn = Drawn(text);
    ASSERT_EQ(drawn.size(), 7u) << "a, b, c, d, the bullet, e and f; the space draws nothing";
    constexpr size_t kBullet = 4;
    const int32_t corner = kMarkerPixels / 2;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const POINT pixel = view.PixelOf(drawn[i]);
        EXPECT_EQ(view.ColorAt(pixel.x, pixel.y), RGB(255, 255, 255)) << i << ": a free marker";
        const COLORREF atCorner = view.ColorAt(pixel.x - corner, pixel.y - corner);
        if (i == kBullet)
            EXPECT_NE(atCorner, RGB(0, 0, 0)) << "an ellipse leaves its box's corners";
        else
            EXPECT_EQ(atCorner, RGB(0, 0, 0)) << i << ": a rectangle's corner";
    }
    // Every marker is a white square with a border, and there is nothing else.
    EXPECT_LE(view.CountInked(kPaper), int64_t(drawn.size()) * kMarkerPixels * kMarkerPixels);

    int32_t printable = 0, others = 0, bullets = 0;
    // The six letters are printable, the space is the one other character, and the bullet has a
    // count of its own.
    ASSERT_EQ(text.CountChars(false, &printable, &others, &bullets, nullptr), 1);
    EXPECT_EQ(std::vector({printable, others, bullets}), std::vector({6, 1, 1}));

    text.EndEdit(m_page.DC(), nullptr, false);
    EXPECT_TRUE(m_objects->registered.empty()) << "the markers leave the view with the edit";
}

TEST_F(NodesAsAHostSeesThem, AClickARectangleAndAPolygonSelectTheNodesTheyCoverAndTheCountAgrees)
{
    Text& text = Edited({u"ab cd ef"});
    const std::vector<POINT> node = Drawn(text);
    ASSERT_EQ(node.size(), 6u);
    const POINT a = node[0], b = node[1], c = node[2], e = node[4], f = node[5];

    EXPECT_EQ(text.SelectChar(m_page.DC(), Around(a), EnableType::Select, nullptr, nullptr, nullptr), 1);
    EXPECT_THAT(NodeSelected(text), ElementsAre(0));
    EXPECT_EQ(CountSelected(text), 1);

    const RECT bToC{b.x - 10, b.y - 10, c.x + 10, c.y + 10};
    EXPECT_EQ(text.MarqueeSelectRect(m_page.DC(), bToC, EnableType::Select), 1);
    EXPECT_THAT(NodeSelected(text), ElementsAre(0, 1, 2, 3)) << "b, the space between and c join a";
    EXPECT_EQ(CountSelected(text), 3);

    // The corners lie just outside the nodes of e and f, so those two are caught while the space
    // before them, character 5, is not.
    const POINT triangle[] = {{e.x - 10, e.y - 10}, {f.x + 10, f.y - 10}, {f.x + 10, f.y + kSize}};
    EXPECT_EQ(text.MarqueeSelectRgn(m_page.DC(), triangle, 3, EnableType::Select), 1);
    EXPECT_THAT(NodeSelected(text), ElementsAre(0, 1, 2, 3, 6, 7));
    EXPECT_EQ(CountSelected(text), 5);

    EXPECT_EQ(text.SelectChar(m_page.DC(), Around(a), EnableType::Deselect, nullptr, nullptr, nullptr), 1);
    // Both covered nodes are already selected, so toggling turns them off. With a deselected as
    // well, {0, 1, 2, 3, 6, 7} becomes {1, 2, 3}, of which two are printable.
    EXPECT_EQ(text.MarqueeSelectRgn(m_page.DC(), triangle, 3, EnableType::Toggle), 1);
    EXPECT_THAT(NodeSelected(text), ElementsAre(1, 2, 3));
    EXPECT_EQ(CountSelected(text), 2);
}

TEST_F(NodesAsAHostSeesThem, ACommittedDragShiftsOnlyTheSelectedAndACancelledOneChangesNothing)
{
    Text& text = Edited({u"abcd"});
    const std::vector<POINT> node = Drawn(text);
    ASSERT_EQ(node.size(), 4u);
    const std::vector<RECT> boxes = Boxes(text);
    const RECT bAndC{node[1].x - 10, node[1].y - 10, node[2].x + 10, node[2].y + 10};
    ASSERT_EQ(text.MarqueeSelectRect(m_page.DC(), bAndC, EnableType::Select), 1);
    ASSERT_THAT(NodeSelected(text), ElementsAre(1, 2));

    // At this size 1000 page units make one unit of shift: 10000 across gives 10 and 20000 up
    // gives 20.
    EXPECT_EQ(Drag(text, {10000, 20000}), (TXT_KernInfo{.vShift = 20, .hShift = 10, .angle = 0}));
    ASSERT_EQ(text.EndMove(m_page.DC(), true), 1);
    EXPECT_THAT(ShiftsOf(text), ElementsAre(Shifts{0, 0}, Shifts{10, 20}, Shifts{10, 20}, Shifts{0, 0}));
    const std::vector<RECT> moved = Boxes(text);
    EXPECT_THAT(moved, ElementsAre(boxes[0], Moved(boxes[1], {10000, 20000}), Moved(boxes[2], {10000, 20000}),
                                   boxes[3]));
    const std::vector<POINT> drawn = Drawn(text);

    // Taken after the first drag is committed, so a cancelled drag must return to shifts of 10 and
    // 20, not to zero.
    const QmkCrv::Polycurve committed = OutlinesOf(text);
    Drag(text, {30000, -15000});
    ASSERT_NE(OutlinesOf(text), committed) << "while dragged the characters are drawn where they are dragged";
    // Passing false drops the 30 across and 15 down of the second drag.
    EXPECT_EQ(text.EndMove(m_page.DC(), false), 1);
    EXPECT_THAT(ShiftsOf(text), ElementsAre(Shifts{0, 0}, Shifts{10, 20}, Shifts{10, 20}, Shifts{0, 0}));
    EXPECT_EQ(Drawn(text), drawn);
    EXPECT_EQ(Boxes(text), moved);
    EXPECT_EQ(OutlinesOf(text), committed);
}

} // namespace
