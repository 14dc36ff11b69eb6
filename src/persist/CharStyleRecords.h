#pragma once

#include <BvnCharacter/GlbLang.h>
#include <QmkTxt/BlockIO.h>

#include <cstdint>
#include <memory>
#include <vector>

class CHARACTERARRAY;
class CHARINFO;
class TextStreamReader;
class TextStreamWriter;
class TXT_Attributes;
struct TEXTINFO;
namespace Styles {
class StyleSheet;
}

// The records of a paragraph's style entries in a text stream. Each form stores the font of one language category, that
// of the entry's own language, except the JSON form of the newest versions, which holds the whole style.

/// What the reader of an entry needs to know of the stream and of the document.
struct CharStyleReading
{
    int streamVersion = 0;
    QmkTxt::TextReadMetaData metaData{};
    /// Loads inline graphics; may be null, and an entry with a graphic then fails.
    TEXTINFO* textInfo = nullptr;
    /// The code page that text of old versions is taken to be in.
    uint32_t loaderCodePage = 0;
    /// Null for none. Fills and outlines can then not be bound at once, and JSON styles find no parents.
    const Styles::StyleSheet* styleSheet = nullptr;
    /// What an entry of the versions that may store a language takes when its record stores none.
    CGlbLang fallbackLanguage{};
};

/// What the writer of an entry needs: the paragraph's attributes give the font style that the entry shows.
struct CharStyleWriting
{
    int streamVersion = 0;
    const TXT_Attributes* paraAttrs = nullptr;
    const Styles::StyleSheet* styleSheet = nullptr;
    /// The language that a reader gives an entry whose record stores none; null where that is not known.
    CGlbLang fallbackLanguage{};
};

/// The 36-byte record of the 16-bit form.
bool ReadCharStyle16(TextStreamReader& in, CHARINFO& entry);
bool WriteCharStyle16(TextStreamWriter& out, const CHARINFO& entry, const TXT_Attributes& paraAttrs);

/// The record of a stream version from 0 on. The entry is emptied first; its count is the stored one.
bool ReadCharStyle32(TextStreamReader& in, CHARINFO& entry, const CharStyleReading& reading);
bool WriteCharStyle32(TextStreamWriter& out, const CHARINFO& entry, const CharStyleWriting& writing);

/// The table that versions 3 and 4 write in place of the paragraph's, whose readers knew no inherited font properties:
/// the entries of the characters of one language category spell out the paragraph's, and the characters of that
/// category on entry 0 get an entry of their own, the last one.
struct LegacyStyleTable
{
    std::vector<std::unique_ptr<CHARINFO>> entries;
    /// Where the characters of the served category that are on entry 0 go; -1 when there are none.
    int32_t baseStandIn = -1;
    CGlbLang::LangCat served = CGlbLang::LangCat::Latin;

    bool IsEmpty() const { return entries.empty(); }
};

/// Empty when the version writes the table as it is.
LegacyStyleTable PrepareLegacyStyleTable(const CHARACTERARRAY& chars, int streamVersion,
                                         const TXT_Attributes& paraAttrs);

/// A copy of the entry in the target language, which shows there what the entry holds in the category of `shown`.
std::unique_ptr<CHARINFO> CopyInLanguage(const CHARINFO& entry, CGlbLang shown, CGlbLang target);

/// The language of a code page, or of the system's when that page is not the language's own.
CGlbLang LanguageOfLoaderCodePage(uint32_t codePage);
