#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/PartialBackup.h"

#include <QmkTxt/OnscreenEditing.h>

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

void TextImp::ClearCharacterNodes() {}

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
