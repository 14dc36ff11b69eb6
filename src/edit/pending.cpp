#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/PartialBackup.h"

#include <QmkTxt/OnscreenEditing.h>

int TextImp::UpdateInputLanguageOnSelChange()
{
    return 0;
}

void TextImp::OverrideAttributesForEditing(EditMode) {}

bool PARAGRAPH::DoSpecialFillOutlFn(bool, FillOutlineCallback, void*, GraphicFileCallback, bool)
{
    return true;
}

TXT_RESULT TextImp::GetLinesToRender(QmkTxt::FrameRange, QmkTxt::LineRange&)
{
    return TXT_RESULT::NothingDone;
}

TXT_RESULT TextImp::EraseAndRenderChangedScreenLines(__DVXDC*, bool)
{
    return TXT_RESULT::NothingDone;
}

__DVXDC* TextImp::GetTextEditingEventDvxDC() const
{
    return nullptr;
}

std::unique_ptr<WPartialBackup> TextImp::BackupData(BackupType)
{
    return std::make_unique<WPartialBackup>();
}

void TextImp::ClearColumn(__DVXDC*, const WPartialBackup&, int32_t, int32_t, int32_t, bool, bool, int32_t) {}

TXT_RESULT TextImp::EraseAndRenderScreenLines(__DVXDC*)
{
    return TXT_RESULT::Done;
}

int TextImp::RenderGlyphClusterNodes(__DVXDC*, int32_t, bool, bool)
{
    return 1;
}

// Beginning and ending an edit

bool TextImp::BeginEdit(EditMode, FrameID, __DVXDC*, bool)
{
    return false;
}

bool TextImp::BeginEdit(EditMode, __DVXDC*, bool)
{
    return false;
}

void TextImp::EndEdit(__DVXDC*, RECT*, bool) {}

bool TextImp::GetWireFrameMode() const
{
    return false;
}

void TextImp::SetWireFrameMode(bool) {}

// Typing, deleting and paragraph breaks

TXT_RESULT TextImp::InsertChar(CGlbChar, __DVXDC*, const TXT_Attributes*, bool, CGlbLang, bool, bool)
{
    return TXT_RESULT::NothingDone;
}

TXT_RESULT TextImp::InsertChar(InsertCharType, CGlbChar, __DVXDC*, const InsertCharOptions&)
{
    return TXT_RESULT::NothingDone;
}

TXT_RESULT TextImp::DeleteChars(__DVXDC*, DELETIONTYPE)
{
    return TXT_RESULT::NothingDone;
}

TXT_RESULT TextImp::BreakParagraphAtCaret(__DVXDC*, bool)
{
    return TXT_RESULT::NothingDone;
}

TXT_RESULT TextImp::BreakParagraphAtCaretEx(__DVXDC*, bool, bool)
{
    return TXT_RESULT::NothingDone;
}

TXT_RESULT TextImp::AdjustUserKern(bool, __DVXDC*)
{
    return TXT_RESULT::NothingDone;
}

// The caret and the selection

int TextImp::MoveCaret(__DVXDC*, int32_t, const POINT*)
{
    return 1;
}

void TextImp::GetCaretPosition(FrameID*, int32_t*, POINT*, bool) {}

TXT_RESULT TextImp::UpdateSelection(__DVXDC*, MOVEMENTTYPE, bool)
{
    return TXT_RESULT::NothingDone;
}

int TextImp::UpdateSelection(__DVXDC*, int32_t, POINT, MOVEMENTTYPE)
{
    return 0;
}

int TextImp::UpdateSelection(__DVXDC*, CharIndex)
{
    return 1;
}

int TextImp::DragSelect(__DVXDC*, int32_t, POINT, MOVEMENTTYPE)
{
    return 0;
}

void TextImp::Select(__DVXDC*, const CharRange&) {}

TXT_RESULT TextImp::ClearSelection(__DVXDC*, bool)
{
    return TXT_RESULT::NothingDone;
}

int TextImp::SaveOrRestoreSelection(bool, __DVXDC*)
{
    return 0;
}

void TextImp::DiscardInsertAttributes() {}

void TextImp::ClearCharacterNodes() {}

void TextImp::GetSelectionRange(int32_t*, int32_t*, int32_t*, int32_t*) const {}

QmkTxt::CharRange TextImp::GetSelectionRange() const
{
    return {};
}

QmkTxt::CharRange TextImp::GetTextRange() const
{
    return {};
}

int TextImp::GetInclusiveSelection(CharRange&) const
{
    return 0;
}

int TextImp::AreCharactersSelected() const
{
    return 0;
}

int TextImp::GetClosestParaAndChar(int32_t, POINT, int32_t&, int32_t&, bool, bool*) const
{
    return 0;
}

int TextImp::IsPointOverSelection(int32_t, POINT, bool) const
{
    return 0;
}

void TextImp::BeginDragAndDrop(__DVXDC*) {}

TXT_RESULT TextImp::EndDragAndDrop(__DVXDC*, uint32_t)
{
    return TXT_RESULT::NothingDone;
}

void TextImp::BeginPasteOperation(__DVXDC*) {}

void TextImp::EndPasteOperation() {}

void TextImp::SetKeyboardChange(int) {}

int32_t TextImp::GetColumnOrigin(FrameID, int32_t) const
{
    return 0;
}

// Where the caret is drawn

bool TextImp::GetCaretCurve(int32_t, int32_t, int32_t, QmkTxt::IRenderDev&, std::vector<POINT>&,
                            std::vector<QmkCrv::NodeType>&, POINT&)
{
    return false;
}

bool TextImp::GetCaretCurve(int32_t, const POINT&, QmkTxt::IRenderDev&, std::vector<POINT>&,
                            std::vector<QmkCrv::NodeType>&, POINT&)
{
    return false;
}

int TextImp::IsCaretVisible(__DVXDC*)
{
    return 1;
}

int TextImp::IsCharacterVisible(__DVXDC*, const CharIndex&)
{
    return 1;
}

int TextImp::NeedsToPan(__DVXDC*)
{
    return 0;
}

int TextImp::SetIMECompositionWindowPos(__DVXDC*)
{
    return 0;
}

void TextImp::UpdateDvxDCForTextEditingEvent(__DVXDC*, bool) {}

void TextImp::UpdateSelectionHilighting(__DVXDC*, CharRange&, CharRange&) {}

void TextImp::UpdateFieldSelectionHilighting(const CharIndex&, const CharIndex&) {}

// Updating the screen

int32_t WPartialBackup::NumLines() const
{
    return 0;
}

_IFormattedLineBackup WPartialBackup::Line(int32_t) const
{
    return {};
}

std::optional<QmkTxt::LineRange> WPartialBackup::LinesOfFrame(int32_t) const
{
    return std::nullopt;
}

int32_t WPartialBackup::NumParagraphs() const
{
    return 0;
}

_IParagraphBackup WPartialBackup::Paragraph(int32_t) const
{
    return {};
}

void TextImp::EraseAndRenderLine(__DVXDC*, int32_t, const WPartialBackup&, bool, int32_t, int32_t, bool) {}

void TextImp::EraseAndRenderFittedLine(__DVXDC*, int32_t, const _IParagraphBackup*, const _IFormattedLineBackup*) {}

void TextImp::ClearCurrentColumn(__DVXDC*, const WPartialBackup&, int32_t, bool, bool, int32_t) {}

void TextImp::ClearRemainingColumns(__DVXDC*, const WPartialBackup&, bool, int32_t, bool, int32_t, bool) {}

TXT_RESULT TextImp::UpdateFrame(__DVXDC*)
{
    return TXT_RESULT::Done;
}

bool TextImp::IsRectVisibleInApp(const RECT&, const FRAMEDATA&) const
{
    return true;
}

bool PARAGRAPH::HasShiftedOrRotatedChars() const
{
    return false;
}

void TextImp::DisplayBackgroundRect(__DVXDC*, const RECT&, const WFrame&, bool, int32_t, int32_t) {}

// Editing on screen

TXT_OnscreenEditStateData* TXTEDT_BeginOnscreenEditing(HWND, __DVXDC*, TXT_OnscreenEditRecord*)
{
    return nullptr;
}

TXT_OnscreenEditRecord* TXTEDT_EndOnscreenEditing(TXT_OnscreenEditStateData**, __DVXDC*)
{
    return nullptr;
}

uint32_t TXTEDT_OnscreenEditingProc(TXT_OnscreenEditStateData*, __DVXDC*, uint32_t, WPARAM, LPARAM,
                                    const TXT_OnscreenPointerRecord*, uint32_t*, uint8_t*)
{
    return OnscreenMessageResult::NotHandled;
}

TXT_OnscreenEditRecord* TXTEDT_GetCurrentEditStateData(TXT_OnscreenEditStateData*)
{
    return nullptr;
}

QmkTxt::FrameID TXTEDT_GetCurrentTextFrame(const TXT_OnscreenEditStateData*)
{
    return {};
}

TXT_Attributes* TXTEDT_GetCurrentTextAttributes(TXT_OnscreenEditStateData*)
{
    return nullptr;
}

QmkTxt::Text* TXTEDT_GetTextStream(const TXT_OnscreenEditStateData*)
{
    return nullptr;
}

int TXTEDT_IsTextDirty(const TXT_OnscreenEditStateData*)
{
    return 0;
}

void TXTEDT_MarkTextDirty(TXT_OnscreenEditStateData*, bool) {}

void TXTEDT_MarkForInvokeEditDialog(TXT_OnscreenEditStateData*) {}

void TXTEDT_MarkForInvokeEncodeTextDialog(TXT_OnscreenEditStateData*) {}

void TXTEDT_SetAppSupportsDragAndDrop(TXT_OnscreenEditStateData*, bool) {}

int TXTEDT_AreDragSelecting(const TXT_OnscreenEditStateData*)
{
    return 0;
}

int TXTEDT_AreDragAndDropping(const TXT_OnscreenEditStateData*)
{
    return 0;
}

int TXTEDT_IsNewStream(const TXT_OnscreenEditStateData*)
{
    return 0;
}

void TXTEDT_SetNewStream(TXT_OnscreenEditStateData*, bool) {}

int TXTEDT_GetRTLKeyboard()
{
    return 0;
}

void SetTextEditInWireFrameMode(TXT_OnscreenEditStateData*, bool) {}

uint32_t HandleKeyStroke(__DVXDC*, uint32_t*, WPARAM, LPARAM, QmkTxt::Text*, uint32_t*, uint8_t*)
{
    return OnscreenMessageResult::NotHandled;
}

bool QmkTxt::GetHighlightFormattingChanges()
{
    return false;
}

void QmkTxt::SetHighlightFormattingChanges(bool) {}

bool QmkTxt::GetEnhancedTextCursor()
{
    return false;
}

void QmkTxt::SetEnhancedTextCursor(bool) {}
