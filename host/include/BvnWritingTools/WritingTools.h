#pragma once

#include <cstdint>

// The objects of the writing-tools library "lgpk.dll", as its callers see them. Each object is a table of
// operations in a fixed order, shared with the library across its boundary, so the order of the virtual functions
// below is part of the interface: never reorder them, and keep the unused places. Statuses are 32-bit.
//
// Texts in the library's form are 0-terminated UTF-16, and every length or offset in them counts bytes (two per
// 16-bit unit). Languages are writing-tools codes: two ASCII letters, the first in the low byte ("US" is 21333).

namespace WritingTools {

using Status = int32_t;
using LanguageCode = uint16_t;

constexpr LanguageCode MakeLanguageCode(const char (&letters)[3])
{
    return static_cast<LanguageCode>(letters[0] | letters[1] << 8);
}

struct Guid
{
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
};

inline constexpr Guid kSpellerClass{0x68C5F40B, 0x2C45, 0x41A8, {0xBB, 0xD0, 0xBA, 0x9B, 0x1E, 0x78, 0x13, 0x35}};
inline constexpr Guid kSpellerInterface{0xD7A40005, 0x0700, 0x1500, {0xD7, 0xA3, 0xD7, 0xA3, 0xD7, 0xA3, 0xD7, 0xA3}};
/// The hyphenator and the converter come from one class.
inline constexpr Guid kLanguageToolsClass{0xFD51B46C, 0xFA02, 0x44DA, {0xAA, 0x2D, 0x38, 0xE9, 0xDF, 0x5E, 0x7E, 0xDB}};
inline constexpr Guid kHyphenatorInterface{0xD7A40005, 0x1200, 0x1500,
                                           {0xD7, 0xA3, 0xD7, 0xA3, 0xD7, 0xA3, 0xD7, 0xA3}};
inline constexpr Guid kConverterInterface{0xD7A40005, 0x0E00, 0x1500, {0xD7, 0xA3, 0xD7, 0xA3, 0xD7, 0xA3, 0xD7, 0xA3}};

/// The name of the library's one entry, an `EntryFunction`.
inline constexpr char kEntryName[] = "GetLiInterface";

/// What every request to the speller carries.
inline constexpr uint16_t kSpellerRequest = 288;

/// The speller's verdicts on a checked word.
enum Verdict : int32_t
{
    kAccepted = 0,
    kMisspelled = 1025,
    /// The word is known, but only with other capitals.
    kWrongCapitals = 1027,
    /// A rule of the user's list replaces the reported part; the speller's byte flag is then `kHasReplacement`.
    kReplaceable = 1041,
    /// The word repeats the one before it.
    kRepeated = 1045,
};
inline constexpr uint8_t kHasReplacement = 1;

enum CheckMode : uint16_t
{
    kCheck = 0,
    /// A check before the alternatives are asked for.
    kCheckForAlternatives = 1,
};

/// The kinds of entry of the user's list.
enum UserListEntry : uint16_t
{
    kUserWord = 0,
    kUserRule = 1,
};

/// The library's text forms.
enum TextForm : int32_t
{
    kLibraryForm = 10,
    kHostForm = 12,
};
/// The status of a conversion: it starts as `kConversionPending`, and only `kConverted` is success.
inline constexpr int32_t kConverted = 1;
inline constexpr int32_t kConversionPending = 2;

/// The size of the buffer that the alternatives are fetched into, in 16-bit units.
inline constexpr uint32_t kAlternativesBufferLength = 1281;

/// A hyphenator entry: twice the number of characters before a break. The entries are ascending and end at 0.
inline constexpr uint16_t kEndOfBreaks = 0;

struct LanguageRequest
{
    uint16_t request = kSpellerRequest;
    LanguageCode code = 0;
};

/// What the library's entry returns. It is not released: it lives as long as the library is loaded.
class Loader
{
public:
    /// Slot 0. Tells the library where it lives and where the user's files go; the result means nothing.
    virtual Status Initialise(const char16_t* productKey, const char16_t* toolsFolder, const char16_t* dataFolder,
                              const char16_t* userFolder) = 0;
    /// Slot 1. Not negative when *object was filled with an object that the caller releases.
    virtual Status CreateObject(const Guid& classId, const Guid& interfaceId, void** object) = 0;
    /// Slot 2.
    virtual void Release() = 0;

protected:
    ~Loader() = default;
};

using EntryFunction = Loader* (*)();

/// The first three places of every object.
class Object
{
public:
    virtual Status Unused0() = 0;
    virtual Status Unused1() = 0;
    /// Slot 2. The object is gone afterwards.
    virtual void Release() = 0;

protected:
    ~Object() = default;
};

class Speller : public Object
{
public:
    virtual Status Unused3() = 0;
    /// Slot 4. 0 when the language is selected; anything else means that it cannot be used.
    virtual Status SelectLanguage(const LanguageRequest* request, LanguageCode code) = 0;
    /// Slot 5. Called once before the release when the library is let go.
    virtual Status Terminate() = 0;
    /// Slot 6. Checks the word that starts at startOffset; the text before it is the word before, for repeats.
    /// 0 when the check ran: then *verdict, *flag and the reported part (*wordOffset from the start of the text and
    /// *byteLength) are set. A rule is reported at the first word from startOffset on that starts one.
    virtual Status Check(uint16_t request, LanguageCode code, const char16_t* text, uint16_t* byteLength,
                         uint16_t* wordOffset, uint16_t startOffset, uint16_t mode, int32_t* verdict,
                         uint8_t* flag) = 0;
    virtual Status Unused7() = 0;
    /// Slot 8. Works in place: after a check that found a rule, the buffer receives its replacement; otherwise it
    /// holds a word and receives its alternatives, each ended by 0, the list by an empty string. Never writes more
    /// than byteSize bytes.
    virtual Status GetAnswer(char16_t* buffer, uint32_t byteSize, int32_t reserved) = 0;
    virtual Status Unused9() = 0;
    virtual Status Unused10() = 0;
    virtual Status Unused11() = 0;
    virtual Status Unused12() = 0;
    virtual Status Unused13() = 0;
    virtual Status Unused14() = 0;
    virtual Status Unused15() = 0;
    virtual Status Unused16() = 0;
    /// Slot 17. Adds a word (`kUserWord`, replacement null) or a rule (`kUserRule`) for the selected language to
    /// the user's list; 0 when it was taken.
    virtual Status AddToUserList(uint16_t entry, const char16_t* word, const char16_t* reserved,
                                 const char16_t* replacement, uint16_t flags) = 0;

protected:
    ~Speller() = default;
};

class Hyphenator : public Object
{
public:
    /// Slot 3. Selects the language: 0 when it is present; anything else, negative or not, when it cannot be used.
    virtual Status SelectLanguage(LanguageCode code) = 0;
    /// Slot 4. Called once before the release when the library is let go.
    virtual Status Terminate() = 0;
    /// Slot 5. Fills at most *count entries (see `kEndOfBreaks`) and sets *count to those used, the 0 included.
    /// Not negative on success.
    virtual Status Hyphenate(const char16_t* word, uint16_t byteLength, uint16_t* entries, uint32_t* count) = 0;

protected:
    ~Hyphenator() = default;
};

class Converter : public Object
{
public:
    /// Slot 3. May put the library's own code for a language in place of *code.
    virtual Status NormaliseLanguage(LanguageCode* code) = 0;
    virtual Status Unused4() = 0;
    /// Slot 5. *code receives the current language, 0 when none was set.
    virtual Status GetCurrentLanguage(LanguageCode* code) = 0;
    virtual Status Unused6() = 0;
    /// Slot 7.
    virtual Status SetFallbackLanguage(LanguageCode code) = 0;
    /// Slot 8.
    virtual Status SetCurrentLanguage(LanguageCode code) = 0;
    virtual Status Unused9() = 0;
    virtual Status Unused10() = 0;
    /// Slot 11. Converts a 0-terminated text between the forms into *target, which holds *targetLength 16-bit
    /// units; the result keeps the source's length and is 0-terminated. *status becomes `kConverted` on success.
    virtual Status Convert(int32_t targetForm, char16_t** target, int32_t sourceForm, const char16_t* source,
                           uint32_t* targetLength, int32_t reserved1, int32_t reserved2, int32_t reserved3,
                           int32_t* status) = 0;
    virtual Status Unused12() = 0;
    /// Slot 13. Converts sourceLength bytes of code page 1252 into the library's form, 0-terminated, in a target
    /// of targetLength 16-bit units. *status becomes `kConverted` on success.
    virtual Status ConvertAnsi(char16_t* target, uint16_t targetLength, const char* source, int32_t sourceLength,
                               LanguageCode code, uint16_t* status) = 0;

protected:
    ~Converter() = default;
};

} // namespace WritingTools
