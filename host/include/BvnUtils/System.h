#pragma once

#include <BvnPlatform/Export.h>

#include <cstdint>

namespace BvnUtils::System {

/// The time of day, in 100-nanosecond ticks since the start of 1601.
QMKHOST_API int64_t GetCurrentTicks();
/// The longest time between the clicks of a double click, in milliseconds.
QMKHOST_API uint32_t GetDoubleClickTime();

} // namespace BvnUtils::System
