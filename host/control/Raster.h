#pragma once

#include <BvnPlatform/Export.h>

#include <cstdint>

namespace HostControl {

/// How often the raster library was asked to show an image on a device context, whether or not it showed any of it.
QMKHOST_API int64_t RasterDisplays();

} // namespace HostControl
