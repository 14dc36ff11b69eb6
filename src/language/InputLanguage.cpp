// Following the keyboard while typing, and switching it to the language the user chose.

#include <BvnInternationalization/Keyboard.h>
#include <BvnInternationalization/Locale.h>
#include <Windows/CodePages.h>
#include <Windows/Keyboard.h>
#include <Windows/Locale.h>

#include <charconv>
#include <optional>
#include <vector>

#include "core/Paragraph.h"
#include "core/TextImp.h"

namespace {

/// What the Japanese input method is set to when its keyboard is switched on: native full-width characters from
/// Latin letters, predicting phrases.
constexpr IMEConversionStatus kJapaneseConversion{IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN,
                                                  IME_SMODE_PHRASEPREDICT};
/// What a Chinese input method is left in when its window gets a Western language: Latin letters as they are.
constexpr IMEConversionStatus kChineseLatinConversion{IME_CMODE_ROMAN, 0};

/// The layouts are compared by their low byte, which holds most of the primary language.
constexpr LANGID kPrimaryByte = 0xFF;

/// A language identifier that names a region as well as a language.
constexpr bool HasSublanguage(LANGID id)
{
    return SUBLANGID(id) != 0;
}

/// The layouts that would write a language.
struct WantedLayout
{
    LANGID id;

    bool SamePrimary(HKL layout) const { return (LanguageOfLayout(layout) & kPrimaryByte) == (id & kPrimaryByte); }
    bool SameSublanguage(HKL layout) const { return SUBLANGID(LanguageOfLayout(layout)) == SUBLANGID(id); }
    /// Of the same language and region.
    bool IsExactly(HKL layout) const
    {
        return PRIMARYLANGID(LanguageOfLayout(layout)) == (id & kPrimaryByte) && SameSublanguage(layout);
    }
    /// Of the same language, and of the same region when the identifier names one.
    bool Fits(HKL layout) const { return SamePrimary(layout) && (!HasSublanguage(id) || SameSublanguage(layout)); }
};

void SetConversion(const IMEConversionStatus& status)
{
    GAPISetFarEastIMEConversionStatus(status.conversion, status.sentence);
}

/// Activates a layout, and gives a Japanese one its input method in the mode that typing Japanese needs.
bool Activate(HKL layout, CGlbLang language)
{
    if (!layout || !ActivateKeyboardLayout(layout, 0))
        return false;
    if (language.IsJapanese())
        SetConversion(kJapaneseConversion);
    return true;
}

std::optional<HKL> SystemDefaultLayout()
{
    HKL layout = nullptr;
    return SystemParametersInfoW(SPI_GETDEFAULTINPUTLANG, 0, &layout, 0) && layout ? std::optional(layout)
                                                                                   : std::nullopt;
}

/// The installed layouts; none when the list changed while it was read.
std::optional<std::vector<HKL>> InstalledLayouts()
{
    const int count = GetKeyboardLayoutList(0, nullptr);
    std::vector<HKL> layouts(static_cast<size_t>(std::max(count, 0)));
    if (count <= 0 || GetKeyboardLayoutList(count, layouts.data()) != count)
        return std::nullopt;
    return layouts;
}

/// The first layout of the language and region, else the first of the language.
HKL FindLayout(const std::vector<HKL>& layouts, const WantedLayout& wanted)
{
    for (const HKL layout : layouts) {
        if (wanted.Fits(layout))
            return layout;
    }
    for (const HKL layout : layouts) {
        if (wanted.SamePrimary(layout))
            return layout;
    }
    return nullptr;
}

/// A layout's name: its language identifier as eight hexadecimal digits.
std::u16string LayoutName(uint32_t id)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::u16string name(KL_NAMELENGTH - 1, u'0');
    for (auto digit = name.rbegin(); digit != name.rend() && id != 0; ++digit, id >>= 4)
        *digit = static_cast<char16_t>(kDigits[id & 0xF]);
    return name;
}

/// A Western language in an East-Asian window goes to the system's own layout, with the input method out of the way.
void FallBackToSystemLayout()
{
    if (const std::optional<HKL> layout = SystemDefaultLayout())
        ActivateKeyboardLayout(*layout, 0);
    if (BavIsUserLocaleChineseTraditional() || BavIsUserLocaleChinese())
        SetConversion(kChineseLatinConversion);
    else
        BavSetIMEOpenStatus(false);
}

/// What a search among the layouts came to.
struct LayoutChoice
{
    enum class Outcome
    {
        /// The layout, if any, is to be made active.
        Activate,
        /// The active layout writes the language already.
        Fits,
        /// The system's own layout took over, and no layout writes the language.
        FellBack,
    };
    Outcome outcome;
    HKL layout = nullptr;
};

/// The system's own layout when it writes the language, and whether it could be made active there and then. A Japanese
/// one has its input method started afresh in the mode that typing Japanese needs.
struct SystemDefaultTry
{
    HKL layout = nullptr;
    bool activated = false;
};

SystemDefaultTry TrySystemDefault(const WantedLayout& wanted, CGlbLang language)
{
    const std::optional<HKL> systemDefault = SystemDefaultLayout();
    if (!systemDefault || !wanted.Fits(*systemDefault))
        return {};
    const bool activated = ActivateKeyboardLayout(*systemDefault, 0) != nullptr;
    if (language.IsJapanese()) {
        BavSetIMEOpenStatus(false);
        SetConversion(kJapaneseConversion);
        BavSetIMEOpenStatus(true);
    }
    return {*systemDefault, activated};
}

/// The layout that writes the language: the system's own, an installed one, or one loaded by its name.
LayoutChoice ChooseLayout(const WantedLayout& wanted, HKL active, CGlbLang language)
{
    const SystemDefaultTry systemDefault = TrySystemDefault(wanted, language);
    // Without the list of layouts, only the system's own is left to try again.
    const std::optional<std::vector<HKL>> layouts = systemDefault.activated ? std::nullopt : InstalledLayouts();
    if (!layouts)
        return {LayoutChoice::Outcome::Activate, systemDefault.layout};

    if (!HasSublanguage(wanted.id) && PRIMARYLANGID(LanguageOfLayout(active)) == PRIMARYLANGID(wanted.id)) {
        if (GBavIsFarEastLanguageID(wanted.id))
            BavSetIMEOpenStatus(true);
        return {LayoutChoice::Outcome::Fits};
    }
    if (const HKL installed = FindLayout(*layouts, wanted))
        return {LayoutChoice::Outcome::Activate, installed};
    if (BavIsFarEastWindow() && language.GetCodePage() == CP_WESTERN) {
        FallBackToSystemLayout();
        return {LayoutChoice::Outcome::FellBack};
    }
    return {LayoutChoice::Outcome::Activate, LoadKeyboardLayoutW(LayoutName(wanted.id).c_str(), KLF_SUBSTITUTE_OK)};
}

} // namespace

CGlbLang TextImp::DetermineDefaultLang() const
{
    const WGlbKeyBoard& keyboard = WGlbKeyBoard::Instance();
    const CGlbLang language = keyboard.GetCurrentKeyBoardLanguage();
    return language.IsFarEast() ? keyboard.GetCurrentIMEModeLanguage() : language;
}

bool TextImp::ChangeInputLanguage(CGlbLang language)
{
    const std::optional<LANGID> id = language.GetWinLangID();
    if (!id) {
        SetLanguageOfInsertAttributes(language);
        return false;
    }
    const WantedLayout wanted{*id};
    const HKL active = GetKeyboardLayout(0);
    if (wanted.IsExactly(active) || WGlbKeyBoard::Instance().GetCurrentIMEModeLanguage() == language) {
        SetLanguageOfInsertAttributes(language);
        return true;
    }

    const LayoutChoice choice = ChooseLayout(wanted, active, language);
    if (choice.outcome == LayoutChoice::Outcome::Fits) {
        SetLanguageOfInsertAttributes(language);
        return true;
    }
    if (choice.outcome == LayoutChoice::Outcome::FellBack || !Activate(choice.layout, language)) {
        SetLanguageOfInsertAttributes(language);
        return false;
    }
    m_stream->inputLanguage = language;
    return true;
}

void TextImp::KeyboardLayoutHelper(CGlbLang& layoutLanguage, CGlbLang& fallback) const
{
    char16_t name[KL_NAMELENGTH] = {};
    uint32_t id = 0;
    if (GetKeyboardLayoutNameW(name)) {
        char digits[KL_NAMELENGTH] = {};
        for (int i = 0; i < KL_NAMELENGTH; ++i)
            digits[i] = name[i] < 0x80 ? static_cast<char>(name[i]) : '\0';
        const char* end = digits + std::char_traits<char>::length(digits);
        const auto [parsed, error] = std::from_chars(digits, end, id, 16);
        const CGlbLang language = CGlbLang().SetFromWinLangID(LOWORD(id));
        if (error == std::errc() && parsed == end && !language.IsNULL())
            layoutLanguage = language;
    }
    if (fallback.IsNULL())
        fallback = m_stream->inputLanguage;
}

bool QmkTxt::Text::GetAutoKeyBoardSwitchingDefaultSetting()
{
    const CGlbLang language = WGlbKeyBoard::Instance().GetUserDefaultKeyBoardLanguage();
    return language.IsFarEast() || language.IsRTL();
}

bool TextImp::IsFarEastChar(int32_t paragraph, int32_t character) const
{
    if (paragraph < 0 || character < 0 || paragraph >= NumParagraphs())
        return false;
    const PARAGRAPH& where = _Paragraph(paragraph);
    return (where.IsEmpty() || (character == 0 && where.HasBullet())) && BavGetIMEOpenStatus();
}
