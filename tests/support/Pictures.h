#pragma once

#include <control/DeviceContexts.h>

#include "core/TextImp.h"

/// Draws a frame of the text on white paper as the host would, and writes the page as a PNG of that name into the
/// folder that QMKTXT_PICTURES names, when it names one. False when the text could not be drawn.
bool DrawFrame(TextImp& text, int32_t frame, HostControl::PageBitmap& page, const char* name);
