#pragma once

#include <Windows/Registry.h>

namespace HostControl {

/// Gives a value of a key a text until the scope is left; the key exists while it has a value.
class QMKHOST_API ScopedRegistryValue
{
public:
    ScopedRegistryValue(PREFUTILS::RegistryRoot root, std::u16string_view key, std::u16string_view value,
                        std::u16string_view text);
    ScopedRegistryValue(const ScopedRegistryValue&) = delete;
    ScopedRegistryValue& operator=(const ScopedRegistryValue&) = delete;
    ~ScopedRegistryValue();

private:
    PREFUTILS::RegistryRoot m_root;
    BvnPlatform::BvnStringT m_key;
    BvnPlatform::BvnStringT m_value;
    std::optional<BvnPlatform::BvnStringT> m_saved;
};

/// The product's registry key that `WBoxID` reads; empty makes the read fail.
QMKHOST_API void SetProductRegistryKey(std::u16string_view key);

} // namespace HostControl
