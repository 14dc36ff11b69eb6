// Turning keys, typed characters and the host's editing commands into operations on the text being edited.
//
// A key-down never acts by itself: it becomes the command it stands for, and the command runs in a second pass.
// Keys and the host's menus therefore share one vocabulary, and a command from the host runs exactly as its key.

#include <BvnCharacter/GlbChar.h>
#include <Framework/KeyContext.h>
#include <Windows/Messages.h>
#include <Windows/VirtualKeys.h>

#include <QmkTxt/EditingCommands.h>
#include <QmkTxt/OnscreenEditing.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "chars/Utf16.h"
#include "clipboard/ClipBoardImp.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/EditingEvents.h"

namespace {

namespace Command = OnscreenCommands;
namespace Event = OnscreenEventFlags;
using namespace OnscreenEvents;

/// What WM_IME_REQUEST asks in its wParam that the host answers: the text around the caret, to convert it again.
constexpr WPARAM kReconvertString = 0x4;
constexpr WPARAM kConfirmReconvertString = 0x5;

/// A cell of the key table that consumes its key without a command.
constexpr uint32_t kNoCommand = 0;

/// The commands of one key, by the modifiers held with it.
struct KeyCommands
{
    WPARAM key;
    uint32_t plain;
    uint32_t ctrl;
    uint32_t shift;
    uint32_t ctrlShift;
    /// The key edits text, whatever it turns into.
    bool editsText = false;

    uint32_t With(bool ctrlDown, bool shiftDown) const
    {
        if (ctrlDown)
            return shiftDown ? ctrlShift : ctrl;
        return shiftDown ? shift : plain;
    }
};

constexpr std::array kKeyCommands{
    KeyCommands{VK_LEFT, Command::CaretPrevChar, Command::CaretPrevWord, Command::SelectPrevChar,
                Command::SelectPrevWord},
    KeyCommands{VK_RIGHT, Command::CaretNextChar, Command::CaretNextWord, Command::SelectNextChar,
                Command::SelectNextWord},
    KeyCommands{VK_UP, Command::CaretLineUp, Command::CaretParagraphStart, Command::SelectLineUp,
                Command::SelectParagraphStart},
    KeyCommands{VK_DOWN, Command::CaretLineDown, Command::CaretNextParagraph, Command::SelectLineDown,
                Command::SelectNextParagraph},
    KeyCommands{VK_HOME, Command::CaretLineStart, Command::CaretColumnStart, Command::SelectLineStart,
                Command::SelectColumnStart},
    KeyCommands{VK_END, Command::CaretLineEnd, Command::CaretColumnEnd, Command::SelectLineEnd,
                Command::SelectColumnEnd},
    KeyCommands{VK_PRIOR, kNoCommand, Command::CaretTextStart, Command::SelectColumnUp, Command::SelectTextStart},
    KeyCommands{VK_NEXT, kNoCommand, Command::CaretTextEnd, Command::SelectColumnDown, Command::SelectTextEnd},
    KeyCommands{VK_BACK, Command::DeletePrevChar, Command::DeletePrevWord, Command::DeletePrevChar, kNoCommand, true},
    KeyCommands{VK_DELETE, Command::DeleteNextChar, Command::DeleteNextWord, Command::Cut, kNoCommand, true},
    KeyCommands{VK_INSERT, kNoCommand, Command::Copy, Command::Paste, kNoCommand, true},
};

/// How one caret command moves, in horizontal and in vertical text. Its selecting twin extends the same way.
struct CaretCommand
{
    uint32_t command;
    MOVEMENTTYPE horizontal;
    MOVEMENTTYPE vertical;
};

constexpr std::array kCaretCommands{
    CaretCommand{Command::CaretPrevChar, MOVEMENTTYPE::PrevChar, MOVEMENTTYPE::LineDown},
    CaretCommand{Command::CaretNextChar, MOVEMENTTYPE::NextChar, MOVEMENTTYPE::LineUp},
    CaretCommand{Command::CaretPrevWord, MOVEMENTTYPE::PrevWord, MOVEMENTTYPE::NextParagraph},
    CaretCommand{Command::CaretNextWord, MOVEMENTTYPE::NextWord, MOVEMENTTYPE::ParagraphStart},
    CaretCommand{Command::CaretLineUp, MOVEMENTTYPE::LineUp, MOVEMENTTYPE::PrevChar},
    CaretCommand{Command::CaretLineDown, MOVEMENTTYPE::LineDown, MOVEMENTTYPE::NextChar},
    CaretCommand{Command::CaretParagraphStart, MOVEMENTTYPE::ParagraphStart, MOVEMENTTYPE::PrevWord},
    CaretCommand{Command::CaretNextParagraph, MOVEMENTTYPE::NextParagraph, MOVEMENTTYPE::NextWord},
    CaretCommand{Command::CaretColumnUp, MOVEMENTTYPE::ColumnUp, MOVEMENTTYPE::ColumnUp},
    CaretCommand{Command::CaretColumnDown, MOVEMENTTYPE::ColumnDown, MOVEMENTTYPE::ColumnDown},
    CaretCommand{Command::CaretLineStart, MOVEMENTTYPE::LineStart, MOVEMENTTYPE::LineStart},
    CaretCommand{Command::CaretLineEnd, MOVEMENTTYPE::LineEnd, MOVEMENTTYPE::LineEnd},
    CaretCommand{Command::CaretColumnStart, MOVEMENTTYPE::ColumnStart, MOVEMENTTYPE::ColumnStart},
    CaretCommand{Command::CaretColumnEnd, MOVEMENTTYPE::ColumnEnd, MOVEMENTTYPE::ColumnEnd},
    CaretCommand{Command::CaretTextStart, MOVEMENTTYPE::TextStart, MOVEMENTTYPE::TextStart},
    CaretCommand{Command::CaretTextEnd, MOVEMENTTYPE::TextEnd, MOVEMENTTYPE::TextEnd},
};

constexpr bool CaretCommandsInOrder()
{
    for (size_t i = 0; i < kCaretCommands.size(); ++i) {
        if (kCaretCommands[i].command != Command::CaretPrevChar + i)
            return false;
    }
    return kCaretCommands.back().command == Command::CaretTextEnd;
}
static_assert(CaretCommandsInOrder(), "a caret command's row is found by its number");

/// The commands that trade places in a right-to-left paragraph, where the screen's left is the text's forward.
constexpr std::array<std::pair<uint32_t, uint32_t>, 4> kMirroredCommands{{
    {Command::CaretPrevChar, Command::CaretNextChar},
    {Command::CaretPrevWord, Command::CaretNextWord},
    {Command::SelectPrevChar, Command::SelectNextChar},
    {Command::SelectPrevWord, Command::SelectNextWord},
}};

/// Arrow keys in vertical text, turned a quarter: each key moves as the one it replaces.
constexpr std::array<std::pair<WPARAM, WPARAM>, 4> kVerticalArrows{{
    {VK_LEFT, VK_DOWN},
    {VK_UP, VK_LEFT},
    {VK_RIGHT, VK_UP},
    {VK_DOWN, VK_RIGHT},
}};

/// A character beyond the first 65536 is typed as two messages, one for each half of its UTF-16 pair. The first
/// half waits here for the second.
char16_t g_pendingLeadSurrogate = 0;

/// The character that a typed unit completes, if any. A half of a pair is never a character of its own.
std::optional<CGlbChar> CompleteCharacter(char16_t unit)
{
    const char16_t lead = std::exchange(g_pendingLeadSurrogate, 0);
    if (IsLeadSurrogate(unit)) {
        g_pendingLeadSurrogate = unit;
        return std::nullopt;
    }
    if (IsTrailSurrogate(unit) && !lead)
        return std::nullopt;
    const char16_t pair[] = {lead, unit};
    CGlbChar ch;
    ch.SetFromUnicode(IsTrailSurrogate(unit) ? std::u16string_view(pair, 2) : std::u16string_view(&unit, 1));
    return ch;
}

/// The most characters of artistic text that go undrawn in a row while the user types ahead of the screen.
constexpr int kUndrawnCharsInARow = 4;
/// Counts the characters typed ahead without drawing. One for the process, as the user types into one text at a time.
int g_typeAhead = 0;

bool IsKeyDown(uint32_t key)
{
    return GetKeyContext().IsKeyDown(key);
}

/// A key-down is waiting in the thread's queue; it stays there.
bool KeyDownWaiting()
{
    MSG waiting{};
    return PeekMessageW(&waiting, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE | PM_NOYIELD);
}

/// One call of HandleKeyStroke: the text, where it draws, and what it reports.
class KeyStroke
{
public:
    KeyStroke(TextImp& text, __DVXDC* dc, uint8_t* redraw) : m_text(text), m_dc(dc), m_redraw(redraw) {}

    uint32_t Dispatch(uint32_t& message, WPARAM wParam);
    uint32_t Flags() const { return m_flags; }

private:
    bool CaretInRightToLeftParagraph() const;
    void MirrorHorizontalCommand(uint32_t& message) const;

    uint32_t KeyDown(uint32_t& message, WPARAM wParam);
    uint32_t CharacterInput(char16_t unit);
    void TypeCharacter(CGlbChar ch, CGlbLang keyboard);
    uint32_t EditingCommand(uint32_t command);
    void Cut();
    void Paste();
    void InsertGlyph(WPARAM record);
    void UpdateInsertLanguage();

    void Report(TXT_RESULT result) { m_flags |= FlagsOf(result); }
    void ReportChange(TXT_RESULT result)
    {
        Report(result);
        SetRedraw(result);
    }
    void SetRedraw(TXT_RESULT result) { ReportRedraw(m_redraw, result); }
    /// After a paste or a glyph went in: the text is laid out and drawn as far as it goes.
    void FinishInsertion();
    void ReportStaleAttributes()
    {
        if (m_text.AreTextAttributesStale())
            m_flags |= Event::RefreshStatus;
    }

    TextImp& m_text;
    __DVXDC* m_dc;
    uint8_t* m_redraw;
    uint32_t m_flags = 0;
};

bool KeyStroke::CaretInRightToLeftParagraph() const
{
    int32_t paragraph = QmkTxt::kNoIndex;
    m_text.GetCaretPosition(&paragraph, nullptr);
    if (paragraph < 0 || paragraph >= m_text.NumParagraphs())
        return false;
    const PARAGRAPH& caretParagraph = m_text._Paragraph(paragraph);
    return caretParagraph.Characters().IsRTLEnabled() && caretParagraph.IsRTL();
}

void KeyStroke::MirrorHorizontalCommand(uint32_t& message) const
{
    for (const auto& [one, other] : kMirroredCommands) {
        if (message == one || message == other) {
            if (CaretInRightToLeftParagraph())
                message = message == one ? other : one;
            return;
        }
    }
}

uint32_t KeyStroke::Dispatch(uint32_t& message, WPARAM wParam)
{
    if (m_text.GetEditMode() != EditMode::None)
        MirrorHorizontalCommand(message);

    switch (message) {
    case WM_KEYDOWN:
        return KeyDown(message, wParam);
    case WM_KEYUP:
        if (wParam == VK_SHIFT)
            Report(m_text.UpdateFrame(m_dc));
        return kHandled;
    case WM_CHAR:
    case WM_IME_CHAR:
        return CharacterInput(static_cast<char16_t>(wParam));
    case WM_IME_STARTCOMPOSITION:
        UpdateInsertLanguage();
        m_text.SetIMECompositionWindowPos(m_dc);
        return kHandled;
    case WM_IME_COMPOSITION:
        if (KeyboardLanguage().IsKorean())
            m_text.SetIMECompositionWindowPos(m_dc);
        return kHandled;
    case WM_IME_REQUEST:
        return wParam == kReconvertString || wParam == kConfirmReconvertString ? kNotHandled : kHandled;
    case WM_IME_KEYDOWN:
        return m_text.AreCharactersSelected() ? kNotHandled : kHandled;
    case Command::InsertGlyph:
        InsertGlyph(wParam);
        return kHandled;
    case Command::Copy:
        if (m_text.AreCharactersSelected())
            m_text.ImpClipBoard().CopySelectedTextToClipboard();
        return kHandled;
    case Command::Cut:
        Cut();
        return kHandled;
    case Command::Paste:
        Paste();
        return kHandled;
    default:
        if (message >= Command::FirstEditingCommand && message <= Command::LastEditingCommand)
            return EditingCommand(message);
        return kNotHandled;
    }
}

uint32_t KeyStroke::KeyDown(uint32_t& message, WPARAM wParam)
{
    WPARAM key = wParam;
    const bool shift = IsKeyDown(VK_SHIFT);
    const bool ctrl = IsKeyDown(VK_CONTROL);

    if (m_text.IsVerticalText()) {
        const auto turned = std::ranges::find(kVerticalArrows, key, &std::pair<WPARAM, WPARAM>::first);
        if (turned != kVerticalArrows.end())
            key = turned->second;
    }
    // Here the keys trade places whether or not the text is being edited; the command trades back in the next pass
    // when it is, so the arrows of an edited right-to-left paragraph move as they would in any other.
    if ((key == VK_LEFT || key == VK_RIGHT) && CaretInRightToLeftParagraph())
        key = key == VK_LEFT ? VK_RIGHT : VK_LEFT;

    const auto entry = std::ranges::find(kKeyCommands, key, &KeyCommands::key);
    if (entry == kKeyCommands.end())
        return kNotHandled;
    if (entry->editsText)
        m_flags |= Event::EditsText;
    const uint32_t command = entry->With(ctrl, shift);
    if (command == kNoCommand) {
        if (!(m_flags & Event::Failed))
            m_flags |= Event::RefreshStatus;
        return kHandled;
    }
    message = command;
    return Dispatch(message, wParam);
}

uint32_t KeyStroke::EditingCommand(uint32_t command)
{
    const bool vertical = m_text.IsVerticalText();
    const auto moveOf = [vertical](uint32_t caretCommand) {
        const CaretCommand& row = kCaretCommands[caretCommand - Command::CaretPrevChar];
        return vertical ? row.vertical : row.horizontal;
    };

    switch (command) {
    case Command::DeletePrevChar:
        ReportChange(m_text.DeleteChars(m_dc, DELETIONTYPE::PrevChar));
        return kHandled;
    case Command::DeletePrevWord:
        ReportChange(m_text.DeleteChars(m_dc, DELETIONTYPE::PrevWord));
        return kHandled;
    case Command::DeleteNextChar:
        m_flags |= Event::EditsText;
        ReportChange(m_text.DeleteChars(m_dc, DELETIONTYPE::NextChar));
        return kHandled;
    case Command::DeleteNextWord:
        ReportChange(m_text.DeleteChars(m_dc, DELETIONTYPE::NextWord));
        return kHandled;
    case Command::KernMore:
        Report(m_text.AdjustUserKern(true, m_dc));
        return kHandled;
    case Command::KernLess:
        Report(m_text.AdjustUserKern(false, m_dc));
        return kHandled;
    default:
        break;
    }
    if (command <= Command::CaretTextEnd)
        Report(m_text.MoveCaret(m_dc, moveOf(command)));
    else
        Report(m_text.UpdateSelection(m_dc, moveOf(command - Command::kSelectFromCaret), false));
    return kHandled;
}

void KeyStroke::FinishInsertion()
{
    m_flags |= Event::EditsText | Event::RefreshStatus;
    const TXT_RESULT result = m_text.FormatAndRender(m_dc, false);
    Report(result);
    SetRedraw(result);
}

void KeyStroke::Cut()
{
    if (!m_text.AreCharactersSelected() || !m_text.ImpClipBoard().CopySelectedTextToClipboard())
        return;
    m_flags |= Event::EditsText;
    ReportChange(m_text.DeleteChars(m_dc, DELETIONTYPE::NextChar));
    Report(m_text.FormatAndRender(m_dc, false));
}

/// Marks the text as taking in pasted text for as long as it lives.
class PastingScope
{
public:
    explicit PastingScope(TextImp& text) : m_stream(text.GetStreamInfo()) { m_stream.pasting = true; }
    PastingScope(const PastingScope&) = delete;
    PastingScope& operator=(const PastingScope&) = delete;
    ~PastingScope() { m_stream.pasting = false; }

private:
    STREAMINFO& m_stream;
};

void KeyStroke::Paste()
{
    const PastingScope pasting(m_text);
    if (m_text.ImpClipBoard().InsertTextFromClipboard(BvnClip::DataPtr()))
        FinishInsertion();
}

void KeyStroke::InsertGlyph(WPARAM record)
{
    if (record == 0)
        return;
    const PastingScope pasting(m_text);
    if (m_text.ImpClipBoard().InsertGlyph(reinterpret_cast<HGLOBAL>(record)))
        FinishInsertion();
}

void KeyStroke::UpdateInsertLanguage()
{
    const CGlbLang keyboard = KeyboardLanguage();
    std::optional<LANGID> id = keyboard.GetWinLangID();
    if (!id)
        return;
    if (keyboard.IsFarEast())
        id = WritesOwnScript(keyboard) ? KeyboardLanguage().GetWinLangID() : kUSEnglish;
    if (id)
        m_flags |= TakeInsertLanguage(m_text, LanguageOf(*id));
}

uint32_t KeyStroke::CharacterInput(char16_t unit)
{
    const bool ctrl = IsKeyDown(VK_CONTROL);
    m_flags |= Event::EditsText;
    const CGlbLang keyboard = KeyboardLanguage();
    const std::optional<CGlbChar> typed = CompleteCharacter(unit);
    if (!typed)
        return kHandled;
    const CGlbChar ch = *typed;

    if (ch == CRETURN) {
        if (!m_text.IsArtisticText() && !IsKeyDown(VK_SHIFT)) {
            m_text.BreakParagraphAtCaret(m_dc, true);
            ReportStaleAttributes();
            return kHandled;
        }
        TypeCharacter(ch, keyboard);
        return kHandled;
    }
    if (ch == HTABCHAR) {
        if (!m_text.IsArtisticText() && !ctrl)
            TypeCharacter(ch, keyboard);
        return kHandled;
    }
    if (ch >= SPACE && ch != GLBCHAR_LastAscii)
        TypeCharacter(ch, keyboard);
    return kHandled;
}

void KeyStroke::TypeCharacter(CGlbChar ch, CGlbLang keyboard)
{
    // Artistic text is drawn whole for each character, which cannot keep up with fast typing: while keys wait, only
    // every fifth character is drawn.
    __DVXDC* dc = m_dc;
    if (m_text.IsArtisticText() && KeyDownWaiting() && ++g_typeAhead <= kUndrawnCharsInARow)
        dc = nullptr;
    else
        g_typeAhead = 0;

    InsertCharOptions options;
    options.useKeyboardLayout = true;
    // Latin letters typed while a Japanese input method passes them through stay in the Japanese font.
    options.languageSwitch = !(keyboard == kJapanese && !ConvertsToNativeScript());
    options.keepAttributes = false;
    options.formatNow = true;
    const TXT_RESULT result = m_text.InsertChar(InsertCharType::Plain, ch, dc, options);

    if (result == TXT_RESULT::CaretOutOfView)
        m_flags |= Event::CaretOutOfView;
    ReportStaleAttributes();
    SetRedraw(result);
}

} // namespace

uint32_t HandleKeyStroke(__DVXDC* dc, uint32_t* message, WPARAM wParam, LPARAM, QmkTxt::Text* text,
                         uint32_t* eventFlags, uint8_t* redraw)
{
    auto* imp = dynamic_cast<TextImp*>(text);
    if (!imp || !message)
        return kNotHandled;
    KeyStroke stroke(*imp, dc, redraw);
    const uint32_t result = stroke.Dispatch(*message, wParam);
    if (eventFlags)
        *eventFlags = stroke.Flags();
    return result;
}
