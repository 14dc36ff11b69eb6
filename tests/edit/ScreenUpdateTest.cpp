/*
 * Checks how formatted text is backed up before a change and which of its lines are picked for
 * drawing afterwards. A test builds a small text, takes a backup or sets some state on the stream,
 * then changes the layout and compares what the backup or the text answers with values noted
 * beforehand. A backup either refers to the live text or owns copies, so the order of noting,
 * backing up and laying out again decides what a check proves. Where visibility matters, the test
 * installs a host callback that answers for the frames, and it must be in place before the call it
 * is meant to influence.
 */
#include <gmock/gmock.h>

#include <QmkTxt/CharacterStyle.h>

#include "edit/PartialBackup.h"
#include "support/Layout.h"
#include "support/TextTest.h"

namespace {

const CGlbLang kArabic("ARA");

class ScreenUpdate : public TextTest
{
protected:
    // Builds two paragraphs, the first wrapping over several lines and the second being the five
    // characters of "short". Tests rely on that second paragraph for a known character count and
    // on the first for having enough lines.
    TextImp& Wrapped(int words, int32_t width = 2 * kInch)
    {
        const std::u16string text = Words(words);
        return Formatted(ParagraphText({text, u"short"}, width));
    }

    /// Makes the frame narrower, so that every line breaks elsewhere.
    static void Narrow(TextImp& text)
    {
        // Halves the width the column has now, so a second call would halve it again. It touches
        // frame 0 only; a test with more frames has to narrow the others itself.
        text._Frame(0).SetColumnWidth(0, text.Frame(0).GetColumnWidth(0) / 2);
        text.SetRebreak(0, REBREAKTYPE::RebreakAll);
        Formatted(text);
    }
};

// A backup of references leaves its own lists empty and answers out of the live text. After the
// layout changes it therefore reports the new line count, the new origins and the new line ends.
TEST_F(ScreenUpdate, ABackupOfReferencesCopiesNothingAndFollowsTheText)
{
    TextImp& text = Wrapped(40);
    const std::unique_ptr<WPartialBackup> backup = text.BackupData(BackupType::References);
    ASSERT_NE(backup, nullptr);
    EXPECT_FALSE(backup->owned);
    EXPECT_TRUE(backup->lines.empty());
    EXPECT_TRUE(backup->paragraphs.empty());
    EXPECT_TRUE(backup->rtlStart.empty());

    Narrow(text);
    ASSERT_EQ(backup->NumLines(), text.NumLines());
    const int32_t last = text.NumLines() - 1;
    EXPECT_EQ(backup->Line(last).origin, text._Line(last).GetPosition());
    EXPECT_EQ(backup->Line(last).info.lastChar, text._Line(last).lastChar);
    EXPECT_EQ(backup->Paragraph(0).numCharacters, text._Paragraph(0).NumCharacters());
    EXPECT_TRUE(backup->Paragraph(0).usable);
}

// Both copying types must go on answering with the layout from before the change. They differ only
// in what they say about paragraphs, which the last four checks tell apart.
TEST_F(ScreenUpdate, ACopiedBackupKeepsTheOldLayout)
{
    TextImp& text = Wrapped(40);
    const int32_t oldCount = text.NumLines();
    // The origins are noted as values before narrowing, because the text's own lines hold new
    // positions afterwards.
    std::vector<POINT> oldOrigins;
    for (int32_t i = 0; i < oldCount; ++i)
        oldOrigins.push_back(text._Line(i).GetPosition());
    const std::unique_ptr<WPartialBackup> states = text.BackupData(BackupType::StateCopies);
    const std::unique_ptr<WPartialBackup> full = text.BackupData(BackupType::FullCopies);
    ASSERT_TRUE(states && full);

    Narrow(text);
    // If narrowing left the count as it was, the checks below could not tell a copy from a
    // reference to the live text.
    ASSERT_NE(text.NumLines(), oldCount);
    for (const WPartialBackup* backup : {states.get(), full.get()}) {
        EXPECT_TRUE(backup->owned);
        ASSERT_EQ(backup->NumLines(), oldCount);
        for (int32_t i = 0; i < oldCount; ++i)
            EXPECT_EQ(backup->Line(i).origin, oldOrigins[i]) << i;
        // Line ranges include both ends, so ten lines in the frame give 0 to 9. Frame 1 does not
        // exist, and the backup answers that with no range rather than an empty one.
        EXPECT_EQ(backup->LinesOfFrame(0), QmkTxt::LineRange(0, oldCount - 1));
        EXPECT_EQ(backup->LinesOfFrame(1), std::nullopt);
        ASSERT_EQ(backup->NumParagraphs(), 2);
    }
    // A copy without characters answers as one: it holds none, and its lines cannot be told from it.
    EXPECT_EQ(states->Paragraph(1).numCharacters, 0);
    EXPECT_FALSE(states->Paragraph(1).usable);
    // These are the five characters of "short". Only the full copy has them, and only there is the
    // paragraph marked as usable.
    EXPECT_EQ(full->Paragraph(1).numCharacters, 5);
    EXPECT_TRUE(full->Paragraph(1).usable);
}

// When some frames are hidden, the copy stores the lines of the shown frame alone, yet is still
// addressed by the line numbers of the whole text. The loop runs through backup, change and return
// to the first layout twice, each time with another last valid line.
TEST_F(ScreenUpdate, ACopiedBackupKeepsTheOldLinesOfTheShownFramesAlone)
{
    // The host shows only the middle one of three frames.
    m_info->initData.callback = [](HWND, UINT, TXT_HostRequest request, void* record) {
        if (request != TXT_HostRequest::IsFrameVisible)
            return 0;
        auto& asked = *static_cast<TXT_FrameVisibleRequest*>(record);
        // Identities start at 1 here while frame indexes start at 0, so identity 2 is the frame
        // that the calls below address as index 1.
        asked.visible = asked.frame == QmkTxt::FrameID{2};
        return 1;
    };
    const std::u16string words = Words(90);
    // The first two frames are one inch high and the third eight, so 90 words fill the first two
    // and run on into the last.
    TextImp& text = ParagraphText({words}, 2 * kInch, kInch);
    AppendFrame(text, RectangleFrame(2 * kInch, kInch, 2));
    AppendFrame(text, RectangleFrame(2 * kInch, 8 * kInch, 3));
    Formatted(text);
    text.GetSharedData().editMode = EditMode::TextTool;
    const std::optional<QmkTxt::LineRange> shown = text._Lines().GetFirstAndLastLinesInFrame(1, QmkTxt::LineScope::All);
    ASSERT_TRUE(shown);
    const int32_t count = text.NumLines();
    // The last shown line is an inclusive index. If it is 11, then 12 lines lie in the first two
    // frames, and a larger count means that the third has lines too.
    ASSERT_GT(count, shown->last + 1) << "the last frame has lines";
    std::vector<int32_t> oldEnds;
    for (int32_t i = shown->first; i <= shown->last; ++i)
        oldEnds.push_back(text._Line(i).lastChar);

    // Lines that wait to be laid out again are looked through too.
    for (const int32_t lastValid : {count - 1, shown->first - 1}) {
        SCOPED_TRACE(testing::Message() << "last valid line " << lastValid);
        text.GetStreamInfo().lastValidLine = lastValid;
        const std::unique_ptr<WPartialBackup> backup = text.BackupData(BackupType::FullCopies);
        // The lowered limit is meant for the backup alone, so it is put back before the text is
        // laid out again.
        text.GetStreamInfo().lastValidLine = count - 1;
        ASSERT_TRUE(backup);
        Narrow(text);
        // Narrow has changed the first frame only. The middle one must break differently as well,
        // or its copied line ends could match the live ones by chance.
        text._Frame(1).SetColumnWidth(0, text.Frame(1).GetColumnWidth(0) / 2);
        text.SetRebreak(0, REBREAKTYPE::RebreakAll);
        Formatted(text);

        EXPECT_EQ(backup->NumLines(), count);
        // The line count above is that of the whole old text, while the stored list is only as
        // long as the shown frame's lines.
        EXPECT_EQ(backup->lines.size(), oldEnds.size()) << "nothing of the hidden frames";
        EXPECT_EQ(backup->LinesOfFrame(1), shown);
        EXPECT_EQ(backup->LinesOfFrame(0), std::nullopt);
        EXPECT_EQ(backup->LinesOfFrame(2), std::nullopt);
        for (int32_t i = shown->first; i <= shown->last; ++i)
            EXPECT_EQ(backup->Line(i).info.lastChar, oldEnds[i - shown->first]) << i;
        EXPECT_EQ(backup->Paragraph(0).numCharacters, static_cast<int32_t>(words.size()));

        // Back to the first layout.
        text._Frame(0).SetColumnWidth(0, 2 * kInch);
        text._Frame(1).SetColumnWidth(0, 2 * kInch);
        text.SetRebreak(0, REBREAKTYPE::RebreakAll);
        Formatted(text);
        ASSERT_EQ(text.NumLines(), count);
    }
}

// Right-to-left text is enabled in all three paragraphs, so the differing answers come from their
// characters and not from that setting.
TEST_F(ScreenUpdate, MarksTheParagraphsThatStartFromRightToLeft)
{
    TextImp& text = ParagraphText({u"abc", u"", u"abc"});
    for (const int32_t paragraph : {0, 1, 2})
        text.EnableRTLText(paragraph);
    PARAGRAPH& arabic = text._Paragraph(2);
    // The Latin characters have to go first, or the paragraph would still start with them and the
    // Arabic would only follow.
    arabic.DeleteChars(0, arabic.NumCharacters());
    AppendChars(arabic, u"\u0627\u0644", kArabic);
    // Appending no characters in an Arabic run leaves the paragraph empty, and an empty one is not
    // marked.
    AppendChars(text._Paragraph(1), u"", kArabic);

    for (const BackupType type : {BackupType::References, BackupType::StateCopies}) {
        const std::unique_ptr<WPartialBackup> backup = text.BackupData(type);
        EXPECT_FALSE(backup->StartsRightToLeft(0)) << "Latin";
        EXPECT_FALSE(backup->StartsRightToLeft(1)) << "empty";
        EXPECT_TRUE(backup->StartsRightToLeft(2));
        EXPECT_FALSE(backup->StartsRightToLeft(3)) << "no such paragraph";
    }
}

// The calls build on one another: a line that leaves the flag alone can only be recognized by the
// value the call before it left. Reordering them would change what they prove.
TEST_F(ScreenUpdate, RemembersWhetherTheLastRedrawnLineWasShown)
{
    // Static, because a lambda without captures can still read it, and the test can switch the
    // answer between calls without installing the callback again.
    static bool shown;
    m_info->initData.callback = [](HWND, UINT, TXT_HostRequest request, void* record) {
        if (request != TXT_HostRequest::IsFrameVisible)
            return 0;
        static_cast<TXT_FrameVisibleRequest*>(record)->visible = shown;
        return 1;
    };
    TextImp& text = Wrapped(40);
    const std::unique_ptr<WPartialBackup> backup = text.BackupData(BackupType::References);
    bool& visible = text.GetStreamInfo().lastRedrawVisible;

    shown = true;
    text.EraseAndRenderLine(nullptr, 1, *backup, true, kNoBound, kNoBound, false);
    EXPECT_TRUE(visible) << "a shown line, even without a device context";
    shown = false;
    text.EraseAndRenderLine(nullptr, 2, *backup, true, kNoBound, kNoBound, false);
    EXPECT_TRUE(visible) << "a hidden line that cleared nothing";
    text.EraseAndRenderLine(nullptr, 0, *backup, true, kNoBound, kNoBound, false);
    EXPECT_FALSE(visible) << "a hidden line that starts its column clears it";
    shown = true;
    // The host shows the line again, so a flag that stays false is due to the argument that asks
    // for no drawing.
    text.EraseAndRenderLine(nullptr, 3, *backup, false, kNoBound, kNoBound, false);
    EXPECT_FALSE(visible) << "not asked to draw";
    text.EraseAndRenderLine(nullptr, -1, *backup, true, kNoBound, kNoBound, false);
    EXPECT_FALSE(visible) << "no such line";
}

// When asked to, clearing below a line shrinks a frame of automatic height to the bottom of that
// line and scales its skew by the same ratio.
TEST_F(ScreenUpdate, ClearingTheLastColumnBelowALineGivesAnAutomaticFrameItsNewBottom)
{
    FRAMEDATA frame = RectangleFrame(2 * kInch, 8 * kInch);
    frame.SetIsAutoFrameHeight(true);
    frame.SetRectangleSkew(kInch);
    TextImp& text = Formatted(MakeText({Words(40)}, frame));
    const std::unique_ptr<WPartialBackup> backup = text.BackupData(BackupType::References);
    const int32_t line = 2;
    // The old height and skew are read first, since the calls below overwrite both and the
    // expected skew is worked out from them.
    const int32_t oldHeight = text.Frame(0).GetRectangleHeight();
    const int32_t oldSkew = text.Frame(0).GetRectangleSkew();
    const int32_t bottom = text._Line(line).GetPosition().y - text._Line(line).descent;

    text.ClearColumn(nullptr, *backup, 0, 0, line, false, false, -1);
    EXPECT_EQ(text.Frame(0).GetRectangleHeight(), oldHeight) << "not asked to";
    text.ClearColumn(nullptr, *backup, 0, 0, line, false, true, -1);
    EXPECT_EQ(text.Frame(0).GetRectangleHeight(), bottom);
    // If the new height is half the old one, a skew of one inch becomes half an inch. The product
    // is formed as a double because two 32-bit factors can overflow an integer of that size.
    EXPECT_EQ(text.Frame(0).GetRectangleSkew(),
              BvnMath::TruncateToInt32(static_cast<double>(oldSkew) * bottom / oldHeight))
        << "the edge keeps its slant";
    // The line count is one past the last index. The height must still be the one set by the call
    // before.
    text.ClearColumn(nullptr, *backup, 0, 0, text.NumLines(), false, true, -1);
    EXPECT_EQ(text.Frame(0).GetRectangleHeight(), bottom) << "past the lines nothing is done";
}

// Lines marked for breaking again cut the range short, even when the frames asked for reach
// further.
TEST_F(ScreenUpdate, TheLinesToDrawAgainEndBeforeThoseAwaitingLayout)
{
    // The host shows only the first frame, so that the lines of the second are left as they are.
    m_info->initData.callback = [](HWND, UINT, TXT_HostRequest request, void* record) {
        if (request != TXT_HostRequest::IsFrameVisible)
            return 0;
        auto& asked = *static_cast<TXT_FrameVisibleRequest*>(record);
        asked.visible = asked.frame == QmkTxt::FrameID{1};
        return 1;
    };
    TextImp& text = ParagraphText({Words(60)}, 2 * kInch, kInch);
    AppendFrame(text, RectangleFrame(2 * kInch, 8 * kInch, 2));
    Formatted(text);
    QmkTxt::LineRange lines;
    ASSERT_EQ(text.GetLinesToRender({-1, -1}, lines), TXT_RESULT::Done);
    EXPECT_EQ(lines, QmkTxt::LineRange(0, text.NumLines() - 1));
    const std::optional<QmkTxt::LineRange> first = text._Lines().GetFirstAndLastLinesInFrame(0, QmkTxt::LineScope::All);
    ASSERT_TRUE(first);

    const int32_t count = text._Lines().Count();
    // Ensures that the two lines marked next both lie in the second frame, so that the first
    // frame's range stays untouched by them.
    ASSERT_GT(count, first->last + 2);
    text._Line(count - 1).SetRebreakType(REBREAKTYPE::Rebreak);
    text._Line(count - 2).SetRebreakType(REBREAKTYPE::Rebreak);
    ASSERT_EQ(text.GetLinesToRender({0, -1}, lines), TXT_RESULT::Done);
    // With 20 lines, the marks are on 18 and 19, and the range ends at 17. A last frame of -1
    // stands for going on to the end, whereas 0 to 0 below stops with the first frame.
    EXPECT_EQ(lines, QmkTxt::LineRange(0, count - 3));
    ASSERT_EQ(text.GetLinesToRender({0, 0}, lines), TXT_RESULT::Done);
    EXPECT_EQ(lines, QmkTxt::LineRange(0, first->last));
}

TEST_F(ScreenUpdate, NoLinesAreDrawnAgainWhereNoFrameShowsOrAFrameHasNone)
{
    m_info->initData.callback = [](HWND, UINT, TXT_HostRequest request, void* record) {
        if (request != TXT_HostRequest::IsFrameVisible)
            return 0;
        static_cast<TXT_FrameVisibleRequest*>(record)->visible = false;
        return 1;
    };
    TextImp& text = Wrapped(10);
    QmkTxt::LineRange lines;
    EXPECT_EQ(text.GetLinesToRender({-1, -1}, lines), TXT_RESULT::NothingDone);
    // Without the callback no frame is reported as hidden any more, so the next result rests on
    // the frame having no lines.
    m_info->initData.callback = nullptr;
    AppendFrame(text, RectangleFrame(2 * kInch, 8 * kInch, 2));
    EXPECT_EQ(text.GetLinesToRender({1, 1}, lines), TXT_RESULT::NothingDone) << "a frame without lines";
}

TEST_F(ScreenUpdate, WhileEditingTheSelectionsLinesAreDrawnAgain)
{
    TextImp& text = Wrapped(60);
    text.GetSharedData().editMode = EditMode::TextTool;
    const QmkTxt::SimpleCharRange second = text.CurrentLine(1);
    const QmkTxt::SimpleCharRange fourth = text.CurrentLine(3);
    text.GetStreamInfo().selection.SetSelection(0, second.first + 1, 0, fourth.first + 1);
    QmkTxt::LineRange lines;
    ASSERT_EQ(text.GetLinesToRender({-1, -1}, lines), TXT_RESULT::Done);
    EXPECT_EQ(lines, QmkTxt::LineRange(1, 3));
}

TEST_F(ScreenUpdate, WhileNodesAreEditedOnlyTheLinesWithSelectedNodesAreDrawnAgain)
{
    TextImp& text = Wrapped(60);
    text.GetSharedData().editMode = EditMode::CharacterNodes;
    QmkTxt::LineRange lines;
    ASSERT_EQ(text.GetLinesToRender({-1, -1}, lines), TXT_RESULT::Done);
    EXPECT_EQ(lines, QmkTxt::LineRange(0, text.NumLines() - 1)) << "no node is selected";

    for (const int32_t line : {2, 4})
        text._Paragraph(0).GetCharacter(text.CurrentLine(line).first + 1).SetNodeSelected(true);
    ASSERT_EQ(text.GetLinesToRender({-1, -1}, lines), TXT_RESULT::Done);
    EXPECT_EQ(lines, QmkTxt::LineRange(2, 4));
}

TEST_F(ScreenUpdate, ShiftedOrTurnedCharactersAreTold)
{
    TextImp& text = ParagraphText({u"abc", u"abc", u"abc"});
    // Sets the attributes on the middle of a paragraph's text only. ASSERT_TRUE leaves by a plain
    // return, so the lambda must return nothing.
    const auto with = [&](int32_t paragraph, auto set) {
        TXT_Attributes record;
        set(record);
        ASSERT_TRUE(text.SetTextAttributes(record, QmkTxt::CharRange(paragraph, 1, paragraph, 2)));
    };
    with(1, [](TXT_Attributes& record) {
        record.SetUseCharVShift(true);
        record.SetCharVShift(30);
    });
    with(2, [](TXT_Attributes& record) {
        record.SetUseCharAngle(true);
        record.SetCharAngle(45'000'000);
    });
    EXPECT_FALSE(text._Paragraph(0).HasShiftedOrRotatedChars());
    EXPECT_TRUE(text._Paragraph(1).HasShiftedOrRotatedChars());
    EXPECT_FALSE(text._Paragraph(2).HasShiftedOrRotatedChars()) << "an angle counts only in vertical text";
}

} // namespace
