// A paragraph's characters and their style table as a record of a text stream, in every stream version.

#include "chars/CharacterArray.h"
#include "glyphs/GlyphCluster.h"
#include "persist/CharStyleRecords.h"
#include "persist/StoredCodePages.h"
#include "persist/TextStream.h"

#include <BvnMath/Rounding.h>
#include <QmkFnt/Font.h>
#include <QmkTxt/Attributes.h>
#include <QmkTxt/PropertyKeys.h>
#include <QmkUtl/Conversions.h>
#include <Windows/CodePages.h>
#include <Windows/Locale.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace {

using KernInfo = CHARACTERARRAY::KernInfo;

using textstream::Bit;

// What the stream versions change.
constexpr int kLastOldRecordVersion = 1;
constexpr int kLastPlainGraphicVersion = 2;
constexpr int kLastPlainFieldMarkerVersion = 4;
constexpr int kLastLegacyLanguageVersion = 4;
constexpr int kLastBufferedVersion = 5;
constexpr int kFirstLoweringVersion = 2;
constexpr int kLastLoweringVersion = 6;
/// Before this version bullets are kept to what the symbol code page can say.
constexpr int kFirstFreeBulletVersion = 14;
/// From this version on characters are written as they stand.
constexpr int kFirstUnchangedVersion = std::max(kFirstFreeBulletVersion, kLastLoweringVersion + 1);

/// The table of a stream is at most this long, though a character names only the first 4096 entries.
constexpr uint32_t kMaxStoredCharInfos = 16383;
/// Lines keep 16-bit character indexes.
constexpr uint32_t kMaxStoredCharacters = std::numeric_limits<int16_t>::max();
/// What the 16-bit records can name.
constexpr int32_t kMaxStyleIndex16 = 0xFF;

constexpr size_t kRecord16Size = 8;
constexpr size_t kOldRecordSize = 12;
constexpr size_t kRecordSize = 8;
constexpr size_t kKernRecordSize = 24;

constexpr uint32_t kTwelveBits = 0xFFF;
constexpr uint32_t kFourBits = 0xF;
constexpr uint32_t kTwoBits = 0x3;

/// The character word of the 16-bit form.
namespace Flags16 {
constexpr int kStyleShift = 4;
constexpr int kKindShift = 12;
constexpr uint16_t Bullet = 1 << kKindShift;
} // namespace Flags16

/// The character word of versions 0 and 1.
namespace OldWord {
constexpr int kKernShift = 4;
constexpr int kStyleShift = 16;
/// A right-to-left plain character or drop cap.
constexpr uint8_t kRightToLeft = 6;
} // namespace OldWord

/// The character word from version 2 on.
namespace Word {
/// The code takes two bytes, or from version 6 on an even number of bytes.
constexpr uint32_t Wide = Bit(0);
constexpr int kKindShift = 1;
constexpr int kKernShift = 5;
constexpr int kStyleShift = 17;
constexpr int kAuxiliaryShift = 29;
constexpr uint32_t Ignored = Bit(31);
constexpr uint8_t kRightToLeftPlain = 8;
constexpr uint8_t kRightToLeftDropCap = 9;
} // namespace Word

/// The second word of versions 6 and later.
namespace SecondWord {
/// Two more bytes of code.
constexpr uint32_t Long = Bit(0);
constexpr uint32_t GlyphIndex = Bit(1);
} // namespace SecondWord

/// From version 6 on a code takes one or two bytes, and two more when the second word says so.
constexpr size_t kShortCodePart = sizeof(uint8_t);
constexpr size_t kWideCodePart = sizeof(uint16_t);
constexpr size_t kLongCodeExtra = sizeof(uint16_t);
constexpr size_t kMaxCodeLength = kWideCodePart + kLongCodeExtra;

size_t CodeLength(uint32_t word, uint32_t second)
{
    return ((word & Word::Wide) ? kWideCodePart : kShortCodePart) + ((second & SecondWord::Long) ? kLongCodeExtra : 0);
}

/// The old forms decode in code page 0, and a bullet must keep to the symbol page.
constexpr uint32_t kLegacyCodePage = CP_ACP;
/// What stands for a bullet that the symbol page cannot hold.
constexpr char kBulletStandInByte = static_cast<char>(159);
/// A lowered space is kerned in twentieths of the width of a space.
constexpr int32_t kKernStepsPerSpace = 20;
constexpr uint16_t kLastAsciiCode = 0x7F;

constexpr CGlbLang kEnglish{"ENU"};
constexpr CGlbLang kHebrew{"HEB"};
constexpr CGlbLang kArabic{"ARA"};
constexpr CGlbLang kJapanese{"JPN"};

int32_t SignExtend12(uint32_t bits)
{
    bits &= kTwelveBits;
    constexpr uint32_t kSign = 0x800;
    return static_cast<int32_t>(bits ^ kSign) - static_cast<int32_t>(kSign);
}

/// A character's own fields, as the words of the streams hold them.
struct CharacterFields
{
    CharKind kind = CharKind::Plain;
    bool rightToLeft = false;
    int32_t kerning = 0;
    int32_t styleIndex = 0;
    uint8_t auxiliary = 0;
    SpellState spellState = SpellState::Unchecked;
};

CharacterFields FieldsOf(const CHARACTER& character)
{
    return {character.Kind(),       character.IsRTL(),           character.GetKerning(),
            character.GetStyleIndex(), character.GetAuxiliaryState(), character.GetSpellState()};
}

/// Gives a blank character of the array what was read.
void Fill(CHARACTER& character, const CharacterFields& fields, CGlbChar code)
{
    character.SetGlbChar(code);
    character.SetKind(fields.kind);
    character.SetRTL(fields.rightToLeft);
    character.SetKerning(fields.kerning);
    character.SetStyleIndex(fields.styleIndex);
    character.SetAuxiliaryState(fields.auxiliary);
    character.SetSpellState(fields.spellState);
}

/// It is not placed yet.
CHARACTER MakeCharacter(CHARACTERARRAY& chars, const CharacterFields& fields, CGlbChar code = {})
{
    CHARACTER character(&chars);
    Fill(character, fields, code);
    return character;
}

bool IsRightToLeftPlainOrDropCap(const CharacterFields& fields)
{
    return fields.rightToLeft && (fields.kind == CharKind::Plain || fields.kind == CharKind::DropCap);
}

// The words of versions 0 and 1

uint32_t EncodeOldWord(const CharacterFields& fields)
{
    uint32_t nibble = static_cast<uint32_t>(fields.kind) & kFourBits;
    if (IsRightToLeftPlainOrDropCap(fields))
        nibble = OldWord::kRightToLeft;
    else if (fields.kind == CharKind::EmbeddedGraphic)
        nibble = static_cast<uint32_t>(CharKind::Plain);
    return nibble | (static_cast<uint32_t>(fields.kerning) & kTwelveBits) << OldWord::kKernShift |
           (static_cast<uint32_t>(fields.styleIndex) & kTwelveBits) << OldWord::kStyleShift;
}

CharacterFields DecodeOldWord(uint32_t word)
{
    CharacterFields fields;
    const auto nibble = static_cast<uint8_t>(word & kFourBits);
    fields.rightToLeft = nibble == OldWord::kRightToLeft;
    fields.kind = fields.rightToLeft ? CharKind::Plain : static_cast<CharKind>(nibble);
    fields.kerning = SignExtend12(word >> OldWord::kKernShift);
    fields.styleIndex = static_cast<int32_t>(word >> OldWord::kStyleShift & kTwelveBits);
    return fields;
}

// The words of version 2 and later

uint32_t KindCode(const CharacterFields& fields, int streamVersion)
{
    if (streamVersion <= kLastPlainGraphicVersion)
        return fields.kind == CharKind::EmbeddedGraphic ? 0 : static_cast<uint32_t>(fields.kind);
    if (fields.rightToLeft && fields.kind == CharKind::Plain)
        return Word::kRightToLeftPlain;
    if (fields.rightToLeft && fields.kind == CharKind::DropCap)
        return Word::kRightToLeftDropCap;
    if (streamVersion <= kLastPlainFieldMarkerVersion && fields.kind == CharKind::FieldMarker)
        return 0;
    return static_cast<uint32_t>(fields.kind);
}

uint32_t EncodeWord(const CharacterFields& fields, int streamVersion, bool wide)
{
    uint32_t word = wide ? Word::Wide : 0;
    word |= (KindCode(fields, streamVersion) & kFourBits) << Word::kKindShift;
    word |= (static_cast<uint32_t>(fields.kerning) & kTwelveBits) << Word::kKernShift;
    word |= (static_cast<uint32_t>(fields.styleIndex) & kTwelveBits) << Word::kStyleShift;
    word |= (uint32_t{fields.auxiliary} & kTwoBits) << Word::kAuxiliaryShift;
    if (fields.spellState == SpellState::Ignored)
        word |= Word::Ignored;
    return word;
}

uint8_t KindCodeOf(uint32_t word)
{
    return static_cast<uint8_t>(word >> Word::kKindShift & kFourBits);
}

CharacterFields DecodeWord(uint32_t word)
{
    CharacterFields fields;
    const uint8_t code = KindCodeOf(word);
    fields.rightToLeft = code == Word::kRightToLeftPlain || code == Word::kRightToLeftDropCap;
    fields.kind = code == Word::kRightToLeftPlain     ? CharKind::Plain
                  : code == Word::kRightToLeftDropCap ? CharKind::DropCap
                                                      : static_cast<CharKind>(code);
    fields.kerning = SignExtend12(word >> Word::kKernShift);
    fields.styleIndex = static_cast<int32_t>(word >> Word::kStyleShift & kTwelveBits);
    fields.auxiliary = static_cast<uint8_t>(word >> Word::kAuxiliaryShift & kTwoBits);
    fields.spellState = (word & Word::Ignored) ? SpellState::Ignored : SpellState::Unchecked;
    return fields;
}

// Kern records of text on a path

void EncodeKernRecord(ByteWriter& out, const KernInfo& record)
{
    out.I32(record.hShift);
    out.I32(record.vShift);
    out.I32(record.angle);
    out.I32(record.pathShift);
    out.I32(record.carried);
    out.I32(record.overlapPush);
}

KernInfo DecodeKernRecord(ByteReader& in)
{
    KernInfo record;
    record.hShift = in.I32();
    record.vShift = in.I32();
    record.angle = in.I32();
    record.pathShift = in.I32();
    record.carried = in.I32();
    record.overlapPush = in.I32();
    return record;
}

/// No stream holds more than 32767 records of any of these sizes, so a stored count is checked before this.
std::optional<std::vector<uint8_t>> ReadRecords(TextStreamReader& in, uint64_t count, size_t size)
{
    constexpr uint64_t kMaxRecordBytes = uint64_t{kMaxStoredCharacters} * kKernRecordSize;
    return in.Stored(count * size, kMaxRecordBytes);
}

/// A host need not take blocks of no bytes, and no record needs them.
bool WriteUnlessEmpty(TextStreamWriter& out, const ByteWriter& block)
{
    return block.Size() == 0 || out.Raw(block);
}

// What a character's working copy becomes for an older version

int32_t GlyphAdvanceOf(const CHARACTER& character)
{
    const std::shared_ptr<WGlyphCluster>& cluster = character.GetGlyphCluster();
    return cluster ? cluster->GetGlyphsAdvance() : 0;
}

/// Older readers know a bullet only as a character of the symbol code page.
void KeepBulletToSymbolPage(CHARACTER& work, int streamVersion, bool asLegacyValue)
{
    if (!work.IsBullet() || streamVersion >= kFirstFreeBulletVersion)
        return;
    CGlbChar code = work.GetGlbChar();
    if (asLegacyValue)
        code = CGlbChar(char32_t{code.ExportLegacyWCHAR_FileIO(kLegacyCodePage)});
    CGlbChar back;
    back.SetFromMultiByte(code.GetMultiByte(CP_SYMBOL), CP_SYMBOL);
    if (back == code)
        return;
    CGlbChar standIn;
    standIn.SetFromMultiByte({&kBulletStandInByte, 1}, CP_SYMBOL);
    work.SetGlbChar(standIn);
}

/// Versions without the special spaces get a space that is kerned to their width.
bool LowerSpecialSpace(CHARACTER& work, const TXT_Attributes& paraAttrs)
{
    const CGlbChar code = work.GetGlbChar();
    if (code != GLBCHAR_ENSPACE && code != GLBCHAR_EMSPACE && code != GLBCHAR_QUARTERSPACE)
        return false;

    const CGlbLang language = work.GetGlbLang();
    const ScopedFont font({.typeNum = work.GetTypeNum(LookMode::Stored),
                           .style = work.GetFontStyle(LookMode::Stored),
                           .size = paraAttrs.GetTypeSize(language)});
    const std::optional<int32_t> spaceWidth = font ? NVKGetCharWidths(font, SPACE) : std::nullopt;
    if (!spaceWidth)
        return true;
    // An unformatted character has no cluster to measure: its font says how wide it is.
    int32_t advance = GlyphAdvanceOf(work);
    if (!work.GetGlyphCluster())
        advance = NVKGetCharWidths(font, code).value_or(*spaceWidth);

    const int32_t step = *spaceWidth / kKernStepsPerSpace;
    const int32_t kerning =
        step != 0 ? BvnMath::RoundToInt32((static_cast<double>(advance) - *spaceWidth) / step) : 0;
    work.SetGlbChar(SPACE);
    work.SetKerning(SignExtend12(static_cast<uint32_t>(kerning)));
    return true;
}

void LowerSpecialCharacter(CHARACTER& work, int streamVersion, const TXT_Attributes& paraAttrs)
{
    if (streamVersion < kFirstLoweringVersion || streamVersion > kLastLoweringVersion)
        return;
    if (LowerSpecialSpace(work, paraAttrs) || work.GetGlbChar().IsGlyphIndex())
        return;
    if (const std::optional<CGlbChar> simple = work.GetGlbChar().GetSimpleFormatingChar(work.IsSymbolFont()))
        work.SetGlbChar(*simple);
}

// The languages that old streams did not store

/// Versions 2 to 4 store no languages; the codes and the loader's code page tell them.
class LegacyLanguages
{
public:
    LegacyLanguages(CHARACTERARRAY& chars, uint32_t loaderCodePage, int streamVersion)
        : m_chars(chars), m_loader(LanguageOfLoaderCodePage(loaderCodePage)), m_settle(streamVersion <= kLastLegacyLanguageVersion)
    {
        m_englishEntry = Append(kEnglish);
        m_rightToLeftEntry = Append(m_loader.IsRTL() ? m_loader : kHebrew);
    }

    /// False when the table had no room for the two entries.
    bool IsReady() const { return m_englishEntry >= 0 && m_rightToLeftEntry >= 0; }

    void Settle(CHARACTER& character, uint8_t kindCode, bool wide, uint16_t rawCode)
    {
        if (!m_settle)
            return;
        CHARINFO& entry = m_chars.GetCharInfo(character.GetStyleIndex());
        const bool farEast = m_loader.IsFarEast();
        if (character.IsRTL() && !wide && !farEast) {
            Give(entry, m_loader.IsRTL() ? m_loader : kArabic);
            m_chars.SetRTLEnabled(true);
        } else if (!wide && !farEast) {
            Give(entry, SystemLatinLanguage());
        } else {
            character.SetRTL(false);
            if (!entry.UseLangID() || entry.GetGlbLang().IsEnglish())
                Take(entry, rawCode <= kLastAsciiCode ? kEnglish : kJapanese);
            entry.fontCheckPending = true;
        }

        if (!m_loader.IsRTL() || !entry.UseLangID())
            return;
        const bool rightToLeftEntry = entry.GetGlbLang().IsRTL();
        if (kindCode == Word::kRightToLeftPlain && !rightToLeftEntry)
            MoveTo(character, m_rightToLeftEntry, m_rightToLeftCopies);
        else if (kindCode != Word::kRightToLeftPlain && rightToLeftEntry)
            MoveTo(character, m_englishEntry, m_englishCopies);
    }

private:
    int32_t Append(CGlbLang language)
    {
        auto entry = std::make_unique<CHARINFO>();
        entry->SetGlbLang(language);
        entry->SetUseLangID(true);
        const int32_t index = m_chars.GetCharInfoCount();
        if (index >= CHARACTERARRAY::kMaxCharInfos)
            return -1;
        m_chars.AppendLoadedCharInfo(std::move(entry));
        return index;
    }

    static CGlbLang SystemLatinLanguage()
    {
        const CGlbLang system = CGlbLang().SetFromWinLangID(GetSystemDefaultLangID());
        return system.GetCodePage() == kEnglish.GetCodePage() && system.IsLatin() ? system : kEnglish;
    }

    /// The record gave the entry one set of font values, in the category of the language that it had; they go with it
    /// into the category of the new one.
    static void Take(CHARINFO& entry, CGlbLang language)
    {
        if (GetLanguageCategory(entry.GetGlbLang()) != GetLanguageCategory(language))
            entry.CopyFrom(*CopyInLanguage(entry, entry.GetGlbLang(), language), nullptr);
        entry.SetGlbLang(language);
        entry.SetUseLangID(true);
    }

    /// An entry that has a language keeps it.
    static void Give(CHARINFO& entry, CGlbLang language)
    {
        if (!entry.UseLangID())
            Take(entry, language);
        entry.fontCheckPending = true;
    }

    /// A character on entry 0 has nothing of its own to lose and takes the bare entry of the language. Any other takes
    /// a copy of its entry in that language, one for all characters that leave that entry for it.
    void MoveTo(CHARACTER& character, int32_t bareIndex, std::map<int32_t, int32_t>& copies)
    {
        const int32_t from = character.GetStyleIndex();
        int32_t to = bareIndex;
        if (from != CHARACTERARRAY::kBaseEntry) {
            const auto [copy, added] = copies.try_emplace(from, bareIndex);
            if (added)
                copy->second = AppendCopy(from, m_chars.GetCharInfo(bareIndex).GetGlbLang()).value_or(bareIndex);
            to = copy->second;
        }
        --m_chars.GetCharInfo(from).refCount;
        ++m_chars.GetCharInfo(to).refCount;
        character.SetStyleIndex(to);
    }

    /// The copy holds the entry's font values in the category of the language that it is for.
    std::optional<int32_t> AppendCopy(int32_t styleIndex, CGlbLang language)
    {
        const int32_t index = m_chars.GetCharInfoCount();
        if (index >= CHARACTERARRAY::kMaxCharInfos)
            return std::nullopt;
        const CHARINFO& entry = m_chars.GetCharInfo(styleIndex);
        std::unique_ptr<CHARINFO> copy = CopyInLanguage(entry, entry.GetGlbLang(), language);
        // Like the bare entry, the copy has the language that the direction settled, not one to check by its font.
        copy->refCount = 0;
        copy->SetUseLangID(true);
        copy->fontCheckPending = false;
        m_chars.AppendLoadedCharInfo(std::move(copy));
        return index;
    }

    CHARACTERARRAY& m_chars;
    CGlbLang m_loader;
    bool m_settle;
    int32_t m_englishEntry = -1;
    int32_t m_rightToLeftEntry = -1;
    /// By the entry that characters leave, the copy that they take.
    std::map<int32_t, int32_t> m_englishCopies;
    std::map<int32_t, int32_t> m_rightToLeftCopies;
};


// Reading ------------------------------------------------------------------------------------------------------------

/// The entry, or entry 0 for one that is missing.
int32_t CheckedStyleIndex(const CHARACTERARRAY& chars, int32_t styleIndex)
{
    return styleIndex < chars.GetCharInfoCount() ? styleIndex : CHARACTERARRAY::kBaseEntry;
}

/// Puts a character whose entry is missing on entry 0, and answers its entry.
int32_t CheckedStyleIndex(const CHARACTERARRAY& chars, CHARACTER& character)
{
    character.SetStyleIndex(CheckedStyleIndex(chars, character.GetStyleIndex()));
    return character.GetStyleIndex();
}

/// The code page of each entry's language, which its characters' codes are stored in. The table is whole before the
/// characters come.
std::vector<uint32_t> EntryCodePages(const CHARACTERARRAY& chars)
{
    std::vector<uint32_t> codePages;
    codePages.reserve(static_cast<size_t>(chars.GetCharInfoCount()));
    for (int32_t entry = 0; entry < chars.GetCharInfoCount(); ++entry)
        codePages.push_back(chars.GetEntryLanguage(entry).GetCodePage());
    return codePages;
}

/// A stored count may be short of the characters that use the entry, which would free it under them.
void SettleCounts(CHARACTERARRAY& chars)
{
    std::vector<int32_t> users(static_cast<size_t>(chars.GetCharInfoCount()));
    users[CHARACTERARRAY::kBaseEntry] = 1;
    for (CHARACTER& character : chars)
        ++users[CheckedStyleIndex(chars, character)];
    for (CHARACTERARRAY::PendingCharacter& pending : chars.PendingCharacters())
        ++users[CheckedStyleIndex(chars, *pending.character)];
    for (int32_t i = 0; i < chars.GetCharInfoCount(); ++i) {
        CHARINFO& entry = chars.GetCharInfo(i);
        entry.refCount = std::max(entry.refCount, users[i]);
    }
}

/// Reads the parts of one record into an array that holds nothing yet.
class ArrayReader
{
public:
    ArrayReader(CHARACTERARRAY& chars, TextStreamReader& in, CGlbLang baseLanguage)
        : m_chars(chars), m_in(in), m_baseLanguage(baseLanguage)
    {}

    bool Read16()
    {
        const std::optional<int16_t> entries = I16();
        if (!entries || *entries < 0)
            return false;
        for (int16_t i = 0; i < *entries; ++i) {
            auto entry = std::make_unique<CHARINFO>();
            if (!ReadCharStyle16(m_in, *entry))
                return false;
            AppendRead(std::move(entry));
        }
        EnsureBaseEntry();

        const std::optional<int16_t> count = I16();
        if (!count)
            return false;
        if (*count <= 0)
            return true;
        const std::optional<std::vector<uint8_t>> records = ReadRecords(m_in, static_cast<uint64_t>(*count), kRecord16Size);
        if (!records)
            return false;
        m_chars.ReserveCharacters(*count);
        ByteReader bytes(*records);
        for (int32_t i = 0; i < *count; ++i) {
            bytes.Skip(2 * sizeof(uint16_t));
            const uint16_t value = bytes.U16();
            const uint16_t flags = bytes.U16();
            CharacterFields fields;
            fields.kind = static_cast<CharKind>(flags >> Flags16::kKindShift & kFourBits);
            fields.styleIndex = flags >> Flags16::kStyleShift & kMaxStyleIndex16;
            CGlbChar code;
            code.ImportLegacyWCHAR_FileIO(value, kLegacyCodePage);
            Place(i, fields, code);
        }
        return bytes.Ok();
    }

    bool Read32(const QmkTxt::TextReadMetaData& meta, int streamVersion, TEXTINFO& info, unsigned loaderOption,
                const Styles::StyleSheet& sheet)
    {
        m_streamVersion = streamVersion;
        CharStyleReading reading{streamVersion, meta, &info, loaderOption, &sheet, m_baseLanguage};
        if (!ReadStyleTable(reading))
            return false;

        const std::optional<uint32_t> count = m_in.U32();
        if (!count || *count > kMaxStoredCharacters)
            return false;
        const bool characters = streamVersion <= kLastOldRecordVersion ? ReadOldCharacters(*count)
                                : streamVersion <= kLastBufferedVersion ? ReadBufferedCharacters(*count, loaderOption)
                                                                        : ReadCharacters(*count);
        return characters && ReadKernRecords(*count);
    }

private:
    std::optional<int16_t> I16()
    {
        const std::optional<std::vector<uint8_t>> bytes = m_in.Raw(sizeof(int16_t));
        return bytes ? std::optional(ByteReader(*bytes).I16()) : std::nullopt;
    }

    /// A stream with no entries still has entry 0, which carries the paragraph's language.
    void EnsureBaseEntry()
    {
        if (m_chars.GetCharInfoCount() > 0)
            return;
        auto base = std::make_unique<CHARINFO>();
        base->SetUseLangID(true);
        base->SetGlbLang(m_baseLanguage);
        m_chars.AppendLoadedCharInfo(std::move(base));
    }

    /// An entry of a right-to-left language lets the paragraph run right to left.
    void AppendRead(std::unique_ptr<CHARINFO> entry)
    {
        if (entry->GetGlbLang().IsRTL())
            m_chars.SetRTLEnabled(true);
        m_chars.AppendLoadedCharInfo(std::move(entry));
    }

    void Place(int32_t index, const CharacterFields& fields, CGlbChar code)
    {
        const CHARACTER& placed =
            m_chars.PlaceNewCharacter(index, [&](CHARACTER& character) { Fill(character, fields, code); });
        if (placed.IsRTL())
            m_chars.SetRTLEnabled(true);
    }

    bool ReadStyleTable(CharStyleReading& reading)
    {
        const std::optional<uint32_t> entries = m_in.U32();
        if (!entries || *entries > kMaxStoredCharInfos)
            return false;
        for (uint32_t i = 0; i < *entries; ++i) {
            auto entry = std::make_unique<CHARINFO>();
            if (!ReadCharStyle32(m_in, *entry, reading))
                return false;
            AppendRead(std::move(entry));
            // An entry without a language of its own takes that of entry 0.
            reading.fallbackLanguage = m_chars.GetCharInfo(CHARACTERARRAY::kBaseEntry).GetGlbLang();
        }
        EnsureBaseEntry();
        return true;
    }

    bool ReadOldCharacters(uint32_t count)
    {
        const std::optional<std::vector<uint8_t>> records = ReadRecords(m_in, count, kOldRecordSize);
        if (!records)
            return false;
        m_chars.ReserveCharacters(static_cast<int32_t>(count));
        ByteReader bytes(*records);
        for (uint32_t i = 0; i < count; ++i) {
            bytes.Skip(sizeof(int32_t));
            const uint16_t value = bytes.U16();
            bytes.Skip(sizeof(uint16_t));
            CGlbChar code;
            code.ImportLegacyWCHAR_FileIO(value, kLegacyCodePage);
            Place(static_cast<int32_t>(i), DecodeOldWord(bytes.U32()), code);
        }
        return bytes.Ok();
    }

    /// Their codes can be decoded only once the fonts of the document are known: they wait for the remap.
    bool ReadBufferedCharacters(uint32_t count, unsigned loaderOption)
    {
        LegacyLanguages languages(m_chars, loaderOption, m_streamVersion);
        if (!languages.IsReady())
            return false;

        const std::optional<std::vector<uint8_t>> wordBytes = ReadRecords(m_in, count, sizeof(uint32_t));
        if (!wordBytes)
            return false;
        ByteReader words(*wordBytes);
        std::vector<uint32_t> stored(count);
        uint64_t codeBytes = 0;
        for (uint32_t& word : stored) {
            word = words.U32();
            codeBytes += (word & Word::Wide) ? sizeof(uint16_t) : sizeof(uint8_t);
        }
        const std::optional<std::vector<uint8_t>> codeBlock = m_in.Stored(codeBytes, codeBytes);
        if (!words.Ok() || !codeBlock)
            return false;

        ByteReader codes(*codeBlock);
        std::vector<CHARACTERARRAY::PendingCharacter>& pending = m_chars.PendingCharacters();
        pending.reserve(count);
        for (const uint32_t word : stored) {
            const bool wide = (word & Word::Wide) != 0;
            const uint16_t rawCode = wide ? codes.U16() : codes.U8();
            auto character = std::make_unique<CHARACTER>(MakeCharacter(m_chars, DecodeWord(word)));
            CheckedStyleIndex(m_chars, *character);
            languages.Settle(*character, KindCodeOf(word), wide, rawCode);
            if (character->IsRTL())
                m_chars.SetRTLEnabled(true);
            pending.push_back({std::move(character), rawCode});
        }
        return codes.Ok();
    }

    bool ReadCharacters(uint32_t count)
    {
        const std::optional<std::vector<uint8_t>> recordBytes = ReadRecords(m_in, count, kRecordSize);
        const std::optional<uint32_t> codeLength = recordBytes ? m_in.U32() : std::nullopt;
        if (!codeLength)
            return false;
        constexpr uint64_t kMaxCodeBytes = std::numeric_limits<int>::max();
        const std::optional<std::vector<uint8_t>> codeBlock = m_in.Stored(*codeLength, kMaxCodeBytes);
        if (!codeBlock)
            return false;

        m_chars.ReserveCharacters(static_cast<int32_t>(count));
        ByteReader records(*recordBytes);
        const std::string_view block(reinterpret_cast<const char*>(codeBlock->data()), codeBlock->size());
        const std::vector<uint32_t> codePages = EntryCodePages(m_chars);
        size_t offset = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t word = records.U32();
            const uint32_t second = records.U32();
            const size_t length = CodeLength(word, second);
            if (length > block.size() - offset)
                return false;

            CharacterFields fields = DecodeWord(word);
            fields.styleIndex = CheckedStyleIndex(m_chars, fields.styleIndex);
            CGlbChar code;
            code.InputFromFileIO(block.substr(offset, length), codePages[fields.styleIndex]);
            code.ExtraData().SetGlyphIndex((second & SecondWord::GlyphIndex) != 0);
            offset += length;
            Place(static_cast<int32_t>(i), fields, code);
        }
        return records.Ok();
    }

    bool ReadKernRecords(uint32_t count)
    {
        uint32_t flag = 0;
        if (m_streamVersion <= kLastOldRecordVersion) {
            const std::optional<uint32_t> word = m_in.U32();
            if (!word)
                return false;
            flag = *word;
        } else {
            const std::optional<std::vector<uint8_t>> byte = m_in.Raw(sizeof(uint8_t));
            if (!byte)
                return false;
            flag = byte->front();
        }
        if (flag == 0)
            return true;

        const std::optional<std::vector<uint8_t>> records = ReadRecords(m_in, count, kKernRecordSize);
        if (!records)
            return false;
        ByteReader bytes(*records);
        std::vector<KernInfo> kernInfos;
        kernInfos.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            kernInfos.push_back(DecodeKernRecord(bytes));
        m_chars.SetFittedKernInfos(kernInfos);
        return bytes.Ok();
    }

    CHARACTERARRAY& m_chars;
    TextStreamReader& m_in;
    CGlbLang m_baseLanguage;
    int m_streamVersion = 0;
};

/// Runs one reader over the emptied array. The array then holds the whole record, or after any failure no characters
/// and entry 0 alone; entry 0 keeps the language that it had before either way.
template <typename Read> int ReadWhole(CHARACTERARRAY& chars, TextStreamReader& in, Read read)
{
    const CGlbLang baseLanguage = chars.GetCharInfo(CHARACTERARRAY::kBaseEntry).GetGlbLang();
    chars.ResetForRead(baseLanguage);
    chars.FreeCharInfos();
    bool done = false;
    try {
        ArrayReader reader(chars, in, baseLanguage);
        done = read(reader);
    } catch (...) {
        done = false;
    }
    if (!done) {
        chars.ResetForRead(baseLanguage);
        return 0;
    }
    SettleCounts(chars);
    chars.SetValid(true);
    return 1;
}

// Writing ------------------------------------------------------------------------------------------------------------

/// Writes the characters of one array as their stream version has them, each from a working copy, so that saving
/// leaves the text as it was.
class ArrayWriter
{
public:
    ArrayWriter(const CHARACTERARRAY& chars, TextStreamWriter& out, int streamVersion, const TXT_Attributes& paraAttrs)
        : m_chars(chars), m_out(out), m_streamVersion(streamVersion), m_paraAttrs(paraAttrs)
    {}

    bool WriteCharacters(const LegacyStyleTable& legacy)
    {
        if (m_streamVersion <= kLastOldRecordVersion)
            return WriteOldCharacters();
        if (m_streamVersion <= kLastBufferedVersion)
            return WriteShortCharacters(legacy);
        return WriteLongCharacters();
    }

    bool WriteKernRecords()
    {
        const bool records = m_chars.HasFittedKernInfo();
        ByteWriter trailer;
        if (m_streamVersion <= kLastOldRecordVersion)
            trailer.U32(records ? 1 : 0);
        else
            trailer.U8(records ? 1 : 0);
        for (int32_t i = 0; records && i < m_chars.GetCount(); ++i) {
            const KernInfo* record = m_chars.GetFittedKernInfo(m_chars.GetAt(i));
            EncodeKernRecord(trailer, record ? *record : KernInfo{});
        }
        return m_out.Raw(trailer);
    }

private:
    /// The character as its stream version has it: the character itself where the version changes nothing, else a
    /// working copy, made in `copy`.
    const CHARACTER& AsWritten(const CHARACTER& character, bool bulletAsLegacyValue, std::optional<CHARACTER>& copy) const
    {
        if (m_streamVersion >= kFirstUnchangedVersion)
            return character;
        CHARACTER& work = copy.emplace(character);
        KeepBulletToSymbolPage(work, m_streamVersion, bulletAsLegacyValue);
        LowerSpecialCharacter(work, m_streamVersion, m_paraAttrs);
        return work;
    }

    bool WriteOldCharacters()
    {
        ByteWriter records;
        for (const CHARACTER& character : m_chars) {
            std::optional<CHARACTER> copy;
            const CHARACTER& work = AsWritten(character, true, copy);
            records.I32(GlyphAdvanceOf(character));
            records.U16(work.GetGlbChar().ExportLegacyWCHAR_FileIO(kLegacyCodePage));
            records.U16(0);
            records.U32(EncodeOldWord(FieldsOf(work)));
        }
        return WriteUnlessEmpty(m_out, records);
    }

    /// Versions 2 to 5: all words, then the codes in one or two bytes.
    bool WriteShortCharacters(const LegacyStyleTable& legacy)
    {
        constexpr uint16_t kFirstWideValue = 0x100;
        ByteWriter words;
        ByteWriter codes;
        StoredCodePages<&CHARACTER::GetCodePage> codePages(m_chars);
        for (const CHARACTER& character : m_chars) {
            std::optional<CHARACTER> copy;
            const CHARACTER& work = AsWritten(character, false, copy);
            CharacterFields fields = FieldsOf(work);
            if (legacy.baseStandIn >= 0 && fields.styleIndex == CHARACTERARRAY::kBaseEntry &&
                work.GetGlbLang().GetLangCat() == legacy.served)
                fields.styleIndex = legacy.baseStandIn;

            const uint16_t value = work.GetGlbChar().ExportLegacyWCHAR_FileIO(codePages.Of(work));
            bool wide = value >= kFirstWideValue;
            // The oldest of them judged the width in code page 0. A value that needs two bytes gets them anyway.
            if (m_streamVersion == kFirstLoweringVersion)
                wide = wide || work.GetGlbChar().ExportLegacyWCHAR_FileIO(kLegacyCodePage) >= kFirstWideValue;
            words.U32(EncodeWord(fields, m_streamVersion, wide));
            if (wide)
                codes.U16(value);
            else
                codes.U8(static_cast<uint8_t>(value));
        }
        return WriteUnlessEmpty(m_out, words) && WriteUnlessEmpty(m_out, codes);
    }

    /// Versions 6 and later: two words for each character, then the code block.
    bool WriteLongCharacters()
    {
        ByteWriter records;
        ByteWriter codes;
        StoredCodePages<&CHARACTER::GetCodePage> codePages(m_chars);
        for (const CHARACTER& character : m_chars) {
            std::optional<CHARACTER> copy;
            const CHARACTER& work = AsWritten(character, false, copy);
            const std::string bytes = work.GetGlbChar().OutputToFileIO(codePages.Of(work));
            if (bytes.empty() || bytes.size() > kMaxCodeLength)
                return false;
            uint32_t second = bytes.size() > kWideCodePart ? SecondWord::Long : 0;
            if (work.GetGlbChar().IsGlyphIndex())
                second |= SecondWord::GlyphIndex;
            records.U32(EncodeWord(FieldsOf(work), m_streamVersion, bytes.size() % 2 == 0));
            records.U32(second);
            codes.Bytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        }
        ByteWriter length;
        length.U32(static_cast<uint32_t>(codes.Size()));
        return WriteUnlessEmpty(m_out, records) && m_out.Raw(length) && WriteUnlessEmpty(m_out, codes);
    }

    const CHARACTERARRAY& m_chars;
    TextStreamWriter& m_out;
    int m_streamVersion;
    const TXT_Attributes& m_paraAttrs;
};

bool WriteCount(TextStreamWriter& out, uint32_t count)
{
    ByteWriter word;
    word.U32(count);
    return out.Raw(word);
}

} // namespace

void CHARACTERARRAY::AppendLoadedCharInfo(std::unique_ptr<CHARINFO> entry)
{
    m_charInfos.push_back(std::move(entry));
}

void CHARACTERARRAY::SetFittedKernInfos(std::span<const KernInfo> records)
{
    auto kernInfos = std::make_unique<WGapArray<KernInfo>>();
    for (size_t i = 0; i < records.size(); ++i)
        kernInfos->InsertAt(static_cast<int32_t>(i), std::make_unique<KernInfo>(records[i]));
    m_kernInfos = std::move(kernInfos);
}

void CHARACTERARRAY::ResetForRead(CGlbLang baseLanguage)
{
    m_characters.DeleteAll();
    m_pendingCharacters.clear();
    FreeFittedKernInfo();
    m_runEnds.clear();
    m_charInfos.clear();
    CHARINFO& base = *m_charInfos.emplace_back(std::make_unique<CHARINFO>());
    base.refCount = 1;
    base.SetUseLangID(true);
    base.SetGlbLang(baseLanguage);
    m_valid = false;
}

int CHARACTERARRAY::Read16(TextStreamReader& in)
{
    return ReadWhole(*this, in, [&](ArrayReader& reader) { return reader.Read16(); });
}

int CHARACTERARRAY::Read32(TextStreamReader& in, const QmkTxt::TextReadMetaData& meta, int streamVersion,
                           TEXTINFO& info, unsigned loaderOption, const Styles::StyleSheet& sheet)
{
    return ReadWhole(*this, in, [&](ArrayReader& reader) {
        return in.Context() && streamVersion >= 0 && reader.Read32(meta, streamVersion, info, loaderOption, sheet);
    });
}

int CHARACTERARRAY::Write16(TextStreamWriter& out, const TXT_Attributes& paraAttrs)
{
    ByteWriter entries;
    entries.U16(static_cast<uint16_t>(GetCharInfoCount()));
    if (!out.Raw(entries))
        return 0;
    for (int32_t i = 0; i < GetCharInfoCount(); ++i) {
        if (!WriteCharStyle16(out, GetCharInfo(i), paraAttrs))
            return 0;
    }

    ByteWriter characters;
    characters.U16(static_cast<uint16_t>(GetCount()));
    for (const CHARACTER& character : *this) {
        // A record names only the first entries: any other character reloads on entry 0 rather than on a stranger.
        const int32_t styleIndex = character.GetStyleIndex() <= kMaxStyleIndex16 ? character.GetStyleIndex() : kBaseEntry;
        uint16_t flags = static_cast<uint16_t>(styleIndex << Flags16::kStyleShift);
        if (character.IsBullet())
            flags |= Flags16::Bullet;
        characters.I16(CNVCoord32To16(GlyphAdvanceOf(character)));
        characters.U16(0);
        characters.U16(character.GetGlbChar().ExportLegacyWCHAR_FileIO(kLegacyCodePage));
        characters.U16(flags);
    }
    return WriteUnlessEmpty(out, characters) ? 1 : 0;
}

int CHARACTERARRAY::Write32(TextStreamWriter& out, int streamVersion, const TXT_Attributes& paraAttrs,
                            const Styles::StyleSheet& sheet)
{
    if (streamVersion < 0)
        return 0;
    const LegacyStyleTable legacy = PrepareLegacyStyleTable(*this, streamVersion, paraAttrs);
    const int32_t entries = legacy.IsEmpty() ? GetCharInfoCount() : static_cast<int32_t>(legacy.entries.size());
    if (!WriteCount(out, static_cast<uint32_t>(entries)))
        return 0;
    CharStyleWriting writing{streamVersion, &paraAttrs, &sheet};
    for (int32_t i = 0; i < entries; ++i) {
        const CHARINFO& entry = legacy.IsEmpty() ? GetCharInfo(i) : *legacy.entries[i];
        if (!WriteCharStyle32(out, entry, writing))
            return 0;
        // As the reader does, an entry without a language of its own comes back in that of entry 0.
        writing.fallbackLanguage = GetCharInfo(kBaseEntry).GetGlbLang();
    }

    ArrayWriter writer(*this, out, streamVersion, paraAttrs);
    return WriteCount(out, static_cast<uint32_t>(GetCount())) && writer.WriteCharacters(legacy) &&
                   writer.WriteKernRecords()
               ? 1
               : 0;
}
