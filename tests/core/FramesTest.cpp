/*
 * Exercises the frames of a text: their order and lookup by identity, the records exchanged with
 * the host, bounding boxes, visibility, and the characters that belong to one frame. Small texts
 * are built either from bare square frames or from paragraphs in frames one line high, which makes
 * it predictable which line lands in which frame. Tests of characters per frame need the text to
 * be formatted first, because a frame's share follows from the lines laid out in it. Vertical
 * extents run downward as negative numbers.
 */
#include "support/Geometry.h"
#include "support/Layout.h"
#include "support/TextTest.h"

#include <QmkTxt/FittedText.h>

namespace {

using QmkTxt::FrameID;
using IDs = std::vector<uint64_t>;

FRAMEDATA Square(uint64_t id)
{
    return RectangleFrame(kInch, kInch, id);
}

// Reduces the frames to their identities in array order, so that order can be compared as a plain
// list.
IDs IDsOf(const FRAMEARRAY& frames)
{
    IDs ids;
    for (const auto& frame : frames)
        ids.push_back(static_cast<uint64_t>(frame->GetID()));
    return ids;
}

class Frames : public TextTest
{
protected:
    /// A text of square frames, without paragraphs.
    TextImp& TextWithFrames(const IDs& ids, bool artistic = false)
    {
        TextImp& text = Keep(CreateTEXT(m_info, nullptr, artistic));
        // Inserting at the null identity with after set to false appends, so the frames end up in
        // the order of the list.
        for (const uint64_t id : ids)
            text.InsertFrame(Square(id), FrameID::Null, /*after=*/false);
        return text;
    }
};

// An identity that is not in the text stands for the first frame. With frames 1 and 2, inserting 9
// before the unknown 7 gives 9, 1, 2, and after it 1, 9, 2. The same rule makes the frame after 7
// the second one, and deleting 7 removes frame 1.
TEST_F(Frames, AreInsertedByIdentityAndAnUnknownOneMeansTheFirst)
{
    const struct
    {
        uint64_t at;
        bool after;
        IDs order;
    } cases[] = {
        {0, false, {1, 2, 9}}, {2, false, {1, 9, 2}}, {2, true, {1, 2, 9}}, {7, false, {9, 1, 2}}, {7, true, {1, 9, 2}},
    };
    for (const auto& [at, after, order] : cases) {
        TextImp& text = TextWithFrames({1, 2});
        text.InsertFrame(Square(9), FrameID{at}, after);
        EXPECT_EQ(IDsOf(text.Frames()), order) << at << ", " << after;
    }

    TextImp& text = TextWithFrames({1, 2, 3});
    EXPECT_EQ(text.GetNextFrameID(FrameID{7}), FrameID{2});
    EXPECT_EQ(text.GetNextFrameID(FrameID{3}), FrameID::Null);
    EXPECT_EQ(text.GetPrevFrameID(FrameID{1}), FrameID::Null);
    text.DeleteFrame(FrameID{7});
    EXPECT_EQ(IDsOf(text.Frames()), (IDs{2, 3}));
}

TEST_F(Frames, ATextWithoutAnyAnswersForNone)
{
    TextImp& text = TextWithFrames({});
    FRAMEDATA data;
    text.DeleteFrame(FrameID{1});
    EXPECT_EQ(text.GetFirstFrameID(), FrameID::Null);
    EXPECT_EQ(text.GetLastFrameID(), FrameID::Null);
    EXPECT_FALSE(text.GetFrameData(FrameID{1}, data));
    EXPECT_FALSE(text.SetFrameData(FrameID{1}, data));
}

TEST_F(Frames, OnlyAPlainRectangleKeepsItsAutomaticHeight)
{
    // Gives a square frame the automatic height flag, applies one more change, stores the record
    // and returns what the frame then answers. The answer is an integer, -1 for kept and 0 for
    // dropped.
    const auto heightAfter = [&](auto change, const QmkTxt::SetFrameOptions& options = {}) {
        FRAMEDATA data = Square(1);
        data.SetIsAutoFrameHeight(true);
        change(data);
        TextImp& text = TextWithFrames({1});
        text.SetFrameData(FrameID{1}, data, options);
        return text.Frame(0).IsAutoFrameHeight();
    };
    const auto threeColumns = [](bool equal) {
        return [equal](FRAMEDATA& data) {
            data.SetColumns({.count = 3, .equalWidth = equal, .column = {{{100, 10}, {200, 10}, {300, 0}}}});
        };
    };
    const auto centred = [](FRAMEDATA& data) { data.SetVJustify(TXT_VJustify::Centre); };

    EXPECT_EQ(heightAfter(threeColumns(true)), -1);
    EXPECT_EQ(heightAfter(threeColumns(false)), 0);
    // Centring drops the automatic height unless the caller passes keepVJustify.
    EXPECT_EQ(heightAfter(centred), 0);
    EXPECT_EQ(heightAfter(centred, {.keepVJustify = true}), -1);
    EXPECT_EQ(heightAfter([](FRAMEDATA& data) { data.SetIsRectangular(false); }), 0);
}

TEST_F(Frames, TheHostsRecordHasNoPathAndOutlivesItsFrame)
{
    FRAMEDATA triangle;
    triangle.SetID(FrameID{2});
    triangle.GetPolygon().SetCurve(ClosedPath({{0, 0}, {900, 0}, {0, -900}}));
    TextImp& text = TextWithFrames({1});
    text.InsertFrame(triangle, FrameID::Null, /*after=*/false);
    text._Frame(1).SetFittedTextParamters(std::make_shared<FITTED_TEXT_PARAMETERS>());
    // Remembered to prove that GetFrameData copies the outline: the record must hold another
    // object, which can then outlive the frame.
    const QmkCrv::SimplePolypoly* framesEdges = text.Frame(1).GetPolygon().GetSimplePolypoly();

    FRAMEDATA record;
    ASSERT_TRUE(text.GetFrameData(FrameID{2}, record));
    EXPECT_EQ(record.GetFittedTextParamters(), nullptr);
    EXPECT_NE(record.GetPolygon().GetSimplePolypoly(), framesEdges);
    // The record carries no fitted text parameters, and storing it must not take them away from
    // the frame, which stays fitted to its path.
    text.SetFrameData(FrameID{2}, record);
    EXPECT_TRUE(text.Frame(1).IsFittedToPath());

    text.DeleteFrame(FrameID{2});
    EXPECT_EQ(record.GetFrameWidth(), 900);
    // The triangle's slanted side runs from (900, 0) to (0, -900), so (100, -100) lies well inside
    // it.
    EXPECT_TRUE(record.GetPolygon().GetSimplePolypoly()->Contains({100, -100}));
}

TEST_F(Frames, ArraysKeepTheirOrderAndTellFramesTheirText)
{
    TextImp& a = TextWithFrames({1});
    TextImp& b = TextWithFrames({2, 3});
    // Step by step: a becomes 2, 3, 1; b, appended to itself, becomes 2, 3, 2, 3; the swap then
    // exchanges the two. Appending an array to itself must take in the two frames it had at the
    // start, not those being added.
    a._Frames().Insert(b.Frames());
    b._Frames().Append(b.Frames());
    a._Frames().SwapContents(b._Frames());

    EXPECT_EQ(IDsOf(a.Frames()), (IDs{2, 3, 2, 3}));
    EXPECT_EQ(IDsOf(b.Frames()), (IDs{2, 3, 1}));
    // Frame 1 began in a and reached b through the swap, so its link back to the text has to be
    // renewed along with the contents.
    EXPECT_EQ(&b.Frame(2).GetText(), &b);
}

TEST_F(Frames, TheBoxIsSkewedOnlyInTheDocumentsSpace)
{
    TextImp& text = TextWithFrames({1});
    text._Frame(0).SetRectangleSkew(500);
    // The plain box ignores the skew of 500. Transformed, the lower corners shift by 500, which
    // widens the box to one inch plus 500 and puts the lower left corner at x = 500.
    EXPECT_EQ(text.Frame(0).GetBoundingBox().box, (RECT{0, 0, kInch, -kInch}));

    const QmkTxt::FrameBox skewed = text.Frame(0).GetBoundingBox({.transformed = true});
    EXPECT_EQ(skewed.box, (RECT{0, 0, kInch + 500, -kInch}));
    EXPECT_EQ(skewed.corners[3], (POINT{500, -kInch}));
}

TEST_F(Frames, ArtisticTextAnswersItsKnownOutlineBox)
{
    TextImp& text = TextWithFrames({1}, /*artistic=*/true);
    // Deliberately unlike the square frame, so that an answer computed from the frame would not
    // match.
    constexpr RECT kKnown{1, 20, 300, -4};
    text.GetStreamInfo().outlineBox = kKnown;
    text.GetStreamInfo().outlineBoxValid = true;
    EXPECT_EQ(text.Frame(0).GetBoundingBox().box, kKnown);
}

TEST_F(Frames, TheHostSaysWhichAreVisibleWhateverItsCallbackReturns)
{
    TextImp& text = TextWithFrames({1, 2});
    // The answer travels in the record's visible field; the return value 0 is the same for both
    // frames and must have no influence.
    m_info->initData.callback = [](HWND, UINT, TXT_HostRequest, void* record) {
        auto& request = *static_cast<TXT_FrameVisibleRequest*>(record);
        request.visible = request.frame == FrameID{1};
        return 0;
    };
    EXPECT_TRUE(text.IsFrameVisible(0));
    EXPECT_FALSE(text.IsFrameVisible(1));

    // In this edit mode frame 1 counts as visible although the callback would deny it, while index
    // 2 is past the last frame and stays invisible.
    text.GetSharedData().editMode = EditMode::Uniform;
    EXPECT_TRUE(text.IsFrameVisible(1));
    EXPECT_FALSE(text.IsFrameVisible(2));
}

TEST_F(Frames, AFrameThatSharesTheIdentityOfAnEarlierOneIsFormattedItself)
{
    // Each frame has room for one line only, and the second has the first one's identity, as a copy appended has.
    TextImp& text = ParagraphText({u"one", u"two"}, 6 * kInch, kInch / 4);
    AppendFrame(text, RectangleFrame(6 * kInch, kInch / 4, 1));
    ASSERT_EQ(text.Frame(1).GetID(), text.Frame(0).GetID());
    // Formatting has to work on the frame object itself. A lookup by identity would find the first
    // frame, and the second would be left without lines.
    ASSERT_TRUE(text.Frame(1).Format());
    const std::optional<QmkTxt::FrameContent> shown = text.Frame(1).GetRanges(QmkTxt::LineScope::Valid);
    ASSERT_TRUE(shown) << "laid out up to the end of the frame";
    // The first frame holds "one", so the second starts with paragraph 1.
    EXPECT_EQ(shown->characters.start, QmkTxt::CharIndex(1, 0));
}

TEST_F(Frames, SplitTheirOwnCharactersAtTokensAndTheLastTakesWhatOverflows)
{
    using QmkTxt::CharRange;
    using Pieces = std::vector<std::pair<CharRange, int32_t>>;
    // Pairs the range of each piece with the index of the token that ended it; -1 marks a piece
    // that ended without a token.
    const auto tokenized = [](const WFrame& frame) {
        std::vector<QmkTxt::TokenPos> out;
        frame.Tokenize({u" "}, out);
        Pieces pieces;
        for (const QmkTxt::TokenPos& piece : out)
            pieces.emplace_back(piece.range, piece.token);
        return pieces;
    };

    // Each frame has room for one line only.
    TextImp& text = ParagraphText({u"one two", u"three four", u"five"}, 6 * kInch, kInch / 4);
    AppendFrame(text, RectangleFrame(6 * kInch, kInch / 4, 2));
    Formatted(text);
    ASSERT_EQ(LinesOf(text), (std::vector<std::u16string>{u"one two", u"three four"}));

    // Ends are inclusive here: "one" is 0 to 2, the blank at 3 belongs to no piece, and "two" is 4
    // to 6.
    EXPECT_EQ(tokenized(text.Frame(0)), (Pieces{{{0, 0, 0, 2}, 0}, {{0, 4, 0, 6}, -1}}));
    // "five" has no line of its own, so it falls to the last frame, and its final piece runs from
    // "four" in paragraph 1 across the break to the end of paragraph 2.
    EXPECT_EQ(tokenized(text.Frame(1)), (Pieces{{{1, 0, 1, 4}, 0}, {{1, 6, 2, 3}, -1}}));

    AppendFrame(text, RectangleFrame(6 * kInch, kInch / 4, 3));
    EXPECT_EQ(tokenized(text.Frame(2)), Pieces{}) << "a frame that no line reaches yet";
}

TEST_F(Frames, CopyTheirOwnCharactersInAFrameLikeThemselvesAndTheLastTakesWhatOverflows)
{
    // Each frame has room for one line only.
    TextImp& text = ParagraphText({u"one two", u"three four", u"five"}, 6 * kInch, kInch / 4);
    // Half as wide as the first frame, so the width check can tell which frame the copy was
    // modelled on.
    AppendFrame(text, RectangleFrame(3 * kInch, kInch / 4, 2));
    Formatted(text);
    const struct
    {
        int32_t frame;
        std::vector<std::u16string> paragraphs;
    } cases[] = {
        {0, {u"one two"}},
        {1, {u"three four", u"five"}},
    };
    for (const auto& [frame, paragraphs] : cases) {
        QmkTxt::DuplicationContext context(text, nullptr);
        const std::unique_ptr<QmkTxt::Text> copy = text.Frame(frame).DuplicateText(context);
        ASSERT_TRUE(copy) << frame;
        TextImp& copied = TextImp::From(*copy);
        EXPECT_EQ(ParagraphsOf(copied), paragraphs) << frame;
        ASSERT_EQ(copied.NumFrames(), 1);
        EXPECT_EQ(copied.Frame(0).GetFrameWidth(), text.Frame(frame).GetFrameWidth()) << frame;
    }
}

} // namespace
