#pragma once

#include <set>

#include <BvnPlatform/String.h>
#include <Windows/Types.h>

namespace HostControl {

/// What is installed with the application, and which modules have made themselves known to it.
struct Installation
{
    BvnPlatform::BvnStringT typeAssistFileName = u"TypeAssist.txt";
    std::set<BvnPlatform::BvnStringT, std::less<>> resourceLibraries{u"QMKTXTINTL.DLL"};

    std::set<HINSTANCE> registeredModules;
    /// The modules and resource libraries that resources are searched in.
    std::set<HMODULE> resourceChain;
};

/// It has no lock: only start-up and shut-down use it.
QMKHOST_API Installation& TheInstallation();

} // namespace HostControl
