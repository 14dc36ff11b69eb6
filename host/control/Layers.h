#pragma once

#include <BvnPlatform/Export.h>

namespace HostControl {

/// The host libraries that are started and stopped in pairs, which may nest.
enum class Layer
{
    DeviceContexts,
    Fonts,
    Interprocess,
    GraphicsPorts,
};

/// Its successful starts less its stops.
QMKHOST_API int OpenStarts(Layer layer);

/// While this lives, the layer refuses to start.
class QMKHOST_API FailingLayer
{
public:
    explicit FailingLayer(Layer layer);
    FailingLayer(const FailingLayer&) = delete;
    FailingLayer& operator=(const FailingLayer&) = delete;
    ~FailingLayer();

private:
    Layer m_layer;
};

} // namespace HostControl
