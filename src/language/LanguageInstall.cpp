// Installing a missing writing-tools language, once the user has agreed to it.

#include <array>
#include <optional>

#include <BvnComponent/MessageMgr.h>
#include <BvnConfig/BoxID.h>
#include <BvnResources/Resources.h>
#include <BvnUtils/Process.h>
#include <Windows/Registry.h>
#include <Windows/Shell.h>

#include "language/HyphenationSession.h"
#include "language/LanguageNames.h"
#include "language/WritingTools.h"

namespace {

using BvnPlatform::BvnStringT;

/// "The writing tools for %s are not installed." and the question that follows it.
constexpr char16_t kMissingLanguageKey[] = u"c0c11aec-3a9d-4bfb-bb4e-8c57b7b8d824";
constexpr char16_t kInstallQuestionKey[] = u"7db6c210-f507-4c92-b6f9-de59d47e3673";
/// Told when the installer ran and the language is still missing.
constexpr char16_t kInstallFailedKey[] = u"a013b01e-3523-465c-8290-d263f692abd3";

constexpr char16_t kNamePlaceholder[] = u"%s";
/// The registry value of the product that holds the writing tools.
constexpr char16_t kProductCodeValue[] = u"ProductCodeWT";
constexpr size_t kLongestRegistryValue = 260;
constexpr char16_t kInstallerProgram[] = u"\\msiexec.exe";

/// The question, with the language's name in it.
BvnStringT InstallQuestion(CGlbLang language)
{
    const std::u16string_view nameKey = LanguageNameTable::NameKeyOf(language);
    const BvnStringT name = nameKey.empty() ? BvnStringT() : Framework::Resources::GetString(nameKey);
    BvnStringT question = Framework::Resources::GetString(kMissingLanguageKey);
    if (const size_t at = question.find(kNamePlaceholder); at != BvnStringT::npos)
        question.replace(at, std::size(kNamePlaceholder) - 1, name);
    return question + Framework::Resources::GetString(kInstallQuestionKey);
}

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

/// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in hexadecimal digits, as product codes are written; nothing else is
/// handed to the installer.
bool IsBracedGuid(std::u16string_view text)
{
    constexpr std::u16string_view kForm = u"{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    if (text.size() != kForm.size())
        return false;
    for (size_t i = 0; i < kForm.size(); ++i) {
        if (kForm[i] == u'x' ? !IsHexDigit(text[i]) : text[i] != kForm[i])
            return false;
    }
    return true;
}

/// The installer's code of the product that holds the writing tools; empty when it cannot be read.
BvnStringT WritingToolsProductCode()
{
    WBoxID box;
    box.Read();
    const BvnStringT& key = box.GetProductRegistryKey();
    if (key.empty())
        return {};
    const std::optional<BvnStringT> code = PREFUTILS::IRegistry::GetInstance().ReadString(
        PREFUTILS::RegistryRoot::LocalMachine, key, PREFUTILS::KEY_READ, kProductCodeValue, kLongestRegistryValue);
    return code && IsBracedGuid(*code) ? *code : BvnStringT();
}

/// Adds the feature to the product and waits until the installer has ended. False when it could not be started.
bool RunInstaller(const BvnStringT& systemFolder, const BvnStringT& productCode, std::u16string_view feature)
{
    const std::array<BvnStringT, 4> arguments{u"/i", productCode, u"ADDLOCAL=" + BvnStringT(feature), u"/QB"};
    return BvnUtils::RunProgramAndWait(systemFolder + kInstallerProgram, arguments);
}

} // namespace

bool HyphenationSession::InstallLanguage(CGlbLang language)
{
    if (BvnComponent::MessageMgr::ShowConfirmation(InstallQuestion(language), MB_YESNO | MB_ICONWARNING) == IDNO)
        return false;
    const BvnStringT productCode = WritingToolsProductCode();
    if (productCode.empty())
        return false;
    const std::optional<BvnStringT> systemFolder = SHGetFolderPathW(CSIDL_SYSTEM);
    if (!systemFolder)
        return false;
    const WritingTools::LanguageCode code = language.GetWTLang();
    const std::u16string_view feature = WritingToolsFeatureTable::FeatureOf(code);
    if (code == 0 || feature.empty())
        return false;
    if (!RunInstaller(*systemFolder, productCode, feature))
        return false;

    // Only a language that the hyphenator now selects counts as installed.
    WritingToolsUse use;
    WritingTools::Hyphenator* hyphenator = IsAvailable() ? GetWritingToolsLoader().GetHyphenator() : nullptr;
    if (hyphenator && use.SelectForHyphenation(*hyphenator, code) == 0) {
        m_selected = code;
        m_ready = true;
        return true;
    }
    BvnComponent::MessageMgr::ShowWarning(Framework::Resources::GetString(kInstallFailedKey));
    return false;
}
