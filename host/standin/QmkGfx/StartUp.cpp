/*
 * Forwards start and stop to the shared layer bookkeeping under GraphicsPorts.
 */
#include <QmkGfx/StartUp.h>

#include "standin/BvnPlatform/Layers.h"

bool UDIInitialize()
{
    return StandIn::StartLayer(HostControl::Layer::GraphicsPorts);
}

void UDIShutdown()
{
    StandIn::StopLayer(HostControl::Layer::GraphicsPorts);
}
