/*
 * Implements the library's converter: it copies text between the two forms, turns bytes of code
 * page 1252 into UTF-16 and holds the language settings. Both conversions check their arguments
 * and the room in the target first, end the text with a zero and set the status only on success. A
 * converter is made by MakeConverter and lives until Release.
 */
#include "Library.h"

#include <algorithm>
#include <atomic>

namespace WritingToolsLibrary {

namespace {

using namespace WritingTools;

// The library's text form is the host's UTF-16, so a conversion keeps every unit and the length.

// Code page 1252 where it differs from Latin-1, from the first such byte; 0 where it has no character.
constexpr unsigned char kFirstOwn1252Byte = 0x80;
constexpr char16_t kWindows1252[] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2014, 0x2013, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t FromWindows1252(unsigned char byte)
{
    const size_t at = size_t{byte} - kFirstOwn1252Byte;
    // Byte 0x80 is entry 0 and gives U+20AC; 0xE9 lies past the table and stands for itself. For
    // bytes below 0x80 the subtraction wraps round, so the first test is needed to reject the
    // index.
    return byte >= kFirstOwn1252Byte && at < std::size(kWindows1252) ? kWindows1252[at] : byte;
}

// The languages are the library's, shared by all its converters.
std::atomic<LanguageCode> g_current{0};
std::atomic<LanguageCode> g_fallback{0};

bool IsForm(int32_t form)
{
    return form == kLibraryForm || form == kHostForm;
}

class ConverterObject final : public Converter
{
public:
    Status Unused0() override { return kFailed; }
    Status Unused1() override { return kFailed; }
    // The object must come from new and must not be used after this call.
    void Release() override { delete this; }

    // Any code is accepted and left unchanged; only a null pointer fails.
    Status NormaliseLanguage(LanguageCode* code) override { return code ? kOk : kFailed; }
    Status Unused4() override { return kFailed; }

    Status GetCurrentLanguage(LanguageCode* code) override
    {
        if (!code)
            return kFailed;
        *code = g_current;
        return kOk;
    }

    Status Unused6() override { return kFailed; }

    Status SetFallbackLanguage(LanguageCode code) override
    {
        g_fallback = code;
        return kOk;
    }

    Status SetCurrentLanguage(LanguageCode code) override
    {
        g_current = code;
        return kOk;
    }

    Status Unused9() override { return kFailed; }
    Status Unused10() override { return kFailed; }

    Status Convert(int32_t targetForm, char16_t** target, int32_t sourceForm, const char16_t* source,
                   uint32_t* targetLength, int32_t, int32_t, int32_t, int32_t* status) override
    {
        if (!status)
            return kFailed;
        if (!IsForm(targetForm) || !IsForm(sourceForm) || !target || !*target || !source || !targetLength)
            return kFailed;
        // The length passed in is the target's room in units, and it is not updated afterwards.
        const std::u16string_view text = TextOf(source, *targetLength);
        // The terminator needs a unit of its own: with room for 8, a text of 7 passes and one of 8
        // is refused.
        if (text.size() >= *targetLength)
            return kFailed;
        std::copy(text.begin(), text.end(), *target);
        (*target)[text.size()] = 0;
        *status = kConverted;
        return kOk;
    }

    Status Unused12() override { return kFailed; }

    Status ConvertAnsi(char16_t* target, uint16_t targetLength, const char* source, int32_t sourceLength,
                       LanguageCode, uint16_t* status) override
    {
        // The test for a negative length must come before the cast, which would turn it into a
        // huge number. A target of 4 units takes at most 3 bytes.
        if (!status || !target || !source || sourceLength < 0 || static_cast<uint32_t>(sourceLength) >= targetLength)
            return kFailed;
        for (int32_t i = 0; i < sourceLength; ++i) {
            // Where char is signed, bytes from 0x80 up are negative, so they are made unsigned
            // before the lookup.
            const char16_t unit = FromWindows1252(static_cast<unsigned char>(source[i]));
            // A zero from a byte that is not zero marks a gap in the code page, such as 0x81; a
            // real zero byte passes. On this failure the units before it are already in the
            // target, without a terminator.
            if (unit == 0 && source[i] != 0)
                return kFailed;
            target[i] = unit;
        }
        target[sourceLength] = 0;
        *status = kConverted;
        return kOk;
    }
};

} // namespace

Object* MakeConverter()
{
    // The caller owns the object and gives it up through Release.
    return new ConverterObject;
}

} // namespace WritingToolsLibrary
