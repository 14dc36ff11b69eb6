/*
 * Converts between UTF-16 and Windows code pages. The symbol page is mapped by arithmetic; the
 * others go through ICU converters, which each thread opens on demand and reuses. Callbacks on
 * those converters write a substitute for what cannot be converted, so bad input does not stop a
 * conversion, while other ICU failures are thrown as exceptions.
 */
#include <Windows/CodePages.h>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

using BvnPlatform::BvnStringT;

constexpr uint32_t kShiftJis = 932;
constexpr char16_t kSymbolBase = 0xF000;
constexpr char16_t kFirstSymbolByte = 0x20;
constexpr char16_t kReplacement = 0xFFFD;
constexpr char kLacking = '?';

struct CodePage
{
    uint32_t number;
    const char* converter;
    bool doubleByte = false;
};

// The first also serves for pages that are not listed.
constexpr CodePage kCodePages[] = {
    {1252, "windows-1252"},     {874, "windows-874"},       {932, "windows-932", true}, {936, "windows-936", true},
    {949, "windows-949", true}, {950, "windows-950", true}, {1250, "windows-1250"},     {1251, "windows-1251"},
    {1253, "windows-1253"},     {1254, "windows-1254"},     {1255, "windows-1255"},     {1256, "windows-1256"},
    {1257, "windows-1257"},     {1258, "windows-1258"},
};

const CodePage& FindCodePage(uint32_t number)
{
    // The system's default page is resolved to its real number before the search. The result
    // refers into the table itself, which ConverterFor relies on to work out an index.
    const auto* page = std::ranges::find(kCodePages, number == CP_ACP ? GetACP() : number, &CodePage::number);
    return page != std::end(kCodePages) ? *page : kCodePages[0];
}

void Check(UErrorCode status)
{
    if (U_FAILURE(status))
        throw std::runtime_error(u_errorName(status));
}

void ReplaceBadBytes(const void*, UConverterToUnicodeArgs* args, const char*, int32_t, UConverterCallbackReason reason,
                     UErrorCode* status)
{
    // Higher reasons tell of a reset, close or clone of the converter; there is no character to
    // replace then.
    if (reason > UCNV_IRREGULAR)
        return;
    *status = U_ZERO_ERROR;
    // ICU enters the callback with the error already set and writes nothing while the status is a
    // failure, so it has to be cleared before this call.
    ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, status);
}

/// ICU's own substitution drops invisible characters, which would leave a character with no bytes at all.
void ReplaceLackingCharacter(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32,
                             UConverterCallbackReason reason, UErrorCode* status)
{
    if (reason > UCNV_IRREGULAR)
        return;
    *status = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, &kLacking, 1, 0, status);
}

/// Converters have state and are slow to open, so each thread keeps its own.
UConverter* ConverterFor(uint32_t number)
{
    thread_local std::array<icu::LocalUConverterPointer, std::size(kCodePages)> converters;

    const CodePage& page = FindCodePage(number);
    // The entry's position in the table is the cache slot, so an unlisted page shares the
    // converter of the first entry.
    icu::LocalUConverterPointer& converter = converters[static_cast<size_t>(&page - kCodePages)];
    if (converter.isNull()) {
        // ICU calls do nothing once the status has failed, so one check after all three is enough.
        // A failed open leaves the slot null, and the next call tries again.
        UErrorCode status = U_ZERO_ERROR;
        converter.adoptInstead(ucnv_open(page.converter, &status));
        ucnv_setToUCallBack(converter.getAlias(), ReplaceBadBytes, nullptr, nullptr, nullptr, &status);
        ucnv_setFromUCallBack(converter.getAlias(), ReplaceLackingCharacter, nullptr, nullptr, nullptr, &status);
        Check(status);
    }
    return converter.getAlias();
}

BvnStringT FromSymbolBytes(std::string_view bytes)
{
    BvnStringT text;
    // Byte 0x41 becomes U+F041, while control bytes such as 0x0A keep their value. Reading as
    // uint8_t keeps bytes from 0x80 up from turning negative.
    for (const uint8_t byte : bytes)
        text += static_cast<char16_t>(byte < kFirstSymbolByte ? byte : kSymbolBase + byte);
    return text;
}

std::string ToSymbolBytes(std::u16string_view text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size();) {
        UChar32 c = 0;
        // A surrogate pair is read as one character, so it yields one question mark and not two.
        U16_NEXT(text, i, text.size(), c);
        const bool inPage = c < kFirstSymbolByte || (c >= kSymbolBase + kFirstSymbolByte && c <= kSymbolBase + 0xFF);
        // The cast keeps the low byte, which undoes the offset: U+F041 gives 0x41.
        bytes += inPage ? static_cast<char>(c) : kLacking;
    }
    return bytes;
}

} // namespace

bool IsDoubleByteCodePage(uint32_t codePage)
{
    return FindCodePage(codePage).doubleByte;
}

bool IsDBCSLeadByteEx(uint32_t codePage, uint8_t byte)
{
    const CodePage& page = FindCodePage(codePage);
    // Shift JIS keeps the middle of the range for its one-byte katakana.
    if (page.number == kShiftJis)
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    // A single-byte page has no lead bytes, whatever the value.
    return page.doubleByte && byte >= 0x81 && byte <= 0xFE;
}

BvnStringT MultiByteToWideChar(uint32_t codePage, std::string_view bytes)
{
    if (codePage == CP_SYMBOL)
        return FromSymbolBytes(bytes);

    // There is room for one unit per byte. A result that fills it exactly leaves no place for a
    // terminator, which ICU reports as a warning that Check lets pass; a longer one would be a
    // failure and throw.
    BvnStringT text(bytes.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const auto size = static_cast<int32_t>(bytes.size());
    const int32_t length = ucnv_toUChars(ConverterFor(codePage), text.data(), size, bytes.data(), size, &status);
    Check(status);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string WideCharToMultiByte(uint32_t codePage, std::u16string_view text)
{
    if (codePage == CP_SYMBOL)
        return ToSymbolBytes(text);

    // Two bytes are reserved per unit, so three units get six bytes, and the string is then cut to
    // the length that ICU reports.
    std::string bytes(2 * text.size(), '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(ConverterFor(codePage), bytes.data(), static_cast<int32_t>(bytes.size()),
                                           text.data(), static_cast<int32_t>(text.size()), &status);
    Check(status);
    bytes.resize(static_cast<size_t>(length));
    return bytes;
}
