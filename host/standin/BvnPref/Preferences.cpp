/*
 * Holds the value of each named preference, shared by all objects registered under that name, and
 * tells listeners about changes. Text is converted by the entry's own policy and then takes the
 * same path as a typed value: SetValue compares, checks the type, stores and announces. One mutex
 * guards entries and listeners, and is released before listeners run.
 */
#include <BvnPref/Preferences.h>

using BvnPlatform::BvnStringT;

namespace {

// Serves const and mutable maps alike. The reference is good only while the caller holds the lock.
template <typename Entries>
auto& EntryOf(Entries& entries, std::u16string_view name)
{
    const auto entry = entries.find(name);
    if (entry == entries.end())
        throw BvnPref::PrefNotFound();
    return entry->second;
}

} // namespace

CAppPrefManager& CAppPrefManager::GetInstance()
{
    // Made inside the first preference's constructor, so it outlives them all.
    static CAppPrefManager manager;
    return manager;
}

void CAppPrefManager::Register(std::u16string_view name, BvnUtils::Any defaultValue,
                               std::unique_ptr<BvnPref::Detail::IConversionPolicy> policy, Visibility visibility)
{
    const std::lock_guard lock(m_mutex);
    Entry& entry = m_entries[BvnStringT(name)];
    // Zero objects means that the line above has just created the entry. Later registrations only
    // raise the count; their default, policy and visibility are dropped.
    if (entry.objects == 0)
        entry = {std::move(defaultValue), std::move(policy), visibility};
    ++entry.objects;
}

void CAppPrefManager::Unregister(std::u16string_view name)
{
    const std::lock_guard lock(m_mutex);
    const auto entry = m_entries.find(name);
    // The last object takes the value with it, so registering the name again starts from the
    // default.
    if (entry != m_entries.end() && --entry->second.objects == 0)
        m_entries.erase(entry);
}

BvnUtils::Any CAppPrefManager::GetValue(std::u16string_view name) const
{
    const std::lock_guard lock(m_mutex);
    return EntryOf(m_entries, name).value;
}

void CAppPrefManager::SetValue(std::u16string_view name, const BvnUtils::Any& value)
{
    {
        const std::lock_guard lock(m_mutex);
        Entry& entry = EntryOf(m_entries, name);
        // Setting an equal value is no change, and no listener hears of it.
        if (entry.value == value)
            return;
        // The first registration fixes the type; a value of another type throws and the old one
        // stays.
        if (!entry.value.HasSameTypeAs(value))
            throw std::bad_cast();
        entry.value = value;
    }
    // Outside the scope above, because Announce takes the same mutex.
    Announce(name);
}

BvnStringT CAppPrefManager::GetText(std::u16string_view name) const
{
    const Entry entry = CopyOfEntry(name);
    return entry.policy->ToString(entry.value);
}

void CAppPrefManager::SetText(std::u16string_view name, std::u16string_view text)
{
    // The text is converted before anything is stored, so a policy that throws leaves the old
    // value in place.
    SetValue(name, CopyOfEntry(name).policy->FromString(text));
}

std::vector<BvnStringT> CAppPrefManager::GetShownNames() const
{
    const std::lock_guard lock(m_mutex);
    std::vector<BvnStringT> names;
    for (const auto& [name, entry] : m_entries) {
        if (entry.visibility == Visibility::Shown)
            names.push_back(name);
    }
    return names;
}

void CAppPrefManager::AddListener(const std::shared_ptr<Listener>& listener)
{
    const std::lock_guard lock(m_mutex);
    // Listeners are held weakly; clearing out dead ones here keeps the list from growing for ever.
    std::erase_if(m_listeners, [](const std::weak_ptr<Listener>& old) { return old.expired(); });
    m_listeners.push_back(listener);
}

CAppPrefManager::Entry CAppPrefManager::CopyOfEntry(std::u16string_view name) const
{
    const std::lock_guard lock(m_mutex);
    return EntryOf(m_entries, name);
}

void CAppPrefManager::Announce(std::u16string_view name)
{
    // Listeners run without the lock, since the first thing they do is read the new value.
    std::unique_lock lock(m_mutex);
    // Working on a copy lets a listener add another one; the newcomer first hears of the next
    // change.
    const std::vector<std::weak_ptr<Listener>> listeners = m_listeners;
    lock.unlock();
    for (const std::weak_ptr<Listener>& weak : listeners) {
        // The shared pointer keeps the listener alive until its call returns.
        if (const std::shared_ptr<Listener> listener = weak.lock())
            (*listener)(name);
    }
}
