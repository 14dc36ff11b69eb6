#pragma once

#include <QmkGfx/Port.h>
#include <QmkTxt/Attributes.h>
#include <QmkTxt/ImportFormat.h>

#include <cstdint>

class TextImp;

/// What an import port keeps, from its making until it is destroyed.
struct ImportPortContext
{
    TextImp* text = nullptr;
    /// As the text was when the port was made.
    bool artistic = false;
    /// The format options, and the cancel flag behind them, as the host's request record holds them.
    PXRV_TE_GetFormatAmtData format;
    /// The text's attributes at the caret when the port was made.
    TXT_Attributes base;
};

/// A port that turns the text stream played into it into paragraphs and characters at the text's caret. With
/// `askHost` the host is asked for the format options first; when it cancels, `cancelled` (which may be null) is set
/// and the answer is null. `options`, when given, receives the options in force. Destroying the port finishes a stream
/// that a player left open.
UDIPort* ImportPortCreate(TextImp& text, bool askHost, bool* cancelled = nullptr, WTXTImpFormatData* options = nullptr);

/// The port's drawing function: the text-stream opcodes go to the text's import facet, all others are taken and
/// ignored.
UDI_RC ImportPortDispatch(void* context, int32_t opcode, const void* record);
