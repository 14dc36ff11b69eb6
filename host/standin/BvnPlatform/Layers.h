#pragma once

#include <control/Layers.h>

namespace StandIn {

/// Counts a start, unless the layer was told to fail.
bool StartLayer(HostControl::Layer layer);
void StopLayer(HostControl::Layer layer);

} // namespace StandIn
