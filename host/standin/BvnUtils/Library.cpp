#include <BvnUtils/Library.h>

#include <BvnUtils/SystemIO.h>

#include <dlfcn.h>

namespace BvnUtils {

BvnLibrary::BvnLibrary(std::u16string_view path) : m_path(path) {}

BvnLibrary::~BvnLibrary()
{
    Unload();
}

bool BvnLibrary::Load()
{
    if (m_handle || m_tried)
        return m_handle != nullptr;
    m_tried = true;
    if (SystemIO::File::Exists(m_path))
        // The code stays mapped after the last unload, so what a library keeps for the process (such as loaded
        // dictionaries) is neither lost nor reported as leaked when it is loaded again.
        m_handle = dlopen(SystemIO::Path::ToNative(m_path).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    return m_handle != nullptr;
}

bool BvnLibrary::IsLoaded() const
{
    return m_handle != nullptr;
}

void* BvnLibrary::GetEntry(const char* name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

void BvnLibrary::Unload()
{
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

} // namespace BvnUtils
