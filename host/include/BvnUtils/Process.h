#pragma once

#include <BvnPlatform/String.h>

#include <span>

namespace BvnUtils {

/// Starts a program and waits until it has ended. Each argument reaches the program as it stands: no shell or
/// command line reads them. False when the program could not be started.
QMKHOST_API bool RunProgramAndWait(std::u16string_view program, std::span<const BvnPlatform::BvnStringT> arguments);

} // namespace BvnUtils
