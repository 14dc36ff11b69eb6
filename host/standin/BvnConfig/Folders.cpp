#include <BvnConfig/Folders.h>

#include <BvnUtils/SystemIO.h>
#include <control/Folders.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

using BvnPlatform::BvnStringT;
using HostControl::FolderRoots;
using SystemIO::Path::Combine;

namespace {

BvnStringT FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return BvnPlatform::FromUtf8(value ? value : "");
}

FolderRoots RootsUnder(std::u16string_view folder)
{
    return {Combine(folder, u"Profile"), Combine(folder, u"Installation")};
}

FolderRoots DefaultRoots()
{
    const BvnStringT configuration = FromEnvironment("XDG_CONFIG_HOME");
    return RootsUnder(
        Combine(configuration.empty() ? Combine(FromEnvironment("HOME"), u".config") : configuration, u"QmkTxt"));
}

struct State
{
    std::mutex mutex;
    FolderRoots roots = DefaultRoots();
};

/// Never destroyed: settings are still saved while libraries unload.
State& GetState()
{
    static State& state = *new State;
    return state;
}

BvnStringT ProfileFolder(std::u16string_view name)
{
    BvnStringT folder = Combine(HostControl::GetFolderRoots().profile, name);
    // A folder that cannot be made shows when something is written to it.
    SystemIO::Folder::Create(folder);
    return folder;
}

} // namespace

BvnStringT GetUserProfileConfigDir()
{
    return ProfileFolder(u"Config/");
}

BvnStringT GetUserProfileCustomDir()
{
    return ProfileFolder(u"Custom Data/");
}

BvnStringT GetUserProfileGraphicsDir()
{
    return ProfileFolder(u"Graphics/");
}

BvnStringT INIGetCustomDir()
{
    // An installed application always has it, though it may hold none of the originals.
    BvnStringT folder = Combine(HostControl::GetFolderRoots().installation, u"Custom Data/");
    SystemIO::Folder::Create(folder);
    return folder;
}

namespace HostControl {

FolderRoots GetFolderRoots()
{
    const std::lock_guard lock(GetState().mutex);
    return GetState().roots;
}

void SetFolderRoots(const FolderRoots& roots)
{
    const std::lock_guard lock(GetState().mutex);
    GetState().roots = roots;
}

TemporaryFolder::TemporaryFolder()
{
    std::string path = std::filesystem::temp_directory_path() / "QmkTxt-XXXXXX";
    if (!mkdtemp(path.data()))
        throw std::system_error(errno, std::generic_category(), path);
    m_path = BvnPlatform::FromUtf8(path);
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code error;
    std::filesystem::remove_all(BvnPlatform::ToUtf8(m_path), error);
}

BvnStringT TemporaryFolder::PathOf(std::u16string_view name) const
{
    return Combine(m_path, name);
}

TemporaryProfile::TemporaryProfile() : m_saved(GetFolderRoots())
{
    SetFolderRoots(RootsUnder(m_folder.Path()));
}

TemporaryProfile::~TemporaryProfile()
{
    SetFolderRoots(m_saved);
}

} // namespace HostControl
