#include <BvnConfig/Folders.h>

#include <control/Folders.h>
#include <control/Registry.h>
#include <control/WritingTools.h>

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

using BvnPlatform::BvnStringT;
using HostControl::WritingToolsFolders;

namespace {

/// The build, and an installation, put the writing-tools library in a folder beside this library, so that the tools
/// are found wherever the two were copied.
BvnStringT BuiltWritingToolsFolder()
{
    Dl_info loaded{};
    if (dladdr(reinterpret_cast<const void*>(&BuiltWritingToolsFolder), &loaded) == 0 || !loaded.dli_fname)
        return {};
    const std::filesystem::path folder =
        std::filesystem::path(loaded.dli_fname).parent_path() / QMKHOST_WRITING_TOOLS_FOLDER;
    return BvnPlatform::FromUtf8(folder.string() + "/");
}

struct State
{
    std::mutex mutex;
    WritingToolsFolders folders{BuiltWritingToolsFolder(), u"/usr/share/"};
    BvnStringT productKey = u"Software\\QmkTxt\\QmkTxt";
};

/// Never destroyed: the writing tools are let go while libraries unload.
State& GetState()
{
    static State& state = *new State;
    return state;
}

} // namespace

BvnStringT INIGetWTDir()
{
    return HostControl::GetWritingToolsFolders().tools;
}

BvnStringT INIGetWTDataDir()
{
    return HostControl::GetWritingToolsFolders().data;
}

BvnStringT INIGetRegistryProductKey()
{
    const std::lock_guard lock(GetState().mutex);
    return GetState().productKey;
}

BvnStringT CFileLocations::GetFileLocationsWritingToolsDir()
{
    return INIGetWTDir();
}

namespace HostControl {

WritingToolsFolders GetWritingToolsFolders()
{
    const std::lock_guard lock(GetState().mutex);
    return GetState().folders;
}

void SetWritingToolsFolders(const WritingToolsFolders& folders)
{
    const std::lock_guard lock(GetState().mutex);
    GetState().folders = folders;
}

void SetProductRegistryKey(std::u16string_view key)
{
    const std::lock_guard lock(GetState().mutex);
    GetState().productKey = key;
}

WritingToolsHider::WritingToolsHider() : m_saved(GetWritingToolsFolders())
{
    SetWritingToolsFolders({m_empty.Path() + u"/", m_saved.data});
}

WritingToolsHider::~WritingToolsHider()
{
    SetWritingToolsFolders(m_saved);
}

} // namespace HostControl
