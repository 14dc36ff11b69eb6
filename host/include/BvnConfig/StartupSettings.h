#pragma once

#include <BvnPlatform/String.h>

/// What the application was started with.
class QMKHOST_API IAppStartupInit
{
public:
    /// Without a folder. May be empty.
    BvnPlatform::BvnStringT GetTypeAssistFileName() const;
};

namespace ApplicationInfo {

QMKHOST_API const IAppStartupInit& Settings();

} // namespace ApplicationInfo
