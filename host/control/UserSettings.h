#pragma once

#include <BvnCharacter/GlbLang.h>
#include <Windows/CodePages.h>

#include <vector>

namespace HostControl {

/// The user's locale, window and keyboards. As it stands, it describes an American desktop.
struct UserSettings
{
    /// Also decides the decimal separator.
    CGlbLang locale{"ENU"};
    uint32_t ansiCodePage = CP_WESTERN;

    bool farEastWindow = false;
    bool rtlWindow = false;
    bool defaultRtlText = false;

    /// The system's default input layout.
    CGlbLang defaultKeyboard{"ENU"};
    /// The active layout, which activating or loading one changes.
    CGlbLang currentKeyboard{"ENU"};
    /// The keyboards installed besides those two, in the order they were installed; loading a layout adds it.
    std::vector<CGlbLang> otherKeyboards{};

    // The East-Asian input method.
    bool imeOpen = false;
    /// IME_CMODE_ and IME_SMODE_ bits.
    uint32_t imeConversion = 0;
    uint32_t imeSentence = 0;

    /// The language of the system itself.
    CGlbLang systemLanguage{"ENU"};

    /// A desktop that is in one language throughout.
    QMKHOST_API static UserSettings For(CGlbLang language);
};

QMKHOST_API UserSettings GetUserSettings();
QMKHOST_API void SetUserSettings(const UserSettings& settings);

/// Applies settings until the scope is left: `ScopedUserSettings settings({.farEastWindow = true});`
class [[nodiscard]] ScopedUserSettings
{
public:
    explicit ScopedUserSettings(const UserSettings& settings) { SetUserSettings(settings); }
    explicit ScopedUserSettings(CGlbLang language) : ScopedUserSettings(UserSettings::For(language)) {}
    ScopedUserSettings(const ScopedUserSettings&) = delete;
    ScopedUserSettings& operator=(const ScopedUserSettings&) = delete;
    ~ScopedUserSettings() { SetUserSettings(m_saved); }

private:
    UserSettings m_saved = GetUserSettings();
};

} // namespace HostControl
