// Everything that answers from the user's settings.

#include <control/UserSettings.h>

#include <BvnInternationalization/Keyboard.h>
#include <BvnInternationalization/Locale.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

using HostControl::UserSettings;

/// Constant-initialised, since other libraries ask while they are being loaded.
constinit std::mutex g_mutex;
constinit UserSettings g_settings;

/// A copy of the locale that needs no lock: layout asks for it between any two characters.
constinit std::atomic<CGlbLang> g_locale{UserSettings().locale};

template <typename T>
T Read(T UserSettings::*setting)
{
    const std::lock_guard lock(g_mutex);
    return g_settings.*setting;
}

bool AnyKeyboard(bool (CGlbLang::*test)() const)
{
    const std::lock_guard lock(g_mutex);
    return (g_settings.defaultKeyboard.*test)() || (g_settings.currentKeyboard.*test)() ||
           std::ranges::any_of(g_settings.otherKeyboards, test);
}

} // namespace

UserSettings UserSettings::For(CGlbLang language)
{
    return {.locale = language,
            .ansiCodePage = language.GetCodePage(),
            .farEastWindow = language.IsFarEast(),
            .rtlWindow = language.IsRTL(),
            .defaultRtlText = language.IsRTL(),
            .defaultKeyboard = language,
            .currentKeyboard = language};
}

UserSettings HostControl::GetUserSettings()
{
    const std::lock_guard lock(g_mutex);
    return g_settings;
}

void HostControl::SetUserSettings(const UserSettings& settings)
{
    const std::lock_guard lock(g_mutex);
    g_settings = settings;
    g_locale = settings.locale;
}

uint32_t GetACP()
{
    return Read(&UserSettings::ansiCodePage);
}

CGlbLang CGlbLang::SetFromUserLocale()
{
    return *this = g_locale;
}

bool BavIsFarEastWindow()
{
    return Read(&UserSettings::farEastWindow);
}

bool BavIsRTLWindow()
{
    return Read(&UserSettings::rtlWindow);
}

bool BavIsDefaultRTLText()
{
    return Read(&UserSettings::defaultRtlText);
}

bool BavIsUserLocaleJapanese()
{
    return g_locale.load().IsJapanese();
}

bool BavIsUserLocaleKorean()
{
    return g_locale.load().IsKorean();
}

bool BavIsUserLocaleChinese()
{
    return g_locale.load().IsCS();
}

bool BavIsUserLocaleChineseTraditional()
{
    return g_locale.load().IsCT();
}

bool BavIsUserLocaleArabic()
{
    return g_locale.load().IsArabic();
}

bool BavIsUserLocaleHebrew()
{
    return g_locale.load().IsHebrew();
}

const WGlbKeyBoard& WGlbKeyBoard::Instance()
{
    static constexpr WGlbKeyBoard kInstance;
    return kInstance;
}

CGlbLang WGlbKeyBoard::GetUserDefaultKeyBoardLanguage() const
{
    return Read(&UserSettings::defaultKeyboard);
}

CGlbLang WGlbKeyBoard::GetCurrentKeyBoardLanguage() const
{
    return Read(&UserSettings::currentKeyboard);
}

CGlbLang WGlbKeyBoard::GetCurrentIMEModeLanguage() const
{
    const CGlbLang keyboard = GetCurrentKeyBoardLanguage();
    return keyboard.IsFarEast() && !BavGetIMEOpenStatus() ? CGlbLang("ENU") : keyboard;
}

bool WGlbKeyBoard::IsFarEastKeyBoardInstalled() const
{
    return AnyKeyboard(&CGlbLang::IsFarEast);
}

bool WGlbKeyBoard::IsMiddleEastKeyBoardInstalled() const
{
    return AnyKeyboard(&CGlbLang::IsRTL);
}

bool BavIsFarEastKeyboard()
{
    return Read(&UserSettings::currentKeyboard).IsFarEast();
}

bool BavGetIMEOpenStatus()
{
    return Read(&UserSettings::imeOpen);
}

void BavSetIMEOpenStatus(bool open)
{
    const std::lock_guard lock(g_mutex);
    g_settings.imeOpen = open;
}
