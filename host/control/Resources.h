#pragma once

#include <BvnPlatform/String.h>

namespace HostControl {

/// Gives a resource key another text until the scope is left.
class QMKHOST_API ScopedResourceString
{
public:
    ScopedResourceString(std::u16string_view key, std::u16string_view text);
    ScopedResourceString(const ScopedResourceString&) = delete;
    ScopedResourceString& operator=(const ScopedResourceString&) = delete;
    ~ScopedResourceString();

private:
    BvnPlatform::BvnStringT m_key;
    BvnPlatform::BvnStringT m_saved;
};

} // namespace HostControl
