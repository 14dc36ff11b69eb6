#pragma once

#include <BvnPlatform/String.h>

#include <cstdint>
#include <optional>

namespace PREFUTILS {

enum class RegistryRoot
{
    CurrentUser,
    LocalMachine,
};

/// The access that reading a key asks for.
inline constexpr uint32_t KEY_READ = 0x20019;

/// The system's registry of settings.
class QMKHOST_API IRegistry
{
public:
    static const IRegistry& GetInstance();

    /// The text of a value of a key, opened with the access. None when the key cannot be opened so, when it lacks
    /// the value, or when the value holds more than maxLength characters.
    std::optional<BvnPlatform::BvnStringT> ReadString(RegistryRoot root, std::u16string_view key, uint32_t access,
                                                      std::u16string_view value, size_t maxLength) const;

private:
    IRegistry() = default;
};

} // namespace PREFUTILS
