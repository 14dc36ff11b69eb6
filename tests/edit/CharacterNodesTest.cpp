/*
 * Checks node editing of a text, where characters carry small markers that a user can click,
 * marquee-select and drag to shift the characters. Most tests lay a text out, begin the node edit
 * session on a frame, select through a hit, a region or the character's own flag, and then compare
 * markers, counts or stored shifts. The selection lives on the characters and the markers mirror
 * it, so a test can set one and look at the other. A drag runs in the order start, move, end, and
 * it changes the stored shifts only when its end commits them. Markers reach the screen through
 * the registration with the view's transient objects, which the tests watch through a recording
 * double.
 */
#include <gmock/gmock.h>

#include <QmkTxt/EmbeddedGraphic.h>

#include <algorithm>
#include <filesystem>

#include "chars/Character.h"
#include "edit/CharacterNodes.h"
#include "format/Formatter.h"
#include "format/Line.h"
#include "glyphs/GlyphClusterList.h"
#include "glyphs/GlyphCluster.h"
#include "support/CountedGraphic.h"
#include "support/Layout.h"
#include "support/NodeEditingTest.h"

namespace {

using QmkTxt::CharIndex;
using QmkTxt::CharOutlineInfo;
using QmkTxt::FrameID;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

/// A text in a document whose one view has transient objects that count what they are asked, and a page to draw on.
class CharacterNodes : public NodeEditingTest
{
protected:
    // A mid grey page keeps three results apart when pixels are read back: white marker fill,
    // black marker fill or edge, and page that nothing was drawn on.
    CharacterNodes() { m_page.Fill(RGB(200, 200, 200)); }

    /// A text whose node object holds a rectangle and an ellipse marker, registered with the view.
    TextImp::CharacterNodes& TwoMarkersShown(TextImp& text)
    {
        // This needs no edit session: the markers are put in by hand at fixed places, so tests of
        // registration don't depend on layout.
        TextImp::CharacterNodes& nodes = text.GetCharacterNodes();
        nodes.AddMarker(std::make_unique<Transient::Rectangle>(SIZE{7, 7}, POINT{100, 200}, Transient::SurfaceStyle{}));
        nodes.AddMarker(std::make_unique<Transient::Ellipse>(SIZE{7, 7}, POINT{300, 200}, Transient::SurfaceStyle{}));
        // The registration is brought up to date after the markers are in; a test then finds the
        // node object itself in the view's list, once, not an entry per marker.
        nodes.SyncRegistration(text.GetTransientObjectMgr());
        return nodes;
    }

    /// Every character in the large size, laid out, and edited by its nodes.
    TextImp& Edited(Paragraphs paragraphs, void (*prepare)(TextImp&) = nullptr,
                    const FRAMEDATA& frame = RectangleFrame(6 * kInch, 9 * kInch))
    {
        // The order matters: prepare changes the paragraphs before the layout, and the layout
        // stands before the session begins, so the first markers are already placed from final
        // positions.
        TextImp& text = Formatted(Enlarged(MakeText(paragraphs, frame), prepare));
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(text.BeginEdit(EditMode::CharacterNodes, FrameID{1}, m_page.DC(), false));
        return text;
    }

    /// Where each character's cluster starts in its frame, from the outlines that the text draws.
    static std::vector<POINT> PenPositions(TextImp& text)
    {
        std::vector<POINT> positions;
        // The positions are in the space of the frame, without its transformation and without
        // shifts set by a drag. Tests that turn the frame or commit a drag add these themselves.
        for (const CharOutlineInfo& record : text.GetOutlineInfo(true, false, {-1, -1})) {
            if (record.glyph)
                positions.push_back(record.position);
        }
        return positions;
    }

    // The centres come in the order in which the markers are held, which no test relies on;
    // comparisons with other positions are made unordered.
    static std::vector<POINT> MarkerCentres(const TextImp::CharacterNodes& nodes)
    {
        std::vector<POINT> centres;
        for (const auto& marker : nodes.GetMarkers())
            centres.push_back(marker->GetCentre());
        return centres;
    }

    /// The node of a character is where its cluster starts.
    static POINT NodeOf(const TextImp& text, CharIndex index)
    {
        // Goes from the character up through its cluster and the cluster's list to the line. The
        // pointers are followed unchecked, so the text must be laid out before this is called.
        const WGlyphCluster& cluster = *text._Character(index).GetGlyphCluster();
        const WLine& line = *cluster.GetList()->GetOwner();
        return text._Formatter().GetCharPosition(line._Paragraph(), line, index.character);
    }

    // Indexes come in ascending order and include spaces, which can be selected although they show
    // no marker.
    static std::vector<int32_t> NodeSelected(const TextImp& text, int32_t paragraph = 0)
    {
        std::vector<int32_t> selected;
        for (int32_t i = 0; i < text.NumCharacters(paragraph); ++i) {
            if (text._Character({paragraph, i}).IsNodeSelected())
                selected.push_back(i);
        }
        return selected;
    }

    static int32_t Count(TextImp& text, bool selectedOnly)
    {
        // Starts at -1, which no count can be, so a call that leaves the argument unwritten shows
        // up as a wrong number.
        int32_t printable = -1;
        EXPECT_EQ(text.CountChars(selectedOnly, &printable, nullptr, nullptr, nullptr), 1);
        return printable;
    }

    // Reads the first paragraph only. A Shifts value names the horizontal shift first, whereas
    // TXT_KernInfo has the vertical one first, so {10, 20} here matches vShift 20 and hShift 10
    // there.
    static std::vector<Shifts> ShiftsOf(const TextImp& text)
    {
        std::vector<Shifts> shifts;
        for (int32_t i = 0; i < text.NumCharacters(0); ++i)
            shifts.push_back(StoredShiftsOf(text._Character({0, i})));
        return shifts;
    }

    /// Drags the node-selected characters by the offset, in document units.
    static TXT_KernInfo Drag(TextImp& text, POINT by, bool horizontalOnly)
    {
        // Only the distance from this point counts, so the start need not lie on a node. Document
        // y grows upwards: a positive by.y drags up the page.
        const POINT start{kInch, -kInch};
        POINT mapped;
        // Starts the drag and moves it once, but leaves it open. The caller must finish with
        // EndMove, which decides whether the shifts are kept, and can look at the text in between.
        EXPECT_EQ(text.StartMove(start, mapped), 1);
        TXT_KernInfo kern;
        QmkCrv::Polycurve outlines;
        EXPECT_EQ(text.Move(nullptr, {start.x + by.x, start.y + by.y}, horizontalOnly, true, &kern, outlines, nullptr,
                            nullptr),
                  1);
        EXPECT_FALSE(outlines.IsEmpty()) << "the host is shown the dragged text";
        return kern;
    }
};

// The text is not being edited here, so the markers disappear because of the call itself and not
// because a session ends.
TEST_F(CharacterNodes, ClearingTakesTheMarkersAwayFromTheView)
{
    TextImp& text = ParagraphText({u"ab"});
    TextImp::CharacterNodes& nodes = TwoMarkersShown(text);
    ASSERT_THAT(m_objects->registered, ElementsAre(&nodes));
    ASSERT_TRUE(nodes.IsRegistered());
    // Taken after the set-up, so that redraws caused by registering the markers don't count. One
    // redraw is then expected for the whole clearing, not one for each of the two markers.
    const int64_t redrawsBefore = m_objects->redraws;

    static_cast<QmkTxt::Text&>(text).ClearCharacterNodes();

    EXPECT_TRUE(nodes.GetMarkers().empty());
    EXPECT_FALSE(nodes.IsRegistered());
    EXPECT_TRUE(m_objects->registered.empty());
    EXPECT_EQ(m_objects->redraws, redrawsBefore + 1);
}

// The view refers to the node object inside the text; an entry left behind would point to an
// object that is gone.
TEST_F(CharacterNodes, ATextThatGoesWithdrawsItsMarkers)
{
    TextImp& text = ParagraphText({u"ab"});
    TwoMarkersShown(text);

    Delete(text);

    EXPECT_TRUE(m_objects->registered.empty());
}

TEST_F(CharacterNodes, EveryCharacterButSpacesShowsAMarkerAtItsNodeAndABulletARoundOne)
{
    // Paragraph 1 is made a list item in the prepare step, so its bullet is there when the text is
    // laid out and gets a position like the letters.
    TextImp& text = Edited({u"ab cd", u"ef"}, [](TextImp& text) { MakeListItem(text._Paragraph(1)); });
    ASSERT_TRUE(text._Paragraph(1).HasBullet());
    TextImp::CharacterNodes& nodes = text.GetCharacterNodes();
    ASSERT_THAT(m_objects->registered, ElementsAre(&nodes));

    // The spaces draw no outline, so the pen positions of what is drawn are those of the characters with nodes.
    EXPECT_THAT(MarkerCentres(nodes), UnorderedElementsAreArray(PenPositions(text)));
    EXPECT_EQ(nodes.GetMarkers().size(), 7u) << "a, b, c, d, the bullet, e and f";
    int32_t printable = 0, others = 0, bullets = 0;
    ASSERT_EQ(text.CountChars(false, &printable, &others, &bullets, nullptr), 1);
    // The six letters a to f and one bullet make the seven markers; the space is counted under
    // others and has none.
    EXPECT_EQ(printable + bullets, static_cast<int32_t>(nodes.GetMarkers().size()));
    EXPECT_EQ(bullets, 1);
    EXPECT_EQ(others, 1) << "the space";
    // A caller may leave out every count; the call still succeeds.
    EXPECT_EQ(text.CountChars(false, nullptr, nullptr, nullptr, nullptr), 1);

    // The shape tells the bullet apart: its marker is the one ellipse, and the letters have
    // rectangles.
    const auto isEllipse = [](const auto& marker) { return dynamic_cast<Transient::Ellipse*>(marker.get()); };
    EXPECT_EQ(std::ranges::count_if(nodes.GetMarkers(), isEllipse), 1);
    for (const auto& marker : nodes.GetMarkers())
        EXPECT_EQ(marker->GetSize(), (SIZE{kMarkerPixels, kMarkerPixels}));

    // The node object outlives the session, so the reference taken above may still be read after
    // it; what goes is its markers and its registration.
    text.EndEdit(m_page.DC(), nullptr, false);
    EXPECT_TRUE(nodes.GetMarkers().empty());
    EXPECT_TRUE(m_objects->registered.empty());
}

TEST_F(CharacterNodes, MarkersArePaintedWhiteWhenFreeAndBlackWhenSelected)
{
    TextImp& text = Edited({u"ab"});
    const POINT a = NodeOf(text, {0, 0});
    const POINT b = NodeOf(text, {0, 1});
    // Only b is selected, so one drawing shows both states side by side.
    ASSERT_EQ(text.SelectChar(m_page.DC(), Around(b), EnableType::Select, nullptr, nullptr, nullptr), 1);

    ASSERT_TRUE(text.GetCharacterNodes().Draw(m_page.DC()));
    const std::filesystem::path png = std::filesystem::path(testing::TempDir()) / "character-nodes.png";
    // The picture is for a person to look at. The colours below are read from the page in memory,
    // not from this file.
    EXPECT_TRUE(m_page.SavePng(png));

    const POINT pixelA = m_page.PixelOf(a);
    const POINT pixelB = m_page.PixelOf(b);
    EXPECT_EQ(m_page.ColorAt(pixelA.x, pixelA.y), RGB(255, 255, 255));
    EXPECT_EQ(m_page.ColorAt(pixelB.x, pixelB.y), RGB(0, 0, 0));
    // The edge of a free marker is black, and nothing is drawn beyond it.
    EXPECT_EQ(m_page.ColorAt(pixelA.x - kMarkerPixels / 2, pixelA.y), RGB(0, 0, 0));
    // The marker reaches half its width to the left of its centre, so a whole width away the grey
    // of the fixture must still be there.
    EXPECT_EQ(m_page.ColorAt(pixelA.x - kMarkerPixels, pixelA.y), RGB(200, 200, 200));
}

// W is wide, which leaves enough room between two nodes for a click in the middle to miss both.
TEST_F(CharacterNodes, AClickSelectsTheNodeUnderItsCentreAndNothingBetweenNodes)
{
    TextImp& text = Edited({u"WWW"});
    const POINT second = NodeOf(text, {0, 1});
    int bullet = -1, selected = -1, dropCap = -1;

    EXPECT_EQ(text.HitChar(Around(second), &bullet, &selected, &dropCap), 1);
    // The hit test returns 1 for the node it found, while the argument tells that the node isn't
    // selected at present. After SelectChar the same argument holds the state that the click
    // produced.
    EXPECT_EQ(selected, 0);
    EXPECT_THAT(NodeSelected(text), ElementsAre()) << "a hit test changes nothing";

    EXPECT_EQ(text.SelectChar(m_page.DC(), Around(second), EnableType::Select, &bullet, &selected, &dropCap), 1);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(bullet, 0);
    EXPECT_THAT(NodeSelected(text), ElementsAre(1));

    const POINT between{(NodeOf(text, {0, 0}).x + second.x) / 2, second.y};
    // Toggling makes a false hit visible whichever node it takes: node 1 would lose its selection
    // and node 0 would gain one.
    EXPECT_EQ(text.SelectChar(m_page.DC(), Around(between), EnableType::Toggle, nullptr, nullptr, nullptr), 0);
    EXPECT_THAT(NodeSelected(text), ElementsAre(1));

    EXPECT_EQ(text.SelectChar(m_page.DC(), Around(second), EnableType::Toggle, nullptr, &selected, nullptr), 1);
    EXPECT_EQ(selected, 0);
    EXPECT_THAT(NodeSelected(text), ElementsAre());
}

TEST_F(CharacterNodes, ARectangleAndAPolygonSelectTheNodesInside)
{
    // Indexes count the spaces: a 0, b 1, space 2, c 3, d 4, space 5, e 6, f 7.
    TextImp& text = Edited({u"ab cd ef"});
    const POINT b = NodeOf(text, {0, 1});
    const POINT c = NodeOf(text, {0, 3});
    const POINT e = NodeOf(text, {0, 6});
    const POINT f = NodeOf(text, {0, 7});

    // From just before b to just after c, the host's rectangle given bottom up.
    const RECT words{b.x - 10, b.y - 10, c.x + 10, c.y + 10};
    EXPECT_EQ(text.MarqueeSelectRect(m_page.DC(), words, EnableType::Select), 1);
    // The space at index 2 is selected along with its neighbours, even though it has no marker to
    // be seen.
    EXPECT_THAT(NodeSelected(text), ElementsAre(1, 2, 3));
    EXPECT_EQ(Count(text, true), 2) << "b and c; the space is no printable character";

    const POINT triangle[] = {{e.x - 10, e.y - 10}, {f.x + 10, f.y - 10}, {f.x + 10, f.y + kSize}};
    // Toggling touches only what lies inside the polygon: e and f were free and become selected,
    // and 1, 2 and 3 stay as they were.
    EXPECT_EQ(text.MarqueeSelectRgn(m_page.DC(), triangle, 3, EnableType::Toggle), 1);
    EXPECT_THAT(NodeSelected(text), ElementsAre(1, 2, 3, 6, 7));
    EXPECT_EQ(Count(text, true), 4);
    EXPECT_EQ(Count(text, false), 6);

    // The triangle covers e and f, which are selected, so a count of zero that was ignored would
    // be seen as a lost selection.
    EXPECT_EQ(text.MarqueeSelectRgn(m_page.DC(), triangle, 0, EnableType::Deselect), 0);
    EXPECT_EQ(text.MarqueeSelectRgn(m_page.DC(), nullptr, 3, EnableType::Deselect), 0);
    EXPECT_THAT(NodeSelected(text), ElementsAre(1, 2, 3, 6, 7)) << "no polygon changes nothing";

    EXPECT_EQ(text.MarqueeSelectRect(m_page.DC(), words, EnableType::Deselect), 1);
    EXPECT_THAT(NodeSelected(text), ElementsAre(6, 7));

    // Looks at the style of the markers and not at the characters, so it shows that the markers
    // followed the change of selection without the test drawing them anew.
    const auto blackMarkers = [&] {
        return std::ranges::count_if(text.GetCharacterNodes().GetMarkers(), [](const auto& marker) {
            return marker->GetStyle() == Transient::DefaultSurfaceStyle::kSelected;
        });
    };
    EXPECT_EQ(blackMarkers(), 2) << "the markers show the selection";
    EXPECT_EQ(text.DeselectChars(m_page.DC(), true, true, false), 1);
    EXPECT_THAT(NodeSelected(text), ElementsAre());
    EXPECT_EQ(blackMarkers(), 0);
}

TEST_F(CharacterNodes, ADropCapIsCountedApartAndKeepsItsNodeWhenOnlyTheOthersAreDeselected)
{
    TextImp& text = Edited({u"Once upon"}, [](TextImp& text) { TurnDropCapOn(text._Paragraph(0)); });
    ASSERT_TRUE(text._Character({0, 0}).IsDropCap());
    // The flag is set on the characters directly, the space included, since counting and
    // deselecting work from the characters and need no click.
    for (int32_t i = 0; i < text.NumCharacters(0); ++i)
        text._Character({0, i}).SetNodeSelected(true);

    int32_t printable = 0, others = 0, bullets = 0, dropCaps = 0;
    ASSERT_EQ(text.CountChars(true, &printable, &others, &bullets, &dropCaps), 1);
    // Of the nine characters of "Once upon", O is the drop cap, the space is an other, and n, c,
    // e, u, p, o, n are the seven printable ones.
    EXPECT_EQ(std::vector({printable, others, bullets, dropCaps}), std::vector({7, 1, 0, 1}));
    ASSERT_EQ(text.CountChars(true, &printable, &others, &bullets, nullptr), 1);
    EXPECT_EQ(printable, 8) << "without a count of its own the drop cap is an ordinary character";

    // The last flag speaks for the drop cap. With it off character 0 stays selected, and the next
    // call with only that flag on clears it.
    EXPECT_EQ(text.DeselectChars(m_page.DC(), true, true, false), 1);
    EXPECT_THAT(NodeSelected(text), ElementsAre(0));
    EXPECT_EQ(text.DeselectChars(m_page.DC(), false, false, true), 1);
    EXPECT_THAT(NodeSelected(text), ElementsAre());
}

TEST_F(CharacterNodes, ACommittedDragAddsTheOffsetToTheShiftsOfTheSelectedCharacters)
{
    TextImp& text = Edited({u"abcd"});
    for (const int32_t i : {1, 2})
        text._Character({0, i}).SetNodeSelected(true);

    const TXT_KernInfo kern = Drag(text, {10000, 20000}, false);
    // At this type size one step of a shift is 1000 document units, so 10000 across and 20000 up
    // become 10 and 20.
    EXPECT_EQ(kern, (TXT_KernInfo{.vShift = 20, .hShift = 10, .angle = 0})) << "the host's feedback";
    EXPECT_EQ(text.EndMove(m_page.DC(), true), 1);

    EXPECT_THAT(ShiftsOf(text), ElementsAre(Shifts{0, 0}, Shifts{10, 20}, Shifts{10, 20}, Shifts{0, 0}));
    // The commit stores the shifts on the characters; the text is laid out again before the
    // cluster's own offsets are read. There they are in document units again: 10 steps are 10000.
    Formatted(text);
    const WGlyphCluster& moved = *text._Character({0, 1}).GetGlyphCluster();
    EXPECT_EQ(moved.GetX(), 10000);
    EXPECT_EQ(moved.GetY(), 20000);
}

TEST_F(CharacterNodes, ADragInATurnedFrameShiftsAlongTheFramesOwnAxes)
{
    FRAMEDATA frame = RectangleFrame(4 * kInch, 2 * kInch);
    MATRIX place;
    // The quarter turn comes first and the translation after it, so the frame turns about its own
    // origin and is then put in its place on the page.
    UTLRotateMatrix(place, 90'000'000);
    UTLTranslateMatrix(place, kInch, -kInch);
    frame.SetTransformationMatrix(place);
    TextImp& text = Edited({u"abcd"}, nullptr, frame);
    std::vector<POINT> turned = PenPositions(text);
    // Pen positions are in the frame's space and markers in the page's, so the frame's matrix has
    // to be applied before the two can be compared.
    place.TransformPoints(turned);
    EXPECT_THAT(MarkerCentres(text.GetCharacterNodes()), UnorderedElementsAreArray(turned))
        << "the nodes turn with the frame";
    text._Character({0, 1}).SetNodeSelected(true);

    // A quarter turn anticlockwise makes the page's up the frame's left.
    const TXT_KernInfo kern = Drag(text, {10000, 20000}, false);
    // The frame's x axis points up the page and its y axis to the left. The 20000 up the page
    // therefore become a horizontal shift of +20, and the 10000 to the right a vertical shift of
    // -10.
    EXPECT_EQ(kern, (TXT_KernInfo{.vShift = -10, .hShift = 20, .angle = 0}));
    EXPECT_EQ(text.EndMove(m_page.DC(), true), 1);
    EXPECT_THAT(ShiftsOf(text), ElementsAre(Shifts{0, 0}, Shifts{20, -10}, Shifts{0, 0}, Shifts{0, 0}));
}

TEST_F(CharacterNodes, OnlyTheActiveViewShowsTheMarkers)
{
    const auto other = std::make_shared<HostControl::TransientObjects>();
    HostControl::View second;
    second.transientObjects = other;
    m_document.views = {&m_view, &second};
    TextImp& text = Edited({u"ab"});
    TextImp::CharacterNodes& nodes = text.GetCharacterNodes();
    // Puts the nodes into the second view by hand, so that the drawing below has a registration to
    // withdraw and not merely one to avoid.
    other->RegisterObject(&nodes);

    ASSERT_EQ(text.RenderGlyphClusterNodes(m_page.DC(), -1, false, true), 1);

    EXPECT_THAT(m_objects->registered, ElementsAre(&nodes));
    EXPECT_TRUE(other->registered.empty());
    // Beginning the edit has already made the two markers; drawing the nodes again replaces them
    // and doesn't add two more.
    EXPECT_EQ(nodes.GetMarkers().size(), 2u);
}

TEST_F(CharacterNodes, AHorizontalOnlyDragPutsTheCharactersOnTheBaseline)
{
    TextImp& text = Edited({u"abc"});
    text._Character({0, 1}).SetNodeSelected(true);
    // Gives b a vertical shift first; without it the later return to the baseline would prove
    // nothing.
    Drag(text, {10000, 20000}, false);
    ASSERT_EQ(text.EndMove(m_page.DC(), true), 1);
    ASSERT_EQ(ShiftsOf(text)[1], (Shifts{10, 20}));
    Formatted(text);

    const TXT_KernInfo kern = Drag(text, {-5000, 30000}, true);
    // The feedback is the shift that results, not the distance dragged: 10 from before less 5
    // gives 5. The 30000 upwards is ignored, and the earlier vertical shift of 20 is dropped to 0.
    EXPECT_EQ(kern, (TXT_KernInfo{.vShift = 0, .hShift = 5, .angle = 0}));
    EXPECT_EQ(text.EndMove(m_page.DC(), true), 1);
    EXPECT_THAT(ShiftsOf(text), ElementsAre(Shifts{0, 0}, Shifts{5, 0}, Shifts{0, 0}));
}

TEST_F(CharacterNodes, ACancelledDragLeavesShiftsAndDrawingAsTheyWere)
{
    TextImp& text = Edited({u"abcd"});
    text._Character({0, 2}).SetNodeSelected(true);
    const std::vector<Shifts> shifts = ShiftsOf(text);
    const std::vector<POINT> drawn = PenPositions(text);
    QmkCrv::Polycurve before;
    ASSERT_TRUE(text.GetOutlines(before, nullptr, nullptr, true, FrameID{1}, nullptr));

    Drag(text, {30000, -15000}, false);
    QmkCrv::Polycurve during;
    // Must be taken between the move and its end, while the dragged position is still on show. If
    // it were equal to the outlines from before, the comparison after cancelling would pass
    // without a drag having done anything.
    ASSERT_TRUE(text.GetOutlines(during, nullptr, nullptr, true, FrameID{1}, nullptr));
    ASSERT_NE(during, before) << "the dragged character is shown where it is dragged";
    // Cancelling is a regular end of a drag and reports success, as committing does.
    EXPECT_EQ(text.EndMove(m_page.DC(), false), 1);

    EXPECT_EQ(ShiftsOf(text), shifts);
    EXPECT_EQ(PenPositions(text), drawn);
    QmkCrv::Polycurve after;
    ASSERT_TRUE(text.GetOutlines(after, nullptr, nullptr, true, FrameID{1}, nullptr));
    EXPECT_EQ(after, before);
}

TEST_F(CharacterNodes, WhenADragEndsEveryNodeIsShownWhereItsCharacterStands)
{
    constexpr int32_t kDragX = 10000;
    constexpr int32_t kDragY = 20000;
    // Each of the four combinations gets a text of its own, so no shift from one round reaches the
    // next.
    for (const bool commit : {false, true}) {
        for (const bool moved : {false, true}) {
            // Left-aligned lines are broken anew when the characters are let go.
            TextImp& text = Edited({u"abcd"}, [](TextImp& text) {
                text._Paragraph(0).GetAttributes().SetJustify(TXT_Justify::Left);
            });
            text._Character({0, 2}).SetNodeSelected(true);
            POINT mapped;
            ASSERT_EQ(text.StartMove({kInch, -kInch}, mapped), 1);
            QmkCrv::Polycurve outlines;
            ASSERT_EQ(text.Move(nullptr, {kInch + kDragX, -kInch + kDragY}, false, moved, nullptr, outlines, nullptr,
                                nullptr),
                      1);
            ASSERT_EQ(text.EndMove(m_page.DC(), commit), 1);

            // A node stands where its character is drawn: at the pen plus the character's shifts.
            Formatted(text);
            // One entry per letter in text order, so entry 2 is the c that is dragged; the size is
            // asserted before it is indexed.
            std::vector<POINT> nodes = PenPositions(text);
            ASSERT_EQ(nodes.size(), 4u);
            // Only the commit decides whether the node ends up shifted. The moved argument of Move
            // makes no difference to the final place, even when it is false.
            if (commit)
                nodes[2] = {nodes[2].x + kDragX, nodes[2].y + kDragY};
            EXPECT_THAT(MarkerCentres(text.GetCharacterNodes()), UnorderedElementsAreArray(nodes))
                << "committed " << commit << ", moved " << moved;
        }
    }
}

TEST_F(CharacterNodes, AMoveNeedsNodeEditingAndADragWithoutSelectionReportsNoShift)
{
    TextImp& text = ParagraphText({u"abc"});
    // Laid out but not in node editing, so the missing session is the reason why the three calls
    // return 0.
    Formatted(text);
    POINT mapped;
    QmkCrv::Polycurve outlines;
    EXPECT_EQ(text.StartMove({0, 0}, mapped), 0);
    EXPECT_EQ(text.Move(nullptr, {10, 10}, false, true, nullptr, outlines, nullptr, nullptr), 0);
    EXPECT_EQ(text.EndMove(nullptr, true), 0);

    TextImp& edited = Edited({u"abc"});
    // Drag also expects non-empty outlines, so the host gets something to show even when no
    // character is selected; the drag runs to its end and its shift stays zero.
    const TXT_KernInfo kern = Drag(edited, {10000, 20000}, false);
    EXPECT_EQ(kern, TXT_KernInfo{});
    EXPECT_EQ(edited.EndMove(m_page.DC(), true), 1);
    EXPECT_THAT(ShiftsOf(edited), ElementsAre(Shifts{}, Shifts{}, Shifts{}));
}

TEST_F(CharacterNodes, OneSelectedCharacterIsToldApartAsBulletOrGraphic)
{
    CountedGraphic picture;
    const EmbeddedGraphic graphic = EmbeddedGraphic::Adopt(&picture);
    TextImp& text = ParagraphText({u"aXb", u"item"});
    // The X at index 1 becomes the graphic, so the ranges below still count it as one character.
    MakeInlineGraphic(text._Paragraph(0), 1, graphic);
    MakeListItem(text._Paragraph(1));
    ASSERT_TRUE(text._Paragraph(1).HasBullet());

    struct Case
    {
        CharIndex from, to;
        int graphicSelected, bulletSelected;
    };
    // Ranges exclude their end. The graphic or the bullet counts only when it is the whole
    // selection: {0, 1} to {0, 3} takes in the b as well, and {0, 1} to {0, 1} is a mere caret
    // before the graphic.
    const Case cases[] = {
        {{0, 1}, {0, 2}, 1, 0},
        {{0, 0}, {0, 1}, 0, 0},
        {{0, 1}, {0, 3}, 0, 0},
        {{1, 0}, {1, 1}, 0, 1},
        {{1, 1}, {1, 2}, 0, 0},
        {{0, 1}, {0, 1}, 0, 0},
    };
    for (const auto& [from, to, graphicSelected, bulletSelected] : cases) {
        text.GetStreamInfo().selection.SetSelection(QmkTxt::CharRange(from, to));
        EXPECT_EQ(text.IsSingleCharSelGraphic(), graphicSelected) << from.paragraph << ", " << from.character;
        EXPECT_EQ(text.IsSingleCharSelBullet(), bulletSelected) << from.paragraph << ", " << from.character;
        // Read before the call in every round. The handle is still alive at the comparison and
        // lets go when the round ends, so the count must be one higher for the graphic and
        // unchanged otherwise.
        const int references = picture.references;
        const EmbeddedGraphic held = text.GetSingleCharSelEG_Data();
        EXPECT_EQ(held.Get(), graphicSelected ? &picture : nullptr);
        EXPECT_EQ(picture.references, references + graphicSelected) << "the caller holds a reference of its own";
    }
    // The picture goes with this test, so the text must go first.
    Delete(text);
}

TEST_F(CharacterNodes, ADragInAFrameThatShowsNoTextMovesNothingAndReportsTheShiftsAsTheyAre)
{
    TextImp& text = MakeText({u"abc"}, RectangleFrame(6 * kInch, 2 * kInch));
    // The short text fits into the first frame, which leaves this one, number 2, without any line.
    FRAMEDATA empty = RectangleFrame(2 * kInch, 2 * kInch, 2);
    MATRIX place;
    UTLTranslateMatrix(place, 3 * kInch, 0);
    empty.SetTransformationMatrix(place);
    AppendFrame(text, empty);
    Formatted(text);
    ASSERT_TRUE(text.BeginEdit(EditMode::CharacterNodes, FrameID{2}, m_page.DC(), false));
    text._Character({0, 1}).SetNodeSelected(true);

    // The edit frame is moved three inches to the right, so four inches on the page are one inch
    // in the frame. The mapped point is filled in although the start returns 0.
    const POINT start{4 * kInch, -kInch};
    POINT mapped{};
    EXPECT_EQ(text.StartMove(start, mapped), 0);
    EXPECT_EQ(mapped, (POINT{kInch, -kInch})) << "in the edit frame's own space";
    // Values that aren't zero show that Move writes the feedback even when it returns 0.
    TXT_KernInfo kern{.vShift = -1, .hShift = -1, .angle = -1};
    QmkCrv::Polycurve outlines;
    EXPECT_EQ(text.Move(nullptr, {start.x + 10000, start.y + 20000}, false, true, &kern, outlines, nullptr, nullptr),
              0);
    EXPECT_EQ(kern, TXT_KernInfo{});
    // Ending succeeds here because node editing is on, unlike the call outside a session, which
    // returns 0.
    EXPECT_EQ(text.EndMove(m_page.DC(), true), 1);
    EXPECT_THAT(ShiftsOf(text), ElementsAre(Shifts{}, Shifts{}, Shifts{}));
}

} // namespace
