#include "format/fitpath/FitToPathAlgorithm.h"
#include "format/fitpath/FitToPathImp.h"

#include <BvnMath/Matrix.h>
#include <control/DeviceContexts.h>
#include <control/Fonts.h>
#include <gmock/gmock.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <utility>

#include "format/FormatterVersions.h"
#include "format/PathShapes.h"
#include "format/Line.h"
#include "format/LineArray.h"
#include "glyphs/GlyphCluster.h"
#include "support/Pictures.h"
#include "support/TextTest.h"

namespace {

using KernInfo = FitToPathAPI::FittedTextKernInfo;
using QmkCrv::Polycurve;

constexpr CGlbLang kEnglish{"ENU"};
constexpr int32_t kTypeSize = 20480;
/// Liberation Mono has 1229 of 2048 units to a letter.
constexpr int32_t kLetter = 12290;
constexpr int32_t kRadius = 2 * kInch;
constexpr int32_t kHalfTurn = 180000000;

using PathShapes::Line;

Polycurve Circle(bool clockwise, int32_t radius = kRadius)
{
    return PathShapes::Circle(radius, clockwise);
}

using PathShapes::AngleBetween;
using PathShapes::DirectionOf;
using PathShapes::Normalized;

/// A character where the path put it: its origin, and the middle of its baseline.
struct Placed
{
    double x = 0;
    double y = 0;
    double middleX = 0;
    double middleY = 0;
    int32_t angle = 0;
    int32_t push = 0;
};

/// Fits the first line of a text to a path by hand, as fitting does, and reads back what placement stored.
class PathPlacement : public TextTest
{
protected:
    void Given(std::u16string_view chars, bool artistic = true, int32_t size = kTypeSize)
    {
        m_text = artistic ? &ArtisticText(u"") : &ParagraphText({u""}, 40 * kInch);
        Style().SetTypeNum(kEnglish, HostControl::TypeNumOf(u"Liberation Mono"));
        Style().SetTypeSize(kEnglish, size);
        AppendChars(Paragraph(), chars, kEnglish);
        ASSERT_TRUE(m_text->FormatFrame(0));
    }

    PARAGRAPH& Paragraph() const { return m_text->_Paragraph(0); }
    TXT_Attributes& Style() const { return Paragraph().GetAttributes(); }

    FITTED_TEXT_PARAMETERS& Fit(Polycurve path, bool closed, const FITTEXTDATA& data = {})
    {
        auto parameters = std::make_shared<FITTED_TEXT_PARAMETERS>();
        parameters->path = std::move(path);
        parameters->closed = closed;
        parameters->data = data;
        m_text->_Frame(0).SetFittedTextParamters(parameters);
        return *parameters;
    }
    FITTED_TEXT_PARAMETERS& Parameters() const { return *m_text->_Frame(0).GetEditableFittedTextParamters(); }

    std::unique_ptr<FitToPathAlgorithm> MakeAlgorithm(bool older = false) const
    {
        if (older)
            return std::make_unique<FitToPathAlgorithm_P1>();
        return m_text->_Formatter().CreateFitToPathAlgorithm();
    }

    /// Binds and builds; false when the path cannot be built.
    bool Bind(FitToPathAlgorithm& algorithm) const
    {
        const int32_t last = Paragraph().NumCharacters() - 1;
        Paragraph().Characters().CreateFittedKernInfo();
        return algorithm.Initialize(m_text->_Frame(0), Paragraph(), 0, last, Parameters()) &&
               algorithm.BuildPath(nullptr);
    }

    /// The whole fit, as far as placement goes.
    std::unique_ptr<FitToPathAlgorithm> Place(bool older = false) const
    {
        std::unique_ptr<FitToPathAlgorithm> algorithm = MakeAlgorithm(older);
        if (!algorithm || !Bind(*algorithm))
            return nullptr;
        algorithm->ResetKernInfo();
        algorithm->LayOut();
        algorithm->StoreKernInfo();
        return algorithm;
    }

    std::vector<KernInfo> Records() const
    {
        std::vector<KernInfo> records(Paragraph().NumCharacters());
        Paragraph().Characters().GetFittedKernInfoRange(records, 0);
        return records;
    }

    /// Where each character of the straight line went, from its stored record.
    std::vector<Placed> PlacedChars() const
    {
        const WLine& line = m_text->_Lines().GetLine(0);
        std::vector<Placed> placed;
        double run = line.GetPosition().x;
        for (int32_t i = 0; i < Paragraph().NumCharacters(); ++i) {
            const KernInfo record = Records()[i];
            const double x = run + record.hShift / 100.0 * kTypeSize;
            const double y = line.GetPosition().y + record.vShift / 100.0 * kTypeSize;
            const double turn = record.angle * std::numbers::pi / kHalfTurn;
            placed.push_back({x, y, x + kLetter / 2.0 * std::cos(turn), y + kLetter / 2.0 * std::sin(turn),
                              record.angle, record.overlapPush});
            run += kLetter;
        }
        return placed;
    }

    /// Draws the bent line over the given part of the page, 150 dots to the inch.
    void DrawFitted(const RECT& area, const char* name, int dpi = 150) const
    {
        m_text->_Lines().RebuildLinesOfParagraph(0, 0);
        m_text->_Lines().GetLine(0).BuildRunsAndDecorators();
        HostControl::PageBitmap page(area, dpi);
        EXPECT_TRUE(DrawFrame(*m_text, 0, page, name));
    }

    TextImp* m_text = nullptr;
};

// ---- On a circle

TEST_F(PathPlacement, PutsTheMiddleOfEachBaselineOnACircleAlongItsTangent)
{
    struct Case
    {
        bool clockwise;
        bool otherSide;
    };
    for (const auto& [clockwise, otherSide] : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        Given(u"ROUND ABOUT");
        Fit(Circle(clockwise), true, {.otherSide = otherSide, .verticalPlacement = FitPlacement::Baseline});
        ASSERT_NE(Place(), nullptr);

        // Forwards the text runs the way the path does; on the other side the other way.
        const bool anticlockwise = clockwise == otherSide;
        for (const Placed& c : PlacedChars()) {
            SCOPED_TRACE(testing::Message() << clockwise << otherSide << " at " << c.middleX << ", " << c.middleY);
            // Percent of the size keeps a shift to within half a percent.
            EXPECT_NEAR(std::hypot(c.middleX, c.middleY), kRadius, kTypeSize / 100.0);
            const int32_t radial = DirectionOf(c.middleX, c.middleY);
            const int32_t tangent = Normalized(int64_t{radial} + (anticlockwise ? 1 : -1) * kHalfTurn / 2);
            EXPECT_LT(AngleBetween(c.angle, tangent), 1000000);
        }
    }
}

TEST_F(PathPlacement, WrapsTextThatIsLongerThanAClosedPathInsteadOfDroppingIt)
{
    Given(u"A LINE OF PARAGRAPH TEXT THAT GOES ROUND MORE THAN ONCE", /*artistic=*/false);
    // About twenty letters round.
    const int32_t radius = static_cast<int32_t>(20 * kLetter / (2 * std::numbers::pi));
    Fit(Circle(false, radius), true, {.verticalPlacement = FitPlacement::Baseline});
    const std::unique_ptr<FitToPathAlgorithm> algorithm = Place();
    ASSERT_NE(algorithm, nullptr);
    EXPECT_EQ(algorithm->GetLastCharIndex(), Paragraph().NumCharacters() - 1);
    EXPECT_EQ(algorithm->GetLineClusters().size(), static_cast<size_t>(Paragraph().NumCharacters()));
    for (const Placed& c : PlacedChars())
        EXPECT_NEAR(std::hypot(c.middleX, c.middleY), radius, kTypeSize / 100.0);
}

TEST_F(PathPlacement, KeepsUprightCharactersLevelAllRoundACircle)
{
    for (const bool otherSide : {false, true}) {
        Given(u"UPRIGHT LETTERS");
        Fit(Circle(false), true, {.otherSide = otherSide, .orientation = FitOrientation::Upright});
        ASSERT_NE(Place(), nullptr);
        for (const KernInfo& record : Records())
            EXPECT_THAT(record.angle, testing::AnyOf(0, kHalfTurn)) << otherSide;
    }
}

TEST_F(PathPlacement, DrawsTheTextRoundTheCircle)
{
    for (const bool clockwise : {false, true}) {
        Given(u"DRAWN ROUND A CIRCLE");
        Fit(Circle(clockwise), true, {.verticalPlacement = FitPlacement::Baseline});
        ASSERT_NE(Place(), nullptr);
        m_text->_Lines().RebuildLinesOfParagraph(0, 0);
        m_text->_Lines().GetLine(0).BuildRunsAndDecorators();

        const int32_t reach = kRadius + 2 * kTypeSize;
        HostControl::PageBitmap page({-reach, reach, reach, -reach}, 150);
        EXPECT_TRUE(DrawFrame(*m_text, 0, page, clockwise ? "fitted-circle-clockwise.png" : "fitted-circle.png"));
        // Every inked pixel lies within a type size of the circle, on the side that the text stands on: inside an
        // anticlockwise path, whose left is its inside, and outside a clockwise one.
        int64_t inside = 0;
        int64_t outside = 0;
        int64_t far = 0;
        const int32_t step = kInch / 150;
        for (int32_t y = -reach + step; y < reach - step; y += step) {
            for (int32_t x = -reach + step; x < reach - step; x += step) {
                const POINT pixel = page.PixelOf({x, y});
                if (page.ColorAt(pixel.x, pixel.y) == RGB(255, 255, 255))
                    continue;
                const double fromCircle = std::hypot(x, y) - kRadius;
                (std::abs(fromCircle) > 1.2 * kTypeSize ? far : fromCircle < 0 ? inside : outside) += 1;
            }
        }
        SCOPED_TRACE(clockwise ? "clockwise" : "anticlockwise");
        EXPECT_GT(inside + outside, 200);
        EXPECT_LT(far, (inside + outside) / 50);
        // Round letters and the edges of strokes reach a little over the baseline.
        EXPECT_GT(clockwise ? outside : inside, 4 * (clockwise ? inside : outside));
    }
}

// ---- On an open path

TEST_F(PathPlacement, FollowsAStraightLineFromTheAlignedEnd)
{
    constexpr int32_t kLength = 30 * kLetter;
    constexpr int32_t kHeight = 5000;
    const int32_t textWidth = 10 * kLetter;
    struct Case
    {
        int32_t alignment;
        int32_t firstX;
    };
    const Case cases[] = {{1, 0}, {0, 0}, {2, kLength - textWidth}, {3, (kLength - textWidth) / 2}};
    for (const auto& [alignment, firstX] : cases) {
        Given(u"TEN LETTER");
        Fit(Line({0, kHeight}, {kLength, kHeight}), false,
            {.verticalPlacement = FitPlacement::Baseline, .alignment = alignment});
        ASSERT_NE(Place(), nullptr);
        const std::vector<Placed> placed = PlacedChars();
        for (size_t i = 0; i < placed.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "alignment " << alignment << ", character " << i);
            EXPECT_NEAR(placed[i].x, firstX + double(i) * kLetter, kTypeSize / 100.0);
            EXPECT_NEAR(placed[i].y, kHeight, kTypeSize / 100.0);
            EXPECT_EQ(placed[i].angle, 0);
        }
    }
}

TEST_F(PathPlacement, RunsBackwardsAndTurnedOverOnTheOtherSide)
{
    constexpr int32_t kLength = 30 * kLetter;
    Given(u"BACKWARDS");
    Fit(Line({0, 0}, {kLength, 0}), false, {.otherSide = true, .verticalPlacement = FitPlacement::Baseline});
    ASSERT_NE(Place(), nullptr);
    const std::vector<Placed> placed = PlacedChars();
    // The start is now the line's far end, and the characters stand upside down under it.
    EXPECT_NEAR(placed[0].x, kLength, kTypeSize / 100.0);
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].angle, kHalfTurn);
        EXPECT_NEAR(placed[i].x, kLength - double(i) * kLetter, kTypeSize / 100.0);
    }
}

TEST_F(PathPlacement, PilesArtisticTextUpAtTheEndOfAShortPath)
{
    Given(u"TOO LONG FOR IT");
    Fit(Line({0, 0}, {kLetter * 52 / 10, 0}), false, {.verticalPlacement = FitPlacement::Baseline});
    const std::unique_ptr<FitToPathAlgorithm> algorithm = Place();
    ASSERT_NE(algorithm, nullptr);
    EXPECT_EQ(algorithm->GetLastCharIndex(), Paragraph().NumCharacters() - 1);
    const std::vector<Placed> placed = PlacedChars();
    // Five letters have their middles on the path; the rest all have theirs at its end.
    for (size_t i = 5; i < placed.size(); ++i)
        EXPECT_NEAR(placed[i].middleX, kLetter * 52 / 10 - 1, kTypeSize / 100.0) << i;
    EXPECT_NEAR(placed[4].middleX, 4.5 * kLetter, kTypeSize / 100.0);
    DrawFitted({-kLetter, 2 * kLetter, 7 * kLetter, -kLetter}, "fitted-short-path.png", 600);
}

TEST_F(PathPlacement, KeepsWhatFitsOfParagraphTextOnAShortPath)
{
    Given(u"TOO LONG FOR IT", /*artistic=*/false);
    Fit(Line({0, 0}, {kLetter * 52 / 10, 0}), false, {.verticalPlacement = FitPlacement::Baseline});
    const std::unique_ptr<FitToPathAlgorithm> algorithm = Place();
    ASSERT_NE(algorithm, nullptr);
    EXPECT_EQ(algorithm->GetLastCharIndex(), 4);
    ASSERT_EQ(algorithm->GetLineClusters().size(), 5u);
    const std::vector<Placed> placed = PlacedChars();
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(placed[i].x, double(i) * kLetter, kTypeSize / 100.0);

    // Text placed from the end that cannot all be had starts again at the path's start.
    Given(u"TOO LONG FOR IT", /*artistic=*/false);
    Fit(Line({0, 0}, {kLetter * 52 / 10, 0}), false, {.verticalPlacement = FitPlacement::Baseline, .alignment = 2});
    const std::unique_ptr<FitToPathAlgorithm> fromEnd = Place();
    ASSERT_NE(fromEnd, nullptr);
    EXPECT_EQ(fromEnd->GetLastCharIndex(), 4);
    // What is kept is aligned to the end again.
    EXPECT_NEAR(PlacedChars()[0].x, kLetter * 52 / 10 - 5 * kLetter, kTypeSize / 100.0);
}

TEST_F(PathPlacement, KeepsCentredParagraphTextWhereItIsWhenOnlyItsFirstCharacterFallsOff)
{
    // Centred, six letters overhang a line of 4.6 by 0.7 of a letter at each end: the middle of the first lies
    // before the start, that of the last beyond the end, and those of the second to the fifth on the line. Text
    // that loses only its first character is not started again from the start of the path, where five would fit,
    // so the second to the fifth count, and four are kept.
    Given(u"ABCDEF", /*artistic=*/false);
    Fit(Line({0, 0}, {kLetter * 46 / 10, 0}), false, {.verticalPlacement = FitPlacement::Baseline, .alignment = 3});
    const std::unique_ptr<FitToPathAlgorithm> algorithm = Place();
    ASSERT_NE(algorithm, nullptr);
    EXPECT_EQ(algorithm->GetLastCharIndex(), 3);
    EXPECT_NEAR(PlacedChars()[0].x, kLetter * 6 / 10 / 2, kTypeSize / 100.0);
}

TEST_F(PathPlacement, GivesNoRoomToParagraphTextWhenNotEvenOneCharacterFits)
{
    Given(u"W", /*artistic=*/false);
    Fit(Line({0, 0}, {kLetter / 3, 0}), false, {.verticalPlacement = FitPlacement::Baseline});
    const std::unique_ptr<FitToPathAlgorithm> algorithm = Place();
    ASSERT_NE(algorithm, nullptr);
    EXPECT_EQ(algorithm->GetLastCharIndex(), -1);
    EXPECT_TRUE(algorithm->GetLineClusters().empty());
}

// ---- Across the path

TEST_F(PathPlacement, LiftsTheBaselineByTheVerticalPlacement)
{
    // The text's lowest bottom and highest top are b and t; the frame doubles lengths across the baseline.
    constexpr int32_t b = -4000;
    constexpr int32_t t = 15000;
    MATRIX doubled;
    UTLStretchMatrix(doubled, 1, 2);
    struct Case
    {
        FitPlacement placement;
        bool mirrored;
        int32_t older;
        int32_t newer;
    };
    const Case cases[] = {
        {FitPlacement::AtDistance, false, 700, 700}, // the explicit distance, unscaled
        {FitPlacement::OnPath, false, 8000, 8000},
        {FitPlacement::UnderPath, false, -30000, -30000},
        // The older rules centre on half the height below the baseline, the newer on the text's middle.
        {FitPlacement::Centred, false, -19000, -11000},
        {FitPlacement::Baseline, false, 0, 0},
        // Flipped, the text reaches from -t to -b.
        {FitPlacement::OnPath, true, 8000, 30000},
        {FitPlacement::Centred, true, -19000, 11000},
    };
    FitToPathAlgorithm_P1 older;
    FitToPathAlgorithm_P2 newer;
    for (const auto& [placement, mirrored, olderOffset, newerOffset] : cases) {
        const FITTEXTDATA data{
            .verticalPlacement = placement, .explicitDistance = 700, .mirrorVertically = mirrored};
        EXPECT_EQ(older.GetVerticalOffset(data, doubled, b, t), olderOffset) << int(placement) << mirrored;
        EXPECT_EQ(newer.GetVerticalOffset(data, doubled, b, t), newerOffset) << int(placement) << mirrored;
    }
}

TEST_F(PathPlacement, PutsTheChosenHeightOfTheTextOnThePath)
{
    struct Case
    {
        FitPlacement placement;
        bool older;
        /// How high above the baseline the path runs, from the text's lowest and highest points.
        double (*height)(double lowest, double highest);
    };
    const Case cases[] = {
        {FitPlacement::OnPath, false, [](double lowest, double) { return lowest; }},
        {FitPlacement::UnderPath, false, [](double, double highest) { return highest; }},
        {FitPlacement::Centred, false, [](double lowest, double highest) { return (lowest + highest) / 2; }},
        {FitPlacement::Baseline, false, [](double, double) { return 0.0; }},
        // The older rules run the path half the text's height above the baseline, whatever its descenders.
        {FitPlacement::Centred, true, [](double lowest, double highest) { return (highest - lowest) / 2; }},
    };
    for (const auto& [placement, older, height] : cases) {
        Given(u"gjpqXM");
        Fit(Line({0, 0}, {30 * kLetter, 0}), false, {.verticalPlacement = placement});
        const std::unique_ptr<FitToPathAlgorithm> algorithm = Place(older);
        ASSERT_NE(algorithm, nullptr);
        int32_t lowest = 0;
        int32_t highest = 0;
        for (const LineOrderCluster& entry : algorithm->GetLineClusters()) {
            lowest = std::min(lowest, entry.cluster->GetGlyphBBox().bottom);
            highest = std::max(highest, entry.cluster->GetGlyphBBox().top);
        }
        ASSERT_LT(lowest, 0);
        for (const Placed& c : PlacedChars())
            EXPECT_NEAR(c.y + height(lowest, highest), 0, kTypeSize / 100.0) << int(placement) << older;
        const std::string picture =
            "fitted-placement-" + std::to_string(int(placement)) + (older ? "-older" : "") + ".png";
        DrawFitted({-kLetter, 2 * kLetter, 8 * kLetter, -2 * kLetter}, picture.c_str(), 600);
    }
}

// ---- Mirrored text

TEST_F(PathPlacement, StartsMirroredEndAlignedTextEarlierUnderTheOlderRules)
{
    Given(u"MIRROR");
    Fit(Line({0, 0}, {30 * kLetter, 0}), false, {.alignment = 2, .mirrorHorizontally = true});
    const int32_t width = 6 * kLetter;
    const std::unique_ptr<FitToPathAlgorithm> newer = MakeAlgorithm();
    const std::unique_ptr<FitToPathAlgorithm> older = MakeAlgorithm(/*older=*/true);
    for (FitToPathAlgorithm* algorithm : {newer.get(), older.get()}) {
        ASSERT_TRUE(Bind(*algorithm));
        algorithm->CollectLineClusters();
    }
    EXPECT_EQ(newer->AdjustStart(100000), 100000 - width);
    EXPECT_EQ(older->AdjustStart(100000), 100000 - 2 * width);
    // Aligned at the start, both move on by the width.
    Parameters().data.alignment = 1;
    EXPECT_EQ(newer->AdjustStart(100000), 100000 + width);
    EXPECT_EQ(older->AdjustStart(100000), 100000 + width - kLetter);
}

// ---- In a bend

/// Runs right and then turns back up to the left, so that text above it is squeezed in the corner.
Polycurve TightBend()
{
    Polycurve path;
    path.MoveTo({0, 0});
    path.LineTo({20 * kLetter, 0});
    path.LineTo({5 * kLetter, 15 * kLetter});
    return path;
}

TEST_F(PathPlacement, PushesCharactersApartInsideATightBend)
{
    Given(u"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    Fit(TightBend(), false, {.verticalPlacement = FitPlacement::Baseline});
    ASSERT_NE(Place(), nullptr);
    int32_t pushed = 0;
    for (const KernInfo& record : Records())
        pushed = std::max(pushed, std::abs(record.overlapPush));
    EXPECT_GT(pushed, 0);
    m_text->_Lines().RebuildLinesOfParagraph(0, 0);
    m_text->_Lines().GetLine(0).BuildRunsAndDecorators();
    HostControl::PageBitmap page({-kLetter, 17 * kLetter, 22 * kLetter, -2 * kLetter}, 600);
    EXPECT_TRUE(DrawFrame(*m_text, 0, page, "fitted-bend.png"));

    Given(u"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    Fit(TightBend(), false, {.noOverlapAdjust = true, .verticalPlacement = FitPlacement::Baseline});
    ASSERT_NE(Place(), nullptr);
    for (const KernInfo& record : Records())
        EXPECT_EQ(record.overlapPush, 0);
}

TEST_F(PathPlacement, GivesUpPushingTinyTypeAfterItsLimit)
{
    // At the smallest size a twentieth of it is less than a unit.
    Given(u"MMMMMMMMMMMMMMMMMMMM", true, 4);
    Polycurve bend;
    bend.MoveTo({0, 0});
    bend.LineTo({20, 0});
    bend.LineTo({0, 20});
    Fit(std::move(bend), false, {.verticalPlacement = FitPlacement::Baseline});
    const auto started = std::chrono::steady_clock::now();
    ASSERT_NE(Place(), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    for (const KernInfo& record : Records())
        EXPECT_LE(std::abs(record.overlapPush), 60 * 20);

    // The same through fitting.
    Given(u"MMMMMMMMMMMMMMMMMMMM", true, 4);
    Polycurve again;
    again.MoveTo({0, 0});
    again.LineTo({20, 0});
    again.LineTo({0, 20});
    ASSERT_TRUE(m_text->ImpFitToPath().FitTextToPath(again, {.verticalPlacement = FitPlacement::Baseline}, false,
                                                     QmkTxt::FrameID{1}, nullptr));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(40));
}

TEST_F(PathPlacement, KeepsPushingApartWhenTheBendNeedsMoreGlyphPicturesThanItKeeps)
{
    // A circle of thousands of straight pieces, each turned its own way, seven letters round: the letters inside it
    // run into each other and are pushed on piece by piece, so that their pictures take thousands of angles.
    constexpr int kPieces = 3000;
    const double radius = 7.0 * kLetter / (2 * std::numbers::pi);
    Polycurve polygon;
    for (int i = 0; i <= kPieces; ++i) {
        const double turn = 2 * std::numbers::pi * i / kPieces;
        const POINT point{static_cast<int32_t>(std::lround(radius * std::cos(turn))),
                          static_cast<int32_t>(std::lround(radius * std::sin(turn)))};
        if (i == 0)
            polygon.PushBack(point, QmkCrv::Node::kClosedStart);
        else
            polygon.LineTo(point);
    }
    polygon.Close();
    std::u16string letters;
    for (int i = 0; i < 400; ++i)
        letters += static_cast<char16_t>(u'A' + i % 26);
    Given(letters);
    Fit(std::move(polygon), true, {.verticalPlacement = FitPlacement::Baseline});
    ASSERT_NE(Place(), nullptr);
    int32_t pushed = 0;
    for (const KernInfo& record : Records())
        pushed = std::max(pushed, std::abs(record.overlapPush));
    EXPECT_GT(pushed, 0);
}

// ---- Settings of older documents

TEST_F(PathPlacement, ConvertsOlderSettingsToAnExplicitDistanceWithinAClosedPath)
{
    Given(u"gold");
    FITTED_TEXT_PARAMETERS& parameters =
        Fit(Circle(false), true, {.distance = -50 * kRadius, .verticalPlacement = FitPlacement::OnPath});
    const std::unique_ptr<FitToPathAlgorithm> algorithm = MakeAlgorithm(/*older=*/true);
    ASSERT_TRUE(Bind(*algorithm));
    algorithm->ConvertLegacyParameters();
    // The text stood on the path: the baseline keeps the depth of its descenders above it.
    EXPECT_EQ(parameters.data.verticalPlacement, FitPlacement::AtDistance);
    EXPECT_GT(parameters.data.explicitDistance, 0);
    EXPECT_GE(parameters.data.distance, 0);
    EXPECT_LT(parameters.data.distance, 2 * std::numbers::pi * (kRadius + parameters.data.explicitDistance) + 1);
}

TEST_F(PathPlacement, MakesTheNewerPlacementForTheNewerFormatters)
{
    Given(u"X");
    const std::unique_ptr<FitToPathAlgorithm> algorithm = MakeAlgorithm();
    EXPECT_NE(dynamic_cast<FitToPathAlgorithm_P2*>(algorithm.get()), nullptr);
    m_text->UseFormatter(QmkTxt::EFormatterID::Version15);
    EXPECT_NE(dynamic_cast<FitToPathAlgorithm_P1*>(m_text->_Formatter().CreateFitToPathAlgorithm().get()), nullptr);
}

} // namespace

namespace {

// ---- Through the host's interface

/// What fitting through the host's interface stored for each character.
std::vector<KernInfo> FittedRecords(TextImp& text)
{
    std::vector<KernInfo> records(text._Paragraph(0).NumCharacters());
    EXPECT_EQ(text.APIFitToPath().GetFittedTextKernInfo(records, 0), static_cast<int32_t>(records.size()));
    return records;
}

TEST_F(PathPlacement, FlowsWhatDoesNotFitAShortPathIntoTheNextFrame)
{
    // Five letters have their middles on a path of 5.2 letters. Flipped left to right, the first letter stands at the
    // far end of what the path shows and falls off first, yet the same five fit. Slid back off the start, the text
    // starts at the start instead.
    constexpr int32_t kBack = -3 * kLetter;
    for (const auto& [mirrored, distance] : {std::pair{false, 0}, {true, 0}, {false, kBack}, {true, kBack}}) {
        SCOPED_TRACE(testing::Message() << (mirrored ? "mirrored" : "as it reads") << ", distance " << distance);
        Given(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", /*artistic=*/false);
        m_text->InsertFrame(RectangleFrame(40 * kInch, 2 * kInch, 2), QmkTxt::FrameID{2}, /*after=*/true);
        ASSERT_TRUE(m_text->FormatFrame(0));
        const FITTEXTDATA data{.distance = distance, .verticalPlacement = FitPlacement::Baseline,
                               .mirrorHorizontally = mirrored};
        ASSERT_TRUE(m_text->ImpFitToPath().FitTextToPath(Line({0, 0}, {kLetter * 52 / 10, 0}), data, false,
                                                         QmkTxt::FrameID{1}, nullptr));
        ASSERT_TRUE(m_text->FormatFrame(1));

        const auto first = m_text->_Lines().GetCharRangeOfFrame(0, QmkTxt::LineScope::Valid);
        const auto second = m_text->_Lines().GetCharRangeOfFrame(1, QmkTxt::LineScope::Valid);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->characters.start.character, 0);
        EXPECT_EQ(first->characters.end.character, 4);
        EXPECT_EQ(second->characters.start.character, 5);
        EXPECT_EQ(second->characters.end.character, Paragraph().NumCharacters() - 1);
        EXPECT_NEAR(m_text->Frame(0).GetColumnWidth(0), 5 * kLetter, 2) << "the frame is as wide as what it placed";

        // What is kept starts at the start of the path; a mirrored letter reaches back from its origin.
        const std::vector<KernInfo> records = FittedRecords(*m_text);
        const int32_t lineX = m_text->_Lines().GetLine(0).GetPosition().x;
        for (int32_t i = 0; i < 5; ++i) {
            const double origin = lineX + i * kLetter + records[i].hShift / 100.0 * kTypeSize;
            const double middle = mirrored ? origin - kLetter / 2.0 : origin + kLetter / 2.0;
            EXPECT_NEAR(middle, (mirrored ? 4.5 - i : 0.5 + i) * kLetter, kTypeSize / 100.0) << i;
        }
        if (mirrored && distance == 0) {
            HostControl::PageBitmap page({-kLetter, 2 * kLetter, 7 * kLetter, -kLetter}, 600);
            EXPECT_TRUE(DrawFrame(*m_text, 0, page, "fitted-short-path-mirrored.png"));
        }
    }
}

TEST_F(PathPlacement, KeepsStartAlignedTextThatHasRoomOnAnOpenPathUnderEveryRule)
{
    // Text from the start of a path. Flipped left to right the first letter goes furthest along. The oldest rules start
    // such text a letter short, so that its last letter's middle would lie half a letter before the path: that letter
    // is piled at the start, as artistic text's always was, and only what runs past the far end flows on.
    constexpr std::u16string_view kTen = u"ABCDEFGHIJ";
    constexpr std::u16string_view kAlphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    constexpr int32_t kLong = 30 * kLetter;
    constexpr int32_t kShort = kLetter * 52 / 10;
    struct Case
    {
        bool older;
        bool mirrored;
        bool artistic;
        std::u16string_view text;
        int32_t length;
        /// How many letters the path keeps, and where the middle of letter i goes, in letters along the path.
        int32_t kept;
        double (*middle)(int32_t i);
    };
    const Case cases[] = {
        {false, false, false, kTen, kLong, 10, [](int32_t i) { return 0.5 + i; }},
        {true, false, false, kTen, kLong, 10, [](int32_t i) { return 0.5 + i; }},
        {false, true, false, kTen, kLong, 10, [](int32_t i) { return 9.5 - i; }},
        {true, true, false, kTen, kLong, 10, [](int32_t i) { return i < 9 ? 8.5 - i : 0.0; }},
        {true, true, true, kTen, kLong, 10, [](int32_t i) { return i < 9 ? 8.5 - i : 0.0; }},
        // The path has its middles' room for five letters; the oldest rules pile a sixth at the start.
        {true, true, false, kAlphabet, kShort, 6, [](int32_t i) { return i < 5 ? 4.5 - i : 0.0; }},
    };
    for (const auto& [older, mirrored, artistic, text, length, kept, middleOf] : cases) {
        SCOPED_TRACE(testing::Message() << (older ? "oldest rules" : "newest rules") << (mirrored ? ", mirrored" : "")
                                        << (artistic ? ", artistic" : "") << ", " << text.size() << " letters");
        Given(text, artistic);
        const int32_t count = Paragraph().NumCharacters();
        if (!artistic)
            m_text->InsertFrame(RectangleFrame(40 * kInch, 2 * kInch, 2), QmkTxt::FrameID{2}, /*after=*/true);
        if (older)
            m_text->UseFormatter(QmkTxt::EFormatterID::Version15);
        ASSERT_TRUE(m_text->FormatFrame(0));
        const FITTEXTDATA data{.verticalPlacement = FitPlacement::Baseline, .alignment = 1,
                               .mirrorHorizontally = mirrored};
        ASSERT_TRUE(m_text->ImpFitToPath().FitTextToPath(Line({0, 0}, {length, 0}), data, false,
                                                         QmkTxt::FrameID{1}, nullptr));
        if (!artistic) {
            ASSERT_TRUE(m_text->FormatFrame(1));
        }

        const auto first = m_text->_Lines().GetCharRangeOfFrame(0, QmkTxt::LineScope::Valid);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->characters.start.character, 0);
        EXPECT_EQ(first->characters.end.character, kept - 1);
        if (!artistic) {
            const auto second = m_text->_Lines().GetCharRangeOfFrame(1, QmkTxt::LineScope::Valid);
            const bool flows = second && second->characters.start.character <= second->characters.end.character;
            EXPECT_EQ(flows, kept < count);
            if (flows) {
                EXPECT_EQ(second->characters.start.character, kept);
                EXPECT_EQ(second->characters.end.character, count - 1);
            }
        }

        const std::vector<KernInfo> records = FittedRecords(*m_text);
        const int32_t lineX = m_text->_Lines().GetLine(0).GetPosition().x;
        for (int32_t i = 0; i < kept; ++i) {
            const double origin = lineX + i * kLetter + records[i].hShift / 100.0 * kTypeSize;
            const double middle = mirrored ? origin - kLetter / 2.0 : origin + kLetter / 2.0;
            EXPECT_NEAR(middle, middleOf(i) * kLetter, kTypeSize / 100.0) << i;
        }
        if (older && mirrored && !artistic && length == kLong) {
            HostControl::PageBitmap page({-kLetter, 2 * kLetter, 12 * kLetter, -kLetter}, 600);
            EXPECT_TRUE(DrawFrame(*m_text, 0, page, "fitted-start-mirrored-older.png"));
        }
    }
}

TEST_F(PathPlacement, ShowsTextThatHasRoomOnAnOpenPathWhicheverWayItRunsFlipsAndSlides)
{
    // Ten letters on a path of thirty. On the other side the text runs back from the far end; flipped left to right
    // it keeps the room it has unflipped, its letters in the other order. Paragraph text slid off where it begins
    // starts at the path's start instead, as when it is slid off the other end; artistic text piles there.
    constexpr int32_t kLength = 30 * kLetter;
    struct Case
    {
        bool older;
        bool mirrored;
        bool otherSide;
        bool artistic;
        int32_t alignment;
        /// In letters.
        int32_t distance;
        /// Where the middle of letter i goes, in letters along the path.
        double (*middle)(int32_t i);
        const char* picture;
        int32_t letters = 10;
    };
    const Case cases[] = {
        // Flipped, on the other side.
        {false, true, true, true, 1, 0, [](int32_t i) { return 20.5 + i; }, nullptr},
        {false, true, true, false, 1, 0, [](int32_t i) { return 20.5 + i; }, "fitted-flipped-other-side.png"},
        {false, true, true, false, 1, 3, [](int32_t i) { return 17.5 + i; }, nullptr},
        {false, true, true, true, 2, 0, [](int32_t i) { return 0.5 + i; }, nullptr},
        {false, true, true, false, 2, 0, [](int32_t i) { return 0.5 + i; }, nullptr},
        // The oldest rules start such text a letter short, and pile that letter where the text begins.
        {true, true, true, true, 1, 0, [](int32_t i) { return i < 9 ? 21.5 + i : 30.0; }, nullptr},
        {true, true, true, false, 1, 0, [](int32_t i) { return i < 9 ? 21.5 + i : 30.0; }, nullptr},
        {true, true, true, true, 2, 0, [](int32_t i) { return 10.5 + i; }, nullptr},
        // Slid back off where it begins.
        {false, false, false, false, 1, -3, [](int32_t i) { return 0.5 + i; }, "fitted-slid-off-the-start.png"},
        {true, false, true, false, 1, -3, [](int32_t i) { return 29.5 - i; }, nullptr},
        {false, true, false, false, 1, -3, [](int32_t i) { return 9.5 - i; }, nullptr},
        {false, true, true, false, 1, -3, [](int32_t i) { return 20.5 + i; }, nullptr},
        {true, true, false, false, 1, -3, [](int32_t i) { return i < 9 ? 8.5 - i : 0.0; }, nullptr},
        {false, false, false, true, 1, -3, [](int32_t i) { return i < 3 ? 0.0 : i - 2.5; }, nullptr},
        // Slid off the far end from there, and started again from the path's start.
        {false, true, false, false, 2, 3, [](int32_t i) { return 9.5 - i; }, "fitted-flipped-end-slid-off.png"},
        {true, true, false, false, 2, 3, [](int32_t i) { return 22.5 - i; }, nullptr},
        // A single letter has nothing to walk back over.
        {false, false, false, false, 2, 3, [](int32_t) { return 0.5; }, nullptr, 1},
        {false, true, true, false, 2, 3, [](int32_t) { return 29.5; }, nullptr, 1},
    };
    constexpr std::u16string_view kAlphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const auto& [older, mirrored, otherSide, artistic, alignment, distance, middleOf, picture, letters] : cases) {
        SCOPED_TRACE(testing::Message() << (older ? "oldest rules" : "newest rules") << (mirrored ? ", flipped" : "")
                                        << (otherSide ? ", other side" : "") << (artistic ? ", artistic" : "")
                                        << ", alignment " << alignment << ", distance " << distance << ", "
                                        << letters << " letters");
        Given(kAlphabet.substr(0, letters), artistic);
        if (!artistic)
            m_text->InsertFrame(RectangleFrame(40 * kInch, 2 * kInch, 2), QmkTxt::FrameID{2}, /*after=*/true);
        if (older)
            m_text->UseFormatter(QmkTxt::EFormatterID::Version15);
        ASSERT_TRUE(m_text->FormatFrame(0));
        const FITTEXTDATA data{.otherSide = otherSide, .distance = distance * kLetter,
                               .verticalPlacement = FitPlacement::Baseline, .alignment = alignment,
                               .mirrorHorizontally = mirrored};
        ASSERT_TRUE(m_text->ImpFitToPath().FitTextToPath(Line({0, 0}, {kLength, 0}), data, false,
                                                         QmkTxt::FrameID{1}, nullptr));
        const auto first = m_text->_Lines().GetCharRangeOfFrame(0, QmkTxt::LineScope::Valid);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->characters.start.character, 0);
        EXPECT_EQ(first->characters.end.character, letters - 1);
        if (!artistic) {
            ASSERT_TRUE(m_text->FormatFrame(1));
            const auto second = m_text->_Lines().GetCharRangeOfFrame(1, QmkTxt::LineScope::Valid);
            EXPECT_FALSE(second && second->characters.start.character <= second->characters.end.character)
                << "nothing flows on";
        }

        // Turned over, a letter's advance runs back along the path; flipped, it runs back from its origin.
        const std::vector<KernInfo> records = FittedRecords(*m_text);
        const int32_t lineX = m_text->_Lines().GetLine(0).GetPosition().x;
        for (int32_t i = 0; i < letters; ++i) {
            const double origin = lineX + i * kLetter + records[i].hShift / 100.0 * kTypeSize;
            const double way = (records[i].angle == kHalfTurn ? -1 : 1) * (mirrored ? -1 : 1);
            EXPECT_NEAR(origin + way * kLetter / 2.0, middleOf(i) * kLetter, kTypeSize / 100.0) << i;
        }
        if (picture) {
            HostControl::PageBitmap page({-kLetter, 2 * kLetter, 31 * kLetter, -2 * kLetter}, 300);
            EXPECT_TRUE(DrawFrame(*m_text, 0, page, picture));
        }
    }
}

TEST_F(PathPlacement, FittingAlignsSlidesAndTurnsOverTextOnAnOpenPath)
{
    constexpr int32_t kLength = 30 * kLetter;
    constexpr int32_t kSpan = 10 * kLetter;
    struct Case
    {
        FITTEXTDATA data;
        /// Where the first character's origin goes, and which way the rest follow.
        double firstX;
        int32_t way;
    };
    constexpr FitPlacement kBaseline = FitPlacement::Baseline;
    const Case cases[] = {
        {{.verticalPlacement = kBaseline, .alignment = 1}, 0, 1},
        {{.verticalPlacement = kBaseline, .alignment = 3}, (kLength - kSpan) / 2, 1},
        {{.verticalPlacement = kBaseline, .alignment = 2}, kLength - kSpan, 1},
        {{.distance = 3 * kLetter, .verticalPlacement = kBaseline, .alignment = 1}, 3 * kLetter, 1},
        {{.distance = -3 * kLetter, .verticalPlacement = kBaseline, .alignment = 2}, kLength - kSpan - 3 * kLetter, 1},
        {{.otherSide = true, .verticalPlacement = kBaseline, .alignment = 1}, kLength, -1},
    };
    for (const auto& [data, firstX, way] : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << data.alignment << ", distance " << data.distance
                                        << (data.otherSide ? ", other side" : ""));
        Given(u"TEN LETTER");
        ASSERT_TRUE(m_text->ImpFitToPath().FitTextToPath(Line({0, 0}, {kLength, 0}), data, false,
                                                         QmkTxt::FrameID{1}, nullptr));
        const std::vector<KernInfo> records = FittedRecords(*m_text);
        const POINT line = m_text->_Lines().GetLine(0).GetPosition();
        for (size_t i = 0; i < records.size(); ++i) {
            const double x = line.x + double(i) * kLetter + records[i].hShift / 100.0 * kTypeSize;
            EXPECT_NEAR(x, firstX + way * double(i) * kLetter, kTypeSize / 100.0) << i;
            EXPECT_NEAR(line.y + records[i].vShift / 100.0 * kTypeSize, 0, kTypeSize / 100.0) << i;
            EXPECT_EQ(records[i].angle, way > 0 ? 0 : kHalfTurn) << i;
        }
    }
}

TEST_F(PathPlacement, FittingPutsTheChosenHeightOfTheTextOnThePath)
{
    // Fitted, and fitted again as an edit does from the characters' outlines, the drawn text stands with its lowest
    // point, its highest point or its middle on the path, or with its baseline there.
    const FitPlacement placements[] = {FitPlacement::OnPath, FitPlacement::UnderPath, FitPlacement::Centred,
                                       FitPlacement::Baseline};
    for (const FitPlacement placement : placements) {
        Given(u"gjpqXM");
        ASSERT_TRUE(m_text->ImpFitToPath().FitTextToPath(Line({0, 0}, {30 * kLetter, 0}),
                                                         {.verticalPlacement = placement}, false, QmkTxt::FrameID{1},
                                                         nullptr));
        for (const bool edited : {false, true}) {
            SCOPED_TRACE(testing::Message() << "placement " << int(placement) << (edited ? ", edited" : ""));
            if (edited) {
                ASSERT_EQ(m_text->EditFittedText(nullptr, nullptr, nullptr, 0, nullptr), TXT_RESULT::Done);
            }
            int32_t lowest = std::numeric_limits<int32_t>::max();
            int32_t highest = std::numeric_limits<int32_t>::min();
            for (const QmkTxt::CharOutlineInfo& record : m_text->GetOutlineInfo(true, false, {0, 0})) {
                const RECT box = record.outline.GetTightBBox();
                lowest = std::min(lowest, box.bottom);
                highest = std::max(highest, box.top);
            }
            ASSERT_GT(highest - lowest, kTypeSize / 2) << "the letters reach from below the baseline to above it";
            const double baseline =
                m_text->_Line(0).GetPosition().y + FittedRecords(*m_text)[0].vShift / 100.0 * kTypeSize;
            const double onPath = placement == FitPlacement::OnPath      ? lowest
                                  : placement == FitPlacement::UnderPath ? highest
                                  : placement == FitPlacement::Centred   ? (lowest + highest) / 2.0
                                                                         : baseline;
            EXPECT_NEAR(onPath, 0, 2 * kTypeSize / 100.0);
        }
    }
}

TEST_F(PathPlacement, TheOlderRulesCentreTextWithDescendersLowerOnThePath)
{
    // The newer rules put the middle of the text's extent on the path; the older ones half its height above the
    // baseline, which for text that reaches down by d puts the baseline d lower.
    std::vector<int32_t> baselines;
    int32_t lowest = 0;
    for (const bool older : {false, true}) {
        Given(u"gjpqXM");
        if (older)
            m_text->UseFormatter(QmkTxt::EFormatterID::Version15);
        ASSERT_TRUE(m_text->FormatFrame(0));
        lowest = 0;
        for (const std::shared_ptr<WGlyphCluster>& cluster :
             Paragraph().Characters().GetGlyphClusters(0, Paragraph().NumCharacters() - 1))
            lowest = std::min(lowest, cluster->GetGlyphBBox().bottom);
        ASSERT_TRUE(m_text->ImpFitToPath().FitTextToPath(Line({0, 0}, {30 * kLetter, 0}),
                                                         {.verticalPlacement = FitPlacement::Centred}, false,
                                                         QmkTxt::FrameID{1}, nullptr));
        const int32_t lineY = m_text->_Lines().GetLine(0).GetPosition().y;
        for (const KernInfo& record : FittedRecords(*m_text))
            EXPECT_NEAR(lineY + record.vShift / 100.0 * kTypeSize,
                        lineY + FittedRecords(*m_text)[0].vShift / 100.0 * kTypeSize, 1);
        baselines.push_back(static_cast<int32_t>(lineY + FittedRecords(*m_text)[0].vShift / 100.0 * kTypeSize));
    }
    ASSERT_LT(lowest, -kTypeSize / 10);
    EXPECT_NEAR(baselines[1] - baselines[0], lowest, kTypeSize / 100.0);
}

TEST_F(PathPlacement, FittingPilesArtisticTextAtTheEndAndPushesItApartInABend)
{
    Given(u"TOO LONG FOR IT");
    ASSERT_TRUE(m_text->ImpFitToPath().FitTextToPath(Line({0, 0}, {kLetter * 52 / 10, 0}),
                                                     {.verticalPlacement = FitPlacement::Baseline}, false,
                                                     QmkTxt::FrameID{1}, nullptr));
    const std::vector<KernInfo> piled = FittedRecords(*m_text);
    const int32_t lineX = m_text->_Lines().GetLine(0).GetPosition().x;
    // The sixth letter on has its middle at the path's end, however far along the straight line it stood.
    for (size_t i = 5; i < piled.size(); ++i) {
        const double middle = lineX + i * kLetter + piled[i].hShift / 100.0 * kTypeSize + kLetter / 2.0;
        EXPECT_NEAR(middle, kLetter * 52 / 10 - 1, kTypeSize / 100.0) << i;
    }

    for (const bool noOverlapAdjust : {false, true}) {
        Given(u"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
        Polycurve bend;
        bend.MoveTo({0, 0});
        bend.LineTo({20 * kLetter, 0});
        bend.LineTo({5 * kLetter, 15 * kLetter});
        ASSERT_TRUE(m_text->ImpFitToPath().FitTextToPath(
            std::move(bend), {.noOverlapAdjust = noOverlapAdjust, .verticalPlacement = FitPlacement::Baseline},
            false, QmkTxt::FrameID{1}, nullptr));
        int32_t pushed = 0;
        for (const KernInfo& record : FittedRecords(*m_text))
            pushed = std::max(pushed, std::abs(record.overlapPush));
        EXPECT_EQ(pushed > 0, !noOverlapAdjust);
    }
}

} // namespace
