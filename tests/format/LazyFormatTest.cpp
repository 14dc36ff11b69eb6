/*
 * Checks that laying out a text again after an edit, only as far as the edit requires, gives the
 * layout of a full reformat. A typical test lays out a text whole, changes it through Type or
 * Erase, which run the lazy pass on a window, and compares the result with a fresh text of the
 * same characters. Which lines were laid out anew shows in the identity of their glyph clusters,
 * and what was drawn shows in the rendered rectangle. Frame visibility, erasing and the drawing
 * port go through a host callback, whose settings and counts lie in one global that is reset for
 * each test.
 */
#include <BvnMath/Rect.h>
#include <QmkGfx/Port.h>
#include <Windows/VirtualKeys.h>
#include <control/DeviceContexts.h>
#include <control/Window.h>

#include "edit/PartialBackup.h"
#include "glyphs/GlyphClusterList.h"
#include "support/Layout.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace QmkTxt;

namespace {

// y grows upwards, so the top is the larger value. The comparisons of positions in the tests rely
// on the same direction.
const RECT kPage{0, 11 * kInch, 8 * kInch, 0};

/// What the host was asked.
struct Host
{
    // Answers for all frames at once: when this is false, onlyShown makes no difference.
    bool framesVisible = true;
    /// When set, the one frame that shows.
    std::optional<FrameID> onlyShown;
    /// Erasing reached below this y, in the frame: the area after the text was cleared.
    int32_t textBottom = 0;
    int clearsBelowText = 0;
};
// Global because the callback's parameters carry no pointer to the fixture.
Host g_host;

/// Draws on the window through a display port, as a host does.
int ServePorts(HWND, UINT, TXT_HostRequest request, void* record)
{
    // Returns 1 where the record was filled in, and 0 where the request is left unanswered.
    if (request == TXT_HostRequest::IsFrameVisible) {
        auto& ask = *static_cast<TXT_FrameVisibleRequest*>(record);
        ask.visible = g_host.framesVisible && (!g_host.onlyShown || ask.frame == *g_host.onlyShown);
        return 1;
    }
    if (request == TXT_HostRequest::EraseBackground) {
        // Counts a rectangle whose top edge lies at or below textBottom: with textBottom at 500, a
        // top of 480 counts and one of 900 does not. The request is observed here and still left
        // unanswered.
        g_host.clearsBelowText += static_cast<TXT_EraseBackgroundRequest*>(record)->rect.top <= g_host.textBottom;
        return 0;
    }
    if (request != TXT_HostRequest::CreateEditingPort)
        return 0;
    // The port is built on the device context that came with the request and goes back in the same
    // record.
    auto& ask = *static_cast<TXT_EditingPortRequest*>(record);
    const PLM_GRAPHICSTATE state = PLMInitGraphicState(ask.dc);
    ask.port = UDICreatePort(UdiPortKind::Display, &state);
    return 1;
}

class LazyFormatting : public TextTest
{
protected:
    LazyFormatting() : m_window(kPage, 30)
    {
        // Reset before the callback is set, so that no request is answered from the settings of
        // the test before.
        g_host = {};
        m_info->initData.callback = &ServePorts;
    }
    // Unhooks the host before m_window and the base class are torn down, so that nothing they do
    // reaches ServePorts through m_info.
    ~LazyFormatting() override { m_info->initData.callback = nullptr; }

    /// Paragraphs of words that fill about that many lines of a narrow, tall frame.
    TextImp& LongText(int paragraphs, int wordsEach)
    {
        // Tall enough to hold these texts in one frame, so that page breaks play no part.
        TextImp& text = MakeText({}, RectangleFrame(3 * kInch, 300 * kInch));
        text._Paragraph(0).DeleteChars(0, text._Paragraph(0).NumCharacters());
        AppendChars(text._Paragraph(0), Words(wordsEach));
        for (int i = 1; i < paragraphs; ++i) {
            PARAGRAPH& last = text._Paragraph(text.NumParagraphs() - 1);
            // Splitting the last paragraph at its end yields an empty one, which goes in behind
            // it. The lengths vary with i % 5: for 40 words each they are 40, 41, 42, 43, 44, 40
            // and so on, so the paragraphs do not all break alike.
            PARAGRAPH& next = text._Paragraphs().InsertAt(text.NumParagraphs(), last.Split(last.NumCharacters(), {}));
            AppendChars(next, Words(wordsEach + i % 5));
        }
        return Formatted(text);
    }

    /// The same characters in a new text, laid out from scratch.
    std::vector<std::string> FreshLayoutOf(const TextImp& text)
    {
        // The frame has to match the one in LongText, or the breaks would differ for a reason that
        // has nothing to do with the edit.
        TextImp& fresh = MakeText({}, RectangleFrame(3 * kInch, 300 * kInch));
        Fill(fresh, ParagraphsOf(text));
        return LayoutOf(Formatted(fresh));
    }

    /// The paragraphs over pages an inch high, not yet laid out.
    TextImp& Pages(const std::vector<std::u16string>& paragraphs, uint64_t count)
    {
        // Frame ids start at 1 while frame indices start at 0, so the page with index 1 has the id
        // 2.
        TextImp& text = MakeText({}, RectangleFrame(3 * kInch, kInch, 1));
        for (uint64_t id = 2; id <= count; ++id)
            AppendFrame(text, RectangleFrame(3 * kInch, kInch, id));
        Fill(text, paragraphs);
        return text;
    }

    // Expects a text with a single paragraph and at least one string, as paragraphs[0] is read
    // without a check. Whatever the paragraph held before is removed first.
    static void Fill(TextImp& text, const std::vector<std::u16string>& paragraphs)
    {
        text._Paragraph(0).DeleteChars(0, text._Paragraph(0).NumCharacters());
        AppendChars(text._Paragraph(0), paragraphs[0]);
        for (size_t i = 1; i < paragraphs.size(); ++i) {
            PARAGRAPH& last = text._Paragraph(text.NumParagraphs() - 1);
            PARAGRAPH& next = text._Paragraphs().InsertAt(text.NumParagraphs(), last.Split(last.NumCharacters(), {}));
            AppendChars(next, paragraphs[i]);
        }
    }

    /// Types into a paragraph and has the text laid out again lazily, as the editor does after a keystroke.
    TXT_RESULT Type(TextImp& text, CharIndex at, std::u16string_view chars)
    {
        // Looked up before the characters go in, while the breaks still match the paragraph.
        const int32_t line = text.CurrentLine(at, LineScope::Valid);
        PARAGRAPH& paragraph = text._Paragraph(at.paragraph);
        // Each character goes in behind the one before it: "ab" typed at 5 puts a at 5 and b at 6.
        for (size_t i = 0; i < chars.size(); ++i)
            paragraph.InsertChar(at.character + static_cast<int32_t>(i), {.code = CGlbChar(chars[i])});
        text.GetStreamInfo().selection.SetSelection({at.paragraph, at.character + static_cast<int32_t>(chars.size())});
        // Without this step the breaks of the later lines would lie chars.size() characters too
        // early, and lines that did not change would look changed to the pass.
        ShiftLinesAfter(text, line, at, static_cast<int32_t>(chars.size()));
        return Lazy(text, line, 1);
    }

    /// `all` draws every line after the edit, as after a deletion that took a line away.
    TXT_RESULT Erase(TextImp& text, CharIndex from, int32_t count, int32_t line, int32_t rowsBack, bool all = false)
    {
        // `from` lies ahead of the deleted characters, so its line can still be looked up
        // afterwards. That line may come before `line`, the row handed to the pass, when the
        // deletion reaches back over a line's start.
        text._Paragraph(from.paragraph).DeleteChars(from.character, from.character + count);
        text.GetStreamInfo().selection.SetSelection(from);
        ShiftLinesAfter(text, text.CurrentLine(from, LineScope::Valid), from, -count);
        return Lazy(text, line, rowsBack, all);
    }

    /// The later lines of the paragraph keep their breaks at the same characters, as the editor has it after an edit.
    static void ShiftLinesAfter(TextImp& text, int32_t line, CharIndex at, int32_t count)
    {
        // Starts behind the edited line, whose own lastChar is left as it was.
        for (int32_t later = line + 1; later < text._Lines().Count(); ++later) {
            WLine& each = text._Line(later);
            if (each.paragraphIndex != at.paragraph)
                break;
            // The lower bound is for lines that lose all their characters. Deleting 12 characters
            // from 100 on would take a lastChar of 105 to 93, ahead of the edit, so it is held at
            // 100.
            each.lastChar = std::max(each.lastChar + count, at.character);
        }
    }

    TXT_RESULT Lazy(TextImp& text, int32_t line, int32_t rowsBack, bool all = false)
    {
        // Taken after the edit and right before the pass, which gets it by reference, so it has to
        // live until the call returns.
        const std::unique_ptr<WPartialBackup> backup = text.BackupData(BackupType::References);
        return text.LazyBreakFormat(m_window.DC(), line, rowsBack, *backup, all, kNoBound, kNoBound);
    }

    /// Lines laid out anew get clusters of their own. Held, so that no new list can take an old one's place.
    static std::vector<std::shared_ptr<WGlyphClusterList>> ClustersOf(const TextImp& text)
    {
        std::vector<std::shared_ptr<WGlyphClusterList>> clusters;
        for (const WLine& line : text._Lines())
            clusters.push_back(line.GetGlyphClusterList());
        return clusters;
    }

    // A missing list and an empty one both mean that the line has no layout.
    static bool HasClusters(const WLine& line)
    {
        return line.GetGlyphClusterList() && line.GetGlyphClusterList()->GetCount() > 0;
    }

    /// Two linked frames of one column, one of them vertically justified, holding a long paragraph and a short one.
    TextImp& JustifiedStory(int32_t justifiedFrame, TXT_VJustify justify)
    {
        // The first frame is too short for 80 words, so the long paragraph runs on into the
        // second, and a pass can start in one frame and end in the other.
        std::array<FRAMEDATA, 2> frames{RectangleFrame(3 * kInch, 2 * kInch), RectangleFrame(3 * kInch, 4 * kInch, 2)};
        frames[justifiedFrame].SetVJustify(justify);
        TextImp& text = MakeText({Words(80), Words(20)}, frames[0]);
        AppendFrame(text, frames[1]);
        return Formatted(text);
    }

    /// The valid lines, which must be those that laying the whole text out gives, with their clusters.
    static void ExpectLaidOutAsWhole(TextImp& text)
    {
        EXPECT_TRUE(text.TextIsFullyContained(false));
        for (int32_t line = 0; line < text.NumLines(); ++line)
            EXPECT_TRUE(HasClusters(text._Line(line))) << "line " << line;
        const std::vector<std::string> lazy = LayoutOf(text);
        text.SetRebreak(0, REBREAKTYPE::RebreakAll);
        EXPECT_EQ(lazy, LayoutOf(Formatted(text)));
    }

    HostControl::PageBitmap m_window;
};

TEST_F(LazyFormatting, TypingThatKeepsTheBreaksLaysOutOnlyTheRowsRoundTheEdit)
{
    TextImp& text = LongText(28, 40);
    // With so many lines, a pass that went on too far would show clearly.
    ASSERT_GE(text.NumLines(), 200);
    // A frame after the text that shows but holds nothing yet.
    AppendFrame(text, RectangleFrame(3 * kInch, 3 * kInch, 2));
    Formatted(text);

    // A line in the middle of a paragraph, with room to spare.
    int32_t typed = text.NumLines() / 2;
    // Captures `typed` by reference, so it follows the search below.
    const auto inParagraphOf = [&](int32_t other) {
        return text._Line(other).paragraphIndex == text._Line(typed).paragraphIndex;
    };
    // The bound is tested first, as typed + 1 is looked at next. Both neighbours must belong to
    // the same paragraph, and a quarter of an inch must be free, so that one more narrow letter
    // moves no break.
    while (typed < text.NumLines() - 1 && (!inParagraphOf(typed - 1) || !inParagraphOf(typed + 1) ||
                                           text._Line(typed).brokenWidth - text._Line(typed).GetWidth() < kInch / 4))
        ++typed;
    ASSERT_LT(typed, text.NumLines() - 1);
    // Taken after the last full layout, so a list that differs later was made by the typing.
    const auto before = ClustersOf(text);

    const WLine& line = text._Line(typed);
    // Emptied so that it gathers what this edit draws and nothing from before.
    text.ClearRenderedRectCache();
    EXPECT_EQ(Type(text, {line.paragraphIndex, line.GetFirstCharIndex() + 1}, u"i"), TXT_RESULT::Done);

    // What was drawn lies on those rows alone.
    const RECT drawn = text.GetRenderedRectCache();
    ASSERT_TRUE(BvnMath::IsValidRect(drawn));
    // The distance between two rows, used as the allowance above the row before and below the row
    // after. The upper row has the larger y, so the difference is positive.
    const int32_t rowHeight = text._Line(typed).GetPosition().y - text._Line(typed + 1).GetPosition().y;
    EXPECT_LE(drawn.top, text._Line(typed - 1).GetPosition().y + rowHeight);
    EXPECT_GE(drawn.bottom, text._Line(typed + 1).GetPosition().y - rowHeight);
    EXPECT_GT(drawn.top, text._Line(typed).GetPosition().y) << "something was drawn on the typed row";

    EXPECT_EQ(LayoutOf(text), FreshLayoutOf(text));
    EXPECT_EQ(text.NumLines(), text._Lines().Count()) << "every line counts as valid again";
    const auto after = ClustersOf(text);
    ASSERT_EQ(after.size(), before.size());
    std::vector<int32_t> laidOut;
    // Compares pointers and not contents, so a row laid out again with the same result still
    // counts.
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i])
            laidOut.push_back(static_cast<int32_t>(i));
    EXPECT_THAT(laidOut, testing::ElementsAre(typed - 1, typed, typed + 1))
        << "the row before, the typed row, and the row that shows the layout is as it was";
}

TEST_F(LazyFormatting, LinesThatStillOweALayoutAreNotTakenAsTheyAre)
{
    TextImp& text = LongText(10, 40);
    // Far behind the row typed in below. A pass that stopped at the first unchanged row would
    // leave these lines without clusters.
    const int32_t owing = text.NumLines() - 5;
    text.SetRebreak(owing, REBREAKTYPE::Rebreak);
    ASSERT_FALSE(HasClusters(text._Line(owing)));

    const WLine& line = text._Line(3);
    EXPECT_EQ(Type(text, {line.paragraphIndex, line.GetFirstCharIndex() + 1}, u"i"), TXT_RESULT::Done);
    EXPECT_EQ(text.NumLines(), text._Lines().Count());
    for (const WLine& each : text._Lines())
        EXPECT_TRUE(HasClusters(each)) << each.GetIndex();
    EXPECT_EQ(LayoutOf(text), FreshLayoutOf(text));
}

TEST_F(LazyFormatting, EditsLeaveTheLayoutOfAFullReformat)
{
    struct Case
    {
        const char* what;
        /// The line the edit starts in, and where in it, from its first character.
        int32_t line;
        int32_t offset;
        std::u16string_view typed;
        // Zero picks typing. Otherwise this many characters are deleted, half of them ahead of the
        // given place.
        int32_t deleted;
        int32_t rowsBack;
    };
    const Case cases[] = {
        {"a letter at the very start", 0, 0, u"x", 0, 1},
        {"a long word that wraps the rest of the paragraph", 3, 2, u"extraordinarilylongword ", 0, 1},
        {"a space that splits the first word of a line", 5, 2, u" ", 0, 1},
        {"a word deleted at the start of a line", 7, 0, u"", 6, 2},
        {"characters deleted across a line's start", 9, 0, u"", 12, 3},
        // The rows marked before the changed one reach back into another paragraph's line.
        {"a word deleted from the second line of a paragraph", 6, 1, u"", 5, 3},
    };
    for (const Case& each : cases) {
        TextImp& text = LongText(6, 30);
        const WLine& line = text._Line(each.line);
        const CharIndex at{line.paragraphIndex, line.GetFirstCharIndex() + each.offset};
        // The deletion begins half its length ahead of the place: of 12 characters at a line's
        // start, 6 come from before that start and 6 from behind it. Near the start of a paragraph
        // the beginning is held at 0.
        const TXT_RESULT result = each.deleted == 0
                                      ? Type(text, at, each.typed)
                                      : Erase(text, {at.paragraph, std::max(at.character - each.deleted / 2, 0)},
                                              each.deleted, each.line, each.rowsBack);
        EXPECT_EQ(result, TXT_RESULT::Done) << each.what;

        // Lays out whatever the pass may have left waiting, so that the comparison covers the
        // whole text.
        ASSERT_TRUE(text.FormatFrame(0)) << each.what;
        EXPECT_EQ(LayoutOf(text), FreshLayoutOf(text)) << each.what;
        for (const WLine& laidOut : text._Lines())
            EXPECT_TRUE(HasClusters(laidOut)) << each.what << ": a line kept without clusters";
        Delete(text);
    }
}

TEST_F(LazyFormatting, AWaitingKeyDownStopsThePassUnlessItOnlyModifiesTheNextKey)
{
    // The plain VK_MENU stops the pass, while its left and right variants let it go on, as Shift
    // and Control do.
    const struct
    {
        uint32_t key;
        TXT_RESULT result;
    } cases[] = {
        {'A', TXT_RESULT::Interrupted}, {VK_MENU, TXT_RESULT::Interrupted}, {VK_SHIFT, TXT_RESULT::Done},
        {VK_CONTROL, TXT_RESULT::Done}, {VK_LCONTROL, TXT_RESULT::Done},    {VK_RCONTROL, TXT_RESULT::Done},
        {VK_LMENU, TXT_RESULT::Done},   {VK_RMENU, TXT_RESULT::Done},
    };
    for (const auto& [key, result] : cases) {
        TextImp& text = LongText(4, 40);
        // Exactly one key may be waiting, as the queue is counted after the pass.
        HostControl::ClearMessages();
        HostControl::PostKeyDown(key);
        const WLine& line = text._Line(2);
        EXPECT_EQ(Type(text, {line.paragraphIndex, line.GetFirstCharIndex() + 1}, u"extraordinarily "), result) << key;
        ASSERT_EQ(HostControl::QueuedMessages().size(), 1u) << "the key is left for the editor";
        EXPECT_EQ(HostControl::QueuedMessages()[0].wParam, key);

        // The key is still in the queue at this point, yet this pass has to finish what an
        // interrupted one left.
        EXPECT_EQ(text.FormatAndRender(m_window.DC(), true), TXT_RESULT::Done) << "a pass that draws all goes on";
        EXPECT_EQ(text.NumLines(), text._Lines().Count());
        EXPECT_EQ(LayoutOf(text), FreshLayoutOf(text)) << key;
        Delete(text);
    }
    // A key left over could interrupt the passes of other tests.
    HostControl::ClearMessages();
}

TEST_F(LazyFormatting, FramesLaidOutWholeStillEndAsAFullReformat)
{
    // Vertical justification moves every line of its frame; an automatic height with equal columns balances them.
    FRAMEDATA justified = RectangleFrame(3 * kInch, 4 * kInch);
    justified.SetVJustify(TXT_VJustify::Full);
    FRAMEDATA balanced = ColumnsFrame(2, 2 * kInch, kInch / 4, 0);
    balanced.SetIsAutoFrameHeight(true);
    const std::u16string words = Words(60);
    for (const FRAMEDATA& frame : {justified, balanced}) {
        // FreshLayoutOf builds a plain tall frame, so the text to compare with is made here, from
        // the same words in the same frame.
        TextImp& text = MakeText({words, words}, frame);
        TextImp& fresh = MakeText({words, words}, frame);
        Formatted(text);
        const int32_t typed = 3;
        const CharIndex at{text._Line(typed).paragraphIndex, text._Line(typed).GetFirstCharIndex() + 2};
        EXPECT_EQ(Type(text, at, u"longer "), TXT_RESULT::Done);

        const std::u16string_view typedChars = u"longer ";
        // The same characters go into `fresh` before it is laid out for the first time, so its
        // layout owes nothing to a lazy pass.
        for (size_t i = 0; i < typedChars.size(); ++i)
            fresh._Paragraph(at.paragraph)
                .InsertChar(at.character + static_cast<int32_t>(i), {.code = CGlbChar(typedChars[i])});
        ASSERT_TRUE(text.FormatFrame(0));
        EXPECT_EQ(LayoutOf(text), LayoutOf(Formatted(fresh)));
        // The height of the balanced frame is itself a result of the layout, so it has to agree
        // along with the lines.
        EXPECT_EQ(text.Frame(0).GetRectangleHeight(), fresh.Frame(0).GetRectangleHeight());
    }
}

TEST_F(LazyFormatting, AJustifiedFrameWhoseLinesStayPutRedrawsOnlyTheChangedLine)
{
    FRAMEDATA justified = RectangleFrame(3 * kInch, 6 * kInch);
    justified.SetVJustify(TXT_VJustify::Full);
    const std::u16string words = Words(40);
    TextImp& text = Formatted(MakeText({words, words}, justified));
    const int32_t changed = 4;
    const std::vector<std::string> layout = LayoutOf(text);
    const WLine& twoBefore = text._Line(changed - 2);
    const int32_t aboveLineBefore = twoBefore.GetPosition().y - twoBefore.descent;

    // As after a change that leaves every character where it was, such as a kerning change.
    text.ClearRenderedRectCache();
    EXPECT_EQ(Lazy(text, changed, 1), TXT_RESULT::Done);

    EXPECT_EQ(LayoutOf(text), layout);
    const RECT drawn = text.GetRenderedRectCache();
    ASSERT_TRUE(BvnMath::IsValidRect(drawn));
    EXPECT_GT(drawn.top, text._Line(changed).GetPosition().y) << "the changed line was drawn";
    EXPECT_LT(drawn.top, aboveLineBefore) << "and nothing above the line before it";
}

TEST_F(LazyFormatting, LinesOfFramesThatDoNotShowAreLaidOutButNotDrawn)
{
    TextImp& text = LongText(3, 40);
    // Hidden after the first full layout, so it is the typing that meets frames that do not show.
    g_host.framesVisible = false;
    text.ClearRenderedRectCache();
    const WLine& line = text._Line(2);
    EXPECT_EQ(Type(text, {line.paragraphIndex, line.GetFirstCharIndex() + 1}, u"extraordinarily "), TXT_RESULT::Done);
    // Still unset since it was cleared, although the lines were laid out.
    EXPECT_TRUE(BvnMath::IsUnsetRect(text.GetRenderedRectCache()));
    ASSERT_TRUE(text.FormatFrame(0));
    EXPECT_EQ(LayoutOf(text), FreshLayoutOf(text));
}

TEST_F(LazyFormatting, AnEditThatMovesLinesOnToFramesThatDoNotShowEndsWithTheFramesThatDo)
{
    // Every page is full, so that a line more or less on the one that shows moves a line over every later page.
    constexpr uint64_t kPageCount = 12;
    constexpr int32_t kShownPage = 1;
    std::vector<std::u16string> paragraphs;
    for (int i = 0; i < 12; ++i)
        paragraphs.push_back(Words(40 + i % 5));
    struct Case
    {
        const char* what;
        std::u16string_view typed;
        int32_t deleted;
        bool all;
    };
    const Case cases[] = {
        {"words typed", u"extraordinarily long words typed in ", 0, false},
        {"words deleted, drawing every later line", u"", 40, true},
    };
    for (const Case& each : cases) {
        TextImp& text = Formatted(Pages(paragraphs, kPageCount));
        const std::optional<LineRange> shown = text._Lines().GetFirstAndLastLinesInFrame(kShownPage, LineScope::All);
        ASSERT_TRUE(shown);
        ASSERT_GT(text._Line(text.NumLines() - 1).frameIndex, kShownPage + 2) << "pages after the shown one are full";
        // Set after the first layout, so all pages start out laid out and the edit is what meets
        // the hidden ones.
        g_host.onlyShown = text.GetFrameID(kShownPage);

        // The second line of the shown page, so that the one row back lies on that page too.
        const int32_t line = shown->first + 1;
        const CharIndex at{text._Line(line).paragraphIndex, text._Line(line).GetFirstCharIndex() + 2};
        const TXT_RESULT result = each.deleted == 0 ? Type(text, at, each.typed)
                                                    : Erase(text, at, each.deleted, line, 1, each.all);
        EXPECT_EQ(result, TXT_RESULT::Done) << each.what;

        TextImp& fresh = Formatted(Pages(ParagraphsOf(text), kPageCount));
        const std::vector<std::string> whole = LayoutOf(fresh);
        const std::vector<std::string> laidOut = LayoutOf(text);
        ASSERT_LE(laidOut.size(), whole.size()) << each.what;
        // The pass ends early, so its lines are compared with the beginning of the full layout.
        // The size check before this keeps the end iterator within `whole`.
        EXPECT_EQ(laidOut, std::vector(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(laidOut.size())))
            << each.what << ": what is laid out is as a full reformat has it";
        ASSERT_LT(text.NumLines(), text._Lines().Count()) << each.what << ": the later pages wait";
        EXPECT_EQ(text._Line(text.NumLines() - 1).frameIndex, kShownPage + 1)
            << each.what << ": the pass ends with the first line after the page that shows";
        // NumLines() counts the valid lines, so it is also the index of the first waiting one. The
        // assertion above makes sure that there is such a line; its position is still the one from
        // before the edit.
        EXPECT_NE(text._Line(text.NumLines()).GetPosition(), fresh._Line(text.NumLines()).GetPosition())
            << each.what << ": the next line has yet to move";

        ASSERT_TRUE(text.FormatFrame(text.NumFrames() - 1)) << each.what;
        EXPECT_EQ(LayoutOf(text), whole) << each.what << ": laying out the later pages finishes the work";
        // Undone before the next case, whose text begins with a full layout.
        g_host.onlyShown.reset();
        Delete(text);
        Delete(fresh);
    }
}

TEST_F(LazyFormatting, AClearingPutOffByAKeyPressIsDoneByTheNextPassThatFinishes)
{
    TextImp& text = LongText(2, 30);
    // Adds one z at the very end of the text. No line follows there, so no breaks have to be
    // shifted. The lower edge of the text is noted just before the pass, so that erasing from
    // there down is counted.
    const auto typeAtEnd = [&](bool all) {
        const int32_t last = text.NumParagraphs() - 1;
        PARAGRAPH& paragraph = text._Paragraph(last);
        paragraph.InsertChar(paragraph.NumCharacters(), {.code = CGlbChar(u'z')});
        text.GetStreamInfo().selection.SetSelection({last, paragraph.NumCharacters()});
        const std::unique_ptr<WPartialBackup> backup = text.BackupData(BackupType::References);
        const int32_t line = text.NumLines() - 1;
        g_host.textBottom = text._Line(line).GetPosition().y - text._Line(line).descent;
        return text.LazyBreakFormat(m_window.DC(), line, 1, *backup, all, kNoBound, kNoBound);
    };

    HostControl::ClearMessages();
    HostControl::PostKeyDown('A');
    // This pass is asked to draw everything, but the waiting key stops it before it clears the
    // area below the text.
    EXPECT_EQ(typeAtEnd(true), TXT_RESULT::Interrupted);
    EXPECT_EQ(g_host.clearsBelowText, 0);
    HostControl::ClearMessages();

    // This pass is not asked to draw everything, so the clearing comes from the interrupted one.
    // The third call shows that such a pass clears nothing of its own accord.
    EXPECT_EQ(typeAtEnd(false), TXT_RESULT::Done);
    EXPECT_GT(g_host.clearsBelowText, 0) << "the clearing that was owed";
    g_host.clearsBelowText = 0;
    EXPECT_EQ(typeAtEnd(false), TXT_RESULT::Done);
    EXPECT_EQ(g_host.clearsBelowText, 0) << "and only once";
}

TEST_F(LazyFormatting, WithoutADeviceContextRowsAreOnlyMarked)
{
    TextImp& text = LongText(2, 40);
    const auto before = ClustersOf(text);
    const std::unique_ptr<WPartialBackup> backup = text.BackupData(BackupType::References);

    EXPECT_EQ(text.LazyBreakFormat(nullptr, 4, 2, *backup, false, kNoBound, kNoBound), TXT_RESULT::Done);
    EXPECT_EQ(text.GetStreamInfo().lastValidLine, 1) << "the rows from the one two back are owed";
    for (int32_t line = 2; line <= 4; ++line)
        EXPECT_EQ(text._Line(line).GetRebreakType(), REBREAKTYPE::Rebreak) << line;
    EXPECT_EQ(text._Line(5).GetRebreakType(), REBREAKTYPE::Valid);
    EXPECT_EQ(ClustersOf(text)[5], before[5]) << "nothing was laid out";
}

TEST_F(LazyFormatting, TheTargetedPassStopsOnceTheTargetIsLaidOut)
{
    TextImp& text = LongText(4, 40);
    const int32_t lines = text.NumLines();
    text.SetRebreak(0, REBREAKTYPE::RebreakAll);

    // The target is paragraph 1, and the pass goes no further than that paragraph's first line, so
    // the line before the last valid one still belongs to paragraph 0.
    EXPECT_EQ(text.FormatAndRender(m_window.DC(), 1, FORMATOBJECT::ParagraphReached), TXT_RESULT::Done);
    const int32_t lastValid = text.GetStreamInfo().lastValidLine;
    ASSERT_GE(lastValid, 0);
    EXPECT_EQ(text._Line(lastValid).paragraphIndex, 1) << "the first line of the target ends the pass";
    EXPECT_EQ(text._Line(lastValid - 1).paragraphIndex, 0);

    EXPECT_EQ(text.FormatAndRender(m_window.DC(), 0, FORMATOBJECT::Line), TXT_RESULT::Done);
    EXPECT_EQ(text.GetStreamInfo().lastValidLine, lastValid) << "a target already reached lays out nothing";

    // Without a target the remaining lines are laid out too, and their number is again the one
    // from before the marking.
    EXPECT_EQ(text.FormatAndRender(m_window.DC(), false), TXT_RESULT::Done);
    EXPECT_EQ(text.NumLines(), lines);
    EXPECT_EQ(LayoutOf(text), FreshLayoutOf(text));
}

TEST_F(LazyFormatting, ALineThatNoFrameTakesIsNeverTakenAsLaidOut)
{
    // A single frame an inch high is too small for 120 words, so some lines have no frame to go
    // into.
    TextImp& text = MakeText({}, RectangleFrame(3 * kInch, kInch));
    text._Paragraph(0).DeleteChars(0, text._Paragraph(0).NumCharacters());
    AppendChars(text._Paragraph(0), Words(120));
    Formatted(text);
    ASSERT_LT(text.NumLines(), text._Lines().Count()) << "what the frame cannot take waits under the next frame";
    const WLine& last = text._Line(text.NumLines() - 1);

    // Typing in the last line that fits brings the pass up against the first one that does not.
    EXPECT_EQ(Type(text, {0, last.GetFirstCharIndex() + 1}, u"i"), TXT_RESULT::Done);

    // Frame indices end at NumFrames() - 1. A valid line with an index equal to the count would be
    // one that lies in no frame.
    for (int32_t line = 0; line < text.NumLines(); ++line)
        EXPECT_LT(text._Line(line).frameIndex, text.NumFrames()) << "line " << line;
}

TEST_F(LazyFormatting, LinesOfAJustifiedFrameAreLaidOutWithTheWholeFrame)
{
    // Each value picks another way for a pass to meet a justified frame. Since a frame's vertical
    // justification depends on all its lines, none of them may leave the frame partly laid out.
    enum class Pass
    {
        Drawing,
        Appended,
        Targeted,
        Typing,
        Unchanged,
    };
    const struct
    {
        const char* name;
        int32_t justifiedFrame;
        TXT_VJustify justify;
        Pass pass;
    } cases[] = {
        {"the drawing pass, inside the frame", 0, TXT_VJustify::Full, Pass::Drawing},
        {"the drawing pass, into the frame", 1, TXT_VJustify::Bottom, Pass::Drawing},
        {"the drawing pass, below the frame's last line", 1, TXT_VJustify::Bottom, Pass::Appended},
        {"the targeted pass", 0, TXT_VJustify::Full, Pass::Targeted},
        {"typing after a row of the frame", 0, TXT_VJustify::Full, Pass::Typing},
        {"a change that moves nothing", 0, TXT_VJustify::Full, Pass::Unchanged},
    };
    for (const auto& [name, justifiedFrame, justify, pass] : cases) {
        // Names the case in failures, also in those raised inside ExpectLaidOutAsWhole.
        SCOPED_TRACE(name);
        TextImp& text = JustifiedStory(justifiedFrame, justify);
        const std::optional<LineRange> first = text._Lines().GetFirstAndLastLinesInFrame(0, LineScope::Valid);
        ASSERT_TRUE(first);
        // The third line of the first frame and, below, the first line of the second. Both are
        // worked out before any pass changes the lines.
        const int32_t inFirst = first->first + 2;
        const int32_t afterFirst = first->last + 1;
        switch (pass) {
        case Pass::Drawing:
            text.SetRebreak(inFirst, REBREAKTYPE::RebreakAll);
            EXPECT_EQ(text.FormatAndRender(m_window.DC(), false), TXT_RESULT::Done);
            break;
        case Pass::Appended:
            // A line break keeps the last line as it is, and starts one that no pass has laid out yet.
            AppendChars(text._Paragraph(1), u"\r" + Words(8));
            EXPECT_EQ(text.FormatAndRender(m_window.DC(), false), TXT_RESULT::Done);
            break;
        case Pass::Targeted:
            // The marked line lies in the justified frame and the target just behind that frame,
            // so the pass has to go through the frame to its end.
            text.SetRebreak(inFirst, REBREAKTYPE::Rebreak);
            EXPECT_EQ(text.FormatAndRender(m_window.DC(), afterFirst, FORMATOBJECT::Line), TXT_RESULT::Done);
            break;
        case Pass::Typing: {
            // The edit is in the second frame, but the one row back from it is the last line of
            // the justified first frame.
            const WLine& line = text._Line(afterFirst);
            EXPECT_EQ(Type(text, {line.paragraphIndex, line.GetFirstCharIndex() + 1}, u"i"), TXT_RESULT::Done);
            break;
        }
        // Nothing was edited, so the breaks stay the same, yet the whole frame must still come out
        // with clusters.
        case Pass::Unchanged: EXPECT_EQ(Lazy(text, inFirst, 1), TXT_RESULT::Done); break;
        }
        ExpectLaidOutAsWhole(text);
        Delete(text);
    }
}

} // namespace
