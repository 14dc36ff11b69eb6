/*
 * Drives onscreen editing as a host window would: a record describes the text and where to start,
 * a begin call turns it into a state, and window messages are then sent through one procedure.
 * Tests judge the reply, its event flags, the refreshed record and the text itself. The fixture
 * owns the record and the state, and the record must outlive the edit because the state hands back
 * that same record. Derived fixtures add pointer clicks with a controlled clock, a count of drawn
 * lines, and a document view with bitmaps. Where state kept for the whole process would disturb a
 * result, the test body runs in a fresh process.
 */
#include <gmock/gmock.h>

#include <BvnPlatform/ScopeGuard.h>
#include <control/Caret.h>
#include <control/DeviceContexts.h>
#include <control/Document.h>
#include <control/Folders.h>
#include <control/Ports.h>
#include <control/Transient.h>
#include <control/UserSettings.h>
#include <control/InputMethod.h>
#include <control/Window.h>

#include <BvnMath/Matrix.h>
#include <BvnInternationalization/Keyboard.h>
#include <BvnTransient/TransientBitmap.h>
#include <QmkTxt/EditingBitmap.h>
#include <QmkTxt/EditingCommands.h>
#include <QmkTxt/OnscreenEditing.h>
#include <Windows/Messages.h>
#include <Windows/VirtualKeys.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "edit/UndoImp.h"
#include "format/Line.h"
#include "support/FreshProcess.h"
#include "support/Layout.h"
#include "support/TextTest.h"
#include "support/WordLists.h"

namespace {

using testing::ElementsAre;
namespace Event = OnscreenEventFlags;
namespace RecordFlag = OnscreenEditFlags;

// What the procedure returns for a message it consumed. A message it leaves alone gives 0.
constexpr uint32_t kHandled = 2;
// Passed along and compared, but not a window that exists.
HWND const kWindow = reinterpret_cast<HWND>(uintptr_t{0x1000});

/// What one message did.
struct Outcome
{
    uint32_t result = 0;
    uint32_t flags = 0;
    // Neither 0 nor 1, so a test that expects 1 fails if the procedure leaves the value unwritten.
    uint8_t redraw = 0xFF;
};

class OnscreenEditing : public TextTest
{
protected:
    OnscreenEditing()
    {
        HostControl::ResetWindow();
        HostControl::ResetCaretManager();
    }

    ~OnscreenEditing() override
    {
        // The state is null when the start was refused or the test has ended the edit itself,
        // since ending clears the pointer. Ending here, in the destructor's body, comes before the
        // record and the page bitmap are destroyed.
        if (m_state)
            TXTEDT_EndOnscreenEditing(&m_state, nullptr);
        HostControl::ResetWindow();
    }

    /// Laid out, as a host shows a text before it is edited, and without type assist, which would change what is
    /// typed.
    TextImp& Text(Paragraphs paragraphs) { return Shown(ParagraphText(paragraphs, 4 * kInch, 4 * kInch)); }

    static TextImp& Shown(TextImp& text)
    {
        text.GetSharedData().typeAssistOff = true;
        EXPECT_TRUE(text.FormatFrame(text.GetLastFrameID()));
        return text;
    }

    TXT_OnscreenEditStateData* Begin(TextImp& text, uint32_t flags = 0, EditMode mode = EditMode::TextTool)
    {
        // Fills in only what differs between most tests. The paragraph, character, caret point and
        // solid mode stay as they are in the record, so a test that needs them sets them before
        // calling this.
        m_record.text = &text;
        m_record.flags = flags;
        m_record.editMode = mode;
        m_record.frame = text.GetFirstFrameID();
        m_state = TXTEDT_BeginOnscreenEditing(kWindow, m_page.DC(), &m_record);
        return m_state;
    }

    Outcome Send(uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0,
                 const TXT_OnscreenPointerRecord* pointer = nullptr)
    {
        Outcome outcome;
        outcome.result = TXTEDT_OnscreenEditingProc(m_state, m_page.DC(), message, wParam, lParam, pointer,
                                                    &outcome.flags, &outcome.redraw);
        return outcome;
    }

    void Type(std::u16string_view chars)
    {
        // Sends one message for each UTF-16 unit, so a character outside the first plane arrives
        // as two. Units that the editor drops must count as handled too.
        for (const char16_t unit : chars)
            EXPECT_EQ(Send(WM_CHAR, unit).result, kHandled) << static_cast<int>(unit);
    }

    Outcome Press(WPARAM key) { return Send(WM_KEYDOWN, key); }

    static QmkTxt::CharIndex Caret(const TextImp& text)
    {
        // With a selection this is the end that moves, not necessarily its start or its last
        // character.
        return text.GetStreamInfo().selection.GetMovableSelectionPoint();
    }

    /// Far from any double click of other tests.
    static constexpr int64_t kDragClock = int64_t{1} << 50;

    HostControl::PageBitmap m_page{RECT{0, 0, 4 * kInch, -4 * kInch}, 96};
    TXT_OnscreenEditRecord m_record;
    TXT_OnscreenEditStateData* m_state = nullptr;
};

TEST_F(OnscreenEditing, ARecordWithoutATextBeginsNothing)
{
    // Three ways of having nothing to edit: no record, a record whose text is not set, and further
    // down no state at all. Each must be answered without touching what is not there.
    EXPECT_EQ(TXTEDT_BeginOnscreenEditing(kWindow, nullptr, nullptr), nullptr);
    TXT_OnscreenEditRecord empty;
    EXPECT_EQ(TXTEDT_BeginOnscreenEditing(kWindow, nullptr, &empty), nullptr);

    // Without a state every call answers nothing.
    EXPECT_EQ(TXTEDT_OnscreenEditingProc(nullptr, nullptr, WM_CHAR, 'a', 0, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(TXTEDT_GetCurrentEditStateData(nullptr), nullptr);
    EXPECT_EQ(TXTEDT_GetCurrentTextFrame(nullptr), QmkTxt::FrameID{});
    EXPECT_EQ(TXTEDT_IsNewStream(nullptr), 0);
    TXT_OnscreenEditStateData* none = nullptr;
    EXPECT_EQ(TXTEDT_EndOnscreenEditing(&none, nullptr), nullptr);
}

TEST_F(OnscreenEditing, AnEditThatCannotBeginGivesNoState)
{
    TextImp& text = Text({u"text"});
    // Occupies the text in another mode, so the start below is refused. The state stays null and
    // the fixture has nothing to end, which is why the test ends this edit directly on the text.
    text.BeginEdit(EditMode::Uniform, nullptr, false);
    EXPECT_EQ(Begin(text), nullptr) << "the text is edited in another mode";
    text.EndEdit(nullptr, nullptr, false);
}

TEST_F(OnscreenEditing, TypingDeletingAndBreakingThroughMessagesAlone)
{
    TextImp& text = Text({u""});
    ASSERT_NE(Begin(text), nullptr);
    text.ImpUndo().EnableLocalUndo(true);

    Type(u"hello world");
    const Outcome enter = Send(WM_CHAR, u'\r');
    EXPECT_EQ(enter.flags & (Event::EditsText | Event::CaretChangedParagraph),
              Event::EditsText | Event::CaretChangedParagraph);
    Type(u"next");
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"hello world", u"next"));
    EXPECT_EQ(Press(VK_HOME).result, kHandled);
    EXPECT_EQ(Caret(text), (QmkTxt::CharIndex{1, 0}));
    // Backspace at the very start of the second paragraph joins it to the first, so the caret
    // changes paragraph although one character position is all it moves.
    const Outcome backspace = Press(VK_BACK);
    EXPECT_EQ(backspace.redraw, 1);
    EXPECT_NE(backspace.flags & Event::CaretChangedParagraph, 0u);

    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"hello worldnext"));
    // Asking for the record also brings it up to date with the caret and the text; the pointer
    // returned is the host's own record.
    const TXT_OnscreenEditRecord* record = TXTEDT_GetCurrentEditStateData(m_state);
    ASSERT_EQ(record, &m_record);
    EXPECT_NE(record->flags & RecordFlag::TextChanged, 0u);
    EXPECT_EQ(record->paragraph, 0);
    // "hello world" has 11 characters, so the caret stands between the joined halves.
    EXPECT_EQ(record->character, 11);
    EXPECT_EQ(TXTEDT_IsTextDirty(m_state), 1);
}

/// What a host with undo of its own hears: the kind of event ('a'dd, 'u'ndo, 'r'edo) and the record's id.
class HostUndoLog final : public UndoAPI::ILocalUndoNotifier
{
public:
    void OnAddingUndo(QmkTxt::Text&, const IBavinCmn_Doc*, int32_t id, const char16_t*) override
    {
        events.emplace_back('a', id);
    }
    void OnUndo(QmkTxt::Text&, const IBavinCmn_Doc*, int32_t id) override { events.emplace_back('u', id); }
    void OnRedo(QmkTxt::Text&, const IBavinCmn_Doc*, int32_t id) override { events.emplace_back('r', id); }

    std::vector<std::pair<char, int32_t>> events;
};

TEST_F(OnscreenEditing, TypedWordsBetweenCaretMovesUndoOneByOneWithinTheStacksLimit)
{
    for (const bool hostUndo : {false, true}) {
        // The two runs differ in who limits the stack. Without undo of the host's the text keeps
        // ten records, so the eleventh drops the oldest; with it all eleven stay.
        m_info->initData.hostHasUndo = hostUndo;
        TextImp& text = Text({u"0123456789a"});
        text.GetStreamInfo().selection.SetSelection(0, 0);
        // Keeping the caret leaves it at the very start, set just above, so the first move to the
        // right passes the digit 0.
        ASSERT_NE(Begin(text, RecordFlag::KeepCaret), nullptr);
        HostUndoLog host;
        text.ImpUndo().SetNotifier(&host);
        text.ImpUndo().EnableLocalUndo(true);
        UndoAPI::UNDOOPERATION operation{};

        // Each x goes after the next digit, the caret having moved there by a key.
        for (int32_t i = 0; i < 11; ++i) {
            // The move splits the typing into separate records. After "0x" the caret stands before
            // 1, one step takes it past that digit, and the next x lands there.
            Press(VK_RIGHT);
            Type(u"x");
        }
        ASSERT_THAT(ParagraphsOf(text), ElementsAre(u"0x1x2x3x4x5x6x7x8x9xax"));
        EXPECT_EQ(text.ImpUndo().NumLocalUndo(nullptr, 0, 0), hostUndo ? 11 : 10) << hostUndo;

        std::vector<int32_t> undone;
        // The call returns the id of the record it undid, and 0 once none is left, which ends the
        // loop.
        while (const int32_t id = text.ImpUndo().LocalUndo(operation))
            undone.push_back(id);
        // With ten records the first x can no longer be undone, so it stays after the 0.
        EXPECT_THAT(ParagraphsOf(text), ElementsAre(hostUndo ? u"0123456789a" : u"0x123456789a")) << hostUndo;
        EXPECT_EQ(text.ImpUndo().NumLocalRedo(nullptr, 0, 0), hostUndo ? 11 : 10);

        const int32_t redone = text.ImpUndo().LocalRedo(operation);
        EXPECT_NE(redone, 0);
        if (hostUndo) {
            // Undo ran from id 11 down to 1, so the last one undone, 1, is the first to be redone.
            EXPECT_EQ(redone, undone.back()) << "a record keeps its id";
        }
        Press(VK_END);
        Type(u"y");
        // One of the records is redone before this edit. With undo of the host's the other 10 of
        // 11 survive the typing; otherwise nothing is left to redo.
        EXPECT_EQ(text.ImpUndo().NumLocalRedo(nullptr, 0, 0), hostUndo ? 10 : 0)
            << "without host undo a new edit empties redo; with it the host decides";

        if (hostUndo) {
            std::vector<std::pair<char, int32_t>> expected;
            for (int32_t id = 1; id <= 11; ++id)
                expected.emplace_back('a', id);
            // The sequence is eleven additions, ids 1 to 11, then undos from 11 down to 1, the
            // redo of 1, and the final y, which gets the fresh id 12 and does not reuse an undone
            // one.
            for (int32_t id = 11; id >= 1; --id)
                expected.emplace_back('u', id);
            expected.emplace_back('r', 1);
            expected.emplace_back('a', 12);
            EXPECT_EQ(host.events, expected);
        } else {
            EXPECT_TRUE(host.events.empty()) << "only a host with undo of its own is told";
        }
        // The log lives for one turn of the loop, while the undo object holds its address. It is
        // taken off before the edit ends, so nothing can call a log that is gone.
        text.ImpUndo().SetNotifier(nullptr);
        TXTEDT_EndOnscreenEditing(&m_state, nullptr);
    }
    m_info->initData.hostHasUndo = false;
}

TEST_F(OnscreenEditing, ControlCharactersAndTabsInArtisticTextAreConsumed)
{
    TextImp& text = Shown(ArtisticText(u"ab"));
    ASSERT_NE(Begin(text, RecordFlag::NewText), nullptr);
    // Swallowed units still report the edit flag, so a host cannot tell from the flags alone that
    // the characters changed.
    for (const char16_t unit : {u'\x01', u'\x7F', u'\t'}) {
        const Outcome consumed = Send(WM_CHAR, unit);
        EXPECT_EQ(consumed.result, kHandled);
        EXPECT_EQ(consumed.flags, Event::EditsText) << static_cast<int>(unit);
    }
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"ab"));

    // In artistic text Enter is a line break within the one paragraph.
    Send(WM_CHAR, u'\r');
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"ab\r"));
}

TEST_F(OnscreenEditing, ACharacterBeyondTheFirstPlaneIsTypedAsOne)
{
    TextImp& text = Text({u""});
    ASSERT_NE(Begin(text), nullptr);
    // Four messages arrive here, for a, 0xD83D, 0xDE00 and b. The first half has to be held until
    // the second comes, and the pair then counts as one character.
    Type(u"a\U0001F600b");
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"a\U0001F600b"));
    EXPECT_EQ(text.NumCharacters(0), 3);

    // The first unit is a second half with nothing before it. The next is a first half followed by
    // c, which cannot complete it; the half is lost but c is still typed.
    Type(std::u16string{0xDC00, 0xD83D, u'c'});
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"a\U0001F600bc")) << "halves without their pair are dropped";
}

TEST_F(OnscreenEditing, TheStartPlacesTheCaretAsTheRecordAsks)
{
    struct Case
    {
        uint32_t flags;
        QmkTxt::CharIndex caret;
    };
    // The three sources of a caret give three different places, so a mix-up shows: the end of the
    // text is {1, 3}, the record's index {0, 2}, and the selection the text already had {0, 1}. A
    // new text starts at the end like one without flags.
    const Case cases[] = {
        {0, {1, 3}},
        {RecordFlag::NewText, {1, 3}},
        {RecordFlag::PlaceAtIndex, {0, 2}},
        {RecordFlag::KeepCaret, {0, 1}},
    };
    for (const Case& c : cases) {
        TextImp& text = Text({u"one", u"two"});
        text.GetStreamInfo().selection.SetSelection(0, 1);
        m_record.paragraph = 0;
        m_record.character = 2;
        // The two extra flags play the leftovers of an earlier edit, which the start has to clear.
        ASSERT_NE(Begin(text, c.flags | RecordFlag::TextChanged | RecordFlag::InvokeEditDialog), nullptr);
        EXPECT_EQ(Caret(text), c.caret) << "flags " << c.flags;
        EXPECT_EQ(m_record.flags & ~RecordFlag::NewText, c.flags & RecordFlag::PlaceAtIndex)
            << "the start clears what the host learns anew, and the request to keep the caret";
        // Wherever the caret came from, the start writes its place back, over the {0, 2} that the
        // test put in.
        EXPECT_EQ((QmkTxt::CharIndex{m_record.paragraph, m_record.character}), c.caret);
        TXTEDT_EndOnscreenEditing(&m_state, nullptr);
        EXPECT_EQ(m_state, nullptr);
    }
}

TEST_F(OnscreenEditing, AnEditBegunByAClickPutsTheCaretThereAndSelectsWhileTheButtonStaysDown)
{
    HostControl::SetClock(kDragClock);
    TextImp& text = Text({u"one two three"});
    POINT clicked;
    POINT released;
    // The caret is moved only to measure where characters 4 and 7 lie on the page. It then goes
    // back to 0, so finding it at 4 later proves that the start put it there.
    text.GetStreamInfo().selection.SetSelection(0, 4);
    text.GetCaretPosition(nullptr, nullptr, &clicked, true);
    text.GetStreamInfo().selection.SetSelection(0, 7);
    text.GetCaretPosition(nullptr, nullptr, &released, true);
    text.GetStreamInfo().selection.SetSelection(0, 0);

    m_record.caretPoint = clicked;
    ASSERT_NE(Begin(text, RecordFlag::PlaceAtPoint), nullptr);
    EXPECT_EQ(Caret(text), (QmkTxt::CharIndex{0, 4}));
    EXPECT_EQ((QmkTxt::CharIndex{m_record.paragraph, m_record.character}), (QmkTxt::CharIndex{0, 4}));
    // The drag is already on although no button message was sent: the start stands for the click,
    // and the first move of the mouse extends from it.
    EXPECT_EQ(TXTEDT_AreDragSelecting(m_state), 1);

    const TXT_OnscreenPointerRecord to{text.GetFirstFrameID(), released};
    EXPECT_EQ(Send(WM_MOUSEMOVE, MK_LBUTTON, 0, &to).result, kHandled);
    const SELECTION& selection = text.GetStreamInfo().selection;
    EXPECT_EQ(selection.GetSelectionStart(), (QmkTxt::CharIndex{0, 4}));
    EXPECT_EQ(selection.GetSelectionEnd(), (QmkTxt::CharIndex{0, 7}));
}

TEST_F(OnscreenEditing, CharacterNodeEditingPlacesNoCaret)
{
    TextImp& text = Text({u"one", u"two"});
    // Indexes that the text does not have: it holds two paragraphs of three letters. They must be
    // neither used for a caret nor overwritten, at the start or when the record is refreshed.
    m_record.paragraph = 7;
    m_record.character = 9;
    ASSERT_NE(Begin(text, 0, EditMode::CharacterNodes), nullptr);
    EXPECT_EQ(Caret(text), (QmkTxt::CharIndex{0, 0}));
    TXTEDT_GetCurrentEditStateData(m_state);
    EXPECT_EQ(m_record.paragraph, 7);
    EXPECT_EQ(m_record.character, 9);
}

TEST_F(OnscreenEditing, TheRecordFollowsWhetherTheFirstFrameShowsAnything)
{
    TextImp& text = Text({u""});
    ASSERT_NE(Begin(text), nullptr);
    EXPECT_NE(m_record.flags & RecordFlag::FirstFrameEmpty, 0u);

    Type(u"x");
    // The flag is worked out anew when the record is asked for, so the test asks after each change
    // before it looks.
    TXTEDT_GetCurrentEditStateData(m_state);
    EXPECT_EQ(m_record.flags & RecordFlag::FirstFrameEmpty, 0u) << "typing into a new text makes it hold something";
    Press(VK_BACK);
    TXTEDT_GetCurrentEditStateData(m_state);
    EXPECT_NE(m_record.flags & RecordFlag::FirstFrameEmpty, 0u);
}

TEST_F(OnscreenEditing, AChangeStaysReportedToTheEnd)
{
    TextImp& text = Text({u"text"});
    ASSERT_NE(Begin(text), nullptr);
    EXPECT_EQ(TXTEDT_IsTextDirty(m_state), 0);
    Type(u"s");
    TXTEDT_MarkTextDirty(m_state, false);
    EXPECT_EQ(TXTEDT_IsTextDirty(m_state), 0) << "clearing the record clears the text's own flag";

    TXTEDT_MarkTextDirty(m_state, true);
    // The reverse of the step above: now the text's own flag is clear and the record's is set. The
    // edit still counts as dirty, so a host that cleans the text midway does not lose the change.
    text.SetTextClean();
    TXTEDT_GetCurrentEditStateData(m_state);
    EXPECT_EQ(TXTEDT_IsTextDirty(m_state), 1);
    EXPECT_EQ(TXTEDT_EndOnscreenEditing(&m_state, nullptr), &m_record);
    EXPECT_NE(m_record.flags & RecordFlag::TextChanged, 0u);
    EXPECT_EQ(text.GetEditMode(), EditMode::None);
}

TEST_F(OnscreenEditing, EndingReportsAChangeOfTheTextItself)
{
    TextImp& text = Text({u"text"});
    ASSERT_NE(Begin(text), nullptr);
    Type(u"s");
    // Clears the record alone and leaves the text's own flag set. The end has to consult the text,
    // or the change would go unreported.
    m_record.flags &= ~RecordFlag::TextChanged;
    TXTEDT_EndOnscreenEditing(&m_state, nullptr);
    EXPECT_NE(m_record.flags & RecordFlag::TextChanged, 0u);
}

TEST_F(OnscreenEditing, EndingReportsACorrectionThatOnlyTheEndMakes)
{
    // The capitals rule comes with the shipped word lists, loaded afresh here and let go of for later tests.
    ForgetWordLists();
    const HostControl::TemporaryProfile profile;
    ASSERT_TRUE(HostControl::InstallShippedFiles());
    // Declared after the profile and so run before the profile is taken away, whatever way the
    // test leaves.
    const BvnPlatform::ScopeExit forget([] { ForgetWordLists(); });
    TextImp& text = Text({u"hello. it"});
    text.GetSharedData().typeAssistOff = false;
    ASSERT_NE(Begin(text), nullptr);
    // The caret stands right after "it" and nothing is typed to close the word, so no correction
    // is due before the edit ends.
    text.GetStreamInfo().selection.SetSelection(QmkTxt::CharIndex(0, 9));
    // Clears both flags, so a change reported afterwards can come only from the end.
    TXTEDT_MarkTextDirty(m_state, false);
    ASSERT_EQ(TXTEDT_IsTextDirty(m_state), 0);

    TXTEDT_EndOnscreenEditing(&m_state, nullptr);
    EXPECT_EQ(CharsOf(text._Paragraph(0)).substr(0, 9), u"hello. It") << "the word at the caret is finished";
    EXPECT_NE(m_record.flags & RecordFlag::TextChanged, 0u);
}

TEST_F(OnscreenEditing, TheStateAnswersForTheRecordAndTheMouse)
{
    TextImp& text = Text({u"text"});
    ASSERT_NE(Begin(text), nullptr);
    EXPECT_EQ(TXTEDT_GetTextStream(m_state), &text);
    EXPECT_EQ(TXTEDT_GetCurrentTextFrame(m_state), text.GetFirstFrameID());
    EXPECT_EQ(m_state->flags, OnscreenStateFlags::AlwaysSet);
    EXPECT_EQ(m_state->window, kWindow);

    TXTEDT_SetNewStream(m_state, true);
    TXTEDT_SetAppSupportsDragAndDrop(m_state, true);
    TXTEDT_MarkForInvokeEditDialog(m_state);
    TXTEDT_MarkForInvokeEncodeTextDialog(m_state);
    EXPECT_EQ(TXTEDT_IsNewStream(m_state), 1);
    EXPECT_EQ(m_record.flags & ~RecordFlag::FirstFrameEmpty,
              RecordFlag::NewText | RecordFlag::HostSupportsDragAndDrop | RecordFlag::InvokeEditDialog |
                  RecordFlag::InvokeEncodeTextDialog);

    EXPECT_EQ(TXTEDT_AreDragSelecting(m_state), 0);
    // No button went down before this, so neither the release nor the move after it belongs to the
    // editor, and the host may treat them as its own.
    EXPECT_EQ(Send(WM_LBUTTONUP).result, 0u) << "no drag to end";
    EXPECT_EQ(Send(WM_MOUSEMOVE).result, 0u);
    constexpr uint32_t kTimer = 0x113;
    EXPECT_EQ(Send(kTimer).result, 0u) << "a message that nothing here handles";
}

TEST_F(OnscreenEditing, AKeyboardOfAnotherLanguageTypesInIt)
{
    TextImp& text = Text({u"text"});
    ASSERT_NE(Begin(text), nullptr);
    constexpr LPARAM kHebrew = 0x040D;
    const Outcome changed = Send(WM_INPUTLANGCHANGE, 0, kHebrew);
    EXPECT_EQ(changed.result, kHandled);
    EXPECT_NE(changed.flags & Event::RefreshStatus, 0u);
    EXPECT_EQ(text.GetStreamInfo().insertAttributes.GetGlbLang(), CGlbLang("HEB"));
}

TEST_F(OnscreenEditing, AnEastAsianInputMethodTypesEnglishWhileItPassesLettersThrough)
{
    using HostControl::UserSettings;
    TextImp& text = Text({u"text"});
    ASSERT_NE(Begin(text), nullptr);
    const auto insertLanguage = [&] { return text.GetStreamInfo().insertAttributes.GetGlbLang(); };
    constexpr LPARAM kKorean = 0x0412;
    constexpr WPARAM kConversionModeChanged = 6;

    UserSettings korean = UserSettings::For(CGlbLang("KOR"));
    // Closed, the input method lets letters through, so the insertion language becomes English.
    // The editor opens it while handling the message, yet the language follows the state found
    // before that.
    korean.imeOpen = false;
    {
        const HostControl::ScopedUserSettings settings(korean);
        Send(WM_INPUTLANGCHANGE, 0, kKorean);
        EXPECT_EQ(insertLanguage(), CGlbLang("ENU")) << "the input method passes letters through";
        EXPECT_TRUE(BavGetIMEOpenStatus()) << "an East-Asian keyboard gets its input method opened";
    }
    korean.imeOpen = true;
    korean.imeConversion = IME_CMODE_NATIVE;
    {
        const HostControl::ScopedUserSettings settings(korean);
        Send(WM_INPUTLANGCHANGE, 0, kKorean);
        EXPECT_EQ(insertLanguage(), CGlbLang("KOR"));

        // A conversion mode of 0 lacks the native bit, so letters pass through again. The text
        // learns of it from the notification that follows, not from the setting itself.
        GAPISetFarEastIMEConversionStatus(0, 0);
        const Outcome notified = Send(WM_IME_NOTIFY, kConversionModeChanged);
        EXPECT_EQ(insertLanguage(), CGlbLang("ENU"));
        EXPECT_NE(notified.flags & Event::RefreshStatus, 0u);
    }
}

TEST_F(OnscreenEditing, DraggingWithTheButtonDownSelects)
{
    HostControl::SetClock(kDragClock);
    TextImp& text = Text({u"one two three"});
    ASSERT_NE(Begin(text), nullptr);
    POINT start;
    POINT end;
    // These caret moves serve to find the page points of characters 4 and 7. The caret is left at
    // 7, so the selection's start at 4 must come from the button message.
    text.MoveCaret(nullptr, 0, 4);
    text.GetCaretPosition(nullptr, nullptr, &start, true);
    text.MoveCaret(nullptr, 0, 7);
    text.GetCaretPosition(nullptr, nullptr, &end, true);

    const TXT_OnscreenPointerRecord from{text.GetFirstFrameID(), start};
    const TXT_OnscreenPointerRecord to{text.GetFirstFrameID(), end};
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 0, &from);
    EXPECT_EQ(TXTEDT_AreDragSelecting(m_state), 1);
    EXPECT_EQ(Send(WM_MOUSEMOVE, MK_LBUTTON, 0, &to).result, kHandled);
    const SELECTION& selection = text.GetStreamInfo().selection;
    EXPECT_EQ(selection.GetSelectionStart(), (QmkTxt::CharIndex{0, 4}));
    EXPECT_EQ(selection.GetSelectionEnd(), (QmkTxt::CharIndex{0, 7}));
    // The release ends the drag and tells the host to refresh its status, since the selection is
    // now settled.
    EXPECT_NE(Send(WM_LBUTTONUP, 0, 0, &to).flags & Event::RefreshStatus, 0u);
    EXPECT_EQ(TXTEDT_AreDragSelecting(m_state), 0);
}

class PointerEditing : public OnscreenEditing
{
protected:
    /// The last double click is remembered for the process: each test has an hour of its own.
    PointerEditing()
    {
        // Static, so the time carries over from one test to the next in the same process: the
        // first starts at one hour, the second at two.
        static int64_t start = 0;
        start += kHour;
        HostControl::SetClock(start);
    }

    /// Over the middle of a character, on its line's baseline.
    TXT_OnscreenPointerRecord At(TextImp& text, QmkTxt::CharIndex index)
    {
        // Measuring moves the selection, so a copy is kept and put back. A test may therefore ask
        // for points while a selection matters to it, as the drag-and-drop tests do.
        const SELECTION saved = text.GetStreamInfo().selection;
        POINT before;
        POINT after;
        text.GetStreamInfo().selection.SetSelection(index);
        text.GetCaretPosition(nullptr, nullptr, &before, true);
        text.GetStreamInfo().selection.SetSelection(index.paragraph, index.character + 1);
        text.GetCaretPosition(nullptr, nullptr, &after, true);
        text.GetStreamInfo().selection = saved;
        // A quarter into the character, where it is the nearest caret stop.
        return {.frame = text.GetFirstFrameID(), .point = {before.x + (after.x - before.x) / 4, before.y}};
    }

    Outcome Click(uint32_t down, const TXT_OnscreenPointerRecord& pointer, WPARAM keys = 0)
    {
        // The outcome is that of the press; the release is sent to end the drag and its answer is
        // dropped. A test that needs the state between the two sends the messages itself.
        const Outcome outcome = Send(down, keys, 0, &pointer);
        Send(WM_LBUTTONUP, keys, 0, &pointer);
        return outcome;
    }

    static QmkTxt::CharRange Selection(const TextImp& text)
    {
        const SELECTION& selection = text.GetStreamInfo().selection;
        return {selection.GetSelectionStart(), selection.GetSelectionEnd()};
    }

    static constexpr int64_t kHour = int64_t{3600} * 1000 * HostControl::kTicksPerMillisecond;
    static constexpr int64_t kPastDoubleClick = 600 * HostControl::kTicksPerMillisecond;
};

TEST_F(PointerEditing, ClicksSelectWordsSentencesAndParagraphs)
{
    TextImp& text = Text({u"One two. Three four."});
    ASSERT_NE(Begin(text), nullptr);
    // "Three" begins at 9, so 11 is its first r. The word with its space runs to 15, the sentence
    // from 9 to 20, and the paragraph from 0 to 20.
    const TXT_OnscreenPointerRecord three = At(text, {0, 11});

    Click(WM_LBUTTONDOWN, three);
    EXPECT_EQ(Caret(text), (QmkTxt::CharIndex{0, 11}));
    const Outcome doubleClick = Click(WM_LBUTTONDBLCLK, three);
    EXPECT_EQ(doubleClick.result, kHandled);
    EXPECT_NE(doubleClick.flags & Event::RefreshStatus, 0u);
    EXPECT_EQ(Selection(text), (QmkTxt::CharRange{0, 9, 0, 15})) << "the word with its trailing space";

    HostControl::AdvanceClock(100 * HostControl::kTicksPerMillisecond);
    // Sent without its release, because the drag mode can be seen only while the button is down.
    Send(WM_LBUTTONDOWN, 0, 0, &three);
    EXPECT_EQ(Selection(text), (QmkTxt::CharRange{0, 0, 0, 20})) << "a third click selects the paragraph";
    EXPECT_EQ(m_state->dragMode, OnscreenDragMode::ByParagraph);
    EXPECT_EQ(Send(WM_LBUTTONUP, 0, 0, &three).result, kHandled);
    EXPECT_EQ(TXTEDT_AreDragSelecting(m_state), 0);

    // Waits until the double click is too old to count; otherwise the next press would select the
    // paragraph again instead of the sentence.
    HostControl::AdvanceClock(kPastDoubleClick);
    Click(WM_LBUTTONDOWN, three, MK_CONTROL);
    EXPECT_EQ(Selection(text), (QmkTxt::CharRange{0, 9, 0, 20})) << "Ctrl selects the sentence";
}

TEST_F(PointerEditing, OnlyAClickSoonAfterADoubleClickIsAThirdClick)
{
    // No double click has happened in a process of its own.
    InFreshProcess([&] {
        TextImp& text = Text({u"One two. Three four."});
        ASSERT_NE(Begin(text), nullptr);
        const TXT_OnscreenPointerRecord three = At(text, {0, 11});
        const QmkTxt::CharRange caret{0, 11, 0, 11};
        const QmkTxt::CharRange paragraph{0, 0, 0, 20};
        constexpr int64_t kSoon = 100 * HostControl::kTicksPerMillisecond;

        // The clock reads 100 milliseconds. If no double click yet were remembered simply as time
        // zero, this first press would look like one made soon after it.
        HostControl::SetClock(kSoon);
        Click(WM_LBUTTONDOWN, three);
        EXPECT_EQ(Selection(text), caret) << "a clock that starts near zero makes no first click a third";

        Click(WM_LBUTTONDBLCLK, three);
        HostControl::AdvanceClock(kSoon);
        Click(WM_LBUTTONDOWN, three);
        EXPECT_EQ(Selection(text), paragraph);

        // Now 50 milliseconds, while the double click was at 100. The difference is negative,
        // which is less than the limit but must not pass for soon.
        HostControl::SetClock(kSoon / 2);
        Click(WM_LBUTTONDOWN, three);
        EXPECT_EQ(Selection(text), caret) << "the clock was set back to before the double click";
    });
}

TEST_F(PointerEditing, WithoutAPointerRecordTheMessageGivesThePixel)
{
    TextImp& text = Text({u"One two three"});
    ASSERT_NE(Begin(text), nullptr);
    // The helper's point is in page units, while the message carries device pixels packed into its
    // parameter, so the point is converted through the page's mapping first.
    const auto pixelOf = [&](QmkTxt::CharIndex index) {
        POINT pixel = At(text, index).point;
        DvxLPtoDP(m_page.DC(), 1, &pixel, &pixel);
        return LParamOfPoint(pixel);
    };

    Send(WM_LBUTTONDOWN, MK_LBUTTON, pixelOf({0, 8}));
    EXPECT_EQ(Caret(text), (QmkTxt::CharIndex{0, 8}));
    // Dragging out of the window to its upper left: the halves of the message are signed.
    Send(WM_MOUSEMOVE, MK_LBUTTON, LParamOfPoint({-20, -20}));
    Send(WM_LBUTTONUP, 0, LParamOfPoint({-20, -20}));
    // Read as unsigned, -20 would be 65516, far to the lower right, and the selection would run
    // from 8 to the end at 13 instead of back to 0.
    EXPECT_EQ(Selection(text), (QmkTxt::CharRange{0, 0, 0, 8}));

    Send(WM_LBUTTONDOWN, MK_LBUTTON, pixelOf({0, 4}));
    Send(WM_LBUTTONUP, 0, pixelOf({0, 4}));
    // The plain click before this set the fixed end at 4; with Shift the press moves the other end
    // only.
    Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, pixelOf({0, 9}));
    Send(WM_LBUTTONUP, 0, pixelOf({0, 9}));
    EXPECT_EQ(Selection(text), (QmkTxt::CharRange{0, 4, 0, 9})) << "Shift extends the selection";
}

TEST_F(PointerEditing, ARightClickAfterADoubleClickSelectsNoParagraph)
{
    TextImp& text = Text({u"One two. Three four."});
    ASSERT_NE(Begin(text), nullptr);
    Click(WM_LBUTTONDOWN, At(text, {0, 1}));
    Click(WM_LBUTTONDBLCLK, At(text, {0, 1}));
    const TXT_OnscreenPointerRecord four = At(text, {0, 16});
    // The clock has not moved since the double click, so by time alone this would be a third
    // click. The button has to be checked as well.
    Send(WM_RBUTTONDOWN, 0, 0, &four);
    EXPECT_EQ(Selection(text), (QmkTxt::CharRange{0, 16, 0, 16}));
    EXPECT_EQ(m_state->dragMode, OnscreenDragMode::None) << "the right button starts no drag";
}

TEST_F(PointerEditing, AClickOnTheSelectionArmsDragAndDrop)
{
    TextImp& text = Text({u"One two three"});
    ASSERT_NE(Begin(text, RecordFlag::HostSupportsDragAndDrop), nullptr);
    text.Select(nullptr, {0, 4, 0, 7});

    // Inside the selected "two", which covers 4 to 7. The press must leave that selection in
    // place, because it may be the start of a drag of those words.
    const TXT_OnscreenPointerRecord two = At(text, {0, 5});
    const Outcome down = Send(WM_LBUTTONDOWN, 0, 0, &two);
    EXPECT_EQ(down.flags & (Event::DragAndDropArmed | Event::RefreshStatus),
              Event::DragAndDropArmed | Event::RefreshStatus);
    EXPECT_EQ(TXTEDT_AreDragAndDropping(m_state), 1);
    EXPECT_EQ(TXTEDT_AreDragSelecting(m_state), 0);
    EXPECT_TRUE(text.GetStreamInfo().dragArmed);

    // Without the host's word on where its drag is, the drop caret goes and the selection stays.
    EXPECT_EQ(Send(WM_MOUSEMOVE).result, kHandled);
    EXPECT_FALSE(HostControl::IsCaretShown());
    EXPECT_EQ(Selection(text), (QmkTxt::CharRange{0, 4, 0, 7}));

    // A drop that names no effect does nothing.
    const Outcome drop = Send(OnscreenCommands::HostDrop, 2);
    EXPECT_EQ(drop.result, kHandled);
    EXPECT_EQ(drop.flags, 0u);
    EXPECT_EQ(TXTEDT_AreDragAndDropping(m_state), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"One two three"));
}

TEST_F(PointerEditing, ASelectionDraggedToAnotherPlaceMovesThereAsOneStep)
{
    constexpr WPARAM kMove = 2;
    TextImp& text = Text({u"One two three four"});
    ASSERT_NE(Begin(text, RecordFlag::HostSupportsDragAndDrop), nullptr);
    text.ImpUndo().EnableLocalUndo(true);
    // Takes "two " with its space, 4 to 8, and the target 14 is the start of "four". Once the four
    // characters are gone that place is 10, so the drop has to allow for the removal when it
    // inserts.
    text.Select(nullptr, {0, 4, 0, 8});

    const TXT_OnscreenPointerRecord grabbed = At(text, {0, 5});
    const TXT_OnscreenPointerRecord target = At(text, {0, 14});
    Send(WM_LBUTTONDOWN, 0, 0, &grabbed);
    EXPECT_EQ(Send(WM_MOUSEMOVE, MK_LBUTTON, 0, &target).result, kHandled);
    EXPECT_TRUE(HostControl::IsCaretShown()) << "the drop caret follows the host's drag";
    EXPECT_EQ(Selection(text), (QmkTxt::CharRange{0, 4, 0, 8})) << "the dragged words stay selected";

    const Outcome drop = Send(OnscreenCommands::HostDrop, kMove, 0, &target);
    EXPECT_EQ(drop.flags & (Event::EditsText | Event::RefreshStatus), Event::EditsText | Event::RefreshStatus);
    EXPECT_EQ(TXTEDT_AreDragAndDropping(m_state), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"One three two four"));
    EXPECT_EQ(text.ImpUndo().GetOperationType(true), UndoAPI::UNDOOPERATION::DragAndDrop);
    UndoAPI::UNDOOPERATION undone{};
    // A single undo takes back both the removal and the insertion; two records would leave the
    // words missing or doubled after the first.
    EXPECT_NE(text.ImpUndo().LocalUndo(undone), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"One two three four"));
}

TEST_F(PointerEditing, AnArmedDropCanBeRefusedByTheHost)
{
    TextImp& text = Text({u"One two three"});
    ASSERT_NE(Begin(text, RecordFlag::HostSupportsDragAndDrop), nullptr);
    text.Select(nullptr, {0, 4, 0, 7});
    TXT_OnscreenPointerRecord two = At(text, {0, 5});
    // The refusal comes with the single press, although the host supports drag and drop in
    // general. The press then acts as a click that places the caret, and it starts no drag
    // selection either.
    two.allowDrag = 0;
    Send(WM_LBUTTONDOWN, 0, 0, &two);
    EXPECT_EQ(TXTEDT_AreDragAndDropping(m_state), 0);
    EXPECT_EQ(TXTEDT_AreDragSelecting(m_state), 0);
    EXPECT_EQ(Caret(text), (QmkTxt::CharIndex{0, 5}));
}

TEST_F(PointerEditing, TheHostLearnsWhenTheCaretChangesParagraphOrColumn)
{
    FRAMEDATA frame = RectangleFrame(4 * kInch, kInch);
    frame.SetColumns({.count = 2, .equalWidth = true, .column = {{{2 * kInch, kInch / 4}, {2 * kInch, 0}}}});
    TextImp& text = Shown(MakeText({u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h"}, frame));
    ASSERT_NE(Begin(text, RecordFlag::PlaceAtIndex), nullptr);

    const Outcome down = Press(VK_DOWN);
    // From the first paragraph to the second within one column, so the paragraph flag must come
    // without the column flag.
    EXPECT_EQ(down.flags & (Event::CaretChangedParagraph | Event::CaretChangedColumn), Event::CaretChangedParagraph);
    EXPECT_EQ(m_record.column, 0);

    Send(OnscreenCommands::CaretColumnEnd);
    const int32_t lastInFirstColumn = Caret(text).paragraph;
    ASSERT_LT(lastInFirstColumn, 7) << "the text fills two columns";
    // The caret stands at the end of the first column's last paragraph, so one step right enters a
    // new paragraph and a new column at once.
    const Outcome right = Press(VK_RIGHT);
    EXPECT_EQ(right.flags & (Event::CaretChangedParagraph | Event::CaretChangedColumn),
              Event::CaretChangedParagraph | Event::CaretChangedColumn);
    EXPECT_EQ(m_record.column, 1);
}

/// Counts the lines drawn anew after an edit: the host is asked first whether each can be seen.
class CountedLineDraws : public OnscreenEditing
{
protected:
    CountedLineDraws() { m_info->initData.callback = &Count; }
    // Runs before the base destructor ends an edit that is still open, so lines drawn while ending
    // are not counted.
    ~CountedLineDraws() override { m_info->initData.callback = nullptr; }

    static int Count(HWND, UINT, TXT_HostRequest request, void*)
    {
        if (request == TXT_HostRequest::IsRectVisible)
            ++s_drawn;
        return 0;
    }

    /// Whether typing one more character had its line drawn anew.
    bool TypeDrawn(char16_t unit)
    {
        // The count is static, because the callback is a plain function, and it is not reset
        // between tests. Only the difference over one character has a meaning.
        const int before = s_drawn;
        Type({&unit, 1});
        return s_drawn > before;
    }

    static inline int s_drawn = 0;
};

TEST_F(CountedLineDraws, ArtisticTextTypedAheadOfTheScreenDrawsEveryFifthCharacter)
{
    TextImp& text = Shown(ArtisticText(u"a"));
    ASSERT_NE(Begin(text, RecordFlag::NewText), nullptr);
    ASSERT_TRUE(TypeDrawn(u'b')) << "with no key waiting every character is drawn";

    // The waiting key is what puts drawing off. It stays in the queue throughout, so all nine
    // letters are typed ahead.
    HostControl::PostKeyDown('c');
    std::vector<bool> drawn;
    for (const char16_t unit : std::u16string_view(u"cdefghijk"))
        drawn.push_back(TypeDrawn(unit));
    // Of c to k the fifth, g, is drawn and the counting begins again, so the four after it are
    // not. The b typed before does not count, as nothing was waiting then.
    EXPECT_THAT(drawn, ElementsAre(false, false, false, false, true, false, false, false, false));
    EXPECT_EQ(HostControl::QueuedMessages().size(), 1u) << "looking at the queue takes nothing out";

    HostControl::ClearMessages();
    // With the queue empty the very next letter is drawn, without waiting for a fifth.
    EXPECT_TRUE(TypeDrawn(u'l'));
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"abcdefghijkl"));
}

TEST_F(CountedLineDraws, ParagraphTextDrawsEveryCharacterTypedAhead)
{
    TextImp& text = Text({u"a"});
    ASSERT_NE(Begin(text, RecordFlag::NewText), nullptr);
    HostControl::PostKeyDown('c');
    for (const char16_t unit : std::u16string_view(u"bcdefg"))
        EXPECT_TRUE(TypeDrawn(unit)) << static_cast<char>(unit);
}

TEST_F(OnscreenEditing, StartingACompositionPutsItsWindowAtTheCaret)
{
    HostControl::ResetInputMethod();
    TextImp& text = Text({u"abc"});
    ASSERT_NE(Begin(text, RecordFlag::NewText), nullptr);
    EXPECT_EQ(Send(WM_IME_STARTCOMPOSITION).result, kHandled);

    const HostControl::InputMethodRecord composition = HostControl::GetInputMethodRecord();
    ASSERT_TRUE(composition.compositionWindow);
    ASSERT_TRUE(composition.fontSize);
    // The record gives the caret in page units and the input method works in window pixels, so it
    // is converted before the two are compared.
    POINT caret = TXTEDT_GetCurrentEditStateData(m_state)->caretPoint;
    DvxLPtoDP(m_page.DC(), 1, &caret, &caret);
    EXPECT_EQ(composition.compositionWindow->x, caret.x);
    // The window stands above the baseline by the font's upper extent, which is part of its height.
    EXPECT_LT(composition.compositionWindow->y, caret.y);
    // Pixels grow downwards, so above the baseline means a smaller y. The upper extent is less
    // than the whole font height, which bounds the window on the other side.
    EXPECT_GT(composition.compositionWindow->y, caret.y - *composition.fontSize);
}

TEST_F(OnscreenEditing, TypingBeyondWhatTheWindowShowsAsksTheHostToScroll)
{
    // 400 letters on one line run far past the four inches of the page bitmap. The edit starts at
    // index 0, where the caret can still be seen.
    TextImp& text = Shown(ArtisticText(std::u16string(400, u'x')));
    ASSERT_NE(Begin(text, RecordFlag::PlaceAtIndex), nullptr);
    EXPECT_EQ(Send(WM_CHAR, 'y').flags & Event::CaretOutOfView, 0u);
    Send(OnscreenCommands::CaretTextEnd);
    const Outcome beyond = Send(WM_CHAR, 'z');
    EXPECT_NE(beyond.flags & Event::CaretOutOfView, 0u);
    EXPECT_EQ(beyond.redraw, 1) << "the text changed all the same";
}

TEST_F(OnscreenEditing, WithoutAScreenBitmapTheCaretIsSeenInTheWindow)
{
    // Outside solid mode a text that holds characters is edited without a screen bitmap, unless a clean one is left
    // from earlier events: only a process of its own shows the first case.
    InFreshProcess([&] {
        const auto caretOutOfView = [](const Outcome& outcome) { return (outcome.flags & Event::CaretOutOfView) != 0; };
        TextImp& text = Text({u"one two"});
        ASSERT_NE(Begin(text, RecordFlag::PlaceAtIndex), nullptr);
        const Outcome right = Press(VK_RIGHT);
        using Holder = TXT_DCAndSolidRenderingModeBitmap;
        // Guards the case under test: with pixels left in the clean bitmap the events could use
        // it, and the checks that follow would prove nothing about the window.
        ASSERT_FALSE(Holder::GetTransientBitmap(Holder::TransientBitmapType::Clean).GetBitmapData().HasPixels())
            << "the events drew on no screen bitmap";
        EXPECT_FALSE(caretOutOfView(right));
        EXPECT_FALSE(caretOutOfView(Send(WM_CHAR, 'x')));
        TXTEDT_EndOnscreenEditing(&m_state, nullptr);

        FRAMEDATA frame = RectangleFrame(4 * kInch, kInch);
        frame.SetColumns({.count = 2, .equalWidth = true, .column = {{{2 * kInch, kInch / 4}, {2 * kInch, 0}}}});
        TextImp& columns = Shown(MakeText({u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h"}, frame));
        ASSERT_NE(Begin(columns, RecordFlag::PlaceAtIndex), nullptr);
        Send(OnscreenCommands::CaretColumnEnd);
        // Down from the last line of the first column leads to the second one. The caret jumps,
        // but both columns lie within the window, so no scrolling is asked for.
        const Outcome next = Press(VK_DOWN);
        ASSERT_NE(next.flags & Event::CaretChangedColumn, 0u) << "the text fills two columns";
        EXPECT_FALSE(caretOutOfView(next));
        TXTEDT_EndOnscreenEditing(&m_state, nullptr);

        // What lies beyond the window is still out of view.
        TextImp& wide = Shown(ArtisticText(std::u16string(400, u'x')));
        ASSERT_NE(Begin(wide, RecordFlag::PlaceAtIndex), nullptr);
        Send(OnscreenCommands::CaretTextEnd);
        EXPECT_TRUE(caretOutOfView(Send(WM_CHAR, 'z')));
    });
}

/// Solid mode: editing draws on the bitmaps of the document's view.
class SolidModeEditing : public OnscreenEditing
{
protected:
    SolidModeEditing()
    {
        m_view.transientObjects = std::make_shared<HostControl::TransientObjects>();
        // 384 pixels are the page bitmap's four inches at 96 to the inch, so the view covers the
        // page exactly.
        m_view.clientRect = RECT{0, 0, 384, 384};
        m_document.views = {&m_view};
        m_info->initData.document = &m_document;
        m_info->initData.callback = &GivePorts;
        m_record.solidMode = 1;
    }
    ~SolidModeEditing() override
    {
        // The document and its view are members of this class and are gone by the time the base
        // destructor ends an open edit. The pointers to them must be dropped first.
        m_info->initData.document = nullptr;
        m_info->initData.callback = nullptr;
    }

    /// Editing draws through a drawing port of the host's on the device context it is given.
    static int GivePorts(HWND, UINT, TXT_HostRequest request, void* record)
    {
        // Other requests are answered with 0. A request for a port gets it through the record, and
        // 1 says that it was filled in.
        if (request != TXT_HostRequest::CreateEditingPort)
            return 0;
        auto& ask = *static_cast<TXT_EditingPortRequest*>(record);
        const PLM_GRAPHICSTATE state = PLMInitGraphicState(ask.dc);
        ask.port = UDICreatePort(UdiPortKind::Display, &state);
        return 1;
    }

    static void WipeCleanBitmap()
    {
        using Holder = TXT_DCAndSolidRenderingModeBitmap;
        const Transient::CTransientBitmapData data =
            Holder::GetTransientBitmap(Holder::TransientBitmapType::Clean).GetBitmapData();
        // A fatal failure here leaves this helper only; the test that called it goes on.
        ASSERT_TRUE(data.HasPixels());
        // The size is reckoned in 64 bits, so stride times height cannot overflow an int.
        std::fill_n(data.GetBits(), int64_t{data.GetStride()} * data.GetHeight(), uint8_t{0});
    }

    /// Of the bitmap that the last editing event drew on, the pixels drawn on in the rows of a line's ink.
    int64_t DrawnPixelsOfLine(const TextImp& text, int32_t line) const
    {
        using Holder = TXT_DCAndSolidRenderingModeBitmap;
        const Transient::CTransientBitmapData data =
            Holder::GetTransientBitmap(Holder::TransientBitmapType::Dirty).GetBitmapData();
        const WLine& shown = text._Line(line);
        const MATRIX& place = text._Frame(shown.frameIndex).GetTransfo();
        // The line's position is its baseline and page y grows upwards, so adding the ascent gives
        // the top of the ink. The frame's matrix takes it to the page before it becomes a pixel
        // row.
        const int32_t top = m_page.PixelOf(place.Transform(POINT{0, shown.GetPosition().y + shown.ascent})).y;
        const int32_t bottom = std::min(m_page.PixelOf(place.Transform(shown.GetPosition())).y, data.GetHeight() - 1);
        int64_t drawn = 0;
        // Rows are held to the bitmap at both ends. A line wholly outside it gives an empty range
        // and a count of 0, not a read out of bounds.
        for (int32_t row = std::max(top, 0); row <= bottom; ++row) {
            const auto* pixels = reinterpret_cast<const uint32_t*>(data.GetBits() + int64_t{row} * data.GetStride());
            drawn += std::count_if(pixels, pixels + data.GetWidth(), [](uint32_t pixel) { return pixel != 0; });
        }
        return drawn;
    }

    HostControl::View m_view;
    HostControl::Document m_document;
};

TEST_F(SolidModeEditing, PaintingDrawsEveryFrameOverItsBackground)
{
    InFreshProcess([&] {
        // Two lines in a first frame, and two in a second one lower on the page.
        TextImp& text = ParagraphText({u"Painted", u"in", u"both", u"frames"}, 4 * kInch, kInch / 3);
        FRAMEDATA second = RectangleFrame(4 * kInch, kInch, 2);
        MATRIX lower;
        UTLTranslateMatrix(lower, 0, -2 * kInch);
        second.SetTransformationMatrix(lower);
        text.InsertFrame(second, QmkTxt::FrameID::Null, true);
        Shown(text);
        ASSERT_EQ(text._Line(2).frameIndex, 1);
        ASSERT_NE(Begin(text, RecordFlag::NewText), nullptr);
        // As if the screen had lost what the start of the edit drew; the event then draws on a copy of this.
        WipeCleanBitmap();
        EXPECT_EQ(Send(WM_PAINT).result, kHandled);
        EXPECT_GT(DrawnPixelsOfLine(text, 1), 0);
        EXPECT_GT(DrawnPixelsOfLine(text, 2), 0) << "the second frame is drawn too";
        EXPECT_EQ(HostControl::GetCaretDVXDC(), nullptr) << "the caret is on the event's context only while it lasts";
    });
}

TEST_F(SolidModeEditing, ALetterThatChangesNoBreakRedrawsOnlyTheRowsRoundItAndLeavesAFullLayout)
{
    // Made a paragraph at a time, as a long text is, in a narrow and tall frame.
    const auto textOf = [&](const std::vector<std::u16string>& paragraphs) -> TextImp& {
        TextImp& made = ParagraphText({paragraphs[0]}, 3 * kInch, 300 * kInch);
        for (size_t i = 1; i < paragraphs.size(); ++i) {
            PARAGRAPH& last = made._Paragraph(made.NumParagraphs() - 1);
            // Splitting the last paragraph at its end yields an empty one, which is added and then
            // filled. The last paragraph is looked up again on each turn.
            PARAGRAPH& next = made._Paragraphs().InsertAt(made.NumParagraphs(), last.Split(last.NumCharacters(), {}));
            AppendChars(next, paragraphs[i]);
        }
        return Shown(made);
    };
    InFreshProcess([&] {
        std::vector<std::u16string> paragraphs;
        // Paragraphs of 40 to 44 words in turn, so their lines do not all break alike.
        for (int i = 0; i < 28; ++i)
            paragraphs.push_back(Words(40 + i % 5));
        TextImp& text = textOf(paragraphs);
        ASSERT_GE(text.NumLines(), 200);

        // A line inside a paragraph, with room to spare for one more letter.
        int32_t typed = text.NumLines() / 2;
        // Reads the typed line by reference, so the test keeps up as the search moves on.
        const auto inParagraphOf = [&](int32_t other) {
            return text._Line(other).paragraphIndex == text._Line(typed).paragraphIndex;
        };
        // Wants neighbours on both sides in the same paragraph and a quarter of an inch unused.
        // Without that room the letter could move a word to the next line, and more rows would
        // change than the test allows.
        while (!inParagraphOf(typed - 1) || !inParagraphOf(typed + 1) ||
               text._Line(typed).brokenWidth - text._Line(typed).GetWidth() < kInch / 4)
            ++typed;

        // A window onto the page round that line.
        const int32_t windowTop = text._Line(typed).GetPosition().y + 2 * kInch;
        const HostControl::PageBitmap window({0, windowTop, 3 * kInch, windowTop - 4 * kInch}, 96);
        m_view.clientRect = RECT{0, 0, window.Width(), window.Height()};
        m_record.text = &text;
        m_record.flags = RecordFlag::PlaceAtIndex;
        m_record.editMode = EditMode::TextTool;
        m_record.frame = text.GetFirstFrameID();
        m_record.paragraph = text._Line(typed).paragraphIndex;
        // After the line's first character, so the letter clearly belongs to this line and not to
        // the end of the one before.
        m_record.character = text._Line(typed).GetFirstCharIndex() + 1;
        // Begun by hand, because the fixture's helpers use the page bitmap's context and this edit
        // needs the window's. The local send exists for the same reason.
        m_state = TXTEDT_BeginOnscreenEditing(kWindow, window.DC(), &m_record);
        ASSERT_NE(m_state, nullptr);
        const auto send = [&](uint32_t message, WPARAM wParam) {
            uint32_t flags = 0;
            return TXTEDT_OnscreenEditingProc(m_state, window.DC(), message, wParam, 0, nullptr, &flags, nullptr);
        };
        // What the start drew is on the screen, so the dirty bitmap holds nothing yet.
        using Holder = TXT_DCAndSolidRenderingModeBitmap;
        // Must come before the letter is typed: otherwise the clip would still take in everything
        // that the start drew, and its extent would say nothing about the letter.
        Holder::FlushDirtyBitmapIfNecessary(window.DC(), m_view.transientObjects);
        const int32_t typedParagraph = text._Line(typed).paragraphIndex;
        const int32_t count = text.NumCharacters(typedParagraph);
        EXPECT_EQ(send(WM_CHAR, u'i'), kHandled);
        ASSERT_EQ(text.NumCharacters(typedParagraph), count + 1);

        // What the letter changed is the dirty bitmap's clip: the rows round the typed one, no further. An erased row
        // reaches up by an ascent, into the ink of the row above it, but no row's baseline beyond those is touched.
        const std::optional<Transient::ClippingRect> changed =
            Holder::GetTransientBitmap(Holder::TransientBitmapType::Dirty).GetClippingRect();
        ASSERT_TRUE(changed.has_value());
        // The baselines three rows above and two below are the limits, and the clip has to stay
        // strictly between them. Pixel rows grow downwards, so the upper limit is the smaller
        // number.
        const int32_t rowTop = window.PixelOf({0, text._Line(typed - 3).GetPosition().y}).y;
        const int32_t rowBottom = window.PixelOf({0, text._Line(typed + 2).GetPosition().y}).y;
        const int32_t baseline = window.PixelOf({0, text._Line(typed).GetPosition().y}).y;
        EXPECT_GT(changed->y, rowTop);
        EXPECT_LT(changed->y + changed->height, rowBottom);
        EXPECT_LT(changed->y, baseline) << "the typed row is in it";
        EXPECT_GT(changed->y + changed->height, baseline);

        // The same paragraphs are built and laid out from nothing for comparison, so a shortcut
        // taken while redrawing few rows cannot leave a layout that differs from a full one.
        EXPECT_EQ(LayoutOf(text), LayoutOf(textOf(ParagraphsOf(text))));
        TXTEDT_EndOnscreenEditing(&m_state, nullptr);
    });
}

TEST_F(OnscreenEditing, TheHostLearnsWhenAFrameOfAutomaticHeightGrows)
{
    FRAMEDATA frame = RectangleFrame(4 * kInch, kInch / 4);
    frame.SetIsAutoFrameHeight(true);
    TextImp& text = Shown(MakeText({u"one"}, frame));
    ASSERT_NE(Begin(text, RecordFlag::NewText), nullptr);
    // A letter on the same line needs no more height, so the flag must stay off. The Enter that
    // follows adds a line and makes the frame grow.
    EXPECT_EQ(Send(WM_CHAR, 's').flags & Event::FrameHeightChanged, 0u);
    EXPECT_NE(Send(WM_CHAR, u'\r').flags & Event::FrameHeightChanged, 0u);
}

} // namespace
