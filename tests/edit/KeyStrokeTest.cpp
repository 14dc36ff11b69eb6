/*
 * Feeds window messages to HandleKeyStroke and checks its answer, the command it writes back, the
 * event flags and the effect on the text. A key message is first turned into an editing command
 * according to the held modifiers and the direction of the text; the command then runs, and during
 * an edit it may itself be turned round once more. Tests that change text or move the caret begin
 * an edit first and end it afterwards. The simulated window is reset around each test so that its
 * state does not carry over.
 */
#include <gmock/gmock.h>

#include <control/Clipboard.h>
#include <control/Window.h>

#include <QmkTxt/EditingCommands.h>
#include <QmkTxt/OnscreenEditing.h>
#include <Windows/Messages.h>
#include <Windows/VirtualKeys.h>

#include "support/TextTest.h"

namespace {

namespace Command = OnscreenCommands;
namespace Event = OnscreenEventFlags;
using HostControl::ScopedKeys;

// The answer for a message that was dealt with, even when it had no effect. An answer of 0 leaves
// the message to the host.
constexpr uint32_t kHandled = 2;
// Fills the flags before a call. Since 0 is a real result, only an odd value like this shows
// whether the flags were written at all.
constexpr uint32_t kUnwritten = 0xDEADu;

/// What one message did: the answer, the message variable afterwards and the event flags.
struct Stroke
{
    uint32_t result = 0;
    uint32_t message = 0;
    uint32_t flags = kUnwritten;
};

class KeyStrokes : public TextTest
{
protected:
    KeyStrokes() { HostControl::ResetWindow(); }
    ~KeyStrokes() override { HostControl::ResetWindow(); }

    static Stroke Send(TextImp& text, uint32_t message, WPARAM wParam)
    {
        // The message goes in by pointer and may come back as a command, so the stroke keeps its
        // own copy and the caller's constant is untouched.
        Stroke stroke{.message = message};
        stroke.result = HandleKeyStroke(nullptr, &stroke.message, wParam, 0, &text, &stroke.flags, nullptr);
        return stroke;
    }

    static Stroke Key(TextImp& text, WPARAM key, std::initializer_list<uint32_t> held = {})
    {
        // The modifiers count as held until this object goes out of scope, which covers the whole
        // call to Send.
        const ScopedKeys keys(held);
        return Send(text, WM_KEYDOWN, key);
    }

    static void MakeRightToLeft(TextImp& text)
    {
        // Sets the direction on both the characters and the paragraph style.
        PARAGRAPH& paragraph = text._Paragraph(0);
        paragraph.Characters().SetRTLEnabled(true);
        paragraph.SetParaRTL(true);
    }

    TextImp& m_text = ParagraphText({u"one two"});
};

TEST_F(KeyStrokes, AKeyBecomesTheCommandOfItsModifiers)
{
    struct Case
    {
        WPARAM key;
        std::initializer_list<uint32_t> held;
        uint32_t command;
    };
    // The modifiers choose both the unit and the action. Shift usually turns a caret move into a
    // selection, as with Up, but Shift+Delete is Cut and Shift+Insert is Paste, while
    // Shift+Backspace stays a plain Backspace.
    const Case cases[] = {
        {VK_LEFT, {}, Command::CaretPrevChar},
        {VK_RIGHT, {VK_CONTROL}, Command::CaretNextWord},
        {VK_UP, {VK_SHIFT}, Command::SelectLineUp},
        {VK_DOWN, {VK_CONTROL, VK_SHIFT}, Command::SelectNextParagraph},
        {VK_HOME, {}, Command::CaretLineStart},
        {VK_HOME, {VK_CONTROL}, Command::CaretColumnStart},
        {VK_END, {VK_SHIFT}, Command::SelectLineEnd},
        {VK_END, {VK_CONTROL, VK_SHIFT}, Command::SelectColumnEnd},
        {VK_PRIOR, {VK_CONTROL}, Command::CaretTextStart},
        {VK_PRIOR, {VK_SHIFT}, Command::SelectColumnUp},
        {VK_NEXT, {VK_CONTROL, VK_SHIFT}, Command::SelectTextEnd},
        {VK_BACK, {}, Command::DeletePrevChar},
        {VK_BACK, {VK_SHIFT}, Command::DeletePrevChar},
        {VK_BACK, {VK_CONTROL}, Command::DeletePrevWord},
        {VK_DELETE, {VK_CONTROL}, Command::DeleteNextWord},
        {VK_DELETE, {VK_SHIFT}, Command::Cut},
        {VK_INSERT, {VK_CONTROL}, Command::Copy},
        {VK_INSERT, {VK_SHIFT}, Command::Paste},
    };
    for (const Case& c : cases) {
        const Stroke stroke = Key(m_text, c.key, c.held);
        EXPECT_EQ(stroke.message, c.command) << "key " << c.key << " with " << c.held.size() << " modifiers";
        EXPECT_EQ(stroke.result, kHandled) << "key " << c.key;
    }
}

TEST_F(KeyStrokes, AKeyWithoutACommandIsConsumed)
{
    struct Case
    {
        WPARAM key;
        std::initializer_list<uint32_t> held;
        uint32_t flags;
    };
    // These combinations map to no command, so the message stays WM_KEYDOWN, yet the host must not
    // act on them. The flags go by the key: the paging keys report a status refresh, and the
    // editing keys add EditsText though no text changes.
    const Case cases[] = {
        {VK_PRIOR, {}, Event::RefreshStatus},
        {VK_NEXT, {}, Event::RefreshStatus},
        {VK_INSERT, {}, Event::RefreshStatus | Event::EditsText},
        {VK_BACK, {VK_CONTROL, VK_SHIFT}, Event::RefreshStatus | Event::EditsText},
        {VK_DELETE, {VK_CONTROL, VK_SHIFT}, Event::RefreshStatus | Event::EditsText},
        {VK_INSERT, {VK_CONTROL, VK_SHIFT}, Event::RefreshStatus | Event::EditsText},
    };
    for (const Case& c : cases) {
        const Stroke stroke = Key(m_text, c.key, c.held);
        EXPECT_EQ(stroke.result, kHandled) << "key " << c.key;
        EXPECT_EQ(stroke.message, WM_KEYDOWN) << "key " << c.key;
        EXPECT_EQ(stroke.flags, c.flags) << "key " << c.key;
    }
}

TEST_F(KeyStrokes, WhatItDoesNotHandleGoesBackUntouched)
{
    // A letter's key-down is left to the host; on Windows the character itself arrives separately
    // as WM_CHAR.
    const Stroke letter = Key(m_text, 'A');
    EXPECT_EQ(letter.result, 0u);
    EXPECT_EQ(letter.message, WM_KEYDOWN);
    EXPECT_EQ(letter.flags, 0u) << "the flags are written on every return";

    EXPECT_EQ(Send(m_text, WM_MOUSEMOVE, 0).result, 0u);
    EXPECT_EQ(Send(m_text, WM_IME_REQUEST, 4).result, 0u) << "the host gives the text to convert again";
    EXPECT_EQ(Send(m_text, WM_IME_REQUEST, 5).result, 0u);
    EXPECT_EQ(Send(m_text, WM_IME_REQUEST, 1).result, kHandled);
    EXPECT_EQ(Send(m_text, WM_IME_KEYDOWN, VK_LEFT).result, kHandled) << "nothing is selected";

    uint32_t message = WM_KEYDOWN;
    uint32_t flags = kUnwritten;
    // A null text is turned down before the flags are touched, unlike the unhandled letter above,
    // whose flags were set to 0.
    EXPECT_EQ(HandleKeyStroke(nullptr, &message, VK_LEFT, 0, nullptr, &flags, nullptr), 0u);
    EXPECT_EQ(flags, kUnwritten) << "without a text nothing is written";
}

TEST_F(KeyStrokes, KeyUpsAndAnEmptyGlyphDoNothing)
{
    const Stroke up = Send(m_text, WM_KEYUP, 'A');
    EXPECT_EQ(up.result, kHandled);
    EXPECT_EQ(up.flags, 0u);

    // A glyph insertion with nothing in wParam counts as handled but reports no edit.
    const Stroke glyph = Send(m_text, Command::InsertGlyph, 0);
    EXPECT_EQ(glyph.result, kHandled);
    EXPECT_EQ(glyph.flags, 0u);
    EXPECT_THAT(ParagraphsOf(m_text), testing::ElementsAre(u"one two"));
}

// Characters run down the column and lines advance to the left, so Down is the next character and
// Left the next line. Shift still selects: Shift+Right becomes SelectLineUp.
TEST_F(KeyStrokes, VerticalTextTurnsTheArrowsAQuarter)
{
    m_text.GetSharedData().farEastRules.SetVerticalText(1);
    ASSERT_TRUE(m_text.IsVerticalText());
    EXPECT_EQ(Key(m_text, VK_DOWN).message, Command::CaretNextChar);
    EXPECT_EQ(Key(m_text, VK_UP).message, Command::CaretPrevChar);
    EXPECT_EQ(Key(m_text, VK_LEFT).message, Command::CaretLineDown);
    EXPECT_EQ(Key(m_text, VK_RIGHT, {VK_SHIFT}).message, Command::SelectLineUp);

    // And the commands move by lines where the keys of the screen's horizontal move by characters.
    TextImp& lines = ParagraphText({u"one", u"two"});
    lines.GetSharedData().farEastRules.SetVerticalText(1);
    ASSERT_TRUE(lines.BeginEdit(EditMode::TextTool, nullptr, false));
    // The frame is formatted before the caret moves, so that there are lines to move between.
    ASSERT_TRUE(lines.FormatFrame(lines.GetLastFrameID()));
    lines.MoveCaret(nullptr, 1, 1);
    // The message reports CaretNextChar, but in an edit of vertical text that command moves by
    // lines: the caret goes from paragraph 1 to paragraph 0.
    EXPECT_EQ(Key(lines, VK_DOWN).message, Command::CaretNextChar);
    EXPECT_EQ(lines.GetStreamInfo().selection.GetMovableSelectionPoint().paragraph, 0);
    lines.EndEdit(nullptr, nullptr, false);
}

TEST_F(KeyStrokes, ARightToLeftParagraphTradesTheHorizontalArrows)
{
    MakeRightToLeft(m_text);
    // Outside an edit only the keys trade places; the commands are the host's own.
    EXPECT_EQ(Key(m_text, VK_LEFT).message, Command::CaretNextChar);
    // The swap keeps the unit and the selecting: Ctrl+Shift+Right would be SelectNextWord and
    // becomes SelectPrevWord. Up and Down are not affected.
    EXPECT_EQ(Key(m_text, VK_RIGHT, {VK_CONTROL, VK_SHIFT}).message, Command::SelectPrevWord);
    EXPECT_EQ(Key(m_text, VK_UP).message, Command::CaretLineUp);
    EXPECT_EQ(Send(m_text, Command::CaretPrevChar, 0).message, Command::CaretPrevChar);
}

TEST_F(KeyStrokes, AnEditedRightToLeftParagraphMovesWithTheArrowsAsShown)
{
    MakeRightToLeft(m_text);
    ASSERT_TRUE(m_text.BeginEdit(EditMode::TextTool, nullptr, false));
    m_text.MoveCaret(nullptr, 0, 3);

    // The key trades places, and its command trades back: Left still steps back in the text.
    EXPECT_EQ(Key(m_text, VK_LEFT).message, Command::CaretPrevChar);
    EXPECT_EQ(m_text.GetStreamInfo().selection.GetMovableSelectionPoint(), (QmkTxt::CharIndex{0, 2}));
    // The host's own command trades once.
    EXPECT_EQ(Send(m_text, Command::CaretPrevChar, 0).message, Command::CaretNextChar);
    EXPECT_EQ(m_text.GetStreamInfo().selection.GetMovableSelectionPoint(), (QmkTxt::CharIndex{0, 3}));
    m_text.EndEdit(nullptr, nullptr, false);
}

TEST_F(KeyStrokes, EnterBreaksAParagraphUnlessShiftOrArtisticTextMakeItALineBreak)
{
    m_text.GetSharedData().typeAssistOff = true;
    ASSERT_TRUE(m_text.BeginEdit(EditMode::TextTool, nullptr, false));
    // Position 3 is right after "one", so the break leaves the space at the start of the second
    // paragraph.
    m_text.MoveCaret(nullptr, 0, 3);
    EXPECT_EQ(Send(m_text, WM_CHAR, u'\r').result, kHandled);
    EXPECT_THAT(ParagraphsOf(m_text), testing::ElementsAre(u"one", u" two"));
    m_text.MoveCaret(nullptr, 1, 1);
    {
        // The inner scope lets go of Shift after one message; otherwise the tab below would be
        // sent with Shift held.
        const ScopedKeys shift({VK_SHIFT});
        Send(m_text, WM_CHAR, u'\r');
    }
    // The line break is a character in the same paragraph, put in at position 1 after the space,
    // so there are still two paragraphs.
    EXPECT_THAT(ParagraphsOf(m_text), testing::ElementsAre(u"one", u" \rtwo"));

    // A tab goes into paragraph text, but not with Ctrl.
    Send(m_text, WM_CHAR, u'\t');
    {
        const ScopedKeys ctrl({VK_CONTROL});
        Send(m_text, WM_CHAR, u'\t');
    }
    EXPECT_THAT(ParagraphsOf(m_text), testing::ElementsAre(u"one", u" \r\ttwo"));
    m_text.EndEdit(nullptr, nullptr, false);
}

TEST_F(KeyStrokes, ACharacterReportsWhatTheInsertionDid)
{
    m_text.GetSharedData().typeAssistOff = true;
    ASSERT_TRUE(m_text.BeginEdit(EditMode::TextTool, nullptr, false));
    // Preset to a value other than 0 and 1, so that the 1 expected below must have been written by
    // the call.
    uint8_t redraw = 0xFF;
    uint32_t message = WM_CHAR;
    uint32_t flags = 0;
    EXPECT_EQ(HandleKeyStroke(nullptr, &message, 'x', 0, &m_text, &flags, &redraw), kHandled);
    EXPECT_EQ(redraw, 1);
    EXPECT_EQ(flags, Event::EditsText | Event::RefreshStatus) << "the attributes at the caret have gone stale";
    EXPECT_THAT(ParagraphsOf(m_text), testing::ElementsAre(u"xone two"));

    m_text.EndEdit(nullptr, nullptr, false);

    // A full paragraph refuses the character quietly.
    TextImp& full = ParagraphText({std::u16string(32000, u'a')});
    ASSERT_TRUE(full.BeginEdit(EditMode::TextTool, nullptr, false));
    EXPECT_EQ(HandleKeyStroke(nullptr, &message, 'x', 0, &full, &flags, &redraw), kHandled);
    EXPECT_EQ(redraw, 0);
    EXPECT_EQ(flags & Event::Failed, 0u);
    EXPECT_EQ(full.NumCharacters(0), 32000);
    full.EndEdit(nullptr, nullptr, false);
}

TEST_F(KeyStrokes, CutAndPasteGoThroughTheClipboardAndReportAnEdit)
{
    m_text.GetSharedData().typeAssistOff = true;
    ASSERT_TRUE(m_text.BeginEdit(EditMode::TextTool, nullptr, false));
    HostControl::EmptyClipboard();
    // Stands in for Send, which passes no redraw pointer, because these tests need to see what the
    // command wrote there.
    const auto send = [&](uint32_t command, uint8_t& redraw) {
        Stroke stroke{.message = command};
        stroke.result = HandleKeyStroke(nullptr, &stroke.message, 0, 0, &m_text, &stroke.flags, &redraw);
        return stroke;
    };

    uint8_t redraw = 0xFF;
    const Stroke idle = send(Command::Cut, redraw);
    EXPECT_EQ(idle.result, kHandled);
    EXPECT_EQ(idle.flags, 0u) << "nothing selected, nothing cut";
    // A cut without a selection returns before writing redraw, so the preset value survives.
    EXPECT_EQ(redraw, 0xFF);

    // Selects "one " with its space, which leaves "two". Pasting at position 3, the end of that
    // word, then gives "twoone ".
    m_text.GetStreamInfo().selection.SetSelection(0, 0, 0, 4);
    const Stroke cut = send(Command::Cut, redraw);
    EXPECT_EQ(cut.flags, Event::EditsText | Event::RefreshStatus);
    EXPECT_EQ(redraw, 1);
    EXPECT_THAT(ParagraphsOf(m_text), testing::ElementsAre(u"two"));

    m_text.MoveCaret(nullptr, 0, 3);
    redraw = 0xFF;
    const Stroke paste = send(Command::Paste, redraw);
    EXPECT_EQ(paste.flags, Event::EditsText | Event::RefreshStatus);
    EXPECT_EQ(redraw, 1);
    EXPECT_THAT(ParagraphsOf(m_text), testing::ElementsAre(u"twoone "));
    EXPECT_FALSE(m_text.GetStreamInfo().pasting) << "only while the paste runs";
    m_text.EndEdit(nullptr, nullptr, false);
}

} // namespace
