#pragma once

#include <QmkGfx/Port.h>
#include <Windows/GlobalMemory.h>

/// A port that turns the text of a drawing played into it into plain text, in a new block that it keeps in `*target`
/// (the block may move while it grows). Paragraphs are separated by CR LF, and the text ends in a zero unit: UTF-16
/// units when `unicode` is nonzero, the system's code page otherwise. Null when `target` is null or memory runs out,
/// and then nothing is left allocated.
UDIPort* TXTCBD_UDI2PlainTxt_GetPort(HGLOBAL* target, int unicode);
