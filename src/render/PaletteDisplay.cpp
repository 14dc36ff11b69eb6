/*
 * Asks the host for its palette display data, handing over a zeroed structure.
 */
#include <QmkRip/Display.h>

#include "core/TextImp.h"
#include "core/TextInfo.h"

PXRV_TE_PaletteDisplayData TextImp::GetPalDispData() const
{
    PXRV_TE_PaletteDisplayData data{};
    m_info->AskHost(TXT_HostRequest::GetPaletteDisplayData, &data);
    return data;
}
