#include <Windows/Shell.h>

#include <BvnConfig/Folders.h>
#include <BvnUtils/SystemIO.h>
#include <control/Folders.h>

std::optional<BvnPlatform::BvnStringT> SHGetFolderPathW(int folder)
{
    // The system's programs lie in the installation's root; nothing is ever run from there.
    if (folder != CSIDL_SYSTEM)
        return std::nullopt;
    return SystemIO::Path::Combine(HostControl::GetFolderRoots().installation, u"System");
}
