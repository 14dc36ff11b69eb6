#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/PartialBackup.h"

#include <QmkTxt/OnscreenEditing.h>

void TextImp::OverrideAttributesForEditing(EditMode) {}

bool PARAGRAPH::DoSpecialFillOutlFn(bool, FillOutlineCallback, void*, GraphicFileCallback, bool)
{
    return true;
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
