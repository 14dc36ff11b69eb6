#pragma once

#include <BvnPref/ConversionPolicy.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace BvnPref {

/// Thrown for a name that no preference object has registered.
struct QMKHOST_API PrefNotFound
{};

} // namespace BvnPref

/// The application's store of preferences, each named "section/key". It may be used from any thread, also during
/// static initialisation.
class QMKHOST_API CAppPrefManager
{
public:
    enum class Visibility
    {
        Shown,
        Hidden
    };

    using Listener = std::function<void(std::u16string_view name)>;

    static CAppPrefManager& GetInstance();

    /// Objects of one name share one value, which lives as long as any of them.
    void Register(std::u16string_view name, BvnUtils::Any defaultValue,
                  std::unique_ptr<BvnPref::Detail::IConversionPolicy> policy, Visibility visibility);
    void Unregister(std::u16string_view name);

    BvnUtils::Any GetValue(std::u16string_view name) const;
    /// An equal value changes and announces nothing. A value of another type raises std::bad_cast.
    void SetValue(std::u16string_view name, const BvnUtils::Any& value);

    BvnPlatform::BvnStringT GetText(std::u16string_view name) const;
    /// Throws BvnPref::Detail::BadConversion, and keeps the old value, for a malformed text.
    void SetText(std::u16string_view name, std::u16string_view text);

    /// The preferences that the user may see, in the order of their names.
    std::vector<BvnPlatform::BvnStringT> GetShownNames() const;

    /// The listener hears of each change, on the thread that made it, for as long as the caller keeps it alive.
    void AddListener(const std::shared_ptr<Listener>& listener);

private:
    struct Entry
    {
        BvnUtils::Any value;
        std::shared_ptr<const BvnPref::Detail::IConversionPolicy> policy;
        Visibility visibility = Visibility::Shown;
        int objects = 0;
    };

    CAppPrefManager() = default;

    Entry CopyOfEntry(std::u16string_view name) const;
    void Announce(std::u16string_view name);

    mutable std::mutex m_mutex;
    std::map<BvnPlatform::BvnStringT, Entry, std::less<>> m_entries;
    std::vector<std::weak_ptr<Listener>> m_listeners;
};

/// One preference, registered for as long as the object lives. ConversionPolicy<T> must be in sight.
/// A read is a look-up in the store: take the value once, outside a loop over characters.
template <typename T>
class CAppPrefObject
{
public:
    CAppPrefObject(std::u16string_view section, std::u16string_view key, T defaultValue)
        : CAppPrefObject(section, key, std::move(defaultValue), CAppPrefManager::Visibility::Shown)
    {}
    CAppPrefObject(const CAppPrefObject&) = delete;
    CAppPrefObject& operator=(const CAppPrefObject&) = delete;
    ~CAppPrefObject() { CAppPrefManager::GetInstance().Unregister(m_name); }

    const BvnPlatform::BvnStringT& GetName() const { return m_name; }

    T GetValue() const { return CAppPrefManager::GetInstance().GetValue(m_name).template Get<T>(); }
    void SetValue(T value) { CAppPrefManager::GetInstance().SetValue(m_name, std::move(value)); }

protected:
    CAppPrefObject(std::u16string_view section, std::u16string_view key, T defaultValue,
                   CAppPrefManager::Visibility visibility)
        : m_name(BvnPlatform::BvnStringT(section).append(u"/").append(key))
    {
        CAppPrefManager::GetInstance().Register(m_name, std::move(defaultValue),
                                                std::make_unique<BvnPref::Detail::ConversionPolicy<T>>(), visibility);
    }

private:
    BvnPlatform::BvnStringT m_name;
};

/// A preference that is not shown to the user.
template <typename T>
class CSecretAppPrefObject : public CAppPrefObject<T>
{
public:
    CSecretAppPrefObject(std::u16string_view section, std::u16string_view key, T defaultValue)
        : CAppPrefObject<T>(section, key, std::move(defaultValue), CAppPrefManager::Visibility::Hidden)
    {}
};
