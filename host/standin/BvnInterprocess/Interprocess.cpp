/*
 * Starts and stops the interprocess layer through the shared counter of layer starts.
 */
#include <BvnInterprocess/Interprocess.h>

#include "standin/BvnPlatform/Layers.h"

bool JPSInitialize()
{
    return StandIn::StartLayer(HostControl::Layer::Interprocess);
}

void JPSShutdown()
{
    StandIn::StopLayer(HostControl::Layer::Interprocess);
}
