/*
 * Translates three-letter language names to and from code pages, Windows LANGIDs, writing-tools
 * codes, OpenType tags and character sets. The table kLanguages feeds both directions: the getters
 * find the row of m_name through Describe, while the setters find a row by one of its values
 * through FindFirst and keep just its name. Character sets take one more step, through kCharSets
 * to a code page and back. A lookup that finds nothing ends at kUnknown, so a getter still has a
 * row to read and a setter stores the null name. The values are not unique, so setting a language
 * from what a getter returned may give a different, earlier row.
 */
#include <BvnCharacter/GlbLang.h>

#include <Windows/CodePages.h>
#include <Windows/Locale.h>

#include <algorithm>
#include <array>

namespace {

// One row of the table. The defaults matter, because kUnknown consists of nothing else and so they
// are the answers for a language that is not listed.
struct Language
{
    CGlbLang name;
    // Zero means that there is no identifier; GetWinLangID turns it into an empty optional.
    LANGID id = 0;
    // An unlisted language reports this default, so its value needs a row in kCharSets as much as
    // the listed code pages do.
    uint32_t codePage = CP_WESTERN;
    // Two letters packed by WT, or zero in the rows that have no such code. FindFirst refuses to
    // search for zero, so those rows cannot be reached through this field.
    uint16_t writingTools = 0;
    uint32_t openType = 0;
    // Points at a string literal, so copying a row, as Describe does for its sorted table, leaves
    // the view valid.
    std::string_view tag;
};

// Packs two letters with the first in the low byte: "US" is 0x55 and 0x53, which gives 0x5355. The
// array length of 3 counts the terminating null, so a literal of another length does not compile.
constexpr uint16_t WT(const char (&letters)[3])
{
    return static_cast<uint16_t>(letters[0] | letters[1] << 8);
}

// Packs three letters the other way round, with the first in the highest byte, and fills the
// fourth byte with a space, as OpenType tags are padded: "ENG" gives 0x454E4720.
constexpr uint32_t OT(const char (&letters)[4])
{
    return static_cast<uint32_t>(letters[0] << 24 | letters[1] << 16 | letters[2] << 8 | ' ');
}

// Where rows share a code page, an identifier or a tag, the first of them is the one that it stands for.
constexpr Language kLanguages[] = {
    {CGlbLang("ENU"), 0x0409, 1252, WT("US"), OT("ENG"), "en-US"},
    {CGlbLang("ENG"), 0x0809, 1252, WT("UK"), OT("ENG"), "en-GB"},
    {CGlbLang("ENA"), 0x0C09, 1252, WT("OZ"), OT("ENG"), "en-AU"},
    {CGlbLang("ENB"), 0x2409, 1252, WT("US"), OT("ENG"), "en-029"},
    {CGlbLang("ENC"), 0x1009, 1252, WT("CE"), OT("ENG"), "en-CA"},
    {CGlbLang("ENI"), 0x1809, 1252, WT("UK"), OT("ENG"), "en-IE"},
    {CGlbLang("ENJ"), 0x2009, 1252, WT("EJ"), OT("ENG"), "en-JM"},
    {CGlbLang("ENL"), 0x2809, 1252, WT("UK"), OT("ENG"), "en-BZ"},
    {CGlbLang("ENN"), 0x4009, 1252, WT("UK"), OT("ENG"), "en-IN"},
    {CGlbLang("ENP"), 0x3409, 1252, WT("US"), OT("ENG"), "en-PH"},
    {CGlbLang("ENS"), 0x1C09, 1252, WT("UK"), OT("ENG"), "en-ZA"},
    {CGlbLang("ENT"), 0x2C09, 1252, WT("UK"), OT("ENG"), "en-TT"},
    {CGlbLang("ENW"), 0x3009, 1252, WT("UK"), OT("ENG"), "en-ZW"},
    {CGlbLang("ENZ"), 0x1409, 1252, WT("OZ"), OT("ENG"), "en-NZ"},
    {CGlbLang("AFK"), 0x0436, 1252, WT("AF"), OT("AFK"), "af-ZA"},
    {CGlbLang("ARA"), 0x0401, 1256, 0, OT("ARA"), "ar-SA"},
    {CGlbLang("ARB"), 0x3001, 1256, 0, OT("ARA"), "ar-LB"},
    {CGlbLang("ARE"), 0x0C01, 1256, 0, OT("ARA"), "ar-EG"},
    {CGlbLang("ARG"), 0x1401, 1256, 0, OT("ARA"), "ar-DZ"},
    {CGlbLang("ARH"), 0x3C01, 1256, 0, OT("ARA"), "ar-BH"},
    {CGlbLang("ARI"), 0x0801, 1256, 0, OT("ARA"), "ar-IQ"},
    {CGlbLang("ARJ"), 0x2C01, 1256, 0, OT("ARA"), "ar-JO"},
    {CGlbLang("ARK"), 0x3401, 1256, 0, OT("ARA"), "ar-KW"},
    {CGlbLang("ARL"), 0x1001, 1256, 0, OT("ARA"), "ar-LY"},
    {CGlbLang("ARM"), 0x1801, 1256, 0, OT("ARA"), "ar-MA"},
    {CGlbLang("ARO"), 0x2001, 1256, 0, OT("ARA"), "ar-OM"},
    {CGlbLang("ARQ"), 0x4001, 1256, 0, OT("ARA"), "ar-QA"},
    {CGlbLang("ARS"), 0x2801, 1256, 0, OT("ARA"), "ar-SY"},
    {CGlbLang("ART"), 0x1C01, 1256, 0, OT("ARA"), "ar-TN"},
    {CGlbLang("ARU"), 0x3801, 1256, 0, OT("ARA"), "ar-AE"},
    {CGlbLang("ARY"), 0x2401, 1256, 0, OT("ARA"), "ar-YE"},
    {CGlbLang("CAT"), 0x0403, 1252, WT("CA"), OT("CAT"), "ca-ES"},
    {CGlbLang("CHS"), 0x0804, 936, 0, OT("ZHS"), "zh-CN"},
    {CGlbLang("CHC"), 0x0804, 936, 0, OT("ZHS"), "zh-CN"},
    {CGlbLang("ZHI"), 0x1004, 936, 0, OT("ZHS"), "zh-SG"},
    {CGlbLang("CHT"), 0x0404, 950, 0, OT("ZHT"), "zh-TW"},
    {CGlbLang("CHW"), 0x0404, 950, 0, OT("ZHT"), "zh-TW"},
    {CGlbLang("ZHH"), 0x0C04, 950, 0, OT("ZHH"), "zh-HK"},
    {CGlbLang("ZHM"), 0x1404, 950, 0, OT("ZHT"), "zh-MO"},
    {CGlbLang("CSY"), 0x0405, 1250, WT("CZ"), OT("CSY"), "cs-CZ"},
    {CGlbLang("DAN"), 0x0406, 1252, WT("DK"), OT("DAN"), "da-DK"},
    {CGlbLang("DEU"), 0x0407, 1252, WT("DE"), OT("DEU"), "de-DE"},
    {CGlbLang("DEA"), 0x0C07, 1252, WT("DE"), OT("DEU"), "de-AT"},
    {CGlbLang("DEI"), 0x1407, 1252, WT("DE"), OT("DEU"), "de-LI"},
    {CGlbLang("DEL"), 0x1007, 1252, WT("DE"), OT("DEU"), "de-LU"},
    {CGlbLang("DES"), 0x0807, 1252, WT("SD"), OT("DEU"), "de-CH"},
    {CGlbLang("ELL"), 0x0408, 1253, WT("GR"), OT("ELL"), "el-GR"},
    {CGlbLang("ESN"), 0x0C0A, 1252, WT("ES"), OT("ESP"), "es-ES"},
    {CGlbLang("ESP"), 0x040A, 1252, WT("ES"), OT("ESP"), "es-ES"},
    {CGlbLang("ESM"), 0x080A, 1252, WT("EA"), OT("ESP"), "es-MX"},
    {CGlbLang("ESA"), 0x180A, 1252, WT("EA"), OT("ESP"), "es-PA"},
    {CGlbLang("ESB"), 0x400A, 1252, WT("EA"), OT("ESP"), "es-BO"},
    {CGlbLang("ESC"), 0x140A, 1252, WT("EA"), OT("ESP"), "es-CR"},
    {CGlbLang("ESD"), 0x1C0A, 1252, WT("EA"), OT("ESP"), "es-DO"},
    {CGlbLang("ESE"), 0x440A, 1252, WT("EA"), OT("ESP"), "es-SV"},
    {CGlbLang("ESF"), 0x300A, 1252, WT("EA"), OT("ESP"), "es-EC"},
    {CGlbLang("ESG"), 0x100A, 1252, WT("EA"), OT("ESP"), "es-GT"},
    {CGlbLang("ESH"), 0x480A, 1252, WT("EA"), OT("ESP"), "es-HN"},
    {CGlbLang("ESI"), 0x4C0A, 1252, WT("EA"), OT("ESP"), "es-NI"},
    {CGlbLang("ESL"), 0x340A, 1252, WT("EA"), OT("ESP"), "es-CL"},
    {CGlbLang("ESO"), 0x240A, 1252, WT("EA"), OT("ESP"), "es-CO"},
    {CGlbLang("ESR"), 0x280A, 1252, WT("EA"), OT("ESP"), "es-PE"},
    {CGlbLang("ESS"), 0x2C0A, 1252, WT("EA"), OT("ESP"), "es-AR"},
    {CGlbLang("ESU"), 0x500A, 1252, WT("EA"), OT("ESP"), "es-PR"},
    {CGlbLang("ESV"), 0x200A, 1252, WT("EA"), OT("ESP"), "es-VE"},
    {CGlbLang("ESY"), 0x380A, 1252, WT("EA"), OT("ESP"), "es-UY"},
    {CGlbLang("ESZ"), 0x3C0A, 1252, WT("EA"), OT("ESP"), "es-PY"},
    {CGlbLang("ETI"), 0x0425, 1257, 0, OT("ETI"), "et-EE"},
    {CGlbLang("EUQ"), 0x042D, 1252, 0, OT("EUQ"), "eu-ES"},
    {CGlbLang("FAR"), 0x0429, 1256, 0, OT("FAR"), "fa-IR"},
    {CGlbLang("FAI"), 0x0429, 1256, 0, OT("FAR"), "fa-IR"},
    {CGlbLang("FIN"), 0x040B, 1252, WT("SU"), OT("FIN"), "fi-FI"},
    {CGlbLang("FOS"), 0x0438, 1252, 0, OT("FOS"), "fo-FO"},
    {CGlbLang("FRA"), 0x040C, 1252, WT("FR"), OT("FRA"), "fr-FR"},
    {CGlbLang("FRB"), 0x080C, 1252, WT("FR"), OT("FRA"), "fr-BE"},
    {CGlbLang("FRC"), 0x0C0C, 1252, WT("CF"), OT("FRA"), "fr-CA"},
    {CGlbLang("FRL"), 0x140C, 1252, WT("FR"), OT("FRA"), "fr-LU"},
    {CGlbLang("FRM"), 0x180C, 1252, WT("FR"), OT("FRA"), "fr-MC"},
    {CGlbLang("FRS"), 0x100C, 1252, WT("FR"), OT("FRA"), "fr-CH"},
    {CGlbLang("GLC"), 0x0456, 1252, WT("GA"), OT("GAL"), "gl-ES"},
    {CGlbLang("HEB"), 0x040D, 1255, 0, OT("IWR"), "he-IL"},
    {CGlbLang("HRV"), 0x041A, 1250, 0, OT("HRV"), "hr-HR"},
    {CGlbLang("HUN"), 0x040E, 1250, 0, OT("HUN"), "hu-HU"},
    {CGlbLang("IND"), 0x0421, 1252, 0, OT("IND"), "id-ID"},
    {CGlbLang("ISL"), 0x040F, 1252, WT("IS"), OT("ISL"), "is-IS"},
    {CGlbLang("ITA"), 0x0410, 1252, WT("IT"), OT("ITA"), "it-IT"},
    {CGlbLang("ITS"), 0x0810, 1252, WT("IT"), OT("ITA"), "it-CH"},
    {CGlbLang("JPN"), 0x0411, 932, 0, OT("JAN"), "ja-JP"},
    {CGlbLang("KOR"), 0x0412, 949, 0, OT("KOR"), "ko-KR"},
    {CGlbLang("LTH"), 0x0427, 1257, 0, OT("LTH"), "lt-LT"},
    {CGlbLang("LVI"), 0x0426, 1257, 0, OT("LVI"), "lv-LV"},
    {CGlbLang("MSL"), 0x043E, 1252, 0, OT("MLY"), "ms-MY"},
    {CGlbLang("MSB"), 0x083E, 1252, 0, OT("MLY"), "ms-BN"},
    {CGlbLang("NLD"), 0x0413, 1252, WT("NL"), OT("NLD"), "nl-NL"},
    {CGlbLang("NLB"), 0x0813, 1252, WT("NL"), OT("NLD"), "nl-BE"},
    {CGlbLang("NOR"), 0x0414, 1252, WT("NO"), OT("NOR"), "nb-NO"},
    {CGlbLang("NON"), 0x0814, 1252, WT("NY"), OT("NYN"), "nn-NO"},
    {CGlbLang("PLK"), 0x0415, 1250, WT("PL"), OT("PLK"), "pl-PL"},
    {CGlbLang("PTG"), 0x0816, 1252, WT("PO"), OT("PTG"), "pt-PT"},
    {CGlbLang("PTB"), 0x0416, 1252, WT("BR"), OT("PTG"), "pt-BR"},
    {CGlbLang("RON"), 0x0418, 1250, 0, OT("ROM"), "ro-RO"},
    {CGlbLang("RUS"), 0x0419, 1251, WT("RU"), OT("RUS"), "ru-RU"},
    {CGlbLang("BEL"), 0x0423, 1251, 0, OT("BEL"), "be-BY"},
    {CGlbLang("BGR"), 0x0402, 1251, 0, OT("BGR"), "bg-BG"},
    {CGlbLang("KKZ"), 0x043F, 1251, 0, OT("KAZ"), "kk-KZ"},
    {CGlbLang("KYR"), 0x0440, 1251, 0, OT("KIR"), "ky-KG"},
    {CGlbLang("MKI"), 0x042F, 1251, 0, OT("MKD"), "mk-MK"},
    {CGlbLang("MON"), 0x0450, 1251, 0, OT("MNG"), "mn-MN"},
    {CGlbLang("SRB"), 0x0C1A, 1251, 0, OT("SRB"), "sr-Cyrl"},
    {CGlbLang("SRL"), 0x081A, 1250, 0, OT("SRB"), "sr-Latn"},
    {CGlbLang("TTT"), 0x0444, 1251, 0, OT("TAT"), "tt-RU"},
    {CGlbLang("UKR"), 0x0422, 1251, 0, OT("UKR"), "uk-UA"},
    {CGlbLang("SKY"), 0x041B, 1250, WT("SL"), OT("SKY"), "sk-SK"},
    {CGlbLang("SLV"), 0x0424, 1250, 0, OT("SLV"), "sl-SI"},
    {CGlbLang("SQL"), 0x041C, 1250, 0, OT("SQI"), "sq-AL"},
    {CGlbLang("SVE"), 0x041D, 1252, WT("SV"), OT("SVE"), "sv-SE"},
    {CGlbLang("SVF"), 0x081D, 1252, WT("SV"), OT("SVE"), "sv-FI"},
    {CGlbLang("SWK"), 0x0441, 1252, 0, OT("SWK"), "sw-KE"},
    {CGlbLang("THA"), 0x041E, 874, 0, OT("THA"), "th-TH"},
    {CGlbLang("TRK"), 0x041F, 1254, WT("TR"), OT("TRK"), "tr-TR"},
    {CGlbLang("AZL"), 0x042C, 1254, 0, OT("AZE"), "az-Latn"},
    {CGlbLang("AZC"), 0x082C, 1251, 0, OT("AZE"), "az-Cyrl"},
    {CGlbLang("URD"), 0x0420, 1256, 0, OT("URD"), "ur-PK"},
    {CGlbLang("UZL"), 0x0443, 1254, 0, OT("UZB"), "uz-Latn"},
    {CGlbLang("UZC"), 0x0843, 1251, 0, OT("UZB"), "uz-Cyrl"},
    {CGlbLang("VIT"), 0x042A, 1258, 0, OT("VIT"), "vi-VN"},
};

// The row for everything that is not found. It has static storage, so the lookups can return a
// reference to it just as they do to a table row.
constexpr Language kUnknown{};

// Pairs a character set with a code page. GetCharSet reads the pairs from right to left and
// SetFromCharSet from left to right.
struct CharSet
{
    uint8_t charSet;
    uint32_t codePage;
};

// Order matters where a code page appears twice: 949 gives HANGUL_CHARSET because that row comes
// before JOHAB_CHARSET, while both character sets lead to 949. A code page newly used in
// kLanguages needs a row here too, since GetCharSet counts on finding one.
constexpr CharSet kCharSets[] = {
    {ANSI_CHARSET, 1252},       {SHIFTJIS_CHARSET, 932},    {HANGUL_CHARSET, 949},      {JOHAB_CHARSET, 949},
    {GB2312_CHARSET, 936},      {CHINESEBIG5_CHARSET, 950}, {GREEK_CHARSET, 1253},      {TURKISH_CHARSET, 1254},
    {VIETNAMESE_CHARSET, 1258}, {HEBREW_CHARSET, 1255},     {ARABIC_CHARSET, 1256},     {BALTIC_CHARSET, 1257},
    {RUSSIAN_CHARSET, 1251},    {THAI_CHARSET, 874},        {EASTEUROPE_CHARSET, 1250}, {DEFAULT_CHARSET, CP_ACP},
};

// Returns the earliest row whose projected field equals the value, which makes the order of
// kLanguages part of the behaviour: 1252 gives ENU and 1251 gives RUS only because those rows
// precede the others with the same code page. Moving a row can therefore change what the setters
// choose.
template <typename Value, typename Projection>
const Language& FindFirst(Value value, Projection projection)
{
    const Language* language = std::ranges::find(kLanguages, value, projection);
    // Zero stands for an absent value and must not match. Without this test a writing-tools code
    // of 0 would select ARA, the first row that has none.
    return value != Value() && language != std::end(kLanguages) ? *language : kUnknown;
}

/// Asked for every character that is inserted, hence the sorted copy.
const Language& Describe(CGlbLang name)
{
    // The copy is sorted at compile time, so a lookup costs only the binary search. kLanguages
    // itself has to keep its order for FindFirst. Names must stay unique, because the sort does
    // not preserve the order of equal ones.
    static constexpr auto kByName = [] {
        auto sorted = std::to_array(kLanguages);
        std::ranges::sort(sorted, {}, &Language::name);
        return sorted;
    }();
    const auto language = std::ranges::lower_bound(kByName, name, {}, &Language::name);
    // The search yields the first row that is not less than the name, which for an unlisted name
    // is merely its neighbour or the end, hence both tests.
    return language != kByName.end() && language->name == name ? *language : kUnknown;
}

} // namespace

// Goes from the name to its code page and from there to the first character set with that code
// page.
uint8_t CGlbLang::GetCharSet() const
{
    // The result is dereferenced without a comparison with the end, which relies on kCharSets
    // covering the code pages of kLanguages and the default of Language.
    return std::ranges::find(kCharSets, GetCodePage(), &CharSet::codePage)->charSet;
}

uint32_t CGlbLang::GetCodePage() const
{
    return Describe(*this).codePage;
}

// Different names can share an identifier, as CHS and CHC both give 0x0804, and setting that
// identifier again yields CHS.
std::optional<LANGID> CGlbLang::GetWinLangID() const
{
    const LANGID id = Describe(*this).id;
    return id != 0 ? std::optional(id) : std::nullopt;
}

uint16_t CGlbLang::GetWTLang() const
{
    return Describe(*this).writingTools;
}

uint32_t CGlbLang::GetOpenTypeLang() const
{
    return Describe(*this).openType;
}

// The view refers to static text, so it may outlive this object. It is empty for an unlisted
// language.
std::string_view CGlbLang::GetLanguageTag() const
{
    return Describe(*this).tag;
}

// Unpacks the name from its low byte upwards, the reverse of SetFromIO_StrFmt: 0x554E45 gives 'E',
// 'N', 'U'. The table is not consulted, so an unlisted name is written out as well, and the null
// name gives an empty string.
BvnPlatform::BvnStringT CGlbLang::GetIO_StrFmt() const
{
    BvnPlatform::BvnStringT letters;
    for (BvnCharacter::LangName rest = m_name; rest != 0; rest >>= 8)
        letters += static_cast<char16_t>(rest & 0xFF);
    return letters;
}

CGlbLang CGlbLang::SetFromCharSet(int charSet)
{
    // The comparison is made as int, so a number outside the range of a byte, such as -1 or 256,
    // matches no row instead of being cut down to one that does.
    const CharSet* found = std::ranges::find(kCharSets, charSet, &CharSet::charSet);
    // DEFAULT_CHARSET passes CP_ACP on, which SetFromCodePage replaces with the system's code
    // page. A character set without a row clears the language.
    return found != std::end(kCharSets) ? SetFromCodePage(found->codePage) : *this = CGlbLang();
}

// CP_ACP is a request for the system's current code page and has to be resolved first, as no
// language row carries it. A code page that no row has clears the language.
CGlbLang CGlbLang::SetFromCodePage(uint32_t codePage)
{
    return *this = FindFirst(codePage == CP_ACP ? GetACP() : codePage, &Language::codePage).name;
}

// Tries the exact identifier first and falls back to the language without its region.
CGlbLang CGlbLang::SetFromWinLangID(LANGID id)
{
    *this = FindFirst(id, &Language::id).name;
    // PRIMARYLANGID keeps the low ten bits. 0x3809 has no row, but its primary part 0x09 matches
    // the first English row and gives ENU. The exact search must come first, or 0x0809 would give
    // ENU instead of ENG.
    if (IsNULL())
        *this = FindFirst(PRIMARYLANGID(id), [](const Language& language) { return PRIMARYLANGID(language.id); }).name;
    return *this;
}

// A code shared by several rows gives the first of them, so "UK" becomes ENG and "EA" becomes ESM.
// Zero gives the null name.
CGlbLang CGlbLang::SetFromWTLang(uint16_t code)
{
    // "EN" is English without a region.
    return *this = FindFirst(code == WT("EN") ? WT("US") : code, &Language::writingTools).name;
}

// Regions are lost here, since the rows of one language mostly share a tag: "ESP " gives ESN and
// "ARA " gives ARA, whichever region the tag came from.
CGlbLang CGlbLang::SetFromOpenTypeLang(uint32_t tag)
{
    return *this = FindFirst(tag, &Language::openType).name;
}

// Takes the text up to its first null, so a padded fixed-size buffer can be passed whole, and
// ignores case. Anything but exactly three letters from A to Z clears the language.
CGlbLang CGlbLang::SetFromIO_StrFmt(std::u16string_view letters)
{
    // A language that is not listed is kept all the same, so that it survives loading and saving.
    const BvnPlatform::BvnStringT capitals = BvnPlatform::ToUpper(letters.substr(0, letters.find(u'\0')));
    if (capitals.size() != 3 || !std::ranges::all_of(capitals, [](char16_t c) { return c >= u'A' && c <= u'Z'; }))
        return *this = CGlbLang();
    // The first letter goes into the low byte, the order that GetIO_StrFmt unpacks: "enu" becomes
    // 0x45, 0x4E and 0x55, together 0x554E45.
    return *this = CGlbLang(static_cast<BvnCharacter::LangName>(capitals[0] | capitals[1] << 8 | capitals[2] << 16));
}
