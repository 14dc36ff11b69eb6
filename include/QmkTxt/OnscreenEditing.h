#pragma once

#include <cstdint>

#include <QmkTxt/Attributes.h>
#include <QmkTxt/EditMode.h>
#include <QmkTxt/Export.h>
#include <QmkTxt/FrameID.h>
#include <Windows/Types.h>

struct __DVXDC;

namespace QmkTxt {
class Text;
}

// Editing a text on screen. The host begins an edit, hands every message of its editing window to
// TXTEDT_OnscreenEditingProc, reads the state back through the other calls, and ends the edit. Everything here runs
// on the host's user-interface thread.

/// The bits of TXT_OnscreenEditRecord::flags. The values are the host's.
namespace OnscreenEditFlags {
/// A new text. At the start the caret goes to its end.
inline constexpr uint32_t NewText = 0x1;
/// At the start the caret goes to `caretPoint`, where the mouse button that began the edit is still down.
inline constexpr uint32_t PlaceAtPoint = 0x2;
/// At the start the caret goes to `paragraph` and `character`.
inline constexpr uint32_t PlaceAtIndex = 0x4;
inline constexpr uint32_t HostSupportsDragAndDrop = 0x8;
inline constexpr uint32_t TextChanged = 0x10;
/// The first frame holds no printable character.
inline constexpr uint32_t FirstFrameEmpty = 0x20;
inline constexpr uint32_t InvokeEditDialog = 0x40;
inline constexpr uint32_t InvokeEncodeTextDialog = 0x80;
/// At the start the caret stays where the text has it. The start clears it.
inline constexpr uint32_t KeepCaret = 0x100;
} // namespace OnscreenEditFlags

/// What the engine and the host share while a text is edited on screen. The host owns it.
struct TXT_OnscreenEditRecord
{
    uint32_t flags = 0;
    /// Where the edit drew, filled in when it ends.
    RECT redrawArea;
    QmkTxt::Text* text = nullptr;
    EditMode editMode = EditMode::TextTool;
    /// Editing draws through the solid-mode bitmap, and the caret is shown on the event's device context.
    uint8_t solidMode = 0;

    // The caret. At the start, the frame to begin in and the point where editing began.
    QmkTxt::FrameID frame{};
    int32_t column = 0;
    int32_t paragraph = 0;
    int32_t character = 0;
    /// In logical units.
    POINT caretPoint;
};

/// How a drag that began with a mouse button extends the selection.
enum class OnscreenDragMode : int32_t
{
    None = 0,
    ByCharacter = 1,
    /// After a double click.
    ByWord = 2,
    /// After a triple click.
    ByParagraph = 3,
};

/// The bits of TXT_OnscreenEditStateData::flags.
namespace OnscreenStateFlags {
inline constexpr uint32_t DragAndDropArmed = 0x1;
/// The text was artistic text when the edit began.
inline constexpr uint32_t ArtisticText = 0x2;
inline constexpr uint32_t AlwaysSet = 0x20;
/// The caret that shows where a drop would go is on the screen.
inline constexpr uint32_t DropCaretShown = 0x40;
} // namespace OnscreenStateFlags

/// One on-screen edit. TXTEDT_BeginOnscreenEditing makes it and TXTEDT_EndOnscreenEditing frees it.
struct TXT_OnscreenEditStateData
{
    HWND window = nullptr;
    OnscreenDragMode dragMode = OnscreenDragMode::None;
    uint32_t flags = 0;
    TXT_OnscreenEditRecord* record = nullptr;
    /// At the caret, read again when the text's insert attributes have gone stale.
    TXT_Attributes attributes;
};

/// Where a mouse message points, when the host knows better than the message's own coordinates.
struct TXT_OnscreenPointerRecord
{
    QmkTxt::FrameID frame{};
    /// In logical units.
    POINT point;
    /// Nonzero lets a drag begin.
    int32_t allowDrag = 1;
};

/// The event flags that an editing message answers with. The values are the host's.
namespace OnscreenEventFlags {
inline constexpr uint32_t Failed = 0x1;
inline constexpr uint32_t CaretOutOfView = 0x2;
/// The caret went to another frame or column.
inline constexpr uint32_t CaretChangedColumn = 0x4;
inline constexpr uint32_t CaretChangedParagraph = 0x8;
/// The caret's rectangular frame changed its height.
inline constexpr uint32_t FrameHeightChanged = 0x10;
/// The display, the selection or the attributes at the caret changed: the host refreshes its status.
inline constexpr uint32_t RefreshStatus = 0x20;
inline constexpr uint32_t EditsText = 0x40;
inline constexpr uint32_t DragAndDropArmed = 0x100;
} // namespace OnscreenEventFlags

/// What an editing message answers.
namespace OnscreenMessageResult {
/// The host handles the message.
inline constexpr uint32_t NotHandled = 0;
inline constexpr uint32_t Handled = 2;
} // namespace OnscreenMessageResult

/// Null for a record without a text of the engine's own, or when the edit cannot begin.
QMKTXT_API TXT_OnscreenEditStateData* TXTEDT_BeginOnscreenEditing(HWND window, __DVXDC* dc,
                                                                   TXT_OnscreenEditRecord* record);
/// Frees the state, sets the pointer to null and answers the record.
QMKTXT_API TXT_OnscreenEditRecord* TXTEDT_EndOnscreenEditing(TXT_OnscreenEditStateData** state, __DVXDC* dc);
/// A window message, or a command number of the host. `pointer`, `eventFlags` and `redraw` may be null.
QMKTXT_API uint32_t TXTEDT_OnscreenEditingProc(TXT_OnscreenEditStateData* state, __DVXDC* dc, uint32_t message,
                                               WPARAM wParam, LPARAM lParam, const TXT_OnscreenPointerRecord* pointer,
                                               uint32_t* eventFlags, uint8_t* redraw);

/// Brings the record up to date and answers it.
QMKTXT_API TXT_OnscreenEditRecord* TXTEDT_GetCurrentEditStateData(TXT_OnscreenEditStateData* state);
/// FrameID::Null without a state.
QMKTXT_API QmkTxt::FrameID TXTEDT_GetCurrentTextFrame(const TXT_OnscreenEditStateData* state);
/// The attributes at the caret, brought up to date when the text says they are stale. The state keeps them, and the
/// pointer holds until the edit ends; null without a state or a text of the engine's own.
QMKTXT_API TXT_Attributes* TXTEDT_GetCurrentTextAttributes(TXT_OnscreenEditStateData* state);
/// The text of the record, which stays the host's; null without a state.
QMKTXT_API QmkTxt::Text* TXTEDT_GetTextStream(const TXT_OnscreenEditStateData* state);

// The queries below answer 1 or 0, and 0 without a state; the setters do nothing without one.

/// Whether the edit changed the text, by the record's TextChanged flag or the text's own mark.
QMKTXT_API int TXTEDT_IsTextDirty(const TXT_OnscreenEditStateData* state);
/// Sets or clears the record's flag; clearing it also marks the text clean.
QMKTXT_API void TXTEDT_MarkTextDirty(TXT_OnscreenEditStateData* state, bool dirty);
/// Each sets the record's flag that asks the host to open that dialog.
QMKTXT_API void TXTEDT_MarkForInvokeEditDialog(TXT_OnscreenEditStateData* state);
QMKTXT_API void TXTEDT_MarkForInvokeEncodeTextDialog(TXT_OnscreenEditStateData* state);
/// Whether the host runs drags of the selection; only then does a press of the left button on it arm one.
QMKTXT_API void TXTEDT_SetAppSupportsDragAndDrop(TXT_OnscreenEditStateData* state, bool supported);
/// A mouse button is extending the selection.
QMKTXT_API int TXTEDT_AreDragSelecting(const TXT_OnscreenEditStateData* state);
/// A drag of the selection may begin, or is on its way.
QMKTXT_API int TXTEDT_AreDragAndDropping(const TXT_OnscreenEditStateData* state);
/// The record's NewText flag.
QMKTXT_API int TXTEDT_IsNewStream(const TXT_OnscreenEditStateData* state);
QMKTXT_API void TXTEDT_SetNewStream(TXT_OnscreenEditStateData* state, bool isNew);
/// Whether the keyboard writes from right to left.
QMKTXT_API int TXTEDT_GetRTLKeyboard();
QMKTXT_API void SetTextEditInWireFrameMode(TXT_OnscreenEditStateData* state, bool wireFrame);
/// The host's function that Text::ChangeFontSize calls for each type size, as a TypeSizeCallback; null forgets it.
QMKTXT_API void TXTSetFontSizeFnPtr(void* function);

/// A key message, or a command number of the host, for a text of the engine's own. A key-down leaves the command it
/// stands for in `message`. `dc`, `eventFlags` and `redraw` may be null.
QMKTXT_API uint32_t HandleKeyStroke(__DVXDC* dc, uint32_t* message, WPARAM wParam, LPARAM lParam, QmkTxt::Text* text,
                                    uint32_t* eventFlags, uint8_t* redraw);

namespace QmkTxt {

// The settings of the editor that the host offers its user.

/// Selection highlights have rounded ends where the formatting changes.
QMKTXT_API bool GetHighlightFormattingChanges();
QMKTXT_API void SetHighlightFormattingChanges(bool highlight);
/// The caret takes the slant and the shape of the cluster it stands in.
QMKTXT_API bool GetEnhancedTextCursor();
QMKTXT_API void SetEnhancedTextCursor(bool enhanced);

} // namespace QmkTxt
