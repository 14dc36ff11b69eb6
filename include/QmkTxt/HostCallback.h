#pragma once

#include <cstdint>

/// How the engine asks the host. `window` is always null and `message` always kHostRequestMessage; `request` says
/// which kind of record follows. Answers come back in the record, and 0 means that the request was not served.
using TXT_HostCallback = int (*)(void* window, uint32_t message, int32_t request, void* record);

inline constexpr uint32_t kHostRequestMessage = 0xB201;
