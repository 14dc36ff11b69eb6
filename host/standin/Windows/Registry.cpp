/*
 * Serves registry reads from one map in memory, guarded by a mutex, without touching the system's
 * registry. The host puts values in through scope objects, which remember what stood at the same
 * place and restore it when they end. The IRegistry side can only read.
 */
#include <Windows/Registry.h>

#include <control/Registry.h>

#include <map>
#include <mutex>
#include <tuple>

using BvnPlatform::BvnStringT;
using PREFUTILS::RegistryRoot;

namespace {

/// Keys compare without regard to case, as the system's do; values are kept by the exact name.
struct Place
{
    RegistryRoot root;
    BvnStringT key;
    BvnStringT value;

    friend bool operator<(const Place& a, const Place& b)
    {
        // Lowering covers the value's name as well as the key, so "Fonts" and "fonts" are the same
        // place. Writing to an existing place keeps the spelling that was stored first.
        return std::tuple(a.root, BvnPlatform::ToLower(a.key), BvnPlatform::ToLower(a.value)) <
               std::tuple(b.root, BvnPlatform::ToLower(b.key), BvnPlatform::ToLower(b.value));
    }
};

struct State
{
    std::mutex mutex;
    std::map<Place, BvnStringT> values;
};

State& GetState()
{
    static State state;
    return state;
}

Place PlaceOf(RegistryRoot root, std::u16string_view key, std::u16string_view value)
{
    return {root, BvnStringT(key), BvnStringT(value)};
}

} // namespace

namespace PREFUTILS {

const IRegistry& IRegistry::GetInstance()
{
    static const IRegistry registry;
    return registry;
}

std::optional<BvnStringT> IRegistry::ReadString(RegistryRoot root, std::u16string_view key, uint32_t access,
                                                std::u16string_view value, size_t maxLength) const
{
    // Only reading is offered here.
    if (access != KEY_READ)
        return std::nullopt;
    const std::lock_guard lock(GetState().mutex);
    const auto found = GetState().values.find(PlaceOf(root, key, value));
    // Text over the limit counts as missing and is not cut: with a limit of 4, four units are
    // returned and five are not.
    if (found == GetState().values.end() || found->second.size() > maxLength)
        return std::nullopt;
    return found->second;
}

} // namespace PREFUTILS

namespace HostControl {

ScopedRegistryValue::ScopedRegistryValue(RegistryRoot root, std::u16string_view key, std::u16string_view value,
                                         std::u16string_view text)
    : m_root(root), m_key(key), m_value(value)
{
    const std::lock_guard lock(GetState().mutex);
    auto& values = GetState().values;
    const Place place = PlaceOf(root, key, value);
    // The old text must be copied before it is overwritten. If there was none, m_saved stays
    // empty, which tells the destructor to erase the entry.
    if (const auto found = values.find(place); found != values.end())
        m_saved = found->second;
    values[place] = BvnStringT(text);
}

ScopedRegistryValue::~ScopedRegistryValue()
{
    const std::lock_guard lock(GetState().mutex);
    const Place place = PlaceOf(m_root, m_key, m_value);
    // Scopes on the same place must end in reverse order; otherwise an older one's text would be
    // put back over a newer one's.
    if (m_saved)
        GetState().values[place] = *m_saved;
    else
        GetState().values.erase(place);
}

} // namespace HostControl
