#pragma once

#include <BvnPlatform/String.h>

#include <memory>

namespace BvnUtils {

/// A library of code loaded from a file at run time. Unloaded when the object goes.
class QMKHOST_API BvnLibrary
{
public:
    explicit BvnLibrary(std::u16string_view path);
    BvnLibrary(const BvnLibrary&) = delete;
    BvnLibrary& operator=(const BvnLibrary&) = delete;
    ~BvnLibrary();

    /// False when the file is missing or is no library; the library is not looked for again.
    bool Load();
    bool IsLoaded() const;
    /// The address of an exported entry; null when the library is not loaded or lacks the entry.
    void* GetEntry(const char* name) const;
    void Unload();

private:
    BvnPlatform::BvnStringT m_path;
    void* m_handle = nullptr;
    bool m_tried = false;
};

} // namespace BvnUtils
