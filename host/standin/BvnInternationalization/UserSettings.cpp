// Everything that answers from the user's settings.

#include <control/UserSettings.h>

#include <BvnInternationalization/Keyboard.h>
#include <BvnInternationalization/Locale.h>
#include <Windows/Keyboard.h>
#include <Windows/Locale.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <mutex>
#include <optional>
#include <vector>

namespace {

using HostControl::UserSettings;

/// Constant-initialised, since other libraries ask while they are being loaded.
constinit std::mutex g_mutex;
// Read and written only under g_mutex. The locale is also kept in g_locale, and the two have to
// change together.
constinit UserSettings g_settings;

/// A copy of the locale that needs no lock: layout asks for it between any two characters.
constinit std::atomic<CGlbLang> g_locale{UserSettings().locale};

// Returns a copy of one setting, and the lock is gone by the time the caller uses it. It must not
// be called with g_mutex held, because the mutex is not recursive.
template <typename T>
T Read(T UserSettings::*setting)
{
    const std::lock_guard lock(g_mutex);
    return g_settings.*setting;
}

// Holds one lock over the default, the current and the other keyboards, so a change of settings
// cannot slip in between the tests.
bool AnyKeyboard(bool (CGlbLang::*test)() const)
{
    const std::lock_guard lock(g_mutex);
    return (g_settings.defaultKeyboard.*test)() || (g_settings.currentKeyboard.*test)() ||
           std::ranges::any_of(g_settings.otherKeyboards, test);
}

/// A language's standard layout, as the system names it: its identifier in both words.
HKL LayoutOf(CGlbLang language)
{
    // Identifier 0x409 gives 0x04090409. Widening before the shift matters: a 16-bit identifier
    // would be promoted to int, and one from 0x8000 up would not fit there once shifted. A
    // language without an identifier gives null.
    const std::optional<LANGID> id = language.GetWinLangID();
    return id ? reinterpret_cast<HKL>(static_cast<uintptr_t>(*id) << 16 | *id) : nullptr;
}

CGlbLang LanguageOf(HKL layout)
{
    return CGlbLang().SetFromWinLangID(LanguageOfLayout(layout));
}

/// The default layout first, then the active one, then the others; each once. Only under the lock.
std::vector<HKL> InstalledLayouts()
{
    std::vector<HKL> layouts;
    // Duplicates are found by layout, not by language, so two languages that share an identifier
    // are listed once. Languages without a layout are left out.
    auto add = [&](CGlbLang language) {
        if (const HKL layout = LayoutOf(language); layout && std::ranges::find(layouts, layout) == layouts.end())
            layouts.push_back(layout);
    };
    add(g_settings.defaultKeyboard);
    add(g_settings.currentKeyboard);
    std::ranges::for_each(g_settings.otherKeyboards, add);
    return layouts;
}

/// Eight hexadecimal digits and nothing else.
std::optional<uint32_t> ParseLayoutName(const char16_t* name)
{
    if (!name)
        return std::nullopt;
    // A shorter name ends early, and nothing past its end is read.
    char digits[KL_NAMELENGTH - 1];
    for (char& digit : digits) {
        const char16_t unit = *name++;
        // Units beyond ASCII must be refused before the cast, which would cut them down to some
        // other character: U+0130 would become 0x30, the digit 0.
        if (unit == 0 || unit > 0x7F)
            return std::nullopt;
        digit = static_cast<char>(unit);
    }
    // Eight digits have been read, so this unit must be the terminator; a longer name is refused.
    if (*name != 0)
        return std::nullopt;
    uint32_t value = 0;
    // from_chars stops quietly at the first character that is no digit, as at the G of "0000040G",
    // hence the check that it reached the end. Eight hexadecimal digits always fit 32 bits.
    const auto [end, error] = std::from_chars(std::begin(digits), std::end(digits), value, 16);
    return error == std::errc() && end == std::end(digits) ? std::optional(value) : std::nullopt;
}

} // namespace

// Settings not named here, such as the other keyboards and the input method's state, keep their
// defaults.
UserSettings UserSettings::For(CGlbLang language)
{
    return {.locale = language,
            .ansiCodePage = language.GetCodePage(),
            .farEastWindow = language.IsFarEast(),
            .rtlWindow = language.IsRTL(),
            .defaultRtlText = language.IsRTL(),
            .defaultKeyboard = language,
            .currentKeyboard = language,
            .systemLanguage = language};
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
    // Stored while the lock is held, so that two callers at once cannot leave one's settings
    // beside the other's locale. Without this line the BavIsUserLocale functions would go on
    // answering for the old locale.
    g_locale = settings.locale;
}

LANGID GetSystemDefaultLangID()
{
    // A language without an identifier of its own is taken for the one of an American system.
    constexpr LANGID kEnglishUnitedStates = 0x409;
    return Read(&UserSettings::systemLanguage).GetWinLangID().value_or(kEnglishUnitedStates);
}

uint32_t GetACP()
{
    return Read(&UserSettings::ansiCodePage);
}

// Overwrites this object as well as returning the value, and reads the atomic copy, so it takes no
// lock.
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

// A Far Eastern keyboard whose input method is closed counts as English. The keyboard and the open
// status are read under separate locks.
CGlbLang WGlbKeyBoard::GetCurrentIMEModeLanguage() const
{
    const CGlbLang keyboard = GetCurrentKeyBoardLanguage();
    return keyboard.IsFarEast() && !BavGetIMEOpenStatus() ? CGlbLang("ENU") : keyboard;
}

// Looks at every installed keyboard, whereas BavIsFarEastKeyboard asks about the active one only.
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

bool GBavIsFarEastLanguageID(LANGID id)
{
    return CGlbLang().SetFromWinLangID(id).IsFarEast();
}

// Reads both values under one lock, so they come from the same call of the setter.
IMEConversionStatus GAPIGetIMEConversionStatus()
{
    const std::lock_guard lock(g_mutex);
    return {g_settings.imeConversion, g_settings.imeSentence};
}

void GAPISetFarEastIMEConversionStatus(uint32_t conversion, uint32_t sentence)
{
    const std::lock_guard lock(g_mutex);
    g_settings.imeConversion = conversion;
    g_settings.imeSentence = sentence;
}

// The thread argument is ignored: there is one active layout for the whole process.
HKL GetKeyboardLayout(DWORD)
{
    return LayoutOf(Read(&UserSettings::currentKeyboard));
}

// Without a buffer it returns how many layouts are installed, so a caller can ask for the size
// first. With one it writes no more than count: three installed and a count of 2 writes and
// returns 2.
int GetKeyboardLayoutList(int count, HKL* layouts)
{
    const std::lock_guard lock(g_mutex);
    const std::vector<HKL> installed = InstalledLayouts();
    if (count <= 0 || !layouts)
        return static_cast<int>(installed.size());
    const int written = std::min(count, static_cast<int>(installed.size()));
    std::copy_n(installed.begin(), written, layouts);
    return written;
}

bool GetKeyboardLayoutNameW(char16_t (&name)[KL_NAMELENGTH])
{
    const std::optional<LANGID> id = Read(&UserSettings::currentKeyboard).GetWinLangID();
    if (!id)
        return false;
    char digits[KL_NAMELENGTH];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), uint32_t{*id}, 16);
    const auto length = static_cast<size_t>(end - digits);
    std::fill(std::begin(name), std::end(name), u'0');
    // Sets the digits flush right over the zeros and in capitals, as to_chars writes small
    // letters. For 0x40C the length is 3, so "40c" lands at 5, 6 and 7 and the name reads
    // "0000040C".
    for (size_t i = 0; i < length; ++i)
        name[KL_NAMELENGTH - 1 - length + i] = static_cast<char16_t>(std::toupper(static_cast<unsigned char>(digits[i])));
    // The fill above put a zero digit in this last place too, so the terminator has to come after
    // it.
    name[KL_NAMELENGTH - 1] = 0;
    return error == std::errc();
}

// Returns the layout that was active before, or null if the wanted one is not installed.
// Activating the active layout changes nothing and returns it.
HKL ActivateKeyboardLayout(HKL layout, UINT)
{
    const std::lock_guard lock(g_mutex);
    const std::vector<HKL> installed = InstalledLayouts();
    if (!layout || std::ranges::find(installed, layout) == installed.end())
        return nullptr;
    // Copied before the current keyboard is overwritten, since the steps below and the result need
    // it.
    const CGlbLang previous = g_settings.currentKeyboard;
    if (LayoutOf(previous) == layout)
        return layout;

    // The layout that was active stays installed, and the new one keeps the language it was installed with.
    std::vector<CGlbLang>& others = g_settings.otherKeyboards;
    // The iterator must be used before the push_back further down, which may move the vector's
    // elements.
    const auto known = std::ranges::find(others, layout, LayoutOf);
    g_settings.currentKeyboard = LayoutOf(g_settings.defaultKeyboard) == layout ? g_settings.defaultKeyboard
                                 : known != others.end()                         ? *known
                                                                                 : LanguageOf(layout);
    // A previous layout that is neither the default nor among the others was held by
    // currentKeyboard alone and would now be lost. With English as default, German active and no
    // others, activating English adds German here.
    if (LayoutOf(previous) != LayoutOf(g_settings.defaultKeyboard) &&
        std::ranges::find(others, LayoutOf(previous), LayoutOf) == others.end())
        others.push_back(previous);
    return LayoutOf(previous);
}

// Returns the loaded layout, not the one active before, and null for a malformed name or a
// language that comes out null.
HKL LoadKeyboardLayoutW(const char16_t* name, UINT flags)
{
    const std::optional<uint32_t> value = ParseLayoutName(name);
    const CGlbLang language = value ? LanguageOf(reinterpret_cast<HKL>(static_cast<uintptr_t>(*value))) : CGlbLang();
    if (language.IsNULL())
        return nullptr;
    const HKL layout = LayoutOf(language);
    {
        // The inner scope ends the lock before ActivateKeyboardLayout, which takes the same mutex
        // and would otherwise block for ever.
        const std::lock_guard lock(g_mutex);
        const std::vector<HKL> installed = InstalledLayouts();
        if (std::ranges::find(installed, layout) == installed.end())
            g_settings.otherKeyboards.push_back(language);
    }
    if (flags & KLF_ACTIVATE)
        ActivateKeyboardLayout(layout, 0);
    return layout;
}

// Answers one question only, the default layout; value must then point to an HKL. Any other
// action, or a null pointer, gives false and writes nothing.
bool SystemParametersInfoW(UINT action, UINT, void* value, UINT)
{
    if (action != SPI_GETDEFAULTINPUTLANG || !value)
        return false;
    *static_cast<HKL*>(value) = LayoutOf(Read(&UserSettings::defaultKeyboard));
    return true;
}
