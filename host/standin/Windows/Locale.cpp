/*
 * Answers one question about a locale, its decimal separator, from ICU's symbols; another query or
 * an unresolved language gives an empty string.
 */
#include <Windows/Locale.h>

#include <BvnCharacter/GlbLang.h>

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

BvnPlatform::BvnStringT GetLocaleInfoW(LCID locale, uint32_t infoType)
{
    // The low word of a locale identifier is the language; the sort order above it plays no part
    // here.
    const CGlbLang language =
        locale == LOCALE_USER_DEFAULT ? CGlbLang().SetFromUserLocale() : CGlbLang().SetFromWinLangID(LOWORD(locale));
    if (infoType != LOCALE_SDECIMAL || language.IsNULL())
        return {};

    // Windows gives the separator of European digits in every locale.
    UErrorCode status = U_ZERO_ERROR;
    // For example, "ar-EG" becomes "ar-EG-u-nu-latn".
    const std::string tag = std::string(language.GetLanguageTag()) + "-u-nu-latn";
    const icu::DecimalFormatSymbols symbols(icu::Locale::forLanguageTag(tag, status), status);
    if (U_FAILURE(status))
        return {};
    const icu::UnicodeString separator = symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    return {separator.getBuffer(), static_cast<size_t>(separator.length())};
}
