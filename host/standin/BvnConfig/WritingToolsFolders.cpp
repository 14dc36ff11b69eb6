#include <BvnConfig/Folders.h>

#include <control/Folders.h>
#include <control/Registry.h>
#include <control/WritingTools.h>

#include <mutex>

using BvnPlatform::BvnStringT;
using HostControl::WritingToolsFolders;

namespace {

struct State
{
    std::mutex mutex;
    // The build puts the stand-in's writing-tools library in this folder.
    WritingToolsFolders folders{BvnPlatform::FromUtf8(QMKHOST_WRITING_TOOLS_DIR "/"), u"/usr/share/"};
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
