/*
 * Starts and stops the device context layer through StandIn's layer functions.
 */
#include <Bvn2D/StartUp.h>

#include "standin/BvnPlatform/Layers.h"

bool DvxInitialize()
{
    return StandIn::StartLayer(HostControl::Layer::DeviceContexts);
}

void DvxShutdown()
{
    StandIn::StopLayer(HostControl::Layer::DeviceContexts);
}
