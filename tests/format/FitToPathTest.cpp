/*
 * Exercises fitting artistic text to a path with GoogleTest: storing and clearing the settings,
 * loading a path, placing and bending characters, releasing the text, and converting to older
 * record forms. The free functions in FitToPathAPI are called on bare node lists and curves, while
 * the fixture reaches the implementation through a text object. State is split in two: the frame's
 * record holds settings, path, matrix, direction and closedness, and the paragraph holds kern
 * records and scale data. A frame must have settings before a path can be loaded into it. Frames
 * are named by one-based FrameID in the fitting calls but by zero-based index in Frame and _Frame,
 * so FrameID{1} and Frame(0) are the same frame.
 */
#include "format/fitpath/FitToPathImp.h"

#include <gmock/gmock.h>

#include <BvnMath/Matrix.h>

#include "core/StreamInfo.h"
#include "persist/FitTextRecord.h"
#include "support/Layout.h"

using FitToPathAPI::FittedTextKernInfo;
using QmkCrv::Polycurve;
using QmkTxt::FrameID;
using testing::ElementsAre;

namespace {

namespace Node = QmkCrv::Node;

// The subpath is never closed, so PreprocessPath reports this curve as open; the tests for open
// paths rely on that.
Polycurve Line(POINT from, POINT to)
{
    Polycurve path;
    path.MoveTo(from);
    path.LineTo(to);
    return path;
}

Polycurve Square(POINT corner, int32_t side)
{
    Polycurve path;
    // The rectangle is given as left, top, right, bottom with y growing upwards, so corner is the
    // lower left one: corner {500, 500} with side 1000 gives {500, 1500, 1500, 500}.
    path.CreateRectangleSubpath({corner.x, corner.y + side, corner.x + side, corner.y});
    return path;
}

// Works on a copy of a, and appends b as a subpath of its own; nothing is merged here, which
// leaves the welding to the code under test.
Polycurve Joined(const Polycurve& a, const Polycurve& b)
{
    Polycurve path = a;
    path.PushBack(b);
    return path;
}

class FitToPath : public TextTest
{
protected:
    // Static, so that a lambda that captures nothing, such as the one reading angles further down,
    // can call it without a fixture object.
    static FitToPathImp& Fitting(TextImp& text) { return text.ImpFitToPath(); }

    /// Fitted, with the settings given and no path yet.
    TextImp& FittedArtisticText(std::u16string_view chars, const FITTEXTDATA& data = {})
    {
        TextImp& text = Formatted(ArtisticText(chars));
        // A fatal ASSERT needs a function returning void, so a refusal here is recorded as a
        // failure and the text is still returned.
        EXPECT_TRUE(Fitting(text).SetFittedTextParameters(&data));
        return text;
    }
};

TEST(FitToPathShape, APathIsClosedWhenEverySubpathItCountsIsClosed)
{
    struct Case
    {
        const char* what;
        std::vector<QmkCrv::NodeType> types;
        int expectedOpen;
    };
    // An inner node is one that does not start a subpath. Starts count only if an inner node
    // follows them, and one open start among those makes the path open. With no inner node at all
    // the answer is open, even when the starts are closed ones; with inner nodes but no start it
    // is closed.
    const Case cases[] = {
        {"an open line", {Node::kOpenStart, Node::kLineTo}, 1},
        {"a closed shape", {Node::kClosedStart, Node::kLineTo, Node::kClosingLine}, 0},
        {"a closed and an open subpath", {Node::kClosedStart, Node::kLineTo, Node::kOpenStart, Node::kLineTo}, 1},
        {"starts after the last inner node are not looked at",
         {Node::kClosedStart, Node::kLineTo, Node::kOpenStart},
         0},
        {"inner nodes alone", {Node::kLineTo, Node::kLineTo}, 0},
        {"no points", {}, 1},
        {"only starts", {Node::kClosedStart, Node::kClosedStart}, 1},
    };
    for (const auto& [what, types, expectedOpen] : cases)
        EXPECT_EQ(FitToPathAPI::FTIsOpenPath(types, static_cast<int>(types.size())), expectedOpen) << what;
    // Only as many as the count says are looked at.
    const std::vector<QmkCrv::NodeType> openAfterTwo{Node::kClosedStart, Node::kLineTo, Node::kOpenStart,
                                                     Node::kLineTo};
    // The first two nodes form a closed subpath. The open start at index 2 would turn the answer
    // to 1 if the whole vector were read instead of the given count.
    EXPECT_EQ(FitToPathAPI::FTIsOpenPath(openAfterTwo, 2), 0);
}

TEST(FitToPathShape, ClosedSubpathsAreWeldedIntoOneOutline)
{
    // The squares overlap between 500 and 1000 on both axes, so their union is a single region and
    // can end up as one outline.
    const Polycurve twoSquares = Joined(Square({0, 0}, 1000), Square({500, 500}, 1000));
    Polycurve out;
    EXPECT_FALSE(FitToPathAPI::PreprocessPath(twoSquares, out));
    ASSERT_FALSE(out.IsEmpty());
    EXPECT_EQ(std::ranges::count_if(out.GetNodeTypes(), Node::StartsSubpath), 1) << "one outline";
    // The union runs from the first square's corner at 0 to the second's far corner at 500 + 1000
    // = 1500, so neither square was dropped in the weld.
    EXPECT_EQ(out.GetTightBBox(), (RECT{0, 1500, 1500, 0}));

    // A single closed subpath, and an open path, are taken as they are.
    const Polycurve square = Square({0, 0}, 1000);
    // The welded outline is still in out at this point, so the comparison below also shows that a
    // call replaces the earlier content and does not append to it.
    EXPECT_FALSE(FitToPathAPI::PreprocessPath(square, out));
    EXPECT_EQ(out, square);
    const Polycurve line = Line({0, 0}, {1000, 0});
    EXPECT_TRUE(FitToPathAPI::PreprocessPath(line, out));
    EXPECT_EQ(out, line);

    // Closed subpaths that cover nothing cannot be welded, and the path counts as open.
    Polycurve flat;
    // Each subpath runs from x = 0 to 1000 and straight back at the same y. It is marked closed
    // but has no area, so a union of the two leaves nothing to follow.
    for (int32_t y : {0, 100}) {
        flat.PushBack({0, y}, Node::kClosedStart);
        flat.LineTo({1000, y});
        flat.PushBack({0, y}, Node::kClosingLine);
    }
    EXPECT_TRUE(FitToPathAPI::PreprocessPath(flat, out));
    EXPECT_EQ(out, flat);
}

TEST_F(FitToPath, SettingsFitAFrameAndNullTakesItOff)
{
    TextImp& text = Formatted(ArtisticText(u"abc"));
    FitToPathImp& fitting = Fitting(text);
    // The value -1 is neither of the two answers, 0 and 1, so a later match proves that the call
    // wrote to it.
    int open = -1;
    EXPECT_EQ(fitting.IsFittedToAPath(&open, FrameID{1}), 0);
    EXPECT_FALSE(fitting.GetFittedTextParameters().has_value());

    const FITTEXTDATA data{.orientation = FitOrientation::Upright, .distance = 300, .alignment = 3};
    // Reset by hand first, because otherwise the flag could be left over from the formatting above
    // and the check would prove nothing.
    text.GetStreamInfo().insertAttributesStale = false;
    ASSERT_TRUE(fitting.SetFittedTextParameters(&data));
    EXPECT_TRUE(text.GetStreamInfo().insertAttributesStale);
    EXPECT_EQ(fitting.IsFittedToAPath(&open, FrameID{1}), 1);
    EXPECT_EQ(open, 1) << "a record without a closed path";
    EXPECT_EQ(fitting.GetFittedTextParameters(), data);
    EXPECT_EQ(fitting.GetFittedTextParameters(FrameID{77}), data) << "an unknown frame is the first";

    ASSERT_TRUE(fitting.SetFittedTextParameters(nullptr));
    // The open flag is an optional output, so null is accepted, and so is a frame ID that is not
    // given.
    EXPECT_EQ(fitting.IsFittedToAPath(nullptr, FrameID::NotGiven), 0);
    EXPECT_FALSE(fitting.GetFittedTextParameters().has_value());
}

TEST_F(FitToPath, LoadingAPathNeedsAFittedFrameAndTakesTheFramesTransform)
{
    TextImp& text = Formatted(ArtisticText(u"abc"));
    FitToPathImp& fitting = Fitting(text);
    const Polycurve square = Square({0, 0}, 1000);
    // Without a settings record the frame has nowhere to keep a path, so the load answers false.
    EXPECT_FALSE(fitting.LoadFittedTextParams(square));

    MATRIX moved;
    UTLTranslateMatrix(moved, 500, 700);
    // The matrix is set before the path is loaded, since the record is expected to carry the
    // frame's own transform as pathMatrix.
    text._Frame(0).SetTransformationMatrix(moved);
    const FITTEXTDATA data;
    ASSERT_TRUE(fitting.SetFittedTextParameters(&data));
    ASSERT_TRUE(fitting.LoadFittedTextParams(square, true));
    const FITTED_TEXT_PARAMETERS& loaded = *text.Frame(0).GetFittedTextParamters();
    EXPECT_TRUE(loaded.closed);
    EXPECT_TRUE(loaded.reversed);
    EXPECT_EQ(loaded.path, square);
    EXPECT_EQ(loaded.pathMatrix, moved);
    int open = -1;
    EXPECT_EQ(fitting.IsFittedToAPath(&open, FrameID{1}), 1);
    EXPECT_EQ(open, 0);

    // A second load replaces the path and works out closed afresh, from true to false for a line.
    // The direction is different: it is only touched when the caller passes it.
    ASSERT_TRUE(fitting.LoadFittedTextParams(Line({0, 0}, {100, 0})));
    EXPECT_FALSE(text.Frame(0).GetFittedTextParamters()->closed);
    EXPECT_TRUE(text.Frame(0).GetFittedTextParamters()->reversed) << "the direction stays without the flag";
}

TEST_F(FitToPath, KernRecordsAreReadAndWrittenWithinTheParagraph)
{
    TextImp& text = Formatted(ArtisticText(u"abcde"));
    FitToPathImp& fitting = Fitting(text);
    // Four slots are offered, but reading starts at character 3 of five, so only characters 3 and
    // 4 are in range and the answer is 2. The marker in carried shows that the buffer is left
    // alone when there are no records.
    std::vector<FittedTextKernInfo> read(4, FittedTextKernInfo{.carried = -1});
    EXPECT_EQ(fitting.GetFittedTextKernInfo(read, 3), 2) << "without records the range is still counted";
    EXPECT_EQ(read[0], FittedTextKernInfo{.carried = -1});

    const std::vector<FittedTextKernInfo> written{{.hShift = 1}, {.vShift = 2}, {.angle = 3}, {.pathShift = 4}};
    text.GetStreamInfo().insertAttributesStale = false;
    // Four records from character 2 onwards reach past the end, so the last one, with the
    // pathShift, is dropped. Three are stored, for characters 2, 3 and 4; the answer 5 is where
    // writing stopped, not how many were written.
    EXPECT_EQ(fitting.SetFittedTextKernInfo(written, 2), 5) << "up to the end of the paragraph";
    EXPECT_TRUE(text.GetStreamInfo().insertAttributesStale);

    // The buffer is larger than the paragraph on purpose: only the first five entries are filled.
    // Characters 0 and 1, which were never written, read back as zero records.
    std::vector<FittedTextKernInfo> all(8);
    ASSERT_EQ(fitting.GetFittedTextKernInfo(all, 0), 5);
    EXPECT_THAT(std::span(all).first(5),
                ElementsAre(FittedTextKernInfo{}, FittedTextKernInfo{}, FittedTextKernInfo{.hShift = 1},
                            FittedTextKernInfo{.vShift = 2}, FittedTextKernInfo{.angle = 3}));
    std::vector<FittedTextKernInfo> one(1);
    // Here the buffer sets the limit: two characters remain from index 3, but there is room for
    // one record, so the answer is 1.
    EXPECT_EQ(fitting.GetFittedTextKernInfo(one, 3, FrameID{1}), 1);
    EXPECT_EQ(one[0], FittedTextKernInfo{.vShift = 2});
}

TEST_F(FitToPath, ClearingKernRecordsZeroesARangeOrDropsThemAll)
{
    const std::vector<FittedTextKernInfo> bent(5, FittedTextKernInfo{.hShift = 7, .angle = 9});
    const auto angles = [](TextImp& text) {
        std::vector<FittedTextKernInfo> records(5);
        Fitting(text).GetFittedTextKernInfo(records, 0);
        std::vector<int32_t> values;
        for (const FittedTextKernInfo& record : records)
            values.push_back(record.angle);
        return values;
    };
    struct Case
    {
        int32_t first, last, answer;
        std::vector<int32_t> angles;
    };
    // Both ends are inclusive, and -1 leaves that end open. In the first case 2 to the end covers
    // characters 2, 3 and 4, so 3 are cleared; in the last one 99 is cut back to index 4, which
    // leaves characters 3 and 4.
    const Case cases[] = {
        {2, -1, 3, {9, 9, 0, 0, 0}},
        {-1, 1, 2, {0, 0, 9, 9, 9}},
        {1, 3, 3, {9, 0, 0, 0, 9}},
        {3, 99, 2, {9, 9, 9, 0, 0}},
    };
    // Each case gets a new text, as cleared records would otherwise carry over into the next one's
    // expected angles.
    for (const auto& [first, last, answer, expected] : cases) {
        TextImp& text = Formatted(ArtisticText(u"abcde"));
        ASSERT_EQ(Fitting(text).SetFittedTextKernInfo(bent, 0), 5);
        EXPECT_EQ(Fitting(text).ClearFittedTextKernInfo(0, first, last), answer) << first << " " << last;
        EXPECT_EQ(angles(text), expected) << first << " " << last;
    }

    TextImp& text = Formatted(ArtisticText(u"abcde"));
    EXPECT_EQ(Fitting(text).ClearFittedTextKernInfo(0, -1, -1), 0) << "a paragraph without records";
    ASSERT_EQ(Fitting(text).SetFittedTextKernInfo(bent, 0), 5);
    // With both ends open the records are removed altogether instead of being zeroed, which is why
    // HasFittedKernInfo turns false afterwards.
    EXPECT_EQ(Fitting(text).ClearFittedTextKernInfo(0, -1, -1), 5);
    EXPECT_FALSE(text._Paragraph(0).Characters().HasFittedKernInfo());
}

TEST_F(FitToPath, TwoTextsExchangeTheirFramesRecords)
{
    TextImp& first = FittedArtisticText(u"one", {.distance = 1});
    TextImp& second = Formatted(ArtisticText(u"two"));
    // The address is kept, not a copy, so the checks below prove that the record itself changes
    // hands. The second frame had none, so the first ends up with null.
    const FITTED_TEXT_PARAMETERS* record = first.Frame(0).GetFittedTextParamters();

    ASSERT_TRUE(Fitting(first).SwapFittedTextParameters(FrameID{1}, second, FrameID{1}));
    EXPECT_EQ(first.Frame(0).GetFittedTextParamters(), nullptr);
    EXPECT_EQ(second.Frame(0).GetFittedTextParamters(), record);
    EXPECT_EQ(first.NumLines(), 0) << "both are laid out again";
    EXPECT_EQ(second.NumLines(), 0);
}

TEST_F(FitToPath, OlderFormsTakeNoMirrorsNorPathsThatDistortUprightText)
{
    MATRIX turned;
    UTLRotateMatrix(turned, 30000000);
    MATRIX stretched;
    UTLStretchMatrix(stretched, 2, 1);
    struct Case
    {
        FITTEXTDATA data;
        MATRIX path;
        bool fitted;
        bool fake;
    };
    // A horizontal mirror is refused in both forms. Vertical skew passes for a fitted text but not
    // for what is left after release. Upright in path space survives a rotation, but not a stretch
    // that differs between the axes, here 2 by 1.
    const Case cases[] = {
        {{}, {}, true, true},
        {{.mirrorHorizontally = true}, {}, false, false},
        {{.orientation = FitOrientation::VerticalSkew}, {}, true, false},
        {{.orientation = FitOrientation::UprightInPathSpace}, turned, true, true},
        {{.orientation = FitOrientation::UprightInPathSpace}, stretched, false, false},
    };
    for (const auto& [data, path, fitted, fake] : cases) {
        TextImp& text = FittedArtisticText(u"abc", data);
        // No path has been loaded, so the matrix is put straight into the record; the check
        // depends on the matrix and settings, not on any curve.
        text._Frame(0).GetEditableFittedTextParamters()->pathMatrix = path;
        EXPECT_EQ(Fitting(text).CanSaveFittedDataToTextEngineV7(FrameID{1}), fitted);
        EXPECT_FALSE(Fitting(text).HasFakeFittedParams()) << "a fitted text has none";

        // What stays of the path once the text has left it.
        Fitting(text).SetFittedTextParameters(nullptr);
        // The frame must be released before this, because a fitted text reports no leftovers
        // whatever its paragraph holds. Mind the order of the values: the vertical mirror comes
        // before the horizontal one, the reverse of how they are usually read.
        text._Paragraph(0).GetFitTxtScaleData() = {data.orientation, path, data.mirrorVertically,
                                                   data.mirrorHorizontally};
        EXPECT_EQ(Fitting(text).HasFakeFittedParams(), !text._Paragraph(0).AreFakeFittedParamsDefault());
        EXPECT_EQ(Fitting(text).CanSaveFakeFittedDataToTextEngineV7(), fake);
        // Resetting the leftovers to their defaults always makes the paragraph saveable again,
        // also for the cases that were refused just before.
        Fitting(text).ClearFakeFittedParams();
        EXPECT_FALSE(Fitting(text).HasFakeFittedParams());
        EXPECT_TRUE(Fitting(text).CanSaveFakeFittedDataToTextEngineV7());
    }
}

TEST_F(FitToPath, TheStartPositionFollowsTheAlignmentAlongAnOpenPath)
{
    TextImp& text = Formatted(ArtisticText(u"abc"));
    const Polycurve line = Line({0, 0}, {10000, 0});
    struct Case
    {
        FITTEXTDATA data;
        bool reversed;
        double expected;
    };
    // Alignment picks the anchor on the line of length 10000 and distance is added to it: 2 is the
    // end, so -2500 gives 10000 - 2500 = 7500, and 3 is the middle, 5000. The other side mirrors
    // the result to 10000 - 2500 = 7500, and a reversed path mirrors it once more, back to 2500.
    const Case cases[] = {
        {{}, false, 0},
        {{.distance = 2500}, false, 2500},
        {{.alignment = 3}, false, 5000},
        {{.alignment = 2}, false, 10000},
        {{.distance = -2500, .alignment = 2}, false, 7500},
        // The other side runs the text from the far end backwards.
        {{.otherSide = true, .distance = 2500}, false, 7500},
        {{.otherSide = true, .distance = 2500}, true, 2500},
    };
    // The text is never fitted in this test: path, settings and direction come in as arguments, so
    // the frame's record plays no part in the result.
    for (const auto& [data, reversed, expected] : cases)
        EXPECT_EQ(Fitting(text).GetStartPosition(line, &data, false, reversed), expected)
            << data.alignment << " " << data.distance << " " << data.otherSide << " " << reversed;
    EXPECT_EQ(Fitting(text).GetStartPosition(line, nullptr, false, false), 0);
    EXPECT_EQ(Fitting(text).GetStartPosition({}, nullptr, false, false), 0) << "no path";
}

TEST_F(FitToPath, AFitThatCannotFormatLeavesTheFrameAsItWas)
{
    TextImp& text = FittedArtisticText(u"abc", {.distance = 40});
    const Polycurve line = Line({0, 0}, {10000, 0});
    ASSERT_TRUE(Fitting(text).LoadFittedTextParams(line));
    const FITTED_TEXT_PARAMETERS* record = text.Frame(0).GetFittedTextParamters();

    // Suspended only now, after the settings and the path are in place, so that just the two fits
    // below meet it.
    text.GetStreamInfo().formattingSuspended = true;
    EXPECT_FALSE(Fitting(text).FitTextToPath(Line({0, 0}, {0, 500}), {.distance = 7}, false, FrameID{1}, nullptr));
    EXPECT_FALSE(Fitting(text).RefitTextToPath(FrameID{1}));
    // Both the address and the contents are compared: a failed fit may neither swap the record for
    // a new one nor leave the new line and the distance 7 in the old one.
    ASSERT_EQ(text.Frame(0).GetFittedTextParamters(), record);
    EXPECT_EQ(record->path, line);
    EXPECT_EQ(record->data.distance, 40);

    // A first fit has more to undo than a refit, since it also joins the paragraph's lines and
    // adds kern records. The line end in this text makes a lost one visible.
    TextImp& straight = Formatted(ArtisticText(u"ab\rc"));
    straight.GetStreamInfo().formattingSuspended = true;
    EXPECT_FALSE(Fitting(straight).FitTextToPath(line, {}, false, FrameID{1}, nullptr));
    EXPECT_EQ(Fitting(straight).IsFittedToAPath(nullptr, FrameID{1}), 0);
    EXPECT_EQ(CharsOf(straight._Paragraph(0)), u"ab\rc") << "a refused first fit keeps the paragraph's line ends";
    EXPECT_FALSE(straight._Paragraph(0).Characters().HasFittedKernInfo());
}

TEST_F(FitToPath, AClosedPathOfNoLengthHasNoRoomToFitTo)
{
    // Distances along it could not be wrapped round it: the fit fails at once and leaves the frame unfitted.
    Polycurve point;
    // One closed subpath whose points coincide, so its length is 0.
    point.PushBack({300, 300}, Node::kClosedStart);
    point.LineTo({300, 300});
    point.Close();
    TextImp& text = Formatted(ArtisticText(u"abc"));
    // On a closed path a negative start such as -5000 would be brought into range by going round
    // by the path's length, which has no answer when that length is 0.
    EXPECT_FALSE(Fitting(text).FitTextToPath(point, {.distance = -5000}, false, FrameID{1}, nullptr));
    EXPECT_EQ(Fitting(text).IsFittedToAPath(nullptr, FrameID{1}), 0);
}

TEST_F(FitToPath, TheFirstFitJoinsTheLinesOfItsParagraph)
{
    TextImp& text = ArtisticText(u"ab\rcd\re");
    const FITTEXTDATA data{.distance = 12};
    // The empty path keeps placement out of the picture, so the test sees only what a first fit
    // does to the paragraph and the record. The third argument is the direction, checked below as
    // reversed.
    ASSERT_TRUE(Fitting(text).FitTextToPath({}, data, true, FrameID{1}, nullptr)) << "an empty path places nothing";
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"abcde");
    EXPECT_TRUE(text._Paragraph(0).Characters().HasFittedKernInfo());
    EXPECT_EQ(Fitting(text).GetFittedTextParameters(), data);
    EXPECT_TRUE(text.Frame(0).GetFittedTextParamters()->reversed);

    // A line end added after the first fit shows that joining happens on the change from unfitted
    // to fitted, and not on each call.
    AppendChars(text._Paragraph(0), u"\rf");
    ASSERT_TRUE(Fitting(text).FitTextToPath({}, data, false, FrameID{1}, nullptr));
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"abcde\rf") << "a frame that is fitted already keeps them";
}

TEST_F(FitToPath, ReleasingKeepsTheBentShapeOnlyWhenAsked)
{
    const std::vector<FittedTextKernInfo> bent{{.hShift = 10, .vShift = -5, .angle = 2000000},
                                               {.hShift = 20, .vShift = 5, .angle = -3000000}};
    for (const bool keepShape : {true, false}) {
        TextImp& text = FittedArtisticText(u"ab", {.orientation = FitOrientation::VerticalSkew});
        // The orientation is stored in the frame's record and in the paragraph's scale data.
        // Release removes the first, so the second is set as well, to see whether it outlives the
        // fit.
        text._Paragraph(0).GetFitTxtScaleData().orientation = FitOrientation::VerticalSkew;
        text._Paragraph(0).GetAttributes().SetJustify(TXT_Justify::Right);
        ASSERT_EQ(Fitting(text).SetFittedTextKernInfo(bent, 0), 2);

        // The kern records go away in both cases. When the shape is kept, their shifts and angles
        // are first turned into the characters' own attributes; otherwise these stay at zero.
        ASSERT_TRUE(Fitting(text).RemoveTextFromPath(keepShape));
        EXPECT_EQ(Fitting(text).IsFittedToAPath(nullptr, FrameID{1}), 0);
        const PARAGRAPH& paragraph = text._Paragraph(0);
        EXPECT_FALSE(paragraph.Characters().HasFittedKernInfo());
        EXPECT_EQ(paragraph.GetAttributes().GetJustify(), TXT_Justify::None) << "artistic text starts its lines";
        for (int32_t i = 0; i < 2; ++i) {
            const CHARACTER& character = paragraph.GetCharacter(i);
            const FittedTextKernInfo expected = keepShape ? bent[i] : FittedTextKernInfo{};
            // Stored values are read, so the comparison is with what release wrote to each
            // character. For the first one that is 10, -5 and 2000000 if kept, and 0 three times
            // if not.
            EXPECT_EQ(character.GetCharHShift(ShiftPart::Total, LookMode::Stored), expected.hShift) << keepShape;
            EXPECT_EQ(character.GetCharVShift(ShiftPart::Total, LookMode::Stored), expected.vShift) << keepShape;
            EXPECT_EQ(character.GetCharAngle(ShiftPart::Total, LookMode::Stored), expected.angle) << keepShape;
        }
        EXPECT_EQ(paragraph.GetFitTxtScaleData().orientation,
                  keepShape ? FitOrientation::VerticalSkew : FitOrientation::Rotated);
    }
}

TEST_F(FitToPath, TheOlderRecordMeasuresAlongThePathInTheFramesSpace)
{
    TextImp& text = FittedArtisticText(u"abc");
    FITTED_TEXT_PARAMETERS& parameters = *text._Frame(0).GetEditableFittedTextParamters();
    // Written directly into the record, with closed left at false, so the path is treated as an
    // open line.
    parameters.path = Line({0, 0}, {20000, 0});
    // The path and its distance are in the space outside the frame. Going into the frame undoes
    // the stretch, so 5000 along x becomes 5000 / 2 = 2500.
    UTLStretchMatrix(parameters.pathMatrix, 2, 1);
    parameters.data = {.distance = 5000, .verticalPlacement = FitPlacement::Baseline};

    FITTEXTDATA32 written;
    Fitting(text).ConvertFromFitTextData(0, parameters, written);
    EXPECT_EQ(written.distanceFromStart, 2500) << "half as far in a frame that is twice as wide";
    parameters.data.otherSide = true;
    // The written value remains an offset from the end where the text begins. It is not converted
    // into a position from the line's first point, so switching sides leaves it at 2500.
    Fitting(text).ConvertFromFitTextData(0, parameters, written);
    EXPECT_EQ(written.distanceFromStart, 2500) << "the other side runs back from the far end by as much";
}

TEST_F(FitToPath, TheOlderRecordTakesTheFacesOfAMirroredShapeUnmirrored)
{
    TextImp& text = FittedArtisticText(u"abc");
    FITTED_TEXT_PARAMETERS& parameters = *text._Frame(0).GetEditableFittedTextParamters();
    parameters.closed = true;
    struct Case
    {
        double xx, yy;
        int32_t alignment, written;
    };
    // On a closed shape the four alignments are faces. A negative yy swaps 1 and 3 and leaves 2
    // and 4; a negative xx swaps 2 and 4 and leaves 1 and 3. With both negative each face moves to
    // the opposite one, as 4 becomes 2 and 3 becomes 1.
    const Case cases[] = {
        {1, 1, 1, 1}, {1, -1, 1, 3}, {1, -1, 2, 2}, {-1, 1, 2, 4}, {-1, 1, 3, 3}, {-1, -1, 4, 2}, {-1, -1, 3, 1},
    };
    for (const auto& [xx, yy, alignment, expected] : cases) {
        // Matrix and alignment are both set anew in each round, so one text and one record can
        // serve all the cases.
        parameters.pathMatrix = {.xx = xx, .yy = yy};
        parameters.data.alignment = alignment;
        FITTEXTDATA32 written;
        Fitting(text).ConvertFromFitTextData(0, parameters, written);
        EXPECT_EQ(written.alignment, expected) << xx << " " << yy << " " << alignment;
    }

    // Start, end and centre of an open path stay where they are.
    parameters.closed = false;
    for (const int32_t alignment : {1, 2, 3, 4}) {
        parameters.pathMatrix = {.xx = -1, .yy = -1};
        parameters.data.alignment = alignment;
        FITTEXTDATA32 written;
        Fitting(text).ConvertFromFitTextData(0, parameters, written);
        EXPECT_EQ(written.alignment, alignment) << "open path, " << alignment;
    }
}

TEST_F(FitToPath, EachMirrorFlagFlipsTheOutlinesAboutTheCharactersOrigin)
{
    // Builds a new text for each pair of flags. They must be set before formatting, because the
    // outlines are read from the laid out result.
    const auto outlineOf = [&](bool vertically, bool horizontally) {
        TextImp& text = ArtisticText(u"b");
        FitToPathAPI::FitTxtScaleData& scale = text._Paragraph(0).GetFitTxtScaleData();
        scale.mirrorVertically = vertically;
        scale.mirrorHorizontally = horizontally;
        Formatted(text);
        const std::vector<QmkTxt::CharOutlineInfo> records = text.GetOutlineInfo(true, false, {0, 0});
        // This check cannot be fatal in a lambda that returns a value, so the empty case below
        // must be handled to avoid reading past the end.
        EXPECT_EQ(records.size(), 1u);
        return records.empty() ? QmkTxt::CharOutlineInfo{} : records[0];
    };
    const QmkTxt::CharOutlineInfo plain = outlineOf(false, false);
    const RECT box = plain.outline.GetTightBBox();
    const POINT o = plain.position;
    // An outline without extent at the origin would look the same after a flip, so it must reach
    // above and to the right of it before the mirrored boxes mean anything.
    ASSERT_GT(box.top - o.y, 0) << "the stem of the b rises above its baseline";
    ASSERT_GT(box.right - o.x, 0);

    struct Case
    {
        bool vertically, horizontally;
    };
    for (const auto& [vertically, horizontally] : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        const QmkTxt::CharOutlineInfo mirrored = outlineOf(vertically, horizontally);
        EXPECT_EQ(mirrored.position, o);
        const RECT flipped = mirrored.outline.GetTightBBox();
        // Reflecting x about the origin gives 2 * o.x - x, which also exchanges the edges: with
        // the origin at 100, a box from 120 to 180 becomes 20 to 80, and the new left comes from
        // the old right. Top and bottom trade places in the same way.
        const RECT expected{horizontally ? 2 * o.x - box.right : box.left, vertically ? 2 * o.y - box.bottom : box.top,
                            horizontally ? 2 * o.x - box.left : box.right, vertically ? 2 * o.y - box.top : box.bottom};
        for (const auto& [got, wanted] : {std::pair{flipped.left, expected.left},
                                          {flipped.top, expected.top},
                                          {flipped.right, expected.right},
                                          {flipped.bottom, expected.bottom}})
            EXPECT_NEAR(got, wanted, 2) << vertically << horizontally;
    }
}

} // namespace
