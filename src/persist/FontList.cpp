#include "persist/FontList.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include <BvnUtl/List.h>
#include <BvnUtl/Memory.h>
#include <QmkFnt/FontManager.h>
#include <QmkFnt/FontMapping.h>
#include <Windows/CodePages.h>

#include "chars/Utf16.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"
#include "persist/StreamVersion.h"

namespace {

using BvnPlatform::BvnStringT;

// Every record form starts with the font number, the font style and the PANOSE classification.
constexpr size_t kPanoseBytes = std::tuple_size_v<PANOSE>;
constexpr size_t kHeadBytes = 4 + 4 + kPanoseBytes;

/// A record needs at least the font number and style to mean anything.
constexpr size_t kShortestRecord = 8;

/// Names are cut to this many characters in the newer forms, as the font manager's mapping expects.
constexpr size_t kNameCharacters = 31;

// Stream versions below 5: the face name, narrow, with its terminator.
constexpr size_t kOldNameBytes = 34;

// Stream version 5.
constexpr size_t kCharSetNameBytes = 32;
constexpr size_t kCharSetGapBytes = 2;
constexpr size_t kCharSetSecondNameBytes = 35;

// Stream versions 6 and later, names in UTF-16.
constexpr size_t kWideNameUnits = 32;
constexpr size_t kWideGapBytes = 4;
constexpr size_t kPostScriptUnits = 66;
/// Older writers of the wide form stopped before the technology.
constexpr size_t kWideRecordWithTechnology = 156;

constexpr size_t kNarrowRecordBytes = kHeadBytes + kOldNameBytes;
constexpr size_t kCharSetRecordBytes =
    kHeadBytes + kCharSetNameBytes + kCharSetGapBytes + 1 + kCharSetSecondNameBytes;
constexpr size_t kWideRecordBytes =
    kHeadBytes + 2 * kWideNameUnits * sizeof(char16_t) + kWideGapBytes + 2 + 4 + kPostScriptUnits * sizeof(char16_t);
static_assert(kNarrowRecordBytes == 52 && kCharSetRecordBytes == 88 && kWideRecordBytes == 288);

enum class RecordForm
{
    Narrow,         ///< 52 bytes.
    NarrowCharSet,  ///< 88 bytes.
    Wide,           ///< 288 bytes.
};

RecordForm FormFor(int streamVersion)
{
    if (streamVersion < streamversion::kNarrowFontRecordWithCharSet)
        return RecordForm::Narrow;
    return streamVersion < streamversion::kWideFontRecord ? RecordForm::NarrowCharSet : RecordForm::Wide;
}

uint32_t CodePageOfCharSet(uint8_t charSet)
{
    if (charSet == SYMBOL_CHARSET)
        return CP_SYMBOL;
    const CGlbLang language = CGlbLang().SetFromCharSet(charSet);
    return language == CGlbLang() ? GetACP() : language.GetCodePage();
}

uint8_t CharSetOfCodePage(uint32_t codePage)
{
    if (codePage == CP_SYMBOL)
        return SYMBOL_CHARSET;
    const CGlbLang language = CGlbLang().SetFromCodePage(codePage);
    return language == CGlbLang() ? ANSI_CHARSET : language.GetCharSet();
}

/// The code page in which a name is written for a font of that code page. A symbol font's code page holds symbols,
/// not letters, so its name is written in the Western one.
uint32_t NameCodePage(uint32_t codePage)
{
    return codePage == CP_SYMBOL ? CP_WESTERN : codePage;
}

/// The first code units of the text, without splitting a surrogate pair.
std::u16string_view FirstUnits(std::u16string_view text, size_t units)
{
    if (text.size() <= units)
        return text;
    const bool splitsPair = units > 0 && IsLeadSurrogate(text[units - 1]);
    return text.substr(0, splitsPair ? units - 1 : units);
}

/// The text in the code page, cut after whole characters to at most `maxBytes`.
std::string NarrowName(std::u16string_view text, uint32_t codePage, size_t maxBytes)
{
    const std::string bytes = WideCharToMultiByte(codePage, text);
    const bool doubleByte = IsDoubleByteCodePage(codePage);
    size_t end = 0;
    while (end < bytes.size()) {
        const size_t length =
            doubleByte && IsDBCSLeadByteEx(codePage, static_cast<uint8_t>(bytes[end])) ? size_t{2} : size_t{1};
        if (end + length > maxBytes)
            break;
        end += length;
    }
    return bytes.substr(0, end);
}

/// A name in a field of its own size: the text, a terminator, and zero to the end.
void NarrowField(ByteWriter& out, std::string_view name, size_t fieldBytes)
{
    const size_t used = std::min(name.size(), fieldBytes - 1);
    out.Bytes(std::span(reinterpret_cast<const uint8_t*>(name.data()), used));
    out.Zeros(fieldBytes - used);
}

void WideField(ByteWriter& out, std::u16string_view name, size_t fieldUnits)
{
    const std::u16string_view used = FirstUnits(name, fieldUnits - 1);
    out.Utf16(used);
    out.Zeros((fieldUnits - used.size()) * sizeof(char16_t));
}

/// What the font manager says of a font that a record describes.
struct FontFacts
{
    BvnStringT face;
    /// The family that shows the face, which a mapping falls back on when the face itself is not installed.
    BvnStringT secondName;
    uint8_t charSet = ANSI_CHARSET;
    /// The code page in which the narrow forms write the face's name.
    uint32_t nameCodePage = 0;
    FONTTECH technology = FONTTECH::Any;
    PANOSE panose{};
};

std::optional<FontFacts> FactsOf(int typeNum)
{
    const std::optional<NVKFACE> face = NVKGetFace(typeNum);
    if (!face || face->typeNum <= 0)
        return std::nullopt;
    FontFacts facts;
    facts.face = face->name;
    facts.secondName = face->secondName;
    facts.charSet = NVKGetCharSet(typeNum).value_or(face->charSet);
    facts.nameCodePage = NameCodePage(NVKGetCodePage(typeNum).value_or(CodePageOfCharSet(facts.charSet)));
    facts.technology = face->technology;
    facts.panose = NVKGetPanoseNumber(typeNum).value_or(PANOSE{});
    return facts;
}

void WriteHead(ByteWriter& out, int typeNum, FONTSTYLE style, const FontFacts& facts)
{
    out.I32(typeNum);
    out.U32(style.ToWord());
    out.Bytes(facts.panose);
}

std::vector<uint8_t> NarrowRecord(int typeNum, FONTSTYLE style, const FontFacts& facts)
{
    // The oldest form names the face as the script of its character set knows it.
    const BvnStringT face =
        WFontNameScriptCharSet::MapFontCharsetToFontScript(facts.face, facts.charSet).value_or(facts.face);
    ByteWriter out;
    WriteHead(out, typeNum, style, facts);
    NarrowField(out, NarrowName(face, facts.nameCodePage, kOldNameBytes - 1), kOldNameBytes);
    return out.Take();
}

std::vector<uint8_t> NarrowCharSetRecord(int typeNum, FONTSTYLE style, const FontFacts& facts)
{
    ByteWriter out;
    WriteHead(out, typeNum, style, facts);
    const std::u16string_view face = FirstUnits(facts.face, kNameCharacters);
    NarrowField(out, NarrowName(face, facts.nameCodePage, kCharSetNameBytes - 1), kCharSetNameBytes);
    out.Zeros(kCharSetGapBytes);
    out.U8(facts.charSet);
    NarrowField(out, {}, kCharSetSecondNameBytes);
    return out.Take();
}

std::vector<uint8_t> WideRecord(int typeNum, FONTSTYLE style, const FontFacts& facts)
{
    ByteWriter out;
    WriteHead(out, typeNum, style, facts);
    WideField(out, FirstUnits(facts.face, kNameCharacters), kWideNameUnits);
    out.Zeros(kWideGapBytes);
    out.U8(facts.charSet);
    out.Zeros(1);
    WideField(out, FirstUnits(facts.secondName, kNameCharacters), kWideNameUnits);
    out.I32(static_cast<int32_t>(facts.technology));
    WideField(out, NVKGetPostScriptFaceName(typeNum, style).value_or(BvnStringT{}), kPostScriptUnits);
    return out.Take();
}

/// Whether the list already names the font in this style; the reserved bit of the style does not count.
bool IsListed(HostMemoryBlock* list, int typeNum, FONTSTYLE style)
{
    const int32_t count = LIST_LSize(list);
    for (int32_t index = 0; index < count; ++index) {
        ByteReader record(LIST_LGetIth(list, index));
        const int32_t listedNumber = record.I32();
        const FONTSTYLE listedStyle = FONTSTYLE::FromWord(record.U32());
        if (record.Ok() && listedNumber == typeNum && listedStyle == style)
            return true;
    }
    return false;
}

using RecordMaker = std::vector<uint8_t> (*)(int, FONTSTYLE, const FontFacts&);

template <RecordMaker makeRecord> int ListFont(int typeNum, FONTSTYLE style, void* context)
{
    HostMemoryBlock* list = static_cast<HostMemoryBlock*>(context);
    const std::optional<FontFacts> facts = FactsOf(typeNum);
    if (!facts || IsListed(list, typeNum, style))
        return 1;
    const std::vector<uint8_t> record = makeRecord(typeNum, style, *facts);
    return LIST_Push(list, record.data(), static_cast<uint32_t>(record.size())) ? 1 : 0;
}

// Reading the records of a loaded list.

/// A name field up to its first zero, or to the end of the field.
std::string_view NarrowText(std::span<const uint8_t> field)
{
    const auto end = std::ranges::find(field, uint8_t{0});
    return {reinterpret_cast<const char*>(field.data()), static_cast<size_t>(end - field.begin())};
}

BvnStringT WideText(std::span<const uint8_t> field)
{
    ByteReader reader(field);
    BvnStringT text;
    while (reader.Remaining() >= sizeof(char16_t)) {
        const char16_t unit = reader.U16();
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

/// A font as a record of some form describes it, for the font manager to find.
struct StoredFont
{
    int32_t typeNum = 0;
    FONTSTYLE style{};
    PANOSE panose{};
    BvnStringT face;
    BvnStringT secondName;
    uint8_t charSet = ANSI_CHARSET;
    FONTTECH technology = FONTTECH::Any;
};

/// The record, zero-padded to the size of its form, so that a short record reads as one whose tail is empty.
std::vector<uint8_t> Padded(std::span<const uint8_t> record, size_t formBytes)
{
    std::vector<uint8_t> bytes(std::max(record.size(), formBytes));
    std::ranges::copy(record, bytes.begin());
    return bytes;
}

std::optional<StoredFont> DecodeRecord(std::span<const uint8_t> record, RecordForm form, uint32_t codePage)
{
    if (record.size() < kShortestRecord)
        return std::nullopt;
    const size_t formBytes = form == RecordForm::Narrow          ? kNarrowRecordBytes
                             : form == RecordForm::NarrowCharSet ? kCharSetRecordBytes
                                                                 : kWideRecordBytes;
    const std::vector<uint8_t> bytes = Padded(record, formBytes);
    ByteReader in(bytes);
    StoredFont font;
    font.typeNum = in.I32();
    font.style = FONTSTYLE::FromWord(in.U32());
    std::ranges::copy(in.Bytes(kPanoseBytes), font.panose.begin());

    switch (form) {
    case RecordForm::Narrow:
        font.face = MultiByteToWideChar(NameCodePage(codePage), NarrowText(in.Bytes(kOldNameBytes)));
        font.charSet = CharSetOfCodePage(codePage);
        break;
    case RecordForm::NarrowCharSet: {
        const std::span<const uint8_t> face = in.Bytes(kCharSetNameBytes);
        in.Skip(kCharSetGapBytes);
        font.charSet = in.U8();
        const uint32_t ownCodePage = NameCodePage(CodePageOfCharSet(font.charSet));
        font.face = MultiByteToWideChar(ownCodePage, NarrowText(face));
        font.secondName = MultiByteToWideChar(ownCodePage, NarrowText(in.Bytes(kCharSetSecondNameBytes)));
        break;
    }
    case RecordForm::Wide:
        font.face = WideText(in.Bytes(kWideNameUnits * sizeof(char16_t)));
        in.Skip(kWideGapBytes);
        font.charSet = in.U8();
        in.Skip(1);
        font.secondName = WideText(in.Bytes(kWideNameUnits * sizeof(char16_t)));
        const int32_t technology = in.I32();
        if (record.size() >= kWideRecordWithTechnology)
            font.technology = static_cast<FONTTECH>(technology);
        break;
    }
    return font;
}

/// Ends the font manager's mapping, however the table building ends.
class MappingScope
{
public:
    MappingScope() : m_mapping(NVKBeginMapFonts()) {}
    MappingScope(const MappingScope&) = delete;
    MappingScope& operator=(const MappingScope&) = delete;
    ~MappingScope()
    {
        if (m_mapping)
            NVKEndMapFonts(m_mapping);
    }

    std::vector<FONTMAPINFO>* Get() const { return m_mapping; }

private:
    std::vector<FONTMAPINFO>* m_mapping;
};

class LockScope
{
public:
    explicit LockScope(HostMemoryBlock* block) : m_block(block) { MEMMANLock(block); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;
    ~LockScope() { MEMMANUnlock(m_block); }

private:
    HostMemoryBlock* m_block;
};

} // namespace

void HostListDeleter::operator()(HostMemoryBlock* list) const
{
    LIST_Dtor(list);
}

void HostMemoryDeleter::operator()(HostMemoryBlock* block) const
{
    MEMMANFree(block);
}

HostList MakeFontList()
{
    return HostList(LIST_Ctor());
}

StyleFontCallback FontRecordWriterFor(int streamVersion)
{
    switch (FormFor(streamVersion)) {
    case RecordForm::Narrow: return &ListFont<&NarrowRecord>;
    case RecordForm::NarrowCharSet: return &ListFont<&NarrowCharSetRecord>;
    case RecordForm::Wide: break;
    }
    return &ListFont<&WideRecord>;
}

bool ListFontsForSave(const TextImp& text)
{
    TEXTINFO& info = text.GetThreadInfo();
    if (!info.OwnsStyleList())
        return true;
    HostList ownList;
    HostMemoryBlock* list = info.fontList.get();
    if (!list) {
        ownList = MakeFontList();
        list = ownList.get();
        if (!list)
            return false;
    }
    return text.Enumerate(list, FontRecordWriterFor(info.streamVersion), FontEnumeration::AllScripts);
}

namespace {

/// Asks the mapping about each stored font; empty when a record cannot be read.
std::optional<FontMappingTable> TableOfStoredFonts(HostMemoryBlock* list, int32_t count, RecordForm form,
                                                   unsigned codePage, std::vector<FONTMAPINFO>* mapping)
{
    FontMappingTable table(static_cast<size_t>(count));
    for (int32_t index = 0; index < count; ++index) {
        const std::optional<StoredFont> font = DecodeRecord(LIST_LGetIth(list, index), form, codePage);
        if (!font)
            return std::nullopt;
        FontMappingEntry& entry = table[static_cast<size_t>(index)];
        entry.oldTypeNum = font->typeNum;
        entry.oldStyle = font->style;
        entry.oldFaceName = font->face;
        entry.oldCharSet = font->charSet;
        entry.key = NVKAddFontInfoToBeMapped(mapping, font->face, font->charSet, font->style, font->panose,
                                             font->secondName, font->technology, nullptr, nullptr);
    }
    return table;
}

/// A font that the mapping passed over keeps what it had, rather than a number that is no face.
void TakeMappedFonts(FontMappingTable& table, const std::vector<FONTMAPINFO>& mapping)
{
    for (FontMappingEntry& entry : table) {
        int newTypeNum = 0;
        FONTSTYLE newStyle{};
        if (NVKGetFontMapping(&mapping, entry.key, &newTypeNum, &newStyle)) {
            entry.newTypeNum = newTypeNum;
            entry.newStyle = newStyle;
            const auto info = std::ranges::find(mapping, entry.key, &FONTMAPINFO::key);
            entry.replaced = info != mapping.end() && info->replaced;
        } else {
            entry.newTypeNum = entry.oldTypeNum;
            entry.newStyle = entry.oldStyle;
        }
    }
}

} // namespace

std::optional<FontMappingTable> BuildFontMappingTable(HostMemoryBlock* list, int streamVersion, unsigned codePage,
                                                      const IBavinCmn_Doc* document)
{
    if (!list)
        return FontMappingTable{};
    const LockScope locked(list);
    const int32_t count = LIST_LSize(list);
    if (count < 0)
        return std::nullopt;
    if (count == 0)
        return FontMappingTable{};

    const MappingScope mapping;
    if (!mapping.Get())
        return std::nullopt;
    std::optional<FontMappingTable> table =
        TableOfStoredFonts(list, count, FormFor(streamVersion), codePage, mapping.Get());
    if (!table)
        return std::nullopt;

    constexpr int kInteractive = 1;
    constexpr int kWarnUser = 1;
    constexpr int kRemapFaces = 2;
    int replaced = 0;
    const uint32_t mapped = NVKMapFontsEx(mapping.Get(), NVKGetDefaultReplaceFontsMode(kInteractive), document,
                                          &replaced, kWarnUser, kRemapFaces);
    if (mapped == kFontMappingFailed)
        return std::nullopt;
    TakeMappedFonts(*table, *mapping.Get());
    return table;
}
