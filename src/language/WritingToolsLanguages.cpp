// The languages of the writing tools: the default one, dialects and the installer's features.

#include <algorithm>
#include <map>
#include <string_view>

#include <BvnInternationalization/Keyboard.h>
#include <BvnResources/Resources.h>
#include <Windows/CodePages.h>

#include "language/WritingTools.h"

namespace {

using WritingTools::LanguageCode;
using WritingTools::MakeLanguageCode;

/// The localized default language, as two letters.
constexpr char16_t kDefaultLanguageKey[] = u"c63a2e21-59a9-4711-8b39-978d6ecc1ab3";
/// The language when neither the keyboard nor the localization gives one.
constexpr LanguageCode kFallbackLanguage = MakeLanguageCode("US");

/// A dialect and the language it is checked and hyphenated as.
struct Dialect
{
    LanguageCode dialect;
    LanguageCode base;
};

constexpr Dialect kDialects[] = {
    {MakeLanguageCode("US"), MakeLanguageCode("EN")}, {MakeLanguageCode("UK"), MakeLanguageCode("EN")},
    {MakeLanguageCode("CE"), MakeLanguageCode("EN")}, {MakeLanguageCode("EJ"), MakeLanguageCode("EN")},
    {MakeLanguageCode("OZ"), MakeLanguageCode("EN")}, {MakeLanguageCode("FR"), MakeLanguageCode("FR")},
    {MakeLanguageCode("CF"), MakeLanguageCode("FR")}, {MakeLanguageCode("DE"), MakeLanguageCode("DE")},
    {MakeLanguageCode("SD"), MakeLanguageCode("DE")}, {MakeLanguageCode("BR"), MakeLanguageCode("PO")},
    {MakeLanguageCode("PO"), MakeLanguageCode("PO")}, {MakeLanguageCode("ES"), MakeLanguageCode("ES")},
    {MakeLanguageCode("EA"), MakeLanguageCode("ES")},
};

/// A writing-tools code is made of two letters.
constexpr size_t kCodeLetters = 2;

/// The code of the first two letters.
LanguageCode CodeOf(std::string_view letters)
{
    return static_cast<LanguageCode>(static_cast<unsigned char>(letters[0]) |
                                     static_cast<unsigned char>(letters[1]) << 8);
}

struct Feature
{
    char code[3];
    std::u16string_view name;
};

// Dutch for "NO" and "PR" is what the installer has always been asked for.
constexpr Feature kFeatures[] = {
    {"AF", u"Afrika"},  {"BR", u"Portugue"}, {"CA", u"Catalan"}, {"CE", u"English"},  {"CF", u"French"},
    {"CZ", u"Czech"},   {"DE", u"German"},   {"DK", u"Danish"},  {"EA", u"Spanish"},  {"EJ", u"English"},
    {"EN", u"English"}, {"ES", u"Spanish"},  {"FR", u"French"},  {"GA", u"Galician"}, {"GR", u"Greek"},
    {"IS", u"Iceland"}, {"IT", u"Italian"},  {"KD", u"German"},  {"NL", u"Dutch"},    {"NO", u"Dutch"},
    {"NY", u"Norway"},  {"OZ", u"English"},  {"PL", u"Polish"},  {"PO", u"Portugue"}, {"PR", u"Dutch"},
    {"RU", u"Russian"}, {"SL", u"Slovak"},   {"ST", u"Sotho"},   {"SU", u"Finnish"},  {"SV", u"Swedish"},
    {"TN", u"Tswana"},  {"TR", u"Turkish"},  {"UK", u"English"}, {"US", u"English"},  {"XH", u"Xhosa"},
};

const std::map<LanguageCode, std::u16string_view>& FeatureMap()
{
    static const std::map<LanguageCode, std::u16string_view> features = [] {
        std::map<LanguageCode, std::u16string_view> made;
        for (const Feature& feature : kFeatures)
            made.emplace(MakeLanguageCode(feature.code), feature.name);
        return made;
    }();
    return features;
}

/// The user's default keyboard language, as the converter has it when there is one.
LanguageCode KeyboardLanguage(WritingTools::Converter* converter)
{
    LanguageCode code = WGlbKeyBoard::Instance().GetUserDefaultKeyBoardLanguage().GetWTLang();
    if (converter)
        converter->NormaliseLanguage(&code);
    return code;
}

} // namespace

LanguageCode WritingToolsDialectTable::Fold(LanguageCode code)
{
    for (const Dialect& dialect : kDialects)
        if (dialect.dialect == code)
            return dialect.base;
    return code;
}

std::u16string_view WritingToolsFeatureTable::FeatureOf(LanguageCode code)
{
    const auto& features = FeatureMap();
    const auto found = features.find(code);
    return found == features.end() ? std::u16string_view() : found->second;
}

bool GetResourceDefaultWritingToolsLanguage(WritingToolsLanguage& out)
{
    const BvnPlatform::BvnStringT text = Framework::Resources::GetString(kDefaultLanguageKey);
    if (text.empty())
        return false;
    std::string letters = CGlbChar::GlbCharToMBChar_Buff(CGlbChar::WStrToGlbStr(text), CP_WESTERN);
    letters.resize(std::max(letters.size(), kCodeLetters), '\0');
    out.code = CodeOf(letters);
    out.base = WritingToolsDialectTable::Fold(out.code);
    return true;
}

bool GetDefaultWritingToolsLanguage(WritingToolsLanguage& out)
{
    WritingTools::Converter* converter = WritingToolsConverter();
    LanguageCode code = KeyboardLanguage(converter);
    const bool fromKeyboard = code != 0;

    out.code = code;
    if (!fromKeyboard) {
        WritingToolsLanguage localized;
        out.code = GetResourceDefaultWritingToolsLanguage(localized) ? localized.code : kFallbackLanguage;
        if (converter)
            converter->SetFallbackLanguage(out.code);
    }
    // The library keeps a language that was set before.
    if (converter) {
        converter->GetCurrentLanguage(&code);
        if (code == 0)
            converter->SetCurrentLanguage(out.code);
    }
    out.base = WritingToolsDialectTable::Fold(out.code);
    return fromKeyboard;
}

LanguageCode GetKeyboardWritingToolsLanguage()
{
    return KeyboardLanguage(WritingToolsConverter());
}
