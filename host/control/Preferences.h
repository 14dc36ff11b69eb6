#pragma once

#include <BvnPref/Preferences.h>

namespace HostControl {

/// Gives a registered preference, named "section/key", another value until the scope is left.
class [[nodiscard]] ScopedPreference
{
public:
    ScopedPreference(std::u16string_view name, const BvnUtils::Any& value)
        : m_name(name), m_saved(CAppPrefManager::GetInstance().GetValue(name))
    {
        CAppPrefManager::GetInstance().SetValue(name, value);
    }
    ScopedPreference(const ScopedPreference&) = delete;
    ScopedPreference& operator=(const ScopedPreference&) = delete;
    ~ScopedPreference() { CAppPrefManager::GetInstance().SetValue(m_name, m_saved); }

private:
    BvnPlatform::BvnStringT m_name;
    BvnUtils::Any m_saved;
};

} // namespace HostControl
