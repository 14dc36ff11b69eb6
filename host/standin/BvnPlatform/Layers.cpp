/*
 * Keeps a count of open starts and a failure flag for each layer; the flag makes StartLayer refuse
 * without counting, so only a successful start should be paired with a stop.
 */
#include "Layers.h"

#include <array>
#include <atomic>

using HostControl::Layer;

namespace {

struct LayerState
{
    std::atomic<int> openStarts;
    std::atomic<bool> failing;
};

LayerState& StateOf(Layer layer)
{
    // Sized by GraphicsPorts, so an enumerator with a higher value would index past the end.
    static std::array<LayerState, static_cast<size_t>(Layer::GraphicsPorts) + 1> states;
    return states[static_cast<size_t>(layer)];
}

} // namespace

bool StandIn::StartLayer(Layer layer)
{
    if (StateOf(layer).failing)
        return false;
    ++StateOf(layer).openStarts;
    return true;
}

void StandIn::StopLayer(Layer layer)
{
    --StateOf(layer).openStarts;
}

int HostControl::OpenStarts(Layer layer)
{
    return StateOf(layer).openStarts;
}

HostControl::FailingLayer::FailingLayer(Layer layer) : m_layer(layer)
{
    StateOf(layer).failing = true;
}

HostControl::FailingLayer::~FailingLayer()
{
    // The flag is not counted: when two objects for one layer overlap, the first one destroyed
    // ends the failure.
    StateOf(m_layer).failing = false;
}
