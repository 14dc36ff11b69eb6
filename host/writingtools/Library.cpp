/*
 * Gives the application a loader that creates spellers, hyphenators and converters by class and
 * interface id. Initialise turns the dictionary folder into a UTF-8 path with forward slashes and
 * keeps it behind a mutex; MakeSpeller reads it through DataFolder and yields null without an
 * existing folder, so Initialise comes before CreateObject. The text conversions and the language
 * table serve the objects that are created.
 */
#include "Library.h"

#include <BvnPlatform/String.h>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <mutex>

namespace WritingToolsLibrary {

namespace {

using namespace WritingTools;

struct Locale
{
    char code[3];
    std::string_view name;
};

// Each language's dictionaries. Dialects without dictionaries of their own have none.
constexpr Locale kLocales[] = {
    {"US", "en_US"}, {"EN", "en_US"}, {"UK", "en_GB"}, {"CE", "en_CA"}, {"OZ", "en_AU"}, {"EJ", "en_ZA"},
    {"FR", "fr_FR"}, {"CF", "fr_CA"}, {"DE", "de_DE"}, {"SD", "de_CH"}, {"KD", "de_DE"}, {"IT", "it_IT"},
    {"ES", "es_ES"}, {"EA", "es_MX"}, {"PO", "pt_PT"}, {"BR", "pt_BR"}, {"NL", "nl_NL"}, {"DK", "da_DK"},
    {"SV", "sv_SE"}, {"NY", "nb_NO"}, {"SU", "fi_FI"}, {"PL", "pl_PL"}, {"CZ", "cs_CZ"}, {"RU", "ru_RU"},
    {"GR", "el_GR"}, {"TR", "tr_TR"}, {"CA", "ca_ES"}, {"AF", "af_ZA"}, {"GA", "gl_ES"}, {"IS", "is_IS"},
    {"SL", "sk_SK"},
};

std::mutex g_mutex;
std::string g_dataFolder;
/// The longest folder that the library is told of, in 16-bit units.
constexpr size_t kLongestFolder = 4096;

class LibraryLoader final : public Loader
{
public:
    Status Initialise(const char16_t*, const char16_t*, const char16_t* dataFolder, const char16_t*) override
    {
        // A null folder leaves the one set before in place.
        if (dataFolder)
            SetDataFolder(TextOf(dataFolder, kLongestFolder));
        return kOk;
    }

    Status CreateObject(const Guid& classId, const Guid& interfaceId, void** object) override
    {
        if (!object)
            return kFailed;
        *object = Make(classId, interfaceId);
        // Unknown ids and a maker that returns null both fail here, with *object already null.
        return *object ? kOk : kFailed;
    }

    // The loader is a static of GetLiInterface, so nothing is freed.
    void Release() override {}

private:
    static Object* Make(const Guid& classId, const Guid& interfaceId)
    {
        if (classId == kSpellerClass && interfaceId == kSpellerInterface)
            return MakeSpeller();
        if (classId == kLanguageToolsClass && interfaceId == kHyphenatorInterface)
            return MakeHyphenator();
        if (classId == kLanguageToolsClass && interfaceId == kConverterInterface)
            return MakeConverter();
        return nullptr;
    }
};

} // namespace

std::string DataFolder()
{
    const std::lock_guard lock(g_mutex);
    return g_dataFolder;
}

void SetDataFolder(std::u16string_view folder)
{
    std::string path = ToUtf8(folder);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // Callers append "hunspell/" directly: "D:\Dict" is stored as "D:/Dict/". An empty folder
    // stays empty, since a lone "/" would mean the root.
    if (!path.empty() && path.back() != '/')
        path += '/';
    const std::lock_guard lock(g_mutex);
    g_dataFolder = path;
}

std::string_view LocaleOf(LanguageCode code)
{
    for (const Locale& locale : kLocales)
        if (MakeLanguageCode(locale.code) == code)
            return locale.name;
    return {};
}

std::string ToUtf8(std::u16string_view text)
{
    return BvnPlatform::ToUtf8(text);
}

std::u16string FromUtf8(std::string_view text)
{
    const icu::UnicodeString units = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    return std::u16string(units.getBuffer(), units.length());
}

std::u16string ToLower(std::u16string_view text)
{
    icu::UnicodeString units(text.data(), static_cast<int32_t>(text.size()));
    // The root locale keeps keys independent of the system language: "I" becomes "i" even on a
    // Turkish system. The length may change, as U+0130 becomes two units.
    units.toLower(icu::Locale::getRoot());
    return std::u16string(units.getBuffer(), units.length());
}

std::u16string_view TextOf(const char16_t* text, size_t limit)
{
    size_t length = 0;
    // The limit is tested first, so text[limit] is never read. The result points into the caller's
    // buffer and must not outlive it.
    while (length < limit && text[length] != 0)
        ++length;
    return {text, length};
}

} // namespace WritingToolsLibrary

extern "C" __attribute__((visibility("default"))) WritingTools::Loader* GetLiInterface()
{
    static WritingToolsLibrary::LibraryLoader loader;
    return &loader;
}
