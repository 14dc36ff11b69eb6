/*
 * Renders one frame through a display port onto a page bitmap, and can keep the picture for
 * viewing.
 */
#include "support/Pictures.h"

#include <QmkGfx/Port.h>

#include <cstdlib>

bool DrawFrame(TextImp& text, int32_t frame, HostControl::PageBitmap& page, const char* name)
{
    page.Fill(RGB(255, 255, 255));
    const PLM_GRAPHICSTATE state = PLMInitGraphicState(page.DC());
    UDIPort* port = UDICreatePort(UdiPortKind::Display, &state);
    if (!port)
        return false;
    const DISPATTRIB attributes;
    const bool drawn = text.RenderToUdiPort(port, text.GetFrameID(frame), &attributes) == TXT_RESULT::Done;
    UDIDestroyPort(port);
    // The page is saved whatever the drawing returned, so a failed attempt can be looked at too.
    if (const char* folder = std::getenv("QMKTXT_PICTURES"))
        page.SavePng(std::filesystem::path(folder) / name);
    return drawn;
}
