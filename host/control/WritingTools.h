#pragma once

#include <control/Folders.h>

namespace HostControl {

/// Where the writing tools are looked for. By default the folder holds the stand-in's library and the data folder
/// the system's dictionaries ("hunspell/" and "hyphen/" in it).
struct WritingToolsFolders
{
    BvnPlatform::BvnStringT tools;
    BvnPlatform::BvnStringT data;
};

QMKHOST_API WritingToolsFolders GetWritingToolsFolders();
QMKHOST_API void SetWritingToolsFolders(const WritingToolsFolders& folders);

/// Points the writing tools' folder at an empty one until the scope is left, as if they were not installed.
/// Libraries loaded before stay loaded.
class QMKHOST_API WritingToolsHider
{
public:
    WritingToolsHider();
    WritingToolsHider(const WritingToolsHider&) = delete;
    WritingToolsHider& operator=(const WritingToolsHider&) = delete;
    ~WritingToolsHider();

private:
    TemporaryFolder m_empty;
    WritingToolsFolders m_saved;
};

} // namespace HostControl
