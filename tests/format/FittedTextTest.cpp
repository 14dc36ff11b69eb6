/*
 * Fits short monospaced texts to circles and straight lines, then checks where the letters ended
 * up. Placement is judged three ways: from the kern records that the fit leaves for the
 * characters, from the outlines the text would draw, and from how the lines flow over frames. The
 * fixed letter width is what makes this checkable, because a letter's straight origin follows from
 * its index alone. Later tests take the text off its path, edit it with or without a device
 * context, and give it paths too short for its characters. Several of them first wipe records or
 * plant a cached geometry, so that the later check proves the call under test did the work.
 */
#include "format/fitpath/FitToPathImp.h"

#include <control/DeviceContexts.h>
#include <control/Fonts.h>
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "core/StreamInfo.h"
#include "format/FittedTextValues.h"
#include "format/PathShapes.h"
#include "format/fitpath/FitPathGeometry.h"
#include "support/Layout.h"

using FitToPathAPI::FittedTextKernInfo;
using QmkCrv::Polycurve;
using QmkTxt::FrameID;

namespace {

using namespace FittedTextValues;
// Angles are counted in millionths of a degree: kHalfTurn is 180000000, so one degree is 1000000.
constexpr int32_t kDegree = 1000000;

// Frame IDs count from 1, while _Frame, Frame and frameIndex count from 0: FrameID{1} goes with
// index 0, and FrameID{2} with index 1.
constexpr FrameID kFirstFrame{1};

using PathShapes::AngleBetween;
using PathShapes::DirectionOf;
using PathShapes::Normalized;

/// A character as the path has put it, read from its kern record.
struct Placed
{
    // The middle is in layout units with y growing upwards, and the angle is in millionths of a
    // degree, counterclockwise when positive.
    double middleX = 0;
    double middleY = 0;
    int32_t angle = 0;
};

class FittedText : public TextTest
{
protected:
    // Sets the font and size for English before adding the characters, which go into the first
    // paragraph as English too. Text in another font or size would break the sums that use kLetter
    // and kTypeSize.
    TextImp& Monospaced(TextImp& text, std::u16string_view chars)
    {
        for (PARAGRAPH& paragraph : text._Paragraphs().All()) {
            paragraph.GetAttributes().SetTypeNum(kEnglish, HostControl::TypeNumOf(u"Liberation Mono"));
            paragraph.GetAttributes().SetTypeSize(kEnglish, kTypeSize);
        }
        AppendChars(text._Paragraph(0), chars, kEnglish);
        return text;
    }

    TextImp& Artistic(std::u16string_view chars) { return Monospaced(ArtisticText(u""), chars); }

    static IFitToPath& Fitting(TextImp& text) { return text.APIFitToPath(); }

    // The buffer must have room for the whole first paragraph, as the returned count is compared
    // with its size. A mismatch is reported but doesn't stop the test, so callers still get a
    // vector of that length.
    static std::vector<FittedTextKernInfo> Records(TextImp& text)
    {
        std::vector<FittedTextKernInfo> records(text._Paragraph(0).NumCharacters());
        EXPECT_EQ(Fitting(text).GetFittedTextKernInfo(records, 0), static_cast<int32_t>(records.size()));
        return records;
    }

    /// Where the middle of each character's baseline went: its straight origin, moved by its record, and then half
    /// a letter on in the direction of its angle.
    static std::vector<Placed> PlacedChars(TextImp& text)
    {
        std::vector<Placed> placed;
        const POINT line = text._Line(0).GetPosition();
        for (int32_t i = 0; const FittedTextKernInfo& record : Records(text)) {
            // Shifts are percentages of the type size: an hShift of 50 moves the origin 10240
            // units. The index steps on here, so it must be used just once per record.
            const double x = line.x + i++ * kLetter + record.hShift / 100.0 * kTypeSize;
            const double y = line.y + record.vShift / 100.0 * kTypeSize;
            const double turn = record.angle * std::numbers::pi / kHalfTurn;
            // Half a letter is 6145 units. At an angle of 90000000 the turn is pi / 2, so the
            // middle lies 6145 above the shifted origin and not beside it.
            placed.push_back({x + kLetter / 2.0 * std::cos(turn), y + kLetter / 2.0 * std::sin(turn), record.angle});
        }
        return placed;
    }

    // Expects a circle centred on the origin, because distance and direction are measured from
    // there. The assertion on an empty result leaves this helper only, and the calling test runs
    // on.
    static void ExpectOnCircle(TextImp& text, bool clockwise)
    {
        const std::vector<Placed> placed = PlacedChars(text);
        ASSERT_FALSE(placed.empty());
        for (size_t i = 0; const Placed& each : placed) {
            SCOPED_TRACE(i++);
            // Twice the tolerance is about 410 units. Rounding to half a percent in both
            // directions can move an origin by about 145, which leaves room for the rounding of
            // the layout.
            EXPECT_NEAR(std::hypot(each.middleX, each.middleY), kRadius, 2 * kShiftTolerance);
            // Along the tangent, the way the circle runs.
            const int32_t tangent = Normalized(int64_t{DirectionOf(each.middleX, each.middleY)} +
                                               (clockwise ? -kQuarterTurn : kQuarterTurn));
            // At the top of the circle the direction from the centre is 90 degrees, so a clockwise
            // path asks for an angle of 0, and a counterclockwise one for 180, with the letter
            // upside down.
            EXPECT_LT(AngleBetween(each.angle, tangent), kDegree);
        }
    }
};

// Runs the circle both ways, since the direction decides both the expected angle and the side of
// the top on which the middle letter falls.
TEST_F(FittedText, OnACircleEachCharacterHasTheMiddleOfItsBaselineOnItAlongItsTangent)
{
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise);
        TextImp& text = Artistic(u"ABCDEFGHIJ");
        ASSERT_TRUE(Fitting(text).FitTextToPath(PathShapes::Circle(kRadius, clockwise),
                                                {.verticalPlacement = FitPlacement::Baseline, .alignment = 1}, false,
                                                kFirstFrame, nullptr));
        // Starts at -1 so that the 0 expected below must have been written by the call.
        int open = -1;
        EXPECT_EQ(Fitting(text).IsFittedToAPath(&open, kFirstFrame), 1);
        EXPECT_EQ(open, 0);
        ExpectOnCircle(text, clockwise);
        const std::vector<Placed> placed = PlacedChars(text);
        // The text's middle faces the top of the circle.
        const Placed& middle = placed[placed.size() / 2];
        // Of ten letters, index 5 is the sixth, whose middle lies half a letter past the middle of
        // the text. Past means to the right where the path runs clockwise over the top, and to the
        // left where it runs the other way.
        EXPECT_NEAR(middle.middleX, clockwise ? kLetter / 2 : -kLetter / 2, kLetter);
        EXPECT_GT(middle.middleY, 0);
        EXPECT_TRUE(text.GetStreamInfo().changed);
    }
}

// The angle must be exactly level or exactly upside down, with no tolerance: a letter that
// followed the tangent even slightly would fail.
TEST_F(FittedText, UprightCharactersStayLevelAllRoundACircle)
{
    for (const bool otherSide : {false, true}) {
        SCOPED_TRACE(otherSide);
        TextImp& text = Artistic(u"ABCDEFGHIJKLMNOP");
        ASSERT_TRUE(Fitting(text).FitTextToPath(
            PathShapes::Circle(kRadius, false),
            {.otherSide = otherSide, .orientation = FitOrientation::Upright, .verticalPlacement = FitPlacement::Baseline},
            false, kFirstFrame, nullptr));
        for (const FittedTextKernInfo& record : Records(text))
            EXPECT_THAT(record.angle, testing::AnyOf(0, kHalfTurn));
    }
}

TEST_F(FittedText, SkewedOrientationsLeanTheCharactersInsteadOfTurningThem)
{
    // Reports a wrong count with EXPECT, because ASSERT can't be used in a lambda that returns a
    // value. The empty RECT then keeps outlines[0] from being read when there is none.
    const auto boxOf = [](TextImp& text) {
        const std::vector<QmkTxt::CharOutlineInfo> outlines = text.GetOutlineInfo(true, false, {0, 0});
        EXPECT_EQ(outlines.size(), 1u);
        return outlines.empty() ? RECT{} : outlines[0].outline.GetTightBBox();
    };
    // An H has ink in all four corners of its box, so the box of the turned or skewed letter
    // follows from w and h alone. A round letter would give a smaller box than the formulas say.
    TextImp& straight = Artistic(u"H");
    const RECT upright = boxOf(Formatted(straight));
    // The box of the unfitted letter supplies the sizes that the expected boxes are built from, so
    // no glyph measurements are written into the test.
    const double w = upright.right - upright.left;
    const double h = upright.top - upright.bottom;
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);

    // On a path that climbs at 45 degrees: turned, the box is as wide as it is high; skewed vertically, the stems
    // stay upright and the width along the path is kept; skewed horizontally, the baseline stays level and the stems
    // lean with the path, keeping their length.
    const double c = std::sqrt(0.5);
    struct Case
    {
        FitOrientation orientation;
        double width, height;
    };
    // With w = 100 and h = 200, the rotated box is about 212 by 212, the vertical skew about 71 by
    // 271, and the horizontal skew about 241 by 141. The three differ clearly, so one orientation
    // can't pass for another.
    const Case cases[] = {
        {FitOrientation::Rotated, c * (w + h), c * (w + h)},
        {FitOrientation::VerticalSkew, c * w, h + c * w},
        {FitOrientation::HorizontalSkew, w + c * h, c * h},
    };
    for (const auto& [orientation, width, height] : cases) {
        SCOPED_TRACE(static_cast<int>(orientation));
        TextImp& text = Artistic(u"H");
        ASSERT_TRUE(Fitting(text).FitTextToPath(PathShapes::Line({0, 0}, {4 * kInch, 4 * kInch}),
                                                {.orientation = orientation, .verticalPlacement = FitPlacement::Baseline},
                                                false, kFirstFrame, nullptr));
        const RECT box = boxOf(text);
        EXPECT_NEAR(box.right - box.left, width, kShiftTolerance);
        EXPECT_NEAR(box.top - box.bottom, height, kShiftTolerance);
    }
}

TEST_F(FittedText, EachMirrorFlagOfTheFitFlipsTheDrawnCharacterWhereItStands)
{
    // On a level path from the origin, with the baseline on it: a mirror flag flips the b upside down about the
    // baseline, or left to right within the width of its letter, which stays where the path puts it.
    const auto drawn = [&](bool vertically, bool horizontally) {
        // The path starts at the origin and runs level, so the letter's cell spans x from 0 to
        // kLetter and its baseline is y = 0. The flips below are calculated about those two.
        TextImp& text = Artistic(u"b");
        EXPECT_TRUE(Fitting(text).FitTextToPath(PathShapes::Line({0, 0}, {4 * kInch, 0}),
                                                {.verticalPlacement = FitPlacement::Baseline,
                                                 .mirrorVertically = vertically,
                                                 .mirrorHorizontally = horizontally},
                                                false, kFirstFrame, nullptr));
        const std::vector<QmkTxt::CharOutlineInfo> records = text.GetOutlineInfo(true, false, {0, 0});
        EXPECT_EQ(records.size(), 1u);
        return records.empty() ? RECT{} : records[0].outline.GetTightBBox();
    };
    // The checks on the plain letter make sure that a flip would show: a letter centred in its
    // cell would look the same to the box test after a left to right flip.
    const RECT plain = drawn(false, false);
    ASSERT_GT(plain.top, kTypeSize / 2) << "the stem of the b rises above its baseline";
    ASSERT_GT(plain.left, 0);
    ASSERT_LT(plain.right, kLetter);
    ASSERT_NE(plain.left, kLetter - plain.right) << "off the middle of its letter, a flip left to right shows";
    struct Case
    {
        bool vertically, horizontally;
    };
    for (const auto& [vertically, horizontally] : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << vertically << horizontally);
        const RECT flipped = drawn(vertically, horizontally);
        // A box from 1500 to 11000 would flip to 1290 to 10790: the edges swap and are measured
        // from the far side of the cell. Upside down, top and bottom swap and change sign. Two
        // units are allowed for rounding.
        EXPECT_NEAR(flipped.left, horizontally ? kLetter - plain.right : plain.left, 2);
        EXPECT_NEAR(flipped.right, horizontally ? kLetter - plain.left : plain.right, 2);
        EXPECT_NEAR(flipped.top, vertically ? -plain.bottom : plain.top, 2);
        EXPECT_NEAR(flipped.bottom, vertically ? -plain.top : plain.bottom, 2);
    }
}

TEST_F(FittedText, ReleasedWithItsShapeTheTextKeepsTheBendAndOtherwiseIsStraightAgain)
{
    for (const bool keepShape : {true, false}) {
        SCOPED_TRACE(keepShape);
        TextImp& text = Artistic(u"ABCDEF");
        ASSERT_TRUE(Fitting(text).FitTextToPath(PathShapes::Circle(kRadius, true),
                                                {.verticalPlacement = FitPlacement::Baseline}, false, kFirstFrame,
                                                nullptr));
        // Taken while the text is still fitted, to compare with what the characters store after
        // the release.
        const std::vector<FittedTextKernInfo> bent = Records(text);
        // Guards the comparison: if the fit had turned nothing, keeping the shape and dropping it
        // would look alike.
        ASSERT_NE(bent[3].angle, 0);

        ASSERT_TRUE(Fitting(text).RemoveTextFromPath(keepShape, kFirstFrame));
        EXPECT_EQ(Fitting(text).IsFittedToAPath(nullptr, kFirstFrame), 0);
        Formatted(text);
        const PARAGRAPH& paragraph = text._Paragraph(0);
        for (int32_t i = 0; i < paragraph.NumCharacters(); ++i) {
            const CHARACTER& character = paragraph.GetCharacter(i);
            // With the shape kept, the bend must have become shifts and an angle in the
            // character's own style, equal to the records without tolerance. Otherwise all three
            // must be 0, with nothing left over from the fit.
            EXPECT_EQ(character.GetCharHShift(ShiftPart::Style, LookMode::Stored), keepShape ? bent[i].hShift : 0);
            EXPECT_EQ(character.GetCharVShift(ShiftPart::Style, LookMode::Stored), keepShape ? bent[i].vShift : 0);
            EXPECT_EQ(character.GetCharAngle(ShiftPart::Style, LookMode::Stored), keepShape ? bent[i].angle : 0);
        }
        // What is drawn is bent with the shape kept, and straight without it.
        const std::vector<QmkTxt::CharOutlineInfo> outlines = text.GetOutlineInfo(true, false, {0, 0});
        ASSERT_EQ(outlines.size(), 6u);
        for (size_t i = 0; i < outlines.size(); ++i) {
            EXPECT_EQ(outlines[i].angle != 0, keepShape) << i;
            if (!keepShape) {
                EXPECT_EQ(outlines[i].position.y, outlines[0].position.y);
                // Straight again means exactly one letter width from origin to origin, with no
                // tolerance: the outline at index 3 starts 36870 units after the first.
                EXPECT_EQ(outlines[i].position.x - outlines[0].position.x, static_cast<int32_t>(i) * kLetter);
            }
        }
    }
}

// Covers paragraph text, which has a frame to go back to: after the release its characters must
// again form one unbroken line there.
TEST_F(FittedText, ParagraphTextOffItsPathIsStraightAgain)
{
    const std::u16string chars = u"ABC DEF GHI";
    TextImp& text = Monospaced(ParagraphText({u""}, 4 * kInch, 4 * kInch), chars);
    ASSERT_TRUE(Fitting(text).FitTextToPath(
        PathShapes::Circle(kRadius, true), {.verticalPlacement = FitPlacement::Baseline}, false, kFirstFrame, nullptr));
    ASSERT_TRUE(Fitting(text).RemoveTextFromPath(false, kFirstFrame));
    Formatted(text);
    EXPECT_THAT(LinesOf(text), testing::ElementsAre(chars));
    const std::vector<QmkTxt::CharOutlineInfo> outlines = text.GetOutlineInfo(true, false, {0, 0});
    // Eleven characters less two spaces leave nine outlines.
    ASSERT_EQ(outlines.size(), 9u) << "the spaces draw nothing";
    for (const QmkTxt::CharOutlineInfo& outline : outlines) {
        EXPECT_EQ(outline.angle, 0);
        EXPECT_EQ(outline.position.y, outlines[0].position.y);
    }
}

TEST_F(FittedText, TypingIntoFittedTextKeepsItOnThePath)
{
    HostControl::PageBitmap page(RECT{-3 * kInch, 3 * kInch, 3 * kInch, -3 * kInch}, 30);
    // On screen the line is put on its path as it is drawn; without a screen, when the text is next laid out.
    for (__DVXDC* dc : {page.DC(), static_cast<__DVXDC*>(nullptr)}) {
        SCOPED_TRACE(dc != nullptr);
        TextImp& text = Artistic(u"ABCDEF");
        ASSERT_TRUE(Fitting(text).FitTextToPath(PathShapes::Circle(kRadius, false),
                                                {.verticalPlacement = FitPlacement::Baseline}, false, kFirstFrame,
                                                nullptr));
        ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, dc, false));
        // An empty range after the sixth character puts the caret at the end, so G and H are
        // appended.
        text.GetStreamInfo().selection.SetSelection(QmkTxt::CharRange({0, 6}, {0, 6}));
        for (const char16_t ch : std::u16string_view(u"GH"))
            ASSERT_EQ(text.InsertChar(InsertCharType::Plain, CGlbChar(ch), dc, {}), TXT_RESULT::Done);
        // The geometry that an edit on screen measured its path with lasts until the edit ends.
        text._Frame(0).GetEditableFittedTextParamters()->cachedGeometry = std::make_shared<FitPathGeometry>();
        text.EndEdit(dc, nullptr, false);
        if (dc)
            EXPECT_EQ(text.Frame(0).GetFittedTextParamters()->cachedGeometry, nullptr);
        else
            Formatted(text);

        // Checked on both routes: the two typed letters must be in the text, the fit must still
        // hold, and all eight must lie on the circle, not just the first six.
        EXPECT_EQ(CharsOf(text._Paragraph(0)), u"ABCDEFGH");
        EXPECT_EQ(Fitting(text).IsFittedToAPath(nullptr, kFirstFrame), 1);
        ExpectOnCircle(text, false);
    }
}

TEST_F(FittedText, EditingRefitsTheLineAndFailsWithoutAPathToFitItTo)
{
    TextImp& text = Artistic(u"ABCDEF");
    const FITTEXTDATA onPath{.verticalPlacement = FitPlacement::OnPath};
    ASSERT_TRUE(Fitting(text).FitTextToPath(PathShapes::Circle(kRadius, true), onPath, false, kFirstFrame, nullptr));
    const std::vector<FittedTextKernInfo> fitted = Records(text);
    // Overwrites the six records with default ones, so that the equality below can only come from
    // the edit refitting the line.
    Fitting(text).SetFittedTextKernInfo(std::vector<FittedTextKernInfo>(6), 0);

    EXPECT_EQ(text.EditFittedText(nullptr, nullptr, nullptr, 0, nullptr), TXT_RESULT::Done);
    EXPECT_EQ(Records(text), fitted);
    EXPECT_EQ(text._Paragraph(0).CountMarkedChars(), 0) << "the marks that took the outlines are gone";
    text._Frame(0).GetEditableFittedTextParamters()->cachedGeometry = std::make_shared<FitPathGeometry>();
    text.EndEditFittedText(nullptr, 0);
    EXPECT_EQ(text.Frame(0).GetFittedTextParamters()->cachedGeometry, nullptr) << "the end of the edit forgets it";

    // Without a path the edit must report failure and still leave the frame marked as fitted, as
    // the last check shows.
    text._Frame(0).GetEditableFittedTextParamters()->path.Clear();
    EXPECT_EQ(text.EditFittedText(nullptr, nullptr, nullptr, 0, nullptr), TXT_RESULT::Failed);
    EXPECT_EQ(Fitting(text).IsFittedToAPath(nullptr, kFirstFrame), 1);
}

TEST_F(FittedText, EditingALaterFrameRefitsItsOwnLine)
{
    // The first frame holds a line of the paragraph, and the second, fitted below the path, the rest.
    TextImp& text = Monospaced(ParagraphText({u""}, 10 * kLetter, 3 * kTypeSize / 2), u"AAAA BBBB CCCC DDDD");
    // The second frame is far wider than the first, so what is left of the paragraph has room in
    // it.
    AppendFrame(text, RectangleFrame(10 * kInch, kInch, 2));
    Formatted(text);
    ASSERT_TRUE(Fitting(text).FitTextToPath(PathShapes::Circle(kRadius, true),
                                            {.verticalPlacement = FitPlacement::UnderPath}, false, FrameID{2},
                                            nullptr));
    const std::vector<FittedTextKernInfo> fitted = Records(text);
    // The last character belongs to the fitted frame, so a record that isn't the default one shows
    // that the fit reached that frame.
    ASSERT_NE(fitted.back(), FittedTextKernInfo{});
    Fitting(text).SetFittedTextKernInfo(std::vector<FittedTextKernInfo>(fitted.size()), 0);

    // The 1 is the index of the frame fitted as FrameID{2}. The comparison that follows covers the
    // whole paragraph, so the characters in the first frame must come out unchanged too.
    EXPECT_EQ(text.EditFittedText(nullptr, nullptr, nullptr, 1, nullptr), TXT_RESULT::Done);
    EXPECT_EQ(Records(text), fitted);
}

TEST_F(FittedText, ParagraphTextThatDoesNotFitOnItsPathFlowsOn)
{
    const std::u16string chars = u"ABCDEFGHIJKLMNOP";
    TextImp& text = Monospaced(ParagraphText({u""}, 10 * kInch, kInch), chars);
    // Gives the characters that the path can't take somewhere to go.
    AppendFrame(text, RectangleFrame(10 * kInch, kInch, 2));
    // Room for five letters and a little.
    ASSERT_TRUE(Fitting(text).FitTextToPath(PathShapes::Line({0, 0}, {5 * kLetter + kLetter / 3, 0}),
                                            {.verticalPlacement = FitPlacement::Baseline}, false, kFirstFrame,
                                            nullptr));
    // The path is 61450 + 4096 = 65546 units long. Five letters need 61450 and a sixth would need
    // 73740, so the line breaks after E.
    const std::vector<std::u16string> lines = LinesOf(text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], u"ABCDE");
    EXPECT_EQ(lines[0] + lines[1], chars) << "nothing lost, nothing twice";
    EXPECT_EQ(text._Line(1).frameIndex, 1);
    EXPECT_NEAR(text.Frame(0).GetColumnWidth(0), 5 * kLetter, 2) << "the frame is as wide as what it placed";
}

// The overflow must follow while typing: two letters put in at the start push D and E off the path
// and into the second frame.
TEST_F(FittedText, TypingOnScreenIntoFittedParagraphTextFlowsTheRestOn)
{
    HostControl::PageBitmap page(RECT{-kInch, kInch, 11 * kInch, -3 * kInch}, 30);
    TextImp& text = Monospaced(ParagraphText({u""}, 10 * kInch, kInch), u"ABCDEFGHIJ");
    AppendFrame(text, RectangleFrame(10 * kInch, kInch, 2));
    ASSERT_TRUE(Fitting(text).FitTextToPath(PathShapes::Line({0, 0}, {5 * kLetter + kLetter / 3, 0}),
                                            {.verticalPlacement = FitPlacement::Baseline}, false, kFirstFrame,
                                            nullptr));
    // Fixes the starting point, so that the lines after typing can be put down to the two inserted
    // letters.
    ASSERT_EQ(LinesOf(text), (std::vector<std::u16string>{u"ABCDE", u"FGHIJ"}));

    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, page.DC(), false));
    text.GetStreamInfo().selection.SetSelection(QmkTxt::CharRange({0, 0}, {0, 0}));
    for (const char16_t ch : std::u16string_view(u"xy"))
        ASSERT_EQ(text.InsertChar(InsertCharType::Plain, CGlbChar(ch), page.DC(), {}), TXT_RESULT::Done);
    text.EndEdit(page.DC(), nullptr, false);

    // Read without a call to Formatted in between, unlike the typing test without a screen. The
    // path still holds five letters, now xyABC, and DEFGHIJ follows in order.
    EXPECT_EQ(LinesOf(text), (std::vector<std::u16string>{u"xyABC", u"DEFGHIJ"}));
    EXPECT_EQ(text._Line(1).frameIndex, 1);
}

TEST_F(FittedText, AFrameThatPlacesNothingGivesItsTextOnFromWhereItStarts)
{
    // The first frame holds one line of the paragraph, the fitted second one nothing, and the third the rest.
    const std::u16string chars = u"AAAA BBBB CCCC DDDD EEEE FFFF";
    TextImp& text = Monospaced(ParagraphText({u""}, 10 * kLetter, 3 * kTypeSize / 2), chars);
    AppendFrame(text, RectangleFrame(10 * kInch, kInch, 2));
    AppendFrame(text, RectangleFrame(10 * kInch, kInch, 3));
    Formatted(text);
    ASSERT_EQ(text._Line(0).frameIndex, 0);
    // The second line must start past character 0. Otherwise a frame that wrongly handed on the
    // text from the paragraph's start would give the same result as one that handed it on from its
    // own start.
    ASSERT_GT(text._Line(1).GetFirstCharIndex(), 0);

    // A quarter of a letter is 3072 units, too short for even one character, so the frame has to
    // pass on everything it was given.
    ASSERT_TRUE(Fitting(text).FitTextToPath(PathShapes::Line({0, 0}, {kLetter / 4, 0}),
                                            {.verticalPlacement = FitPlacement::Baseline}, false, FrameID{2}, nullptr));
    Formatted(text);
    // Joins the lines because only the sequence of characters matters here, not where the lines
    // break: a lost or repeated stretch would show in the joined text.
    std::u16string shown;
    for (const std::u16string& line : LinesOf(text))
        shown += line;
    EXPECT_EQ(shown, chars) << "nothing lost, nothing twice";
}

} // namespace
