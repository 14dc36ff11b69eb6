/*
 * Lays small texts out through the formatter and compares the lines that come out: their
 * characters, positions, frames and columns. The helpers below change attributes or frames, and
 * the fixtures' tests then run a pass with Formatted or FormatFrame and read the lines back. Many
 * checks need no stored numbers, since they compare one layout with that of a second text built
 * another way, or with the same text after a second pass. Baselines and frame heights are
 * negative, as y falls from 0 at the top of a frame, so a lower line has the smaller y.
 */
#include <atomic>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include <gmock/gmock.h>

#include <BvnPlatform/ScopeGuard.h>
#include <control/Fonts.h>

#include "format/FormatCursor.h"
#include "format/Formatter.h"
#include "format/ThreadFormatFlag.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "glyphs/GlyphClusterList.h"
#include "support/Geometry.h"
#include "support/Layout.h"
#include "support/Paragraphs.h"

using namespace QmkTxt;
using testing::ElementsAre;

namespace {

// Spliced between letters, this sends what follows it to the next column, or to the next frame
// after the last column.
const std::u16string kColumnBreak = CGlbChar::GlbStrToWStr(GlbString{GLBCHAR_COLUMNBREAK});
// Ends a line but not its paragraph, so "a\rb" stays one paragraph with two lines.
const std::u16string kLineBreak = u"\r";

// Joining without a separator hides where lines or paragraphs end. Comparing the joined lines with
// the joined paragraphs therefore shows that no character was lost, doubled or moved, wherever the
// breaks fell.
std::u16string Joined(const std::vector<std::u16string>& parts)
{
    return BvnUtils::String::Join(parts, u"");
}

// Only sets the attributes of each paragraph. The caller has to format afterwards for the spacing
// to show in the lines.
void SpaceAbsolutely(TextImp& text, int32_t line, int32_t before, int32_t after)
{
    for (PARAGRAPH& paragraph : text._Paragraphs().All()) {
        TXT_Attributes& attributes = paragraph.GetAttributes();
        attributes.SetSpacingMethod(TXT_SpacingMethod::Absolute);
        attributes.SetInterLineSpacing(line);
        attributes.SetBeforeParaSpacing(before);
        attributes.SetAfterParaSpacing(after);
    }
}

// The text must have been formatted to at least one line, as the last one is found by NumLines() -
// 1.
int32_t BottomOfText(const TextImp& text)
{
    return BottomOf(text._Line(text.NumLines() - 1));
}

// The baseline of the first line plus its ascent, so 0 means that the line touches the top of its
// frame. It needs at least one line too.
int32_t TopOfText(const TextImp& text)
{
    return text._Line(0).GetPosition().y + text._Line(0).ascent;
}

// Takes the frame by value and returns the changed copy, so calls can be nested around a frame
// that is built in place, and a frame of the caller's stays as it was.
FRAMEDATA Justified(FRAMEDATA frame, TXT_VJustify justify)
{
    frame.SetVJustify(justify);
    return frame;
}

FRAMEDATA Growing(FRAMEDATA frame)
{
    frame.SetIsAutoFrameHeight(true);
    return frame;
}

/// Has every paragraph shaped anew by the pass that lays the text out.
void ShapedInOnePass(TextImp& text)
{
    // All the marks are cleared before the one call to Formatted, so the paragraphs meet in the
    // same pass, and whatever a pass shares between paragraphs comes into play.
    for (PARAGRAPH& paragraph : text._Paragraphs().All())
        paragraph.SetShaped(false);
    Formatted(text);
}

/// What `read` tells of the cluster of each character.
template <typename Read>
auto EachClusterOf(const PARAGRAPH& paragraph, Read read)
{
    // The element type follows from what `read` returns. A cluster of several characters is read
    // once for each of them, so a ligature shows up as a repeated value.
    std::vector<std::invoke_result_t<Read, const WGlyphCluster&>> values;
    for (const CHARACTER& character : paragraph.Characters())
        values.push_back(read(*character.GetGlyphCluster()));
    return values;
}

// The centre lies one radius right of and below the origin, so the disc's bounding box starts at
// the top left corner of the frame: radius 100 spans x from 0 to 200 and y from 0 to -200.
QmkCrv::Polycurve Disc(int32_t radius)
{
    return Circle({radius, -radius}, radius);
}

using FormatLoop = TextTest;
using LineHeights = TextTest;
using ShapedFrames = TextTest;
using VerticalLayout = TextTest;

// Columns and frames

TEST_F(FormatLoop, TextFlowsThroughColumnsAndFramesWithEveryCharacterOnOneLine)
{
    // Two columns of an inch in height are too little for 100 words, so the first pass has to end
    // with text left over.
    TextImp& text = MakeText({Words(40), u"", Words(60)}, ColumnsFrame(2, 2 * kInch, kInch / 4, kInch));
    Formatted(text);
    EXPECT_FALSE(text.TextIsFullyContained(false));
    EXPECT_TRUE(text.Overflows());

    // The large second frame takes the rest. The text was already formatted once, so this pass has
    // to go on from an overflow.
    AppendFrame(text, RectangleFrame(3 * kInch, 9 * kInch, 2));
    Formatted(text);
    EXPECT_FALSE(text.Overflows());
    EXPECT_EQ(Joined(LinesOf(text)), Words(40) + Words(60));

    std::vector<std::tuple<int, int, int>> columns;
    for (const WLine& line : text._Lines()) {
        // A new entry is made only when frame, column or x differs from the line before. That line
        // opens its column, so its ascent must reach exactly to the top.
        const std::tuple place(line.frameIndex, line.columnIndex, line.GetPosition().x);
        if (columns.empty() || columns.back() != place) {
            columns.push_back(place);
            EXPECT_EQ(line.GetPosition().y, -line.ascent);
        }
        // Both numbers are negative, so a bottom that is greater than or equal to the height has
        // not passed the lower edge.
        EXPECT_GE(BottomOf(line), line._Frame().GetRectangleHeight());
    }
    // The second column starts at its neighbour's width plus the gap: 2 + 1/4 inches, or 9 * kInch
    // / 4.
    EXPECT_THAT(columns, ElementsAre(std::tuple(0, 0, 0), std::tuple(0, 1, 9 * kInch / 4), std::tuple(1, 0, 0)));
}

TEST_F(FormatLoop, EveryVersionLaysOutMixedTextWholeAndTheSameASecondTime)
{
    using enum EFormatterID;
    for (const EFormatterID version : {Version15, Version16, Version17, Version18}) {
        for (const TXT_Justify justify : {TXT_Justify::None, TXT_Justify::Centre, TXT_Justify::ForcedFull}) {
            // One text brings together a drop cap, tabs, a line break, a list item, empty
            // paragraphs and, from the loop below, three more scripts, so that each version and
            // justification meets them in one pass.
            TextImp& text = MakeText({u"T" + Words(25), u"a\tb\rc\t" + Words(9), u"", Words(12), u""}, RingFrame());
            AppendFrame(text, ColumnsFrame(2, kInch, kInch / 8, 9 * kInch, 2));
            for (int i = 0; i < 8; ++i) {
                AppendChars(text._Paragraph(3), u"日本語の「文章」です。", CGlbLang("JPN"));
                AppendChars(text._Paragraph(4), u"السلام عليكم ورحمة ", CGlbLang("ARA"));
                AppendChars(text._Paragraph(4), u"office ");
            }
            TurnDropCapOn(text._Paragraph(0));
            MakeListItem(text._Paragraph(1));
            for (PARAGRAPH& paragraph : text._Paragraphs().All())
                paragraph.GetAttributes().SetJustify(justify);
            text.UseFormatter(version);

            SCOPED_TRACE(testing::Message() << static_cast<int>(version) << ", " << static_cast<int>(justify));
            const std::vector<std::string> layout = LayoutOf(Formatted(text));
            EXPECT_EQ(Joined(LinesOf(text)), Joined(ParagraphsOf(text)));
            // Shows that the text really ran on into the second frame, so the comparison covers
            // the step between frames as well.
            EXPECT_EQ(text._Line(text.NumLines() - 1).frameIndex, 1);
            // Marks everything to be broken again from the first line. The second layout must
            // equal the first, so nothing that the first pass left behind may sway the result.
            text.SetRebreak(0, REBREAKTYPE::RebreakAll);
            EXPECT_EQ(LayoutOf(Formatted(text)), layout);
        }
    }
}

TEST_F(FormatLoop, AColumnBreakStartsTheNextColumnOrFrame)
{
    // Two breaks make three pieces: "a" in the first column, "b" in the second and "c" in the next
    // frame, as the first frame has no third column.
    const std::u16string chars = u"a" + kColumnBreak + u"b" + kColumnBreak + u"c";
    FRAMEDATA shaped = ShapedFrame(Disc(2 * kInch));
    // The disc is 4 inches wide, which two columns of 2 inches without a gap fill. Only the
    // columns are taken from the temporary frame.
    shaped.SetColumns(ColumnsFrame(2, 2 * kInch, 0, 0).GetColumns());
    for (const FRAMEDATA& frame : {ColumnsFrame(2, 2 * kInch, 0, 4 * kInch), shaped}) {
        TextImp& text = MakeText({chars}, frame);
        AppendFrame(text, RectangleFrame(kInch, kInch, 2));
        ASSERT_EQ(Formatted(text).NumLines(), 3);
        EXPECT_EQ(text._Line(1).columnIndex, 1);
        // In the disc the line may start to the right of the column's edge, because the outline
        // curves inwards there, so this is a lower bound and no exact place.
        EXPECT_GE(text._Line(1).GetPosition().x, 2 * kInch);
        EXPECT_EQ(text._Line(2).frameIndex, 1);
    }
}

TEST_F(FormatLoop, RightToLeftColumnsStartAtTheRightOnlyWhereThatWritingIsEnabled)
{
    for (const bool enabled : {false, true}) {
        FRAMEDATA frame = ColumnsFrame(2, kInch, 0, kInch);
        // The frame asks for right-to-left columns in both rounds. Only the setting on the
        // characters differs, and it alone decides whether "a" starts at x = 1 inch or at 0.
        frame.SetRTLColumns(true);
        TextImp& text = MakeText({u"a" + kColumnBreak + u"b"}, frame);
        text._Paragraph(0).Characters().SetRTLEnabled(enabled);
        Formatted(text);
        EXPECT_EQ(text._Line(0).GetPosition().x, enabled ? kInch : 0);
        EXPECT_EQ(text._Line(1).GetPosition().x, enabled ? 0 : kInch);
    }
}

TEST_F(FormatLoop, AFrameThatTakesNoLineIsPassedOver)
{
    // One frame is too low, one too narrow and one too small in both directions, so a line is
    // turned away for each of these reasons.
    for (const FRAMEDATA& useless : {RectangleFrame(kInch, 100), RectangleFrame(100, kInch), ShapedFrame(Disc(100))}) {
        TextImp& text = MakeText({u"word"}, useless);
        EXPECT_EQ(Formatted(text).NumLines(), 0);
        // The frame is added after a pass that placed nothing. The word must skip frame 0 and land
        // in frame 1.
        AppendFrame(text, RectangleFrame(kInch, kInch, 2));
        ASSERT_THAT(LinesOf(Formatted(text)), ElementsAre(u"word"));
        EXPECT_EQ(text._Line(0).frameIndex, 1);
    }
}

/// The layout asks the host for the baseline grid of each frame that it tries a line in.
std::atomic<int> g_frameTrials = 0;

// Two threads format at once in the test below, so the callback changes nothing but the atomic
// counter. It returns 0, as the grid test's callback does for a request that it does not answer.
int CountFrameTrials(HWND, UINT, TXT_HostRequest request, void*)
{
    g_frameTrials += request == TXT_HostRequest::QueryBaselineGrid ? 1 : 0;
    return 0;
}

TEST_F(FormatLoop, ALineThatFitsNoFrameIsCarriedDownThemOnceUntilAChangeGivesItAPlace)
{
    constexpr int32_t kFrames = 200;
    constexpr int32_t kMiddle = kFrames / 2;
    // A twentieth of an inch is too low for a line of the default size. Frame indices start at 0
    // and IDs at 1, hence frame + 1.
    const auto tooLow = [](int32_t frame) { return RectangleFrame(kInch, kInch / 20, frame + 1); };
    const auto inFramesTooLow = [&]() -> TextImp& {
        TextImp& text = MakeText({u"word"}, tooLow(0));
        for (int32_t frame = 1; frame < kFrames; ++frame)
            AppendFrame(text, tooLow(frame));
        return text;
    };
    m_info->initData.callback = CountFrameTrials;

    // As drawing the frames one by one asks for them.
    const auto formatEachFrame = [](TextImp& text) {
        // Asks for the frames in ascending order, one call each. The call for a later frame has to
        // build on what earlier calls found out about the frames above it.
        for (int32_t frame = 0; frame < kFrames; ++frame)
            ASSERT_TRUE(text.FormatFrame(frame));
    };
    TextImp& text = inFramesTooLow();
    g_frameTrials = 0;
    formatEachFrame(text);
    EXPECT_EQ(text.NumLines(), 0);
    EXPECT_TRUE(text.Overflows());
    // Trying every frame again at each call would count 200 * 200 = 40000 trials. The bound is 4 *
    // 200 = 800.
    EXPECT_LE(g_frameTrials, 4 * kFrames) << "each frame is tried a few times in all, not once for each frame asked";

    // Each text keeps what it learned to itself, also where texts are formatted on threads of their own.
    TextImp* const apart[] = {&inFramesTooLow(), &inFramesTooLow()};
    // The counter is shared by both texts, so it is reset before the threads start and the bound
    // below is doubled to 1600.
    g_frameTrials = 0;
    {
        // The jthread joins at the end of this block, so the counter and both texts are read only
        // once the other thread has finished.
        const std::jthread other([&] { formatEachFrame(*apart[0]); });
        formatEachFrame(*apart[1]);
    }
    EXPECT_LE(g_frameTrials, 2 * 4 * kFrames);
    for (TextImp* alone : apart) {
        EXPECT_TRUE(alone->Overflows());
        // The text has remembered that its line fits nowhere. A new frame must make it try again,
        // or the word would stay out.
        AppendFrame(*alone, RectangleFrame(kInch, kInch, kFrames + 1));
        EXPECT_THAT(LinesOf(Formatted(*alone)), ElementsAre(u"word"));
    }

    // Each change is paired with the index of the frame where the word must then appear: 100 for
    // the enlarged frame, 200 for one appended behind frames 0 to 199, and 0 when smaller type
    // fits the very first.
    const std::pair<std::function<void(TextImp&)>, int32_t> changes[] = {
        {[&](TextImp& changed) {
             FRAMEDATA large = tooLow(kMiddle);
             // The height is stored as a negative number, so -kInch makes the frame an inch tall.
             large.SetRectangleHeight(-kInch);
             changed.SetFrameData(large.GetID(), large);
         },
         kMiddle},
        {[](TextImp& changed) { AppendFrame(changed, RectangleFrame(kInch, kInch, kFrames + 1)); }, kFrames},
        {[](TextImp& changed) {
             TXT_Attributes small;
             // A fortieth of an inch is half the height of the frames, so the word now fits in the
             // first of them.
             small.SetTypeSize(CGlbLang("ENU"), kInch / 40);
             small.SetUseTypeSize(CGlbLang("ENU"), true);
             changed.SetTextAttributes(small, QmkTxt::CharRange(0, 0, 0, 4));
         },
         0},
    };
    for (const auto& [change, frame] : changes) {
        TextImp& changed = inFramesTooLow();
        formatEachFrame(changed);
        change(changed);
        ASSERT_THAT(LinesOf(Formatted(changed)), ElementsAre(u"word")) << frame;
        EXPECT_EQ(changed._Line(0).frameIndex, frame);
        EXPECT_FALSE(changed.Overflows());

        // This text gets the change before its first pass and so has never failed to place the
        // line. Equal layouts show that the earlier failures leave no trace.
        TextImp& fresh = inFramesTooLow();
        change(fresh);
        EXPECT_EQ(LayoutOf(changed), LayoutOf(Formatted(fresh)));
    }
}

TEST_F(FormatLoop, FormattingOneFrameLeavesTheNextOwed)
{
    const auto make = [&]() -> TextImp& {
        TextImp& text = ParagraphText({Words(80)}, 2 * kInch, kInch);
        AppendFrame(text, RingFrame());
        // Gives the ring ID 2, so that it does not share an ID with the first frame.
        text.SetFrameID(1, FrameID{2});
        return text;
    };
    for (const bool stop : {false, true}) {
        TextImp& text = make();
        ASSERT_TRUE(text.FormatFrame(0, {.stopAtFrameEnd = stop}));
        EXPECT_EQ(text._Line(text.NumLines() - 1).frameIndex, 0);
        // Reads the line just behind the counted ones. The pass leaves it with the place where
        // formatting is to go on, here the second frame, whether or not it was told to stop at the
        // frame's end.
        EXPECT_EQ(text._Line(text.NumLines()).frameIndex, 1);
        EXPECT_EQ(LayoutOf(Formatted(text)), LayoutOf(Formatted(make())));
    }
}

TEST_F(FormatLoop, LinesFollowTheSlantOfTheirFrame)
{
    FRAMEDATA frame = RectangleFrame(2 * kInch, 2 * kInch);
    // A skew of 1 inch over a height of 2 moves a line by half the distance that it lies down: a
    // baseline at y = -1000 starts at x = 500. The tolerance of 0.5 allows for rounding.
    frame.SetRectangleSkew(kInch);
    for (const WLine& line : Formatted(MakeText({Words(20)}, frame))._Lines())
        EXPECT_NEAR(line.GetPosition().x, -line.GetPosition().y / 2.0, 0.5);
}

TEST_F(FormatLoop, AParagraphWithAnEllipsisTakesOneLineAlsoWhenThePassResumesAfterIt)
{
    TextImp& text = ParagraphText({Words(30), u"next"}, 2 * kInch);
    text._Paragraph(0).GetAttributes().SetEllipsis(true);
    text._Paragraph(0).GetAttributes().SetUseEllipsis(true);
    const std::vector<std::string> layout = LayoutOf(Formatted(text));
    // Thirty words do not fit in 2 inches, so without the ellipsis the first paragraph would take
    // several lines.
    ASSERT_EQ(text.NumLines(), 2);
    EXPECT_EQ(text._Line(1).paragraphIndex, 1);

    // Resumes at the line after the shortened one. The pass has to start with the next paragraph
    // and not with the characters that the ellipsis left out.
    text.SetRebreak(1, REBREAKTYPE::Rebreak);
    EXPECT_EQ(LayoutOf(Formatted(text)), layout);
}

TEST_F(FormatLoop, ArtisticTextMakesItsFrameAndJustifiesToItsWidestLine)
{
    // Line breaks part the text into three lines, of which the middle one, with 12 words, is the
    // widest and sets the frame's width.
    TextImp& text = ArtisticText(u"a b" + kLineBreak + Words(12) + kLineBreak + u"c d");
    text._Paragraph(0).GetAttributes().SetJustify(TXT_Justify::Full);
    ASSERT_EQ(Formatted(text).NumLines(), 3);
    const int32_t widest = text._Line(1).brokenWidth;
    // The first baseline itself lies at 0 here, while in a frame of given size it lies one ascent
    // below the top.
    EXPECT_EQ(text._Line(0).GetPosition().y, 0);
    EXPECT_EQ(text.Frame(0).GetColumnWidth(0), widest);
    EXPECT_EQ(text.Frame(0).GetRectangleHeight(), BottomOfText(text));

    // Gives the x of the far edge of a line's last character, which tells where the line ends
    // after justification.
    const auto endOf = [&](int32_t index) {
        const WLine& line = text._Line(index);
        return text._Formatter().GetCharPosition(line._Paragraph(), line, line.lastChar, {.atEnd = true}).x;
    };
    EXPECT_NEAR(endOf(0), widest, 3);
    // Full justification stretches the first line to the width of the widest, but leaves the
    // paragraph's last line at its own width.
    EXPECT_LT(endOf(2), widest / 2);
}

TEST_F(FormatLoop, ThePlainEditingFormatShowsALineInAFrameThatIsTooLow)
{
    TextImp& text = ParagraphText({u"a", u"b"}, kInch, 100);
    // Without this mode a frame 100 units high takes no line. With it the first line is shown even
    // so, and its bottom is put at the frame's edge, -100. The second paragraph gets no line.
    text.GetSharedData().editMode = EditMode::Uniform;
    ASSERT_EQ(Formatted(text).NumLines(), 1);
    EXPECT_EQ(BottomOfText(text), -100);
}

TEST_F(FormatLoop, AFrameOnACurveTakesOneWholeLine)
{
    TextImp& text = ParagraphText({Words(20), u"next"}, kInch, 100);
    AppendFrame(text, RectangleFrame(kInch, kInch, 2));
    // With these parameters and the fitToCurve option, the frame takes all 20 words on one line,
    // although it is only an inch wide and 100 units high. Its column width then follows the line.
    text._Frame(0).SetFittedTextParamters(std::make_shared<FITTED_TEXT_PARAMETERS>());
    ASSERT_TRUE(text.FormatFrame(1, {.fitToCurve = true}));
    EXPECT_THAT(LinesOf(text), ElementsAre(Words(20), u"next"));
    EXPECT_EQ(text.Frame(0).GetColumnWidth(0), text._Line(0).brokenWidth);
    EXPECT_EQ(text._Line(1).frameIndex, 1);
    EXPECT_EQ(text._Line(1).GetPosition().y, -text._Line(1).ascent);
}

// Incremental formatting

TEST_F(FormatLoop, CharactersThatLeftACurveLoseItsAnglesBeforeTheirLineIsBuilt)
{
    const auto ligated = [&] {
        TextImp& text = ParagraphText({u"office"});
        PARAGRAPH& paragraph = text._Paragraph(0);
        paragraph.GetAttributes().SetTypeNum(CGlbLang("ENU"), HostControl::TypeNumOf(u"EB Garamond"));
        paragraph.GetAttributes().SetItalic(CGlbLang("ENU"), true);
        // The font and slant were changed directly on the attributes, so the paragraph is marked
        // to be shaped again and its lines to be broken again.
        paragraph.SetShaped(false);
        text.SetRebreak(0, REBREAKTYPE::RebreakAll);
        // A lambda without a declared return type returns by value, so the reference is wrapped to
        // hand on the text itself and no copy.
        return std::ref(text);
    };
    // The count of runs in the same text without angles, as a measure for the one that had them.
    const int32_t plainRuns = Formatted(ligated())._Line(0).GetRuns().GetCount();

    TextImp& text = ligated();
    CHARACTERARRAY& chars = text._Paragraph(0).Characters();
    chars.CreateFittedKernInfo();
    // The angles are 10, 20, 30 and so on, different for each character, so any that stayed would
    // set neighbours apart.
    for (int32_t index = 0; index < chars.GetCount(); ++index)
        chars.GetFittedKernInfo(chars.GetAt(index))->angle = 10 * (index + 1);
    Formatted(text);
    for (const CHARACTER& character : chars)
        EXPECT_EQ(chars.GetFittedKernInfo(character)->angle, 0);
    // Character 1 of "office" is the first "f", whose cluster covers the three characters "ffi".
    EXPECT_EQ(chars.GetAt(1).GetGlyphCluster()->GetCharacterCount(), 3) << "angles do not part a ligature";
    EXPECT_EQ(text._Line(0).GetRuns().GetCount(), plainRuns);
}

TEST_F(FormatLoop, OnlyWhatIsOwedIsBrokenAgain)
{
    TextImp& text = Formatted(ParagraphText({Words(40), Words(40)}, 2 * kInch));
    const auto clusterLists = [&] {
        // The shared pointers keep the old lists alive, so a new list cannot get the address of an
        // old one, and unequal pointers do mean that a line was built again.
        std::vector<std::shared_ptr<WGlyphClusterList>> lists;
        for (const WLine& line : text._Lines())
            lists.push_back(line.GetGlyphClusterList());
        return lists;
    };
    const std::vector<std::string> layout = LayoutOf(text);
    auto lists = clusterLists();

    text.SetRebreak(3, REBREAKTYPE::Rebreak);
    EXPECT_EQ(text.NumLines(), 3);
    EXPECT_EQ(LayoutOf(Formatted(text)), layout);
    EXPECT_NE(clusterLists()[3], lists[3]);
    lists[3] = clusterLists()[3];
    EXPECT_EQ(clusterLists(), lists);

    // Lines that only move keep their clusters.
    const int32_t lastBaseline = BaselinesOf(text).back();
    text._Paragraph(1).GetAttributes().SetBeforeParaSpacing(3 * TXT_Spacing::kWhole);
    // Reposition from the first line of paragraph 1 moves the lines down without breaking them,
    // which is enough for a change of spacing.
    text.SetRebreak(*text._Lines().FindLineOfChar({1, 0}), REBREAKTYPE::Reposition);
    EXPECT_LT(BaselinesOf(Formatted(text)).back(), lastBaseline);
    EXPECT_EQ(clusterLists(), lists);
}

TEST_F(FormatLoop, AnyMarkOrEditEndsInTheLayoutOfAFreshText)
{
    const FRAMEDATA firstFrames[] = {
        ColumnsFrame(2, 2 * kInch, kInch / 4, kInch),
        Justified(ColumnsFrame(2, 2 * kInch, 0, 3 * kInch), TXT_VJustify::Bottom),
        Justified(RectangleFrame(3 * kInch, 5 * kInch), TXT_VJustify::Full),
        RingFrame(),
        Justified(ShapedFrame(Disc(2 * kInch)), TXT_VJustify::Centre),
    };
    // The fixed seed makes each run choose the same lines, so a failure can be repeated from its
    // frame and round.
    std::mt19937 random(1);
    for (const FRAMEDATA& first : firstFrames) {
        const auto make = [&](const std::vector<std::u16string>& chars) -> TextImp& {
            TextImp& text = MakeText({chars[0], chars[1], chars[2]}, first);
            AppendFrame(text, Growing(ColumnsFrame(2, 2 * kInch, 0, kInch, 2)));
            TurnDropCapOn(text._Paragraph(1));
            return Formatted(text);
        };
        TextImp& text = make({Words(45), Words(30), Words(50)});
        for (int round = 0; round < 12; ++round) {
            const int32_t line = static_cast<int32_t>(random() % text.NumLines());
            PARAGRAPH& paragraph = text._Line(line)._Paragraph();
            // Edits start at character 2 or later, so they leave the drop cap at the start of
            // paragraph 1 alone.
            const int32_t at = std::max(text._Line(line).GetFirstCharIndex(), 2);
            // Rounds go in threes: only a mark, then a deletion of up to 17 characters, then an
            // insertion of 23. Of the rounds that only mark, 0 and 6 break again, 3 and 9
            // reposition.
            if (round % 3 == 0) {
                text.SetRebreak(line, round % 2 ? REBREAKTYPE::Reposition : REBREAKTYPE::Rebreak);
            } else {
                // The line before is marked too, because after an edit the first word of the
                // edited line may fit at the end of that one.
                text.SetRebreak(text.PrevLine(line), REBREAKTYPE::Rebreak);
                text.SetRebreak(line, REBREAKTYPE::Rebreak);
                if (round % 3 == 1)
                    paragraph.DeleteChars(at, std::min(at + 17, paragraph.NumCharacters()));
                for (int i = 0; round % 3 == 2 && i < 23; ++i)
                    paragraph.InsertChar(at + i, {.code = CGlbChar(i % 4 ? u'm' : u' ')});
            }
            // Built from the characters as they stand after this edit. The edited text itself
            // carries on into the next round, so its changes pile up over the 12 rounds.
            TextImp& fresh = make(ParagraphsOf(text));
            ASSERT_EQ(LayoutOf(Formatted(text)), LayoutOf(fresh)) << &first - firstFrames << ", round " << round;
            // Five frames with 12 rounds each would otherwise keep 60 of these texts until the
            // test ends.
            Delete(fresh);
        }
    }
}

TEST_F(FormatLoop, AnEditedLineThatEndsAtItsOldIndexStillMovesTheRest)
{
    TextImp& text = Formatted(ParagraphText({u"one one one one one two three four five six seven"}, kInch));
    const int32_t oldEnd = text._Line(0).lastChar;
    // The text starts with repeated words so that another "one " in front leaves the first line
    // looking the same, with the same last index, while everything behind it has moved by 4
    // characters. A pass that took the equal index as a sign that the rest still holds would leave
    // the later lines wrong.
    text.SetRebreak(0, REBREAKTYPE::Rebreak);
    for (int32_t at = 0; const char16_t ch : std::u16string_view(u"one "))
        text._Paragraph(0).InsertChar(at++, {.code = CGlbChar(ch)});

    ASSERT_EQ(Formatted(text)._Line(0).lastChar, oldEnd);
    EXPECT_EQ(LinesOf(text), LinesOf(Formatted(ParagraphText({ParagraphsOf(text)[0]}, kInch))));
}

TEST_F(FormatLoop, LinesLeftOverFromALongerTextAreRemoved)
{
    TextImp& text = Formatted(ParagraphText({Words(40), Words(40)}, 2 * kInch));
    for (PARAGRAPH& paragraph : text._Paragraphs().All())
        paragraph.DeleteChars(3, paragraph.NumCharacters());
    text.SetRebreak(0, REBREAKTYPE::Rebreak);
    EXPECT_THAT(LinesOf(Formatted(text)), ElementsAre(u"one", u"one"));
    // Counts the stored lines themselves, so lines of the longer text that were kept behind the
    // current ones would show here.
    EXPECT_EQ(text._Lines().Count(), 2);
}

TEST_F(FormatLoop, APassFromAGivenLineBreaksThatLineAgain)
{
    TextImp& text = Formatted(ParagraphText({Words(40)}, 2 * kInch));
    const int32_t start = text._Line(2).GetFirstCharIndex();
    const FORMATDATA cursor = text.StartFormat(2).value();
    EXPECT_EQ(cursor.next, CharIndex(0, start));
    EXPECT_FALSE(cursor.restartMoved);
    EXPECT_EQ(text._Line(2).GetRebreakType(), REBREAKTYPE::Rebreak);
    EXPECT_EQ(text.StartFormat(5)->next, cursor.next);
}

// Paragraphs alike in every value share what their features are found to be within a pass, and those that differ in
// their own values, their applied style or a character's entry do not.
TEST_F(FormatLoop, EachParagraphIsShapedWithTheFeaturesOfItsOwnStyle)
{
    using Styles::OpenType::liga;
    TXT_Attributes withoutLigatures;
    withoutLigatures.SetOpenTypeFeature(liga, 0, false);

    const CGlbLang english("ENU");
    TextImp& text = ParagraphText({u"office", u"office", u"office", u"office", u"office"});
    // Applying a style clears the paragraph's own values, so it comes first. The first four then hold the same.
    const TXT_Attributes plain;
    for (const int32_t paragraph : {0, 1, 3})
        text._Paragraph(paragraph).GetAttributes().SetAppliedStyleset(&plain.GetStyleset(), nullptr);
    // Ligatures are turned off in three ways: here by the applied style, in paragraph 1 by its own
    // value, and in paragraph 4 on the characters "ffi" only. Paragraphs 0 and 3 keep them.
    text._Paragraph(2).GetAttributes().SetAppliedStyleset(&withoutLigatures.GetStyleset(), nullptr);
    for (PARAGRAPH& paragraph : text._Paragraphs().All()) {
        paragraph.GetAttributes().SetTypeNum(english, HostControl::TypeNumOf(u"EB Garamond"));
        paragraph.GetAttributes().SetItalic(english, true);
    }
    text._Paragraph(1).GetAttributes().SetOpenTypeFeature(liga, 0, false);
    ApplyToChars(text._Paragraph(4), 1, 3, withoutLigatures);
    ShapedInOnePass(text);

    const auto clusterStarts = [&](int32_t paragraph) {
        return EachClusterOf(text._Paragraph(paragraph),
                             [](const WGlyphCluster& cluster) { return cluster.GetFirstCharIndex(); });
    };
    // For each character, the index where its cluster starts. In "office" characters 1 to 3 form
    // one cluster, hence 1, 1, 1; without the ligature each character starts its own. The sixth
    // entry belongs to the end of the paragraph.
    const std::vector<int32_t> ligated{0, 1, 1, 1, 4, 5};
    const std::vector<int32_t> apart{0, 1, 2, 3, 4, 5};
    EXPECT_EQ(clusterStarts(0), ligated);
    EXPECT_EQ(clusterStarts(1), apart);
    EXPECT_EQ(clusterStarts(2), apart);
    EXPECT_EQ(clusterStarts(3), ligated);
    EXPECT_EQ(clusterStarts(4), apart);
}

// A glyph's record, found again for a later paragraph, is the one of that paragraph's own font.
TEST_F(FormatLoop, AGlyphSharesItsRecordOnlyWithParagraphsInTheSameFont)
{
    TextImp& text = ParagraphText({u"seen", u"seen", u"seen"});
    // Only the middle paragraph differs, so the third, which is like the first, comes after one
    // with another font and must still find the record without an underline.
    text._Paragraph(1).GetAttributes().SetUnderline(CGlbLang("ENU"), UNDERLINE::Thin);
    ShapedInOnePass(text);

    const auto underlines = [&](int32_t paragraph) {
        return EachClusterOf(text._Paragraph(paragraph), [](const WGlyphCluster& cluster) {
            return cluster.GetFontInfo()->GetFontRecord().style.underline;
        });
    };
    EXPECT_THAT(underlines(0), testing::Each(UNDERLINE::None));
    EXPECT_THAT(underlines(1), testing::Each(UNDERLINE::Thin));
    EXPECT_THAT(underlines(2), testing::Each(UNDERLINE::None));
}

// Refusals

TEST_F(FormatLoop, FormattingFailsWhenItIsSuspendedOrImpossible)
{
    TextImp& text = ParagraphText({u"word"});
    // Two separate switches, one of the thread and one of the text. Each is set alone and put back
    // at the end of its round, so either must suffice to refuse the pass.
    for (bool* flag : {&GetThreadFormatFlag(), &text.GetStreamInfo().formattingSuspended}) {
        const BvnPlatform::ScopedValue set(*flag, true);
        EXPECT_FALSE(text.FormatFrame(0));
    }
    {
        const HostControl::ScopedFontSettings fonts({.refuseFonts = true});
        EXPECT_FALSE(text.FormatFrame(0));
    }
    // The refused calls must leave no lines behind, and the next call must succeed once the
    // switches and fonts are back.
    EXPECT_EQ(text._Lines().Count(), 0);
    EXPECT_TRUE(text.FormatFrame(0));
    EXPECT_FALSE(MakeText({u"word"}, FRAMEDATA(false)).FormatFrame(0));
}

TEST_F(FormatLoop, TextsFormattedOnTwoThreadsComeOutAsOnOne)
{
    const auto make = [&]() -> TextImp& { return ParagraphText({Words(150), u"שלום עולם " + Words(99)}, 3 * kInch); };
    TextImp* texts[] = {&make(), &make()};
    ASSERT_TRUE(texts[0]->CanFormatOnBackgroundThread());
    {
        // Each thread formats a text of its own. The join at the end of the block comes before
        // either layout is read.
        const std::jthread other([&] { texts[0]->FormatFrame(0); });
        texts[1]->FormatFrame(0);
    }
    const std::vector<std::string> alone = LayoutOf(Formatted(make()));
    EXPECT_EQ(LayoutOf(*texts[0]), alone);
    EXPECT_EQ(LayoutOf(*texts[1]), alone);

    // One paragraph with automatic hyphenation is enough to keep the whole text off a background
    // thread.
    texts[0]->_Paragraph(1).GetAttributes().SetAutoHyphenate(true);
    EXPECT_FALSE(texts[0]->CanFormatOnBackgroundThread());
}

// Line heights

TEST_F(LineHeights, ParagraphsLieApartByTheLargerOfTheirSpacingsAlone)
{
    TextImp& text = ParagraphText({u"a" + kLineBreak + u"b", u"c"});
    SpaceAbsolutely(text, 5000, 3000, 2000);
    const int32_t first = -Formatted(text)._Line(0).ascent;
    // Lines of one paragraph lie 5000 apart. Between the paragraphs the larger of 3000 before and
    // 2000 after counts, not their sum and not the line spacing on top: 5000 + 3000 = 8000.
    EXPECT_THAT(BaselinesOf(text), ElementsAre(first, first - 5000, first - 8000));
}

TEST_F(LineHeights, FollowTheSpacingMethodAndTheFramesJustification)
{
    using enum TXT_SpacingMethod;
    // The spacing and justification set on a text, and the three heights expected for a line with
    // ascent 900 and descent 300.
    const struct
    {
        TXT_SpacingMethod method;
        // Absolute spacing is a plain distance. For the other methods 1000000 stands for a factor
        // of one: 1200000 gives 1.2 * 1200 = 1440, and -1250 gives -1.5, which rounds to -2.
        int32_t spacing;
        TXT_VJustify justify;
        // Below the top of a frame a line usually takes its ascent, 900. With absolute spacing at
        // the bottom it takes the spacing less its descent, 5000 - 300 = 4700, and the old rule
        // takes the whole 5000 at the top.
        int32_t betweenLines, belowTop, belowTopOfOld;
    } cases[] = {
        {CharacterHeight, 1200000, TXT_VJustify::Centre, 1440, 900, 900},
        {CharacterHeight, -1250, TXT_VJustify::Top, -2, 900, 900},
        {Absolute, 5000, TXT_VJustify::Top, 5000, 900, 5000},
        {Absolute, 5000, TXT_VJustify::Bottom, 5000, 4700, 4700},
        {PointSize, 2000000, TXT_VJustify::Centre, 84666, 84666, 84666},
    };
    WLine line;
    line.SetAscentDescent({900, 300});
    line.lastChar = 3;
    for (const auto& c : cases) {
        TextImp& text = MakeText({u"word"}, Justified(RectangleFrame(kInch, kInch), c.justify));
        text._Paragraph(0).GetAttributes().SetSpacingMethod(c.method);
        text._Paragraph(0).GetAttributes().SetInterLineSpacing(c.spacing);
        EXPECT_EQ(text.GetLineHeight(&line, line, false), c.betweenLines);
        // A null previous line means that the line is the first in its frame. The last argument
        // chooses the old rule for that case.
        EXPECT_EQ(text.GetLineHeight(nullptr, line, false), c.belowTop);
        EXPECT_EQ(text.GetLineHeight(nullptr, line, true), c.belowTopOfOld);
    }
}

TEST_F(LineHeights, AFrameRemembersWhetherOldVersionsWouldPlaceItsFirstLineElsewhere)
{
    using Pose = FRAMEDATA::LegacyFirstLinePose;
    const auto formatted = [&](Pose pose, bool absolute) -> TextImp& {
        TextImp& text = ParagraphText({u"a"});
        text._Frame(0).SetLegacyFirstLinePose(pose);
        if (absolute)
            SpaceAbsolutely(text, 90000, 0, 0);
        return Formatted(text);
    };
    // The mark goes when both rules agree on the first line and is set when they differ, as they
    // do for absolute spacing at the top. A frame marked Legacy keeps to the old rule, with its
    // baseline the full 90000 down.
    EXPECT_EQ(formatted(Pose::Converted, false).Frame(0).GetLegacyFirstLinePose(), Pose::None);
    EXPECT_EQ(formatted(Pose::None, true).Frame(0).GetLegacyFirstLinePose(), Pose::Converted);
    EXPECT_THAT(BaselinesOf(formatted(Pose::Legacy, true)), ElementsAre(-90000));
}

TEST_F(LineHeights, TheNextParagraphStartsBelowADropCapThatIsDeeperThanItsOwn)
{
    // The reference puts "T", "h" and "e" on lines of their own, so its baselines 2 and 3 tell
    // where a cap three lines deep stands and where the line below it goes.
    TextImp& threeLines = Formatted(ParagraphText({u"T" + kLineBreak + u"h" + kLineBreak + u"e", u"next"}));
    TextImp& text = ParagraphText({u"The end", u"next"});
    TurnDropCapOn(text._Paragraph(0));
    ASSERT_EQ(Formatted(text).NumLines(), 2);
    EXPECT_NEAR(text.GetDropcapBaseline(0), BaselinesOf(threeLines)[2], 300);
    EXPECT_NEAR(BaselinesOf(text)[1], BaselinesOf(threeLines)[3], 300);
    // There is no paragraph 2 in this text, and the answer is an empty rectangle.
    EXPECT_EQ(text.GetDropcapRect(2, false), RECT());
}

TEST_F(LineHeights, BaselinesLieOnTheGridOnlyWhenTheHostSaysSo)
{
    FRAMEDATA frame = RectangleFrame(kInch, kInch);
    frame.SetBaselineGridSpacing(60000);
    const auto baselines = [&](EFormatterID version = EFormatterID::Version18) {
        TextImp& text = MakeText({u"a", u"b"}, frame);
        text.UseFormatter(version);
        return BaselinesOf(Formatted(text));
    };
    // The frame has a grid spacing, but the host has not answered yet, so the lines lie as they do
    // without a grid.
    EXPECT_EQ(baselines(), BaselinesOf(Formatted(ParagraphText({u"a", u"b"}))));
    const std::vector<int32_t> oldest = baselines(EFormatterID::Version15);

    m_info->initData.callback = [](HWND, UINT, TXT_HostRequest request, void* record) {
        if (request != TXT_HostRequest::QueryBaselineGrid)
            return 0;
        auto& grid = *static_cast<TXT_BaselineGridRequest*>(record);
        // The grid applies to frame 1 only. Its origin lies 1000 above the top, so with a spacing
        // of 60000 the lines fall at 1000 - 60000 = -59000 and at -119000.
        grid.applies = grid.frame == FrameID{1};
        grid.origin = 1000;
        return 1;
    };
    EXPECT_THAT(baselines(), ElementsAre(-59000, -119000));
    // The oldest rules know no grid.
    EXPECT_EQ(baselines(EFormatterID::Version15), oldest);
    EXPECT_NE(oldest, baselines());
}

// Shaped frames

TEST_F(ShapedFrames, ARowBesideAHoleHasTwoPiecesInsideTheOutline)
{
    for (const bool rightToLeft : {false, true}) {
        std::u16string chars = Words(100);
        // Each letter becomes a Hebrew one and the spaces stay, so the words keep their lengths
        // and the text can break between them as before.
        if (rightToLeft)
            std::ranges::replace_if(
                chars, [](char16_t ch) { return ch != u' '; }, u'ר');
        TextImp& text = MakeText({u""}, RingFrame());
        text._Paragraph(0).Characters().SetRTLEnabled(rightToLeft);
        text._Paragraph(0).SetParaRTL(rightToLeft);
        AppendChars(text._Paragraph(0), chars, CGlbLang(rightToLeft ? "HEB" : "ENU"));
        EXPECT_EQ(Joined(LinesOf(Formatted(text))), chars);

        const QmkCrv::SimplePolypoly& outline = *text.Frame(0).GetPolygon().GetSimplePolypoly();
        int cutRows = 0;
        for (const WLine& line : text._Lines()) {
            // The left edge of the line's piece, before the offset of its text. Points one unit
            // inside either end must lie within the outline and outside the hole.
            const int32_t left = line.GetPosition().x - line.leftOffset;
            for (const int32_t x : {left + 1, left + line.brokenWidth - 1})
                EXPECT_TRUE(outline.Contains({x, line.GetPosition().y})) << line.GetIndex();
            if (!line.continuesRow)
                continue;
            ++cutRows;
            // A line that continues a row is the second piece, and the first is the line just
            // before it. Both share a baseline, and in right-to-left text the first lies on the
            // right.
            const POINT firstPiece = text._Line(line.GetIndex() - 1).GetPosition();
            EXPECT_EQ(firstPiece.y, line.GetPosition().y);
            EXPECT_EQ(firstPiece.x > line.GetPosition().x, rightToLeft);
        }
        // Makes sure that the hole really cut some rows, as the checks above are skipped for a
        // line that continues none.
        EXPECT_GE(cutRows, 4);
    }
}

TEST_F(ShapedFrames, ARectangularOutlineGivesTheLayoutOfARectangle)
{
    const int32_t side = 3 * kInch;
    // A square drawn as a path. It goes through the handling of outlines, yet must give the same
    // lines as a plain frame of that size.
    const FRAMEDATA outline = ShapedFrame(ClosedPath({{0, 0}, {side, 0}, {side, -side}, {0, -side}}));
    EXPECT_EQ(LayoutOf(Formatted(MakeText({Words(30), u"", Words(20)}, outline))),
              LayoutOf(Formatted(ParagraphText({Words(30), u"", Words(20)}, side, side))));
}

TEST_F(ShapedFrames, ADropCapIsALineOfItsOwnOnTheBaselineOfItsText)
{
    const int32_t side = 3 * kInch;
    const FRAMEDATA outline = ShapedFrame(ClosedPath({{0, 0}, {side, 0}, {side, -side}, {0, -side}}));
    for (const bool afterFullFrame : {false, true}) {
        // In the second round a low rectangle comes first, so the cap is also tried where the text
        // has passed from one frame to the next.
        TextImp& text = MakeText({u"above", u"T" + Words(60)}, afterFullFrame ? RectangleFrame(side, 50000) : outline);
        AppendFrame(text, outline);
        TurnDropCapOn(text._Paragraph(1));
        EXPECT_EQ(LinesOf(Formatted(text))[1], u"T");

        const int32_t capRight = text.GetDropcapRect(1, false).right;
        EXPECT_NEAR(text._Line(2).GetPosition().y, text._Line(1).GetPosition().y, 300);
        EXPECT_GT(capRight, 0);
        // The three lines beside the cap have to start to the right of it, while the last line,
        // far below, is back at the left edge.
        for (const int32_t beside : {2, 3, 4})
            EXPECT_GE(text._Line(beside).GetPosition().x, capRight) << beside;
        EXPECT_EQ(text._Line(text.NumLines() - 1).GetPosition().x, 0);
    }
}

// Vertical justification and automatic height

TEST_F(VerticalLayout, TheFreeSpaceGoesAboveAroundOrBetweenTheLines)
{
    const auto baselines = [&](TXT_VJustify justify) {
        TextImp& text = Formatted(MakeText({u"a", u"b", u"c"}, Justified(RectangleFrame(kInch, kInch), justify)));
        const std::vector<int32_t> first = BaselinesOf(text);
        // Justification moves lines that are already placed. A second pass over the frame must not
        // add the free space once more.
        EXPECT_TRUE(text.FormatFrame(0, {.stopAtFrameEnd = true}));
        EXPECT_EQ(BaselinesOf(text), first);
        return first;
    };
    // The bottom is negative, so adding it to the frame's height leaves the space that the lines
    // do not use.
    const int32_t free = kInch + BottomOfText(Formatted(ParagraphText({u"a", u"b", u"c"})));
    const std::vector<int32_t> y = baselines(TXT_VJustify::Top);
    const int32_t half = free / 2;
    EXPECT_THAT(baselines(TXT_VJustify::Centre), ElementsAre(y[0] - half, y[1] - half, y[2] - half));
    EXPECT_THAT(baselines(TXT_VJustify::Bottom), ElementsAre(y[0] - free, y[1] - free, y[2] - free));
    // Three lines have two gaps, each with half the free space: the first line stays, the second
    // moves by one half and the third by two.
    EXPECT_THAT(baselines(TXT_VJustify::Full), ElementsAre(y[0], y[1] - half, y[2] - 2 * half));
}

TEST_F(VerticalLayout, WideSpacingPushesNoLineOutOfTheFrame)
{
    TextImp& text = MakeText({u"a", u"b"}, Justified(RectangleFrame(kInch, kInch), TXT_VJustify::Bottom));
    SpaceAbsolutely(text, 90000, 90000, 0);
    ASSERT_EQ(Formatted(text).NumLines(), 2);
    // The last line ends exactly on the frame's edge, and both lines are still in it despite the
    // spacing of 90000.
    EXPECT_EQ(BottomOfText(text), -kInch);
}

TEST_F(VerticalLayout, TextKeepsAllItsCharactersAsItIsMovedInARoundFrame)
{
    const int32_t height = 4 * kInch;
    const auto formatted = [&](TXT_VJustify justify) -> TextImp& {
        TextImp& text = Formatted(MakeText({Words(40)}, Justified(ShapedFrame(Disc(height / 2)), justify)));
        EXPECT_EQ(Joined(LinesOf(text)), Words(40));
        return text;
    };
    const TextImp& centred = formatted(TXT_VJustify::Centre);
    // Moving a line in a disc changes the width that it has, so it may break elsewhere. The places
    // can then be right only to within about a line's height, which serves as the tolerance.
    const int32_t line = centred._Line(0).ascent + centred._Line(0).descent;
    EXPECT_NEAR(-TopOfText(centred), height + BottomOfText(centred), line);
    EXPECT_NEAR(BottomOfText(formatted(TXT_VJustify::Bottom)), -height, 2 * line);

    const TextImp& spread = formatted(TXT_VJustify::Full);
    EXPECT_NEAR(TopOfText(spread), 0, line);
    EXPECT_LT(BottomOfText(spread), -height * 3 / 4);
}

TEST_F(VerticalLayout, AnAutomaticFrameEndsBelowItsLastLineAndKeepsItsSlant)
{
    // One frame starts lower than the text needs and the other higher, so the height has to grow
    // in one round and shrink in the other.
    for (const int32_t height : {kInch / 10, 9 * kInch}) {
        FRAMEDATA frame = Growing(RectangleFrame(2 * kInch, height));
        frame.SetRectangleSkew(height / 2);
        TextImp& text = Formatted(MakeText({Words(40)}, frame));
        EXPECT_FALSE(text.Overflows());
        EXPECT_EQ(text.Frame(0).GetRectangleHeight(), BottomOfText(text));
        // The skew began as half the height and must still be half of the new one, or the slant
        // would change.
        EXPECT_NEAR(text.Frame(0).GetRectangleSkew(), -BottomOfText(text) / 2, 30);
    }
}

TEST_F(VerticalLayout, AutomaticColumnsShareTheText)
{
    const TextImp& single = Formatted(ParagraphText({Words(70)}, 2 * kInch));
    TextImp& text = Formatted(MakeText({Words(70)}, Growing(ColumnsFrame(2, 2 * kInch, 0, kInch))));
    EXPECT_EQ(LinesOf(text), LinesOf(single));
    // With an odd count the first column takes the extra line: 7 lines would be split as 4 and 3.
    EXPECT_EQ(text.GetFirstAndLastInFrame(FrameID{1}, 0)->lines.GetSize(), (single.NumLines() + 1) / 2);
    EXPECT_NEAR(text.Frame(0).GetRectangleHeight(), BottomOfText(single) / 2, kInch / 5);
}

TEST_F(VerticalLayout, BalancedColumnsEndTheFrameAtTheDeepestColumn)
{
    // One line a paragraph. An odd count of equal lines, or one taller line, leaves the columns unequal.
    struct Case
    {
        const char* name;
        // The index of the paragraph to enlarge, or -1 for none.
        int32_t tallParagraph;
    };
    // 18 points, with 72 points to the inch.
    constexpr int32_t kTallSize = 18 * kInch / 72;
    const Case cases[] = {{"equal lines", -1}, {"one taller line", 3}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TextImp& text = MakeText({u"a", u"b", u"c", u"d", u"e"}, Growing(ColumnsFrame(2, 2 * kInch, 0, kInch)));
        if (test.tallParagraph >= 0)
            ResizeChars(text._Paragraph(test.tallParagraph), 0, 0, kTallSize);
        Formatted(text);
        ASSERT_EQ(text.NumLines(), 5);
        EXPECT_TRUE(text.TextIsFullyContained(false));

        int32_t deepest = 0;
        std::set<int32_t> columns;
        for (const WLine& line : text._Lines()) {
            // The deepest bottom is the smallest number, so the search starts at 0 and takes the
            // minimum.
            deepest = std::min(deepest, BottomOf(line));
            columns.insert(line.columnIndex);
        }
        EXPECT_THAT(columns, ElementsAre(0, 1));
        // The height must follow the deeper column, whichever that is. Taking the last line's
        // bottom would cut off a first column that holds one line more.
        EXPECT_EQ(text.Frame(0).GetRectangleHeight(), deepest);
    }
}

TEST_F(VerticalLayout, AnAutomaticHeightKeepsAParagraphThatIsShallowerThanItsDropCap)
{
    const FRAMEDATA frames[] = {ColumnsFrame(2, 2 * kInch, 0, kInch),
                                Justified(RectangleFrame(2 * kInch, kInch), TXT_VJustify::Bottom)};
    for (const FRAMEDATA& frame : frames) {
        TextImp& text = MakeText({u"One"}, Growing(frame));
        TurnDropCapOn(text._Paragraph(0));
        // The cap reaches deeper than the paragraph's single line. A height taken from that line
        // alone would leave the cap no room, and the paragraph could lose its place.
        EXPECT_EQ(Formatted(text).NumLines(), 1);
    }
}

TEST_F(VerticalLayout, BalancingEndsWhenColumnBreaksLeaveTextOut)
{
    // Two breaks need three columns and the frame has two, so "c" stays out however tall the frame
    // gets. Balancing must therefore end without waiting for the text to fit.
    const std::u16string chars = u"a" + kColumnBreak + u"b" + kColumnBreak + u"c";
    TextImp& text = Formatted(MakeText({chars}, Growing(ColumnsFrame(2, kInch, 0, kInch))));
    EXPECT_EQ(text.NumLines(), 2);
    EXPECT_TRUE(text.Overflows());
    // Greater than -kInch means that the frame still shrank to less than its starting height of an
    // inch.
    EXPECT_GT(text.Frame(0).GetRectangleHeight(), -kInch);
}

} // namespace
