#pragma once

#include <QmkTxt/ClipBoardAPI.h>
#include <Windows/Types.h>

#include "core/BaseImp.h"

class ClipBoardImp final : public ClipBoardAPI, private BaseImp
{
public:
    explicit ClipBoardImp(TextImp& text) : BaseImp(text) {}

    /// 1 when the clipboard now holds the selected text.
    int CopySelectedTextToClipboard();
    /// Of what the clipboard holds now. True when something was inserted.
    bool InsertTextFromClipboard();
    /// The glyph record that the host's handle holds. True when it was inserted.
    bool InsertGlyph(WPARAM record);
};
