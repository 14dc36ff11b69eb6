#pragma once

#include <BvnPlatform/String.h>

namespace HostControl {

/// The two folders under which all of the application's folders lie.
struct FolderRoots
{
    BvnPlatform::BvnStringT profile;
    BvnPlatform::BvnStringT installation;
};

/// Until they are set, both lie in "QmkTxt" in the user's configuration folder.
QMKHOST_API FolderRoots GetFolderRoots();
QMKHOST_API void SetFolderRoots(const FolderRoots& roots);

/// Puts the files that come with the application into the installation's custom folder, as its installer does:
/// "SAmendReplace.xml", which holds each language's typographic quotes. Returns false when they cannot be written.
QMKHOST_API bool InstallShippedFiles();

/// A new, empty folder that is removed with all it holds. Throws std::system_error when it cannot be made.
class QMKHOST_API TemporaryFolder
{
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const BvnPlatform::BvnStringT& Path() const { return m_path; }
    BvnPlatform::BvnStringT PathOf(std::u16string_view name) const;

private:
    BvnPlatform::BvnStringT m_path;
};

/// A fresh profile and an empty installation until the scope is left.
class QMKHOST_API TemporaryProfile
{
public:
    TemporaryProfile();
    ~TemporaryProfile();

private:
    TemporaryFolder m_folder;
    FolderRoots m_saved;
};

} // namespace HostControl
