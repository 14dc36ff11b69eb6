#include "FittingTest.h"
#include "format/LineArray.h"

namespace {

class DropCaps : public FittingTest
{
protected:
    static constexpr int32_t kSpacing = 30000;
    static constexpr int32_t kGap = 700;
    static constexpr int32_t kWidth = 20 * kLetter;

    void GivenCap(std::u16string_view chars, int32_t lines = 3, CGlbLang language = kEnglish)
    {
        Given(chars, language);
        Style().SetDropCap({.dropCapOn = true, .linesToDrop = lines, .spacingFromText = kGap});
        Style().SetSpacingMethod(TXT_SpacingMethod::Absolute);
        Style().SetInterLineSpacing(kSpacing);
        // The style changes after Given has put in the text, so the cap character is updated and
        // the runs are ended and shaped afresh.
        Paragraph().UpdateDropCapChar();
        Paragraph().Characters().ClearRunEnds();
        Paragraph().ShapeAllRuns();
    }

    /// Stores the cap's line with its origin at `x`.
    void StoreFirstLine(int32_t x = 0)
    {
        const auto fit = Break(0, {kWidth});
        WLine built;
        built.lastChar = fit->lastChar;
        built.leftOffset = fit->leftOffset;
        built.brokenWidth = kWidth;
        // The origin takes in the offset found by the break: with x 1000 and a first line indent
        // of 300 the line starts at 1300.
        built.SetOrigin({x + fit->leftOffset, -kSpacing});
        built.SetGlyphClusterList(fit->clusters);
        m_text->_Lines().StoreLine(0, built);
        m_text->GetStreamInfo().lastValidLine = 0;
    }

    // What GetLineIndents answers, gathered so that one comparison checks it all; Room{} stands
    // for no width at all.
    struct Room
    {
        int32_t width = 0;
        int32_t leftOffset = 0;
        int32_t rightOffset = 0;
        bool besideCap = false;

        bool operator==(const Room&) const = default;
    };

    Room RoomOfLine(int32_t lineNumber, const QmkTxt::SegmentPlace& segment = {.width = kWidth}) const
    {
        LINEFITDATA fit;
        fit.lineNumber = lineNumber;
        const int32_t width = Formatter().GetLineIndents(m_text->_Line(0), segment, fit);
        return {width, fit.leftOffset, fit.rightOffset, fit.besideCap};
    }

    int32_t CapAdvance() const { return ClusterOf(0)->GetGlyphsAdvance(); }
};

// The first of the cap's lines is its own, so three lines reach two spacings below its baseline,
// to -60000; a count of 0 stays on the baseline. A descender reaches further by the next
// character's descent.
TEST_F(DropCaps, ReachFromTheTopOfTheFirstLineToTheLastOfTheirs)
{
    const struct
    {
        std::u16string_view text;
        int32_t lines;
        int32_t linesBelow;
        bool descender;
    } cases[] = {{u"Here", 3, 2, false}, {u"Here", 0, 0, false}, {u"pear", 2, 1, true}};
    for (const auto& [text, lines, linesBelow, descender] : cases) {
        GivenCap(text, lines);
        Break(0, {kWidth});
        const CHARACTER& next = Paragraph().GetCharacter(1);
        const RECT ink = ClusterOf(0)->GetBBox();
        constexpr int32_t kRounding = 12;
        EXPECT_NEAR(ink.top, next.GetFontMetric0(), kRounding);
        EXPECT_NEAR(ink.bottom, -linesBelow * kSpacing - (descender ? next.GetFontMetric1() : 0), kRounding);
    }
}

TEST_F(DropCaps, WithoutInkKeepTheirSize)
{
    GivenCap(u" space");
    int32_t size = 0;
    // Odd starting values show that a cap without ink succeeds and leaves the shift as it was.
    POINT shift{5, 6};
    EXPECT_TRUE(Formatter().GetDropCapMetrics(Paragraph().GetCharacter(0), size, shift));
    EXPECT_EQ(size, kTypeSize);
    EXPECT_EQ(shift, (POINT{5, 6}));
    EXPECT_FALSE(Formatter().GetDropCapMetrics(Paragraph().GetCharacter(1), size, shift));
}

TEST_F(DropCaps, TakeInTheirMarks)
{
    GivenCap(u"X\u0301\u0302yz");
    // The last argument limits how many marks join the cap: here the count is the smaller of 3 and
    // the argument plus 2.
    EXPECT_EQ(Formatter().GetDropCapCharCount(Paragraph().Characters(), 4), 3);
    EXPECT_EQ(Formatter().GetDropCapCharCount(Paragraph().Characters(), 0), 2);
    EXPECT_EQ(Formatter().GetDropCapCharCount(Paragraph().Characters(), -1), 1);
    EXPECT_EQ(Formatter().GetDropCapCharCount(Given(u"plain").Characters(), 4), 0);
}

TEST_F(DropCaps, TheirRectangleStartsAtTheCapAndTakesInTheGap)
{
    GivenCap(u"Here");
    EXPECT_EQ(Paragraph().GetFirstLineRect(false), ClusterOf(0)->GetBBox()) << "before it has lines";

    // Set before the line is broken, since the offset comes from the break.
    Style().SetFirstLineIndent(300);
    StoreFirstLine(1000);
    const RECT rect = Paragraph().GetFirstLineRect(false);
    EXPECT_EQ(rect.left, 1300);
    EXPECT_EQ(rect.right, 1300 + CapAdvance() + kGap);
    EXPECT_EQ(rect.bottom, -3 * kSpacing);
    // With true the rectangle starts at the line's 1000, leaving out the indent of 300.
    EXPECT_EQ(Paragraph().GetFirstLineRect(true).left, 1000);
}

TEST_F(DropCaps, UnderTheOldestRulesAreTheFirstCharacterAloneWithTheGap)
{
    GivenCap(u"X\u0301ere");
    m_text->UseFormatter(QmkTxt::EFormatterID::Version15);
    EXPECT_EQ(Paragraph().GetDropCapCharCount(), 1);

    Style().SetFirstLineIndent(300);
    StoreFirstLine(1000);
    const RECT rect = Paragraph().GetFirstLineRect(false);
    EXPECT_EQ(rect.left, 1300);
    EXPECT_EQ(rect.right, 1300 + CapAdvance() + kGap);
    // The cluster's box is measured from its baseline, which StoreFirstLine puts at -kSpacing.
    EXPECT_EQ(rect.top, ClusterOf(0)->GetBBox().top - kSpacing);
    EXPECT_EQ(Paragraph().GetFirstLineRect(true).left, 1000);
}

TEST_F(DropCaps, IndentTheLinesBesideThem)
{
    GivenCap(u"Here");
    StoreFirstLine();
    const int32_t cap = CapAdvance() + kGap;
    const QmkTxt::SegmentPlace nextColumn{.sameColumn = false, .width = kWidth};
    EXPECT_EQ(RoomOfLine(0), (Room{kWidth}));
    EXPECT_EQ(RoomOfLine(2), (Room{kWidth, 0, cap, true}));
    EXPECT_EQ(RoomOfLine(3), (Room{kWidth}));
    EXPECT_EQ(RoomOfLine(2, nextColumn), (Room{kWidth}));

    Style().SetHangingIndent(true);
    EXPECT_EQ(RoomOfLine(9), (Room{kWidth, 0, cap, true}));
    EXPECT_EQ(RoomOfLine(9, nextColumn), (Room{kWidth, cap}));

    Style().SetJustify(TXT_Justify::Centre);
    StoreFirstLine();
    EXPECT_EQ(RoomOfLine(1), (Room{kWidth, 0, cap, true}));
}

TEST_F(DropCaps, OnTheRightShortenTheLinesBesideThem)
{
    GivenCap(u"\u05D0\u05D1\u05D2", 3, kHebrew);
    StoreFirstLine();
    // For Hebrew the width itself shrinks by the cap and its gap, and both offsets stay 0.
    EXPECT_EQ(RoomOfLine(1), (Room{kWidth - ClusterOf(0)->GetAdvance() - kGap, 0, 0, true}));
}

TEST_F(DropCaps, InAShapedFrameTakeWhatTheyOverlap)
{
    const auto at = [](int32_t x, int32_t y) { return QmkTxt::SegmentPlace{.x = x, .width = kWidth, .y = y}; };

    GivenCap(u"Here");
    StoreFirstLine();
    m_text->_Frame(0).SetIsRectangular(false);
    const int32_t right = CapAdvance() + kGap;
    // A segment starting 100 into the cap's area is pushed in by what is left of it; one starting
    // past the area needs no offset but still counts as beside the cap.
    EXPECT_EQ(RoomOfLine(1, at(100, -kSpacing)), (Room{kWidth, right - 100, 0, true}));
    EXPECT_EQ(RoomOfLine(1, at(right + 1, -kSpacing)), (Room{kWidth, 0, 0, true}));
    EXPECT_EQ(RoomOfLine(1, at(100, -9 * kSpacing)), (Room{kWidth}));

    GivenCap(u"\u05D0\u05D1\u05D2", 3, kHebrew);
    StoreFirstLine();
    m_text->_Frame(0).SetIsRectangular(false);
    const int32_t left = kWidth - ClusterOf(0)->GetAdvance() - kGap;
    EXPECT_EQ(RoomOfLine(1, at(100, -kSpacing)), (Room{left - 100, 0, 0, true}));
    // A segment that starts where the cap's area begins has no room left, so everything is zero.
    EXPECT_EQ(RoomOfLine(1, at(left, -kSpacing)), Room{});
    EXPECT_EQ(RoomOfLine(1, at(left, -9 * kSpacing)), (Room{kWidth}));
}

} // namespace
