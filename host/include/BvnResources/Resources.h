#pragma once

#include <BvnPlatform/String.h>

namespace Framework::Resources {

/// The localized text of a key, which is a GUID in lower case; empty for an unknown key.
QMKHOST_API BvnPlatform::BvnStringT GetString(std::u16string_view key);

} // namespace Framework::Resources
