// The window messages of a text being edited on screen: every message goes to the key handler first; the mouse,
// painting and the keyboard's language are dealt with here.

#include <Bvn2D/DeviceContext.h>
#include <BvnInternationalization/InputMethod.h>
#include <BvnInternationalization/Keyboard.h>
#include <BvnTransient/CaretManager.h>
#include <BvnUtils/System.h>
#include <Windows/Messages.h>

#include <QmkTxt/EditingCommands.h>
#include <QmkTxt/OnscreenEditing.h>
#include <QmkTxt/RenderDevDVX.h>
#include <QmkRip/Display.h>

#include <optional>
#include <vector>

#include "core/TextImp.h"
#include "edit/EditingEvents.h"

namespace {

namespace Event = OnscreenEventFlags;
namespace RecordFlag = OnscreenEditFlags;
namespace StateFlag = OnscreenStateFlags;
using namespace OnscreenEvents;

/// What WM_IME_NOTIFY tells in its wParam: the conversion mode, or whether the input method is open, has changed.
constexpr WPARAM kConversionModeChanged = 0x6;
constexpr WPARAM kOpenStatusChanged = 0x8;

/// The host's clock counts 100-nanosecond ticks.
constexpr int64_t kTicksPerMillisecond = 10000;

/// When the last double click happened, in ticks of the host's clock; none before the first. One for the process:
/// there is one mouse.
std::optional<int64_t> g_lastDoubleClick;

/// A click this soon after a double click is its third. A clock that now stands before that double click was set
/// back since, and the click is a first one.
bool WithinDoubleClickTime()
{
    if (!g_lastDoubleClick)
        return false;
    // With the last double click at tick 50,000,000 and the clock now at 52,000,000, the
    // difference of 2,000,000 ticks makes 200 ms, a third click if the double-click time is 500.
    // At 49,000,000 it makes -100, which the next line turns down.
    const int64_t sinceDoubleClick = (BvnUtils::System::GetCurrentTicks() - *g_lastDoubleClick) / kTicksPerMillisecond;
    return sinceDoubleClick >= 0 && sinceDoubleClick < BvnUtils::System::GetDoubleClickTime();
}

/// Where the caret is, to tell afterwards what a message changed.
struct CaretPlace
{
    QmkTxt::FrameID frame{};
    int32_t column = 0;
    int32_t paragraph = QmkTxt::kNoIndex;

    static CaretPlace Of(TextImp& text)
    {
        CaretPlace place;
        text.GetCaretPosition(&place.frame, &place.column, nullptr, false);
        text.GetCaretPosition(&place.paragraph, nullptr);
        return place;
    }
};

/// The height of a rectangular frame, which only such a frame has.
std::optional<int32_t> RectangleHeightOf(const TextImp& text, QmkTxt::FrameID frame)
{
    // Nothing also when the frame's data cannot be had. CaretChangeFlags then makes no comparison
    // of heights.
    FRAMEDATA data;
    if (!text.GetFrameData(frame, data) || !data.IsRectangular())
        return std::nullopt;
    return data.GetRectangleHeight();
}

/// Where a mouse message points: in the frame and at the logical point the host gives, or at the message's pixel.
struct MousePoint
{
    // An index into the text's frames, not a FrameID; PointOf converts, and ButtonDown converts
    // back where an ID is wanted.
    int32_t frame;
    POINT point;
};

/// One message of TXTEDT_OnscreenEditingProc that the key handler left alone.
class MouseAndWindowMessage
{
public:
    // The handler keeps references to all it is given and binds m_record from state.record, so
    // that must be non-null and the handler must not outlive the message.
    MouseAndWindowMessage(TXT_OnscreenEditStateData& state, TextImp& text, EditingEvent& event,
                          const TXT_OnscreenPointerRecord* pointer, uint8_t* redraw)
        : m_state(state), m_record(*state.record), m_text(text), m_event(event), m_dc(event.DC()), m_pointer(pointer),
          m_redraw(redraw)
    {
    }

    uint32_t Handle(uint32_t message, WPARAM wParam, LPARAM lParam);
    // What happened, for the host, collected bit by bit while the message is handled. It is
    // separate from the result of Handle, which tells whether the message was taken at all.
    uint32_t Flags() const { return m_flags; }

private:
    MousePoint PointOf(LPARAM lParam) const;
    uint32_t ButtonDown(bool left, WPARAM keys, const MousePoint& at);
    uint32_t MouseMove(const MousePoint& at);
    uint32_t LeftButtonUp();
    uint32_t DoubleClick();
    uint32_t InputLanguageChanged(LANGID id);
    uint32_t InputMethodNotification(WPARAM change);
    uint32_t HostDrop(WPARAM effect);

    bool DragAndDropArmed() const { return (m_state.flags & StateFlag::DragAndDropArmed) != 0; }
    // Clears the armed bit alone; the drag mode and the drop caret are for the caller to see to.
    void Disarm() { m_state.flags &= ~StateFlag::DragAndDropArmed; }
    void HideDropCaret();
    void ShowDropCaret(const MousePoint& at);
    void SetRedraw(TXT_RESULT result) { ReportRedraw(m_redraw, result); }

    TXT_OnscreenEditStateData& m_state;
    TXT_OnscreenEditRecord& m_record;
    TextImp& m_text;
    EditingEvent& m_event;
    /// The editing context.
    __DVXDC* m_dc;
    const TXT_OnscreenPointerRecord* m_pointer;
    uint8_t* m_redraw;
    uint32_t m_flags = 0;
};

MousePoint MouseAndWindowMessage::PointOf(LPARAM lParam) const
{
    // The host's pointer record wins over lParam, since it can name any frame of the text.
    if (m_pointer)
        return {m_text.Frames().GetIndex(m_pointer->frame), m_pointer->point};
    const POINT pixel = PointOfLParam(lParam);
    POINT logical = pixel;
    // A pixel names no frame, so the record's frame is taken. Without a window context nothing can
    // convert the pixel, and it is used as the logical point unchanged.
    if (m_event.WindowDC())
        DvxDPtoLP(m_event.WindowDC(), 1, &pixel, &logical);
    return {m_text.Frames().GetIndex(m_record.frame), logical};
}

uint32_t MouseAndWindowMessage::Handle(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
        return MouseMove(PointOf(lParam));
    case WM_LBUTTONDOWN:
        return ButtonDown(true, wParam, PointOf(lParam));
    case WM_RBUTTONDOWN:
        return ButtonDown(false, wParam, PointOf(lParam));
    case WM_LBUTTONUP:
        return LeftButtonUp();
    case WM_LBUTTONDBLCLK:
        return DoubleClick();
    case WM_PAINT:
        m_event.RedrawInSolidMode();
        return kHandled;
    case WM_INPUTLANGCHANGE:
        // The low word of lParam, which carries the keyboard layout, is its language identifier.
        return InputLanguageChanged(LOWORD(static_cast<uint64_t>(lParam)));
    case WM_IME_NOTIFY:
        return InputMethodNotification(wParam);
    case OnscreenCommands::HostDrop:
        return HostDrop(wParam);
    default:
        return kNotHandled;
    }
}

uint32_t MouseAndWindowMessage::ButtonDown(bool left, WPARAM keys, const MousePoint& at)
{
    const bool thirdClick = left && WithinDoubleClickTime();
    bool mayDrop = left && (m_record.flags & RecordFlag::HostSupportsDragAndDrop);
    bool mayDrag = left;
    // The host can forbid dragging for this one press. That rules out both moving the selection
    // and drag selecting, but is looked at only if the host supports drag and drop.
    if (mayDrop && m_pointer && m_pointer->allowDrag == 0)
        mayDrop = mayDrag = false;
    const auto overSelection = [&] {
        return m_text.AreCharactersSelected() && m_text.IsPointOverSelection(at.frame, at.point, false);
    };

    // The order of the cases is their precedence: Shift, Control, third click, press on the
    // selection, plain press. A third click with Shift held thus extends the selection to the
    // point, yet the drag that follows still goes by paragraph.
    if (keys & MK_SHIFT) {
        m_flags |= FlagsOfSuccess(m_text.UpdateSelection(m_dc, at.frame, at.point, MOVEMENTTYPE::ToPoint));
    } else if (keys & MK_CONTROL) {
        // The caret moves first because the sentence is selected around the caret, not around a
        // point.
        m_flags |= FlagsOfSuccess(m_text.MoveCaret(m_dc, at.frame, &at.point));
        m_flags |= FlagsOf(m_text.UpdateSelection(m_dc, MOVEMENTTYPE::Sentence, false));
    } else if (thirdClick) {
        m_flags |= FlagsOf(m_text.UpdateSelection(m_dc, MOVEMENTTYPE::ParagraphEnd, false));
    } else if (mayDrop && overSelection()) {
        // The host runs the drag; the selection waits for the drop.
        m_flags |= Event::DragAndDropArmed | Event::RefreshStatus;
        m_state.flags |= StateFlag::DragAndDropArmed;
        m_text.GetStreamInfo().dragArmed = true;
        // MouseMove looks at the drag mode before the armed bit, so starting a drag selection here
        // would keep the armed drag from being followed.
        mayDrag = false;
    } else if (!left && overSelection()) {
        // A menu for the selection is on its way.
    } else {
        m_flags |= FlagsOfSuccess(m_text.MoveCaret(m_dc, at.frame, &at.point));
    }

    // Kept for each right press, also when the selection was left as it was.
    if (!left)
        m_text.SetSpellAssistPosition(m_text.Frames().GetID(at.frame), &at.point);
    m_event.RedrawInSolidMode();
    if (mayDrag)
        m_state.dragMode = thirdClick ? OnscreenDragMode::ByParagraph : OnscreenDragMode::ByCharacter;
    return kHandled;
}

void MouseAndWindowMessage::HideDropCaret()
{
    // The caret manager is shared by the process, so it is told to hide the caret only if
    // ShowDropCaret put one up.
    if (!(m_state.flags & StateFlag::DropCaretShown))
        return;
    WCaretManager::Instance().HideCaret();
    m_state.flags &= ~StateFlag::DropCaretShown;
}

void MouseAndWindowMessage::ShowDropCaret(const MousePoint& at)
{
    WRenderDevDVX device(m_dc, m_text.GetPalDispData(), m_text.GetColorContext());
    std::vector<POINT> points;
    std::vector<QmkCrv::NodeType> types;
    POINT origin{};
    // If no caret curve can be made for the point, nothing new is shown and DropCaretShown keeps
    // its value.
    if (m_text.GetCaretCurve(at.frame, at.point, device, points, types, origin)) {
        WCaretManager::Instance().ShowCaret(points, types, origin, origin, m_dc);
        m_state.flags |= StateFlag::DropCaretShown;
    }
}

uint32_t MouseAndWindowMessage::MouseMove(const MousePoint& at)
{
    switch (m_state.dragMode) {
    case OnscreenDragMode::ByParagraph:
    case OnscreenDragMode::ByWord:
        // By word or paragraph the selection grows only while the mouse is over text; off the text
        // it stays as it is. By character, below, it follows the mouse everywhere.
        if (m_text.IsPointOverText(at.frame, &at.point)) {
            const MOVEMENTTYPE unit = m_state.dragMode == OnscreenDragMode::ByParagraph ? MOVEMENTTYPE::Paragraph
                                                                                         : MOVEMENTTYPE::Word;
            m_text.UpdateSelection(m_dc, at.frame, at.point, unit);
        }
        return kHandled;
    case OnscreenDragMode::ByCharacter:
        m_flags |= FlagsOfSuccess(m_text.UpdateSelection(m_dc, at.frame, at.point, MOVEMENTTYPE::ToPoint));
        return kHandled;
    case OnscreenDragMode::None:
        break;
    }
    // Moves with no button action under way are handed back as not handled.
    if (!DragAndDropArmed())
        return kNotHandled;
    // Only the host knows where its drag is; without its word the drop caret goes.
    if (!m_pointer) {
        WCaretManager::Instance().HideCaret();
        m_state.flags &= ~StateFlag::DropCaretShown;
        return kHandled;
    }
    ShowDropCaret(at);
    m_flags |= FlagsOfSuccess(m_text.MoveCaret(m_dc, at.frame, &at.point));
    return kHandled;
}

uint32_t MouseAndWindowMessage::LeftButtonUp()
{
    // A drag selection is ended before an armed drag is looked at. A release that ends neither is
    // not handled and draws nothing.
    if (m_state.dragMode != OnscreenDragMode::None) {
        m_state.dragMode = OnscreenDragMode::None;
        m_flags |= Event::RefreshStatus;
    } else if (DragAndDropArmed()) {
        Disarm();
        HideDropCaret();
        // The button came up without a HostDrop message, so the drag ends with effect 0, the same
        // value HostDrop uses when it has no pointer record.
        SetRedraw(m_text.EndDragAndDrop(m_dc, 0));
    } else {
        return kNotHandled;
    }
    m_text.UpdateFrame(m_dc);
    return kHandled;
}

uint32_t MouseAndWindowMessage::DoubleClick()
{
    m_flags |= Event::EditsText;
    // Kept so that the next left press within the double-click time counts as the third click and
    // selects the paragraph.
    g_lastDoubleClick = BvnUtils::System::GetCurrentTicks();
    // No point is needed: Windows sends the double click in place of the second press, and the
    // first press has already put the caret in the word.
    m_flags |= FlagsOf(m_text.UpdateSelection(m_dc, MOVEMENTTYPE::Word, false));
    m_state.dragMode = OnscreenDragMode::ByWord;
    return kHandled;
}

uint32_t MouseAndWindowMessage::InputLanguageChanged(LANGID id)
{
    if (BavIsFarEastKeyboard())
        GAPISetFarEastIMEOpenStatus(true);
    const CGlbLang language = LanguageOf(id);
    // A closed Korean input method, or an East-Asian one that passes letters through, types English; Japanese
    // always writes its own script.
    if (language.IsKorean() && !BavGetIMEOpenStatus()) {
        id = kUSEnglish;
    } else if (language.IsFarEast()) {
        if (!WritesOwnScript(language)) {
            id = kUSEnglish;
        } else {
            // The keyboard's own identifier is preferred to the one in the message, which stays in
            // use if the keyboard language has none.
            id = KeyboardLanguage().GetWinLangID().value_or(id);
            BavSetIMEOpenStatus(true);
        }
    }
    // Looked up again, as id may have been replaced above: a Korean keyboard with its input method
    // closed arrives here as US English. An identifier without a language changes nothing.
    const CGlbLang taken = LanguageOf(id);
    if (!taken.IsNULL()) {
        m_text.SetLanguageOfInsertAttributes(taken);
        if (m_text.AreTextAttributesStale())
            m_flags |= Event::RefreshStatus;
    }
    return kHandled;
}

uint32_t MouseAndWindowMessage::InputMethodNotification(WPARAM change)
{
    const CGlbLang keyboard = KeyboardLanguage();
    // Other notifications, and those under other keyboards, count as handled although nothing is
    // done.
    if (!keyboard.IsFarEast() || (change != kConversionModeChanged && change != kOpenStatusChanged))
        return kHandled;
    // Both must hold for the keyboard's language to be taken. With the input method closed, or
    // open but passing letters through, new text is marked as US English.
    const bool writesOwnScript = BavGetIMEOpenStatus() && WritesOwnScript(keyboard);
    m_flags |= TakeInsertLanguage(m_text, writesOwnScript ? keyboard : LanguageOf(kUSEnglish));
    return kHandled;
}

uint32_t MouseAndWindowMessage::HostDrop(WPARAM effect)
{
    const uint32_t dropEffect = m_pointer ? static_cast<uint32_t>(effect) : 0;
    Disarm();
    m_state.dragMode = OnscreenDragMode::None;
    HideDropCaret();
    // The drop ends on the window's context, while the layout and drawing after it go to the
    // editing context.
    const TXT_RESULT dropped = m_text.EndDragAndDrop(m_event.WindowDC(), dropEffect);
    // Nothing was dropped, so the host is not told of an edit and the text is not laid out again.
    if (dropped == TXT_RESULT::Interrupted || dropped == TXT_RESULT::NothingDone)
        return kHandled;
    m_flags |= Event::EditsText | Event::RefreshStatus;
    m_flags |= FlagsOf(m_text.FormatAndRender(m_dc, false));
    return kHandled;
}

/// What a message changed of the caret's place, as the host learns it.
uint32_t CaretChangeFlags(TextImp& text, TXT_OnscreenEditRecord& record, const CaretPlace& before,
                          std::optional<int32_t> heightBefore, __DVXDC* dc, uint32_t flags)
{
    const CaretPlace after = CaretPlace::Of(text);
    // The record's frame and column follow the caret after each message, except while character
    // nodes are edited.
    if (text.GetEditMode() != EditMode::CharacterNodes) {
        record.frame = after.frame;
        record.column = after.column;
    }
    if (after.frame != before.frame || after.column != before.column) {
        flags |= Event::CaretChangedColumn;
        const QmkTxt::CharIndex caret = text.GetStreamInfo().selection.GetMovableSelectionPoint();
        const bool outOfView = text.GetStreamInfo().lastValidLine >= 0 && !text.IsCharacterVisible(dc, caret);
        // When the caret has moved, this verdict replaces whatever the message's handler said
        // about the view. When it has not, the handler's bit stands.
        flags = outOfView ? flags | Event::CaretOutOfView : flags & ~Event::CaretOutOfView;
    }
    // Heights are compared within one frame. If typing makes it grow from 500 to 620, the host is
    // told; a caret that went to another frame says nothing about growth.
    if (after.frame == before.frame && heightBefore) {
        const std::optional<int32_t> heightAfter = RectangleHeightOf(text, after.frame);
        if (heightAfter && *heightAfter != *heightBefore)
            flags |= Event::FrameHeightChanged;
    }
    // Tested apart from the column: going from paragraph 2 to 3 within one column sets this flag
    // and not CaretChangedColumn.
    if (after.paragraph != before.paragraph)
        flags |= Event::CaretChangedParagraph;
    return flags;
}

} // namespace

uint32_t TXTEDT_OnscreenEditingProc(TXT_OnscreenEditStateData* state, __DVXDC* dc, uint32_t message, WPARAM wParam,
                                    LPARAM lParam, const TXT_OnscreenPointerRecord* pointer, uint32_t* eventFlags,
                                    uint8_t* redraw)
{
    TextImp* text = state && state->record ? dynamic_cast<TextImp*>(state->record->text) : nullptr;
    // On this way out neither eventFlags nor redraw is written, so the caller must have set them
    // beforehand.
    if (!text)
        return kNotHandled;

    // Declared before the event and so destroyed after it, when the event has already cleared the
    // caret manager's context.
    const WCaretShower caretGuard;
    EditingEvent event(*text, dc, state->record->solidMode != 0);
    // Taken before the key handler runs, since a key can move the caret as well as the mouse can.
    const CaretPlace before = CaretPlace::Of(*text);
    const std::optional<int32_t> heightBefore = RectangleHeightOf(*text, before.frame);

    uint32_t flags = 0;
    // The key handler gets a copy that it may change; the mouse and window handler below is still
    // given the message as it came.
    uint32_t command = message;
    uint32_t result = HandleKeyStroke(event.DC(), &command, wParam, lParam, text, &flags, redraw);
    if (result == kNotHandled) {
        MouseAndWindowMessage handler(*state, *text, event, pointer, redraw);
        result = handler.Handle(message, wParam, lParam);
        flags |= handler.Flags();
    }

    // Done for every message, handled or not, so that the record and the flags agree with where
    // the caret is now.
    flags = CaretChangeFlags(*text, *state->record, before, heightBefore, event.DC(), flags);
    if (eventFlags)
        *eventFlags = flags;
    return result;
}
