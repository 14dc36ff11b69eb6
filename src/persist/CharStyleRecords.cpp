/*
 * Turns a CHARINFO entry into the record that a given stream version stores, and back.
 * WriteCharStyle32 and ReadCharStyle32 choose a pair of functions from kForms by version, while
 * the 16-bit form has two entry points of its own. Readers take blocks from the host in the order
 * in which the matching writer passes them, so a change of order has to be made on both sides.
 * Small structs such as FontValues, Placement, WideRecord and Attachments stand between the entry
 * and the bytes and let the forms share code. Fills and outlines are bound at once or wait in the
 * entry's loaded slots. The last functions work on copies of entries, to move a style to another
 * language or to spell out paragraph values for versions 3 and 4.
 */
#include "persist/CharStyleRecords.h"

#include "chars/CharInfo.h"
#include "chars/CharacterArray.h"
#include "clipboard/GraphicData.h"
#include "persist/StreamStrings.h"
#include "persist/TextStream.h"

#include <BvnFOM/FOMStyleSheet.h>
#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnMath/Rounding.h>
#include <BvnUtils/Json.h>
#include <QmkTxt/Attributes.h>
#include <QmkTxt/EmbeddedGraphic.h>
#include <QmkTxt/FieldData.h>
#include <QmkUtl/Conversions.h>
#include <Styles/StyleSheet.h>
#include <Windows/CodePages.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

using QmkTxt::FontProperty;
using Reading = CharStyleReading;
using Writing = CharStyleWriting;

/// Weight, slant, lines, position and case: what one FONTSTYLE holds, and what older forms count as one property.
constexpr FontProperty kTypeStyleProperties[] = {FontProperty::Weight,    FontProperty::Italic,
                                                 FontProperty::Underline, FontProperty::Overline,
                                                 FontProperty::Strikeout, FontProperty::Script,
                                                 FontProperty::Effect};

// The forms of the record, by the newest stream version of each.
constexpr int kLastWideVersion = 1;
// With kLastWideVersion at 1, FormOf sends exactly version 2 to the packed functions.
constexpr int kPackedVersion = 2;
// Above this version a record can hold a language and field data. The same limit decides whether
// an entry without a language takes the fallback, and whether its paints must wait for the remap.
constexpr int kLastVersionWithoutLanguage = 4;
// The flagged form ends one version before this one, at 11, so changing the number moves the
// border in kForms as well.
constexpr int kFirstJsonVersion = 12;
// What later versions add to a form.
constexpr int kFirstExtendedFillVersion = 7;
// From here on a language is a length and UTF-16 letters; before, it is a single 32-bit word
// holding a code.
constexpr int kFirstLanguageTextVersion = 7;
constexpr int kFirstUtf16FieldNameVersion = 6;
// Below this version the writer leaves out a back fill and its flag, and the reader ignores the
// flag.
constexpr int kFirstBackFillVersion = 10;
// Below this version ReadJson leaves the use of the variable axes as deserializing the style left
// it.
constexpr int kFirstAxesVersion = 14;
/// The only version of the JSON form that leaves out a field entry's language when it is the paragraph's.
constexpr int kFieldLanguageOmittedVersion = 12;

using textstream::Bit;

/// The flags of the 16-bit and 60-byte records.
namespace WideFlag {
constexpr uint32_t TypeNum = Bit(0);
constexpr uint32_t TypeStyle = Bit(1);
constexpr uint32_t Size = Bit(2);
constexpr uint32_t Angle = Bit(3);
// From this bit on the order departs from namespace Flag: bit 4 is the fill here and the
// horizontal shift there, so the two sets cannot be exchanged.
constexpr uint32_t Fill = Bit(4);
constexpr uint32_t Outline = Bit(5);
constexpr uint32_t HShift = Bit(6);
constexpr uint32_t VShift = Bit(7);
} // namespace WideFlag

/// The flags from version 2 to 11. Version 2 knows the first eight, versions 3 and 4 the first eleven.
namespace Flag {
constexpr uint32_t TypeNum = Bit(0);
constexpr uint32_t TypeStyle = Bit(1);
constexpr uint32_t Size = Bit(2);
constexpr uint32_t Angle = Bit(3);
constexpr uint32_t HShift = Bit(4);
constexpr uint32_t VShift = Bit(5);
constexpr uint32_t Fill = Bit(6);
constexpr uint32_t Outline = Bit(7);
// The first flag beyond the single flag byte of version 2.
constexpr uint32_t Anchor = Bit(8);
constexpr uint32_t HotLink = Bit(9);
constexpr uint32_t Graphic = Bit(10);
// ReadFlagged masks this bit and the next one in versions 3 and 4.
constexpr uint32_t Language = Bit(11);
constexpr uint32_t FieldData = Bit(12);
// Announces a marker byte at the end of the record, and only that byte says whether the fill is
// there.
constexpr uint32_t BackFill = Bit(13);
} // namespace Flag

/// The flags of the JSON form. The first nine are the font properties, in the order of FontProperty.
namespace JsonFlag {
// Follows directly on the nine font bits 0 to 8, so a tenth entry in kFlaggedFontProperties would
// collide with it.
constexpr uint32_t Angle = Bit(9);
constexpr uint32_t HShift = Bit(10);
constexpr uint32_t VShift = Bit(11);
constexpr uint32_t Fill = Bit(12);
constexpr uint32_t Outline = Bit(13);
constexpr uint32_t BackFill = Bit(14);
constexpr uint32_t Anchor = Bit(15);
constexpr uint32_t HotLink = Bit(16);
constexpr uint32_t Graphic = Bit(17);
constexpr uint32_t Language = Bit(18);
constexpr uint32_t FieldData = Bit(19);
// A font property too, but outside kFlaggedFontProperties, so it is written and read by calls of
// its own.
constexpr uint32_t Axes = Bit(20);
/// The font properties but the axes, which came later.
constexpr int kFirstFontBit = 0;
// The index in this array is the bit number, by way of JsonFontFlag: Weight at index 1 is bit 1.
// Inserting or reordering entries would change the meaning of stored records.
constexpr FontProperty kFlaggedFontProperties[] = {
    FontProperty::TypeNum,  FontProperty::Weight, FontProperty::Italic, FontProperty::Underline, FontProperty::Overline,
    FontProperty::Strikeout, FontProperty::Script, FontProperty::Effect, FontProperty::TypeSize};
} // namespace JsonFlag

/// The 16-bit form stores angles in these steps.
constexpr int32_t kAngleStep16 = 100000;
// The fields besides the FONTSTYLE16 add up to 30 bytes, which leaves six for it.
constexpr size_t kRecord16Size = 36;
// Nine fields of four bytes, five metrics of four, the two-byte count and two bytes of padding: 36
// + 20 + 2 + 2.
constexpr size_t kWideRecordSize = 60;
// Ascent, descent, hyphen width, space width and leader width, in this order wherever metrics are
// indexed.
constexpr size_t kMetricCount = 5;
/// The 16-bit form keeps the first four metrics.
constexpr size_t kMetricCount16 = 4;

/// The byte that says that a back fill follows.
constexpr uint8_t kBackFillFollows = 1;

// The type size of the 16-bit form is in thousandths of an inch, and is read back by way of tenths of a point.
constexpr int32_t kThousandthsPerInch = 1000;
constexpr int32_t kPointsPerInch = 72;
constexpr int32_t kTenthsPerPoint = 10;
// The entry's sizes count this many units to the inch, so a point is about 3527.8 of them.
constexpr int32_t kUnitsPerInch = 254000;

// Goes to whole tenths of a point first and only then to units, so that the result lands on a
// tenth. A stored 167 gives 168 * 720 / 1000 = 120 tenths, 12 points, and 12 * 254000 / 72 = 42333
// units.
int32_t TypeSizeOf16(int16_t stored)
{
    // One is added because the integer division truncates. Twelve points are 166.67 thousandths; a
    // stored 166 would give 119 tenths without the addition and gives 120 with it, the same as a
    // stored 167.
    const int32_t tenths = (stored + 1) * kTenthsPerPoint * kPointsPerInch / kThousandthsPerInch;
    // Divided as a double to keep the tenth: 105 becomes 10.5 points.
    const double points = tenths / static_cast<double>(kTenthsPerPoint);
    return BvnMath::RoundToInt32(points * kUnitsPerInch / kPointsPerInch);
}

// The parts of an entry's record that all forms share ------------------------------------------------------------

/// The values of the font of the entry's own category, and whether the entry uses them.
struct FontValues
{
    // Use is kept apart from the value, because an entry can hold a value without using it, and
    // the 16-bit and wide records store both.
    bool useTypeNum = false;
    bool useTypeStyle = false;
    bool useSize = false;
    int32_t typeNum = 0;
    // One value for all of kTypeStyleProperties, which is why a single use flag has to do for
    // seven properties.
    FONTSTYLE typeStyle{};
    int32_t size = 0;
};

// One property in use is enough, because the older forms have a single flag for all seven. An
// entry that uses only Italic is stored with its whole FONTSTYLE, and reading it back puts all
// seven in use.
bool UsesAnyTypeStyleProperty(const CHARINFO& entry, CGlbLang lang)
{
    for (const FontProperty property : kTypeStyleProperties) {
        if (entry.UseFontProperty(lang, property))
            return true;
    }
    return false;
}

// Collects the values in the language of the entry, whether it uses them or not, since the
// fixed-size records have a place for unused ones too.
FontValues FontValuesOf(const CHARINFO& entry, const TXT_Attributes& paraAttrs)
{
    const CGlbLang lang = entry.GetGlbLang();
    FontValues values;
    values.useTypeNum = entry.UseTypeNum(lang);
    values.useTypeStyle = UsesAnyTypeStyleProperty(entry, lang);
    values.useSize = entry.UseTypeSize(lang);
    values.typeNum = entry.GetTypeNum(lang);
    // The one value here that needs the paragraph's attributes. WriteCharStyle32 turns down a null
    // paraAttrs before any form gets this far.
    values.typeStyle = entry.GetOverrideTypeStyle(lang, lang, paraAttrs);
    values.size = entry.GetTypeSize(lang);
    return values;
}

/// Stores what the record holds in the entry's own category, and puts in use what it says is used.
void ApplyFontValues(CHARINFO& entry, const FontValues& values)
{
    const CGlbLang lang = entry.GetGlbLang();
    // Unflagged values are not set, because in the packed and flagged forms they are mere zeros
    // that were never stored.
    if (values.useTypeNum)
        entry.SetTypeNum(lang, values.typeNum);
    if (values.useTypeStyle)
        entry.SetTypeStyle(lang, values.typeStyle);
    if (values.useSize)
        entry.SetTypeSize(lang, values.size);
    // The use flags come after the setters and are written whether true or false, so that the
    // record has the last word whatever the setters did to them.
    entry.SetUseTypeNum(lang, values.useTypeNum);
    // The one stored bit spreads to all seven properties, the reverse of what
    // UsesAnyTypeStyleProperty gathers.
    for (const FontProperty property : kTypeStyleProperties)
        entry.SetUseFontProperty(lang, property, values.useTypeStyle);
    entry.SetUseTypeSize(lang, values.useSize);
}

/// Rotation and shifts, which no language owns.
struct Placement
{
    bool useAngle = false;
    bool useHShift = false;
    bool useVShift = false;
    int32_t angle = 0;
    int32_t hShift = 0;
    int32_t vShift = 0;
};

Placement PlacementOf(const CHARINFO& entry)
{
    // Fills the members by position, three flags and then three values. A swap within either group
    // would still compile, so the order here must follow the struct.
    return {entry.UseCharAngle(), entry.UseCharHShift(), entry.UseCharVShift(),
            entry.GetCharAngle(), entry.GetCharHShift(), entry.GetCharVShift()};
}

// Follows the scheme of ApplyFontValues: flagged values first, then the use flags in both
// directions.
void ApplyPlacement(CHARINFO& entry, const Placement& placement)
{
    if (placement.useAngle)
        entry.SetCharAngle(placement.angle);
    if (placement.useHShift)
        entry.SetCharHShift(placement.hShift);
    if (placement.useVShift)
        entry.SetCharVShift(placement.vShift);
    entry.SetUseCharAngle(placement.useAngle);
    entry.SetUseCharHShift(placement.useHShift);
    entry.SetUseCharVShift(placement.useVShift);
}

/// The entry's fill and outline, when it uses them and has them.
WFillHandle* UsedFill(const CHARINFO& entry)
{
    // Null covers both an unused fill and a used one without a handle, so the forms up to version
    // 11 flag a fill only when there is one to write.
    return entry.UseCharFill() ? entry.GetCharFill() : nullptr;
}

WOutlineHandle* UsedOutline(const CHARINFO& entry)
{
    return entry.UseCharOutline() ? entry.GetCharOutline() : nullptr;
}

// Only WriteFlagged asks for it, from version 10 on; the wide record has no field for a back fill.
WFillHandle* UsedBackFill(const CHARINFO& entry)
{
    return entry.UseCharBackFill() ? entry.GetCharBackFill() : nullptr;
}

// The order is the stored one, and RestoreMetrics takes the values back by the same indexes. With
// the leader width last, the 16-bit form can leave it out by stopping after four.
std::array<int32_t, kMetricCount> MetricsOf(const CHARINFO& entry)
{
    return {entry.metrics.ascent, entry.metrics.descent, entry.metrics.hyphenWidth, entry.metrics.spaceWidth,
            entry.ownMetrics.leaderWidth};
}

// Called only for versions 0 to 2: ReadCharStyle16 passes over its metrics, and the headers of the
// later forms have no field for them.
void RestoreMetrics(CHARINFO& entry, const std::array<int32_t, kMetricCount>& metrics)
{
    entry.metrics.ascent = metrics[0];
    entry.metrics.descent = metrics[1];
    entry.metrics.hyphenWidth = metrics[2];
    entry.metrics.spaceWidth = metrics[3];
    entry.ownMetrics.leaderWidth = metrics[4];
}

/// Empties the entry for a record to be read into.
void Empty(CHARINFO& entry)
{
    // The CharInfoState part is replaced by a fresh one before Clear runs on the entry. Without
    // this, a value that the record leaves unflagged could survive from what the entry held
    // before.
    static_cast<CharInfoState&>(entry) = {};
    entry.Clear();
}

/// The sixteen bits that every form gives the count.
uint16_t StoredCount(const CHARINFO& entry)
{
    // The cast keeps the low sixteen bits. WriteWide tests this stored number, not the entry's own
    // count, to decide whether handles follow, so that the reader comes to the same answer.
    return static_cast<uint16_t>(entry.refCount);
}

// Identities: the older forms name a fill or outline by a number that the host gives it ------------------------------

/// The host's number for the handle; 0 when there is no handle, or when the host kept none for it. False when the
/// writer refused.
bool WriteIdentity(TextStreamWriter& out, TEXTIO_BlockType kind, const void* handle, uint32_t& identity)
{
    // Set before the first return, so that an entry without a handle stores zero.
    identity = 0;
    if (!handle)
        return true;
    const uint64_t address = reinterpret_cast<uintptr_t>(handle);
    // Goes to the host holding the address and may come back holding a number; the comparison
    // below tells whether the host replaced it.
    uint64_t cell = address;
    if (!out.Identity(kind, cell))
        return false;
    // A host that has no numbers leaves the address, which means nothing to a reader.
    if (cell != address)
        identity = static_cast<uint32_t>(cell);
    return true;
}

/// Reads a fill, outline or back fill handed over as an object. False when the reader refused.
template <typename Handle>
bool ReadObject(TextStreamReader& in, TEXTIO_BlockType kind, std::shared_ptr<Handle>& into)
{
    // The optional keeps a refusal apart from a missing object: no value fails the read, while a
    // null pointer in it passes as an empty handle.
    const std::optional<Handle*> object = in.template Object<Handle>(kind);
    if (!object)
        return false;
    // The shared pointer takes ownership of the object here, so nothing else may delete it.
    into.reset(*object);
    return true;
}

/// A record of a fixed size. A host need not serve blocks of no bytes, so none is asked for.
std::optional<std::vector<uint8_t>> ReadFixed(TextStreamReader& in, size_t size)
{
    // Size zero counts as a success with no bytes. It comes up for a packed or flagged record in
    // which no value is flagged.
    return size == 0 ? std::optional(std::vector<uint8_t>()) : in.Raw(size);
}

// The 16-bit form ----------------------------------------------------------------------------------------------------

/// The 16-bit form keeps the low sixteen bits of a shift.
int16_t Low16(int32_t value)
{
    // A shift of -2 stays -2, while 70000 comes out as 4464.
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

} // namespace

// The identities go to the host before the record, because the record holds the numbers that come
// back. Everything else is one raw block, and no fill or outline object follows it.
bool WriteCharStyle16(TextStreamWriter& out, const CHARINFO& entry, const TXT_Attributes& paraAttrs)
{
    const FontValues font = FontValuesOf(entry, paraAttrs);
    const Placement placement = PlacementOf(entry);
    uint32_t fillIdentity = 0;
    uint32_t outlineIdentity = 0;
    // The fill's identity has a block kind of its own in this form, whereas the outline shares its
    // kind with the wide record.
    if (!WriteIdentity(out, TEXTIO_BlockType::FillIdentity16, UsedFill(entry), fillIdentity) ||
        !WriteIdentity(out, TEXTIO_BlockType::OutlineIdentity, UsedOutline(entry), outlineIdentity))
        return false;

    uint16_t flags = 0;
    const auto flag = [&](bool on, uint32_t bit) {
        if (on)
            flags |= static_cast<uint16_t>(bit);
    };
    flag(font.useTypeNum, WideFlag::TypeNum);
    flag(font.useTypeStyle, WideFlag::TypeStyle);
    flag(font.useSize, WideFlag::Size);
    flag(placement.useAngle, WideFlag::Angle);
    // The handle decides, not its identity: a fill for which the host has no number is still
    // flagged and stored with identity zero.
    flag(UsedFill(entry) != nullptr, WideFlag::Fill);
    flag(UsedOutline(entry) != nullptr, WideFlag::Outline);
    flag(placement.useHShift, WideFlag::HShift);
    flag(placement.useVShift, WideFlag::VShift);

    ByteWriter record;
    record.U16(flags);
    record.I16(static_cast<int16_t>(font.typeNum));
    for (const uint8_t byte : CNVFontStyle32To16(font.typeStyle))
        record.U8(byte);
    record.I16(CNVCoord32To16(font.size));
    // The division drops what is less than one step: 4550000 is stored as 45 and read back as
    // 4500000.
    record.I16(static_cast<int16_t>(placement.angle / kAngleStep16));
    record.U32(fillIdentity);
    record.U32(outlineIdentity);
    record.I16(Low16(placement.hShift));
    record.I16(Low16(placement.vShift));
    const std::array<int32_t, kMetricCount> metrics = MetricsOf(entry);
    // Stops before index 4, the leader width.
    for (size_t i = 0; i < kMetricCount16; ++i)
        record.I16(CNVCoord32To16(metrics[i]));
    record.U16(StoredCount(entry));
    return out.Raw(record);
}

// Fetches the whole record in one block and decodes it in the order that WriteCharStyle16 uses.
// Fill and outline arrive as numbers only, so just the identities of the loaded slots are set.
bool ReadCharStyle16(TextStreamReader& in, CHARINFO& entry)
{
    // Done before the first read, so that a refused block leaves an empty entry and not the old
    // one.
    Empty(entry);
    const std::optional<std::vector<uint8_t>> bytes = in.Raw(kRecord16Size);
    if (!bytes)
        return false;

    ByteReader record(*bytes);
    const uint16_t flags = record.U16();
    FontValues font;
    font.typeNum = record.I16();
    FONTSTYLE16 style16{};
    for (uint8_t& byte : style16)
        byte = record.U8();
    font.typeStyle = CNVFontStyle16To32(style16);
    font.size = TypeSizeOf16(record.I16());
    Placement placement;
    // Multiplied in 64 bits and then clamped, because 32767 * 100000 is about 3.3 billion, more
    // than an int32_t can hold.
    placement.angle = BvnMath::ClampToInt32(int64_t{record.I16()} * kAngleStep16);
    entry.loadedFill.identity = record.U32();
    entry.loadedOutline.identity = record.U32();
    placement.hShift = record.I16();
    placement.vShift = record.I16();
    // The metrics are not taken over, but their eight bytes have to be passed for the count to be
    // read from the right place.
    record.Skip(kMetricCount16 * sizeof(int16_t));
    entry.refCount = record.I16();

    // The form applies every value, and puts in use only what its flags say.
    const CGlbLang lang = entry.GetGlbLang();
    // ApplyFontValues skips unflagged values, so all three are set here first.
    entry.SetTypeNum(lang, font.typeNum);
    entry.SetTypeStyle(lang, font.typeStyle);
    entry.SetTypeSize(lang, font.size);
    font.useTypeNum = (flags & WideFlag::TypeNum) != 0;
    font.useTypeStyle = (flags & WideFlag::TypeStyle) != 0;
    font.useSize = (flags & WideFlag::Size) != 0;
    ApplyFontValues(entry, font);
    placement.useAngle = (flags & WideFlag::Angle) != 0;
    placement.useHShift = (flags & WideFlag::HShift) != 0;
    placement.useVShift = (flags & WideFlag::VShift) != 0;
    // Set directly for the same reason as the font values: ApplyPlacement would leave the
    // unflagged ones out.
    entry.SetCharAngle(placement.angle);
    entry.SetCharHShift(placement.hShift);
    entry.SetCharVShift(placement.vShift);
    ApplyPlacement(entry, placement);
    // The block has exactly kRecord16Size bytes and ByteReader fails past its end, so a field list
    // that outgrows that size shows up here.
    return record.Ok();
}

namespace {

// The 60-byte record of versions 0 to 2 -------------------------------------------------------------------------------

/// The record as versions 0 and 1 store it; version 2 packs the same values.
struct WideRecord
{
    // Bits of WideFlag, also in version 2, where WritePacked and ReadPacked translate them to and
    // from the stored byte.
    uint32_t flags = 0;
    int32_t typeNum = 0;
    uint32_t typeStyle = 0;
    int32_t size = 0;
    int32_t angle = 0;
    // Zero does not mean that there is no fill, since the host may have no number for one; the bit
    // in flags tells.
    uint32_t fillIdentity = 0;
    uint32_t outlineIdentity = 0;
    int32_t hShift = 0;
    int32_t vShift = 0;
    std::array<int32_t, kMetricCount> metrics{};
    uint16_t refCount = 0;
};

/// False when the host refused to give an identity.
bool MakeWideRecord(TextStreamWriter& out, const CHARINFO& entry, const TXT_Attributes& paraAttrs, WideRecord& record)
{
    // The host is asked only for the two identities; all the rest is gathered in memory and
    // written by the caller.
    const FontValues font = FontValuesOf(entry, paraAttrs);
    const Placement placement = PlacementOf(entry);
    if (!WriteIdentity(out, TEXTIO_BlockType::FillIdentity, UsedFill(entry), record.fillIdentity) ||
        !WriteIdentity(out, TEXTIO_BlockType::OutlineIdentity, UsedOutline(entry), record.outlineIdentity))
        return false;

    const auto flag = [&](bool on, uint32_t bit) {
        if (on)
            record.flags |= bit;
    };
    flag(font.useTypeNum, WideFlag::TypeNum);
    flag(font.useTypeStyle, WideFlag::TypeStyle);
    flag(font.useSize, WideFlag::Size);
    flag(placement.useAngle, WideFlag::Angle);
    flag(UsedFill(entry) != nullptr, WideFlag::Fill);
    flag(UsedOutline(entry) != nullptr, WideFlag::Outline);
    flag(placement.useHShift, WideFlag::HShift);
    flag(placement.useVShift, WideFlag::VShift);
    // Unflagged values are filled in as well: WriteWide stores them as they are, and WritePacked
    // leaves them out.
    record.typeNum = font.typeNum;
    record.typeStyle = font.typeStyle.ToWord();
    record.size = font.size;
    record.angle = placement.angle;
    record.hShift = placement.hShift;
    record.vShift = placement.vShift;
    record.metrics = MetricsOf(entry);
    record.refCount = StoredCount(entry);
    return true;
}

// Order and widths here are the format itself. DecodeWide repeats them, and the total has to stay
// at kWideRecordSize.
ByteWriter EncodeWide(const WideRecord& record)
{
    ByteWriter bytes;
    bytes.U32(record.flags);
    bytes.I32(record.typeNum);
    bytes.U32(record.typeStyle);
    bytes.I32(record.size);
    bytes.I32(record.angle);
    bytes.U32(record.fillIdentity);
    bytes.U32(record.outlineIdentity);
    bytes.I32(record.hShift);
    bytes.I32(record.vShift);
    for (const int32_t metric : record.metrics)
        bytes.I32(metric);
    bytes.U16(record.refCount);
    // Padding that brings the 58 bytes written so far to 60.
    bytes.Zeros(sizeof(uint16_t));
    return bytes;
}

// Does not ask the reader whether it failed: ReadWide hands in a block of kWideRecordSize bytes,
// which is just what these fields take.
WideRecord DecodeWide(ByteReader& bytes)
{
    WideRecord record;
    record.flags = bytes.U32();
    record.typeNum = bytes.I32();
    record.typeStyle = bytes.U32();
    record.size = bytes.I32();
    record.angle = bytes.I32();
    record.fillIdentity = bytes.U32();
    record.outlineIdentity = bytes.U32();
    record.hShift = bytes.I32();
    record.vShift = bytes.I32();
    for (int32_t& metric : record.metrics)
        metric = bytes.I32();
    record.refCount = bytes.U16();
    bytes.Skip(sizeof(uint16_t));
    return record;
}

/// Fills and outlines stay in the loaded slots, to be bound after the load.
void ApplyWide(CHARINFO& entry, const WideRecord& record)
{
    // The values go to the language that the emptied entry has, because versions 0 to 2 store
    // none.
    FontValues font;
    font.useTypeNum = (record.flags & WideFlag::TypeNum) != 0;
    font.useTypeStyle = (record.flags & WideFlag::TypeStyle) != 0;
    font.useSize = (record.flags & WideFlag::Size) != 0;
    font.typeNum = record.typeNum;
    font.typeStyle = FONTSTYLE::FromWord(record.typeStyle);
    font.size = record.size;
    ApplyFontValues(entry, font);

    Placement placement;
    placement.useAngle = (record.flags & WideFlag::Angle) != 0;
    placement.useHShift = (record.flags & WideFlag::HShift) != 0;
    placement.useVShift = (record.flags & WideFlag::VShift) != 0;
    placement.angle = record.angle;
    placement.hShift = record.hShift;
    placement.vShift = record.vShift;
    ApplyPlacement(entry, placement);

    entry.loadedFill.identity = record.fillIdentity;
    entry.loadedOutline.identity = record.outlineIdentity;
    // Version 2 stores no metrics, so a record from ReadPacked brings zeros here.
    RestoreMetrics(entry, record.metrics);
    entry.refCount = record.refCount;
}

/// Versions 0 and 1: the record, then the handles of an entry that characters use.
bool WriteWide(TextStreamWriter& out, const CHARINFO& entry, const Writing& writing)
{
    WideRecord record;
    if (!MakeWideRecord(out, entry, *writing.paraAttrs, record) || !out.Raw(EncodeWide(record)))
        return false;
    // A count of zero ends the record even when its flags announce a fill or outline. ReadWide
    // tests the same stored count, so it does not ask for objects that were never written.
    if (record.refCount < 1)
        return true;
    if ((record.flags & WideFlag::Fill) && !out.Object(TEXTIO_BlockType::Fill, UsedFill(entry)))
        return false;
    return !(record.flags & WideFlag::Outline) || out.Object(TEXTIO_BlockType::Outline, UsedOutline(entry));
}

// The mirror of WriteWide. The values are applied before the objects are read, because the count
// and flags of the record decide which objects come at all.
bool ReadWide(TextStreamReader& in, CHARINFO& entry, const Reading& /*reading*/)
{
    const std::optional<std::vector<uint8_t>> bytes = in.Raw(kWideRecordSize);
    if (!bytes)
        return false;
    ByteReader reader(*bytes);
    const WideRecord record = DecodeWide(reader);
    ApplyWide(entry, record);
    if (record.refCount < 1)
        return true;
    // The object joins the identity that ApplyWide has put in the same loaded slot.
    if ((record.flags & WideFlag::Fill) && !ReadObject(in, TEXTIO_BlockType::Fill, entry.loadedFill.object))
        return false;
    return !(record.flags & WideFlag::Outline) ||
           ReadObject(in, TEXTIO_BlockType::Outline, entry.loadedOutline.object);
}


// Version 2 packs the 60-byte record: the count, a byte of flags in an order of its own, and only the flagged values.

struct PackedValue
{
    // The two bits of one value in the two orders: the horizontal shift is bit 4 in the packed
    // byte and bit 6 in a WideRecord.
    uint32_t packedFlag;
    uint32_t wideFlag;
};

/// The values in their stored order. The identities of fill and outline follow, each a block of its own.
constexpr std::array<PackedValue, 6> kPackedValues = {{
    {Flag::TypeNum, WideFlag::TypeNum},
    {Flag::TypeStyle, WideFlag::TypeStyle},
    {Flag::Size, WideFlag::Size},
    {Flag::Angle, WideFlag::Angle},
    {Flag::HShift, WideFlag::HShift},
    {Flag::VShift, WideFlag::VShift},
}};
// Kept out of kPackedValues because ReadPacked derives the length of the value block from that
// array, and the identities are not part of the block.
constexpr PackedValue kPackedFill{Flag::Fill, WideFlag::Fill};
constexpr PackedValue kPackedOutline{Flag::Outline, WideFlag::Outline};
// Three bytes. They are fetched alone, since only the flags in them tell how long the value block
// is.
constexpr size_t kPackedHeaderSize = sizeof(uint16_t) + sizeof(uint8_t);

// Word i belongs to kPackedValues[i], here and in SetPackedWords. Signed values keep their bit
// pattern, so a shift of -1 is stored as 0xFFFFFFFF.
std::array<uint32_t, kPackedValues.size()> PackedWords(const WideRecord& record)
{
    return {static_cast<uint32_t>(record.typeNum), record.typeStyle,
            static_cast<uint32_t>(record.size),    static_cast<uint32_t>(record.angle),
            static_cast<uint32_t>(record.hShift),  static_cast<uint32_t>(record.vShift)};
}

// The inverse of PackedWords. A word without its flag arrives as zero, which is the default of the
// field anyway.
void SetPackedWords(WideRecord& record, const std::array<uint32_t, kPackedValues.size()>& words)
{
    record.typeNum = static_cast<int32_t>(words[0]);
    record.typeStyle = words[1];
    record.size = static_cast<int32_t>(words[2]);
    record.angle = static_cast<int32_t>(words[3]);
    record.hShift = static_cast<int32_t>(words[4]);
    record.vShift = static_cast<int32_t>(words[5]);
}

/// A raw word that the running count leaves out.
bool WriteUncountedWord(TextStreamWriter& out, uint32_t value)
{
    ByteWriter word;
    word.U32(value);
    // Calls the host's callback itself, so an earlier refusal has to be ruled out here by asking
    // Ok().
    return out.Ok() && out.GetWriter()(out.Context(), word.Data().data(), static_cast<int>(word.Size()),
                                    TEXTIO_BlockType::Bytes) != 0;
}

std::optional<uint32_t> ReadUncountedWord(TextStreamReader& in)
{
    std::array<uint8_t, sizeof(uint32_t)> word{};
    if (!in.Ok() || !in.GetReader()(in.Context(), word.data(), static_cast<int>(word.size()), TEXTIO_BlockType::Bytes)) {
        // The callback was called directly, so its refusal has to be entered in the reader by hand
        // for later reads to fail too.
        in.Fail();
        return std::nullopt;
    }
    return ByteReader(word).U32();
}

// Builds the wide record and keeps only its flagged values. An entry with a count of 3 that uses
// just its type number and angle gives the bytes 3 and 0, the flags 0x09 and two words: 11 bytes
// in one block.
bool WritePacked(TextStreamWriter& out, const CHARINFO& entry, const Writing& writing)
{
    WideRecord record;
    if (!MakeWideRecord(out, entry, *writing.paraAttrs, record))
        return false;

    uint8_t packed = 0;
    ByteWriter values;
    const std::array<uint32_t, kPackedValues.size()> words = PackedWords(record);
    for (size_t i = 0; i < kPackedValues.size(); ++i) {
        // Tests the wide bit and sets the packed one, which is where the one order turns into the
        // other.
        if (record.flags & kPackedValues[i].wideFlag) {
            packed |= static_cast<uint8_t>(kPackedValues[i].packedFlag);
            values.U32(words[i]);
        }
    }
    const bool fill = (record.flags & kPackedFill.wideFlag) != 0;
    const bool outline = (record.flags & kPackedOutline.wideFlag) != 0;
    if (fill)
        packed |= static_cast<uint8_t>(kPackedFill.packedFlag);
    if (outline)
        packed |= static_cast<uint8_t>(kPackedOutline.packedFlag);

    ByteWriter header;
    header.U16(record.refCount);
    header.U8(packed);
    header.Bytes(values.Data());
    // The order is fixed by the short-circuit: header and values, then the fill's identity, then
    // the outline's. The first refusal stops the rest.
    return out.Raw(header) && (!fill || WriteUncountedWord(out, record.fillIdentity)) &&
           (!outline || WriteUncountedWord(out, record.outlineIdentity));
}

// Takes header and values as two reads, though WritePacked passes them as one block, because the
// length of the values depends on the flags.
bool ReadPacked(TextStreamReader& in, CHARINFO& entry, const Reading& /*reading*/)
{
    const std::optional<std::vector<uint8_t>> headerBytes = in.Raw(kPackedHeaderSize);
    if (!headerBytes)
        return false;
    ByteReader header(*headerBytes);
    WideRecord record;
    record.refCount = header.U16();
    const uint8_t packed = header.U8();

    // Each flagged value takes four bytes, so flags of 0x09 ask for eight. The bits of fill and
    // outline do not count here.
    size_t valueCount = 0;
    for (const PackedValue& value : kPackedValues)
        valueCount += (packed & value.packedFlag) != 0;
    const std::optional<std::vector<uint8_t>> valueBytes = ReadFixed(in, valueCount * sizeof(uint32_t));
    if (!valueBytes)
        return false;
    ByteReader values(*valueBytes);
    // An unflagged word stays zero and takes nothing from the block.
    std::array<uint32_t, kPackedValues.size()> words{};
    for (size_t i = 0; i < kPackedValues.size(); ++i) {
        if (packed & kPackedValues[i].packedFlag) {
            record.flags |= kPackedValues[i].wideFlag;
            words[i] = values.U32();
        }
    }
    SetPackedWords(record, words);

    // Fill before outline, as WritePacked stores them; the pointer says which identity receives
    // the word.
    for (const auto& [paint, identity] :
         {std::pair{kPackedFill, &record.fillIdentity}, std::pair{kPackedOutline, &record.outlineIdentity}}) {
        if (!(packed & paint.packedFlag))
            continue;
        const std::optional<uint32_t> word = ReadUncountedWord(in);
        if (!word)
            return false;
        record.flags |= paint.wideFlag;
        *identity = *word;
    }
    // Applied only when everything has been read, so a refusal before this point leaves the entry
    // empty. This version has no objects, so just the identities reach the loaded slots.
    ApplyWide(entry, record);
    return true;
}

// The flagged forms of versions 3 to 14 ------------------------------------------------------------------------------

const BvnFOM::FOMStyleSheet* PaintSheet(const Styles::StyleSheet* sheet)
{
    // Gives null for a sheet of another type and for a null sheet alike.
    return dynamic_cast<const BvnFOM::FOMStyleSheet*>(sheet);
}

bool BindsPaintsAtOnce(const Reading& reading)
{
    // Only the low byte counts: 0x0001 binds fills and outlines at once, and 0x0100 leaves them
    // waiting. Back fills go by a field of their own in ReadFill.
    constexpr uint16_t kPaintsByte = 0xFF;
    return (reading.metaData.paints & kPaintsByte) != 0;
}

TEXTIO_BlockType FillKind(int streamVersion)
{
    // Writer and reader both ask here, so that the block kinds match: plain fills in versions 3 to
    // 6, extended ones from 7 on.
    return streamVersion >= kFirstExtendedFillVersion ? TEXTIO_BlockType::ExtendedFill : TEXTIO_BlockType::Fill;
}

/// A fill that the reader binds at once, when the host asks for that, or keeps for the remap after the load.
bool ReadFill(TextStreamReader& in, CHARINFO& entry, const Reading& reading, TEXTIO_BlockType kind, bool backFill)
{
    // The object is read whether or not it is bound at once, because it stands in the stream and
    // the next read must start behind it.
    std::shared_ptr<WFillHandle> fill;
    if (!ReadObject(in, kind, fill))
        return false;
    const bool atOnce = backFill ? reading.metaData.backFills != 0 : BindsPaintsAtOnce(reading);
    // The handle is moved to exactly one place: the loaded slot for the remap, or the setter
    // together with the style sheet.
    if (!atOnce)
        (backFill ? entry.loadedBackFill : entry.loadedFill).object = std::move(fill);
    else if (backFill)
        entry.SetCharBackFill(std::move(fill), PaintSheet(reading.styleSheet));
    else
        entry.SetCharFill(std::move(fill), PaintSheet(reading.styleSheet));
    return true;
}

bool ReadOutline(TextStreamReader& in, CHARINFO& entry, const Reading& reading)
{
    std::shared_ptr<WOutlineHandle> outline;
    if (!ReadObject(in, TEXTIO_BlockType::Outline, outline))
        return false;
    // Follows the same field of the metadata as the fill, but the setter takes no style sheet.
    if (BindsPaintsAtOnce(reading))
        entry.SetCharOutline(std::move(outline));
    else
        entry.loadedOutline.object = std::move(outline);
    return true;
}

/// What an entry carries besides its style, as far as the version stores it.
struct Attachments
{
    // The pointers are borrowed from the entry and hold only while it is neither changed nor
    // destroyed.
    const char16_t* anchor = nullptr;
    const char16_t* hotLink = nullptr;
    EG_Data_Interface* graphic = nullptr;
    // Only says whether to store the language; its value goes to WriteAttachments separately.
    bool language = false;
    const FieldData* field = nullptr;
};

// What stays null or false here gets neither a flag nor a block, so this one decision keeps the
// flags and the content of a record in step.
Attachments AttachmentsOf(const CHARINFO& entry, int streamVersion)
{
    Attachments attachments;
    if (entry.UseAnchor())
        attachments.anchor = entry.GetAnchor();
    if (entry.UseHotLink())
        attachments.hotLink = entry.GetHotLink();
    if (entry.UseEmbeddedGraphic() && entry.GetGraphic())
        attachments.graphic = entry.GetGraphic()->Get();
    // Versions 3 and 4 have no place for a language or a field, so both stay unset and are not
    // flagged.
    if (streamVersion > kLastVersionWithoutLanguage) {
        attachments.language = entry.UseLangID();
        const FieldData* field = entry.GetFieldData();
        // An invalid field is left out, because ReadField fails the whole record when it meets
        // one.
        if (entry.UseFieldData() && field && field->IsValid())
            attachments.field = field;
    }
    return attachments;
}

FieldData::NameForm FieldNameForm(int streamVersion)
{
    return streamVersion >= kFirstUtf16FieldNameVersion ? FieldData::NameForm::Utf16 : FieldData::NameForm::Legacy;
}

bool WriteLanguage(TextStreamWriter& out, CGlbLang language, int streamVersion)
{
    ByteWriter block;
    if (streamVersion < kFirstLanguageTextVersion) {
        block.U32(language.GetWTLang());
    } else {
        const BvnPlatform::BvnStringT letters = language.GetIO_StrFmt();
        // The length counts UTF-16 code units, not bytes, and no terminator follows: five letters
        // make a block of 4 + 10 bytes.
        block.U32(static_cast<uint32_t>(letters.size()));
        block.Utf16(letters);
    }
    return out.Raw(block);
}

std::optional<CGlbLang> ReadLanguage(TextStreamReader& in, const Reading& reading)
{
    // Both layouts begin with this word: it is the code itself before version 7 and the number of
    // code units from then on.
    const std::optional<uint32_t> word = in.U32();
    if (!word)
        return std::nullopt;
    if (reading.streamVersion < kFirstLanguageTextVersion) {
        // The code is in the low sixteen bits. Zero names no language, and then the loader's code
        // page decides.
        const auto code = static_cast<uint16_t>(*word);
        return code != 0 ? CGlbLang().SetFromWTLang(code) : LanguageOfLoaderCodePage(reading.loaderCodePage);
    }
    constexpr uint64_t kMaxLanguageBytes = std::numeric_limits<int>::max();
    // Multiplied in 64 bits so that a huge length cannot wrap round to a small one: 0xFFFFFFFF
    // units are about 8.6 billion bytes, which is over the limit.
    const std::optional<std::vector<uint8_t>> bytes = in.Stored(uint64_t{*word} * sizeof(char16_t), kMaxLanguageBytes);
    if (!bytes)
        return std::nullopt;
    return CGlbLang().SetFromIO_StrFmt(ByteReader(*bytes).Utf16(*word));
}

/// Anchor, hot link, graphic, language and field, in that order, as far as the flags announce them.
bool WriteAttachments(TextStreamWriter& out, const Attachments& attachments, CGlbLang language, int streamVersion)
{
    // ReadAttachments has to keep the same order, because nothing in the blocks tells which
    // attachment they belong to.
    if (attachments.anchor && !WriteAnchorText(out, attachments.anchor, streamVersion))
        return false;
    if (attachments.hotLink && !WriteAnchorText(out, attachments.hotLink, streamVersion))
        return false;
    // Graphic and field save themselves through the host's callback and the running count, so Ok()
    // is asked before each of them.
    if (attachments.graphic && (!out.Ok() || !attachments.graphic->Save(out.Context(), out.GetWriter(), out.Count(),
                                                                        streamVersion)))
        return false;
    if (attachments.language && !WriteLanguage(out, language, streamVersion))
        return false;
    return !attachments.field ||
           (out.Ok() && attachments.field->SaveToIO(out.Context(), out.GetWriter(), out.Count(), FieldNameForm(streamVersion)));
}

bool ReadLinkText(TextStreamReader& in, int streamVersion, CHARINFO& entry, bool hotLink)
{
    std::u16string text;
    if (!ReadAnchorText(in, text, streamVersion))
        return false;
    const char16_t* held = text.empty() ? nullptr : text.c_str();
    if (hotLink) {
        entry.SetHotLink(held);
        // Use follows what the entry holds after the setter and not the flag of the record, so an
        // entry that ended up without a link is not marked as using one.
        entry.SetUseHotLink(entry.GetHotLink() != nullptr);
    } else {
        entry.SetAnchor(held);
        entry.SetUseAnchor(entry.GetAnchor() != nullptr);
    }
    return true;
}

bool ReadGraphic(TextStreamReader& in, CHARINFO& entry, const Reading& reading)
{
    // Loading needs the text info, so a record that announces a graphic is refused when the caller
    // gave none.
    if (!in.Ok() || !reading.textInfo)
        return false;
    const EmbeddedGraphic graphic =
        EmbeddedGraphic::Adopt(EG_Data_Base::LoadNoThrow(in.Context(), in.GetReader(), in.Count(), *reading.textInfo));
    // The flag promised a graphic; without one the position in the stream is no longer certain, so
    // the reader is failed and nothing after it is read out of step.
    if (!graphic) {
        in.Fail();
        return false;
    }
    entry.SetGraphic(&graphic);
    entry.SetUseEmbeddedGraphic(entry.GetGraphic() != nullptr);
    return entry.GetGraphic() != nullptr;
}

bool ReadField(TextStreamReader& in, CHARINFO& entry, int streamVersion)
{
    if (!in.Ok())
        return false;
    FieldData field;
    field.ReadFromIO(in.Context(), in.GetReader(), in.Count(), FieldNameForm(streamVersion));
    // Validity is the only sign of how the read went, and it is also what AttachmentsOf demands
    // before a field is written.
    if (!field.IsValid()) {
        in.Fail();
        return false;
    }
    entry.SetFieldData(&field);
    entry.SetUseFieldData(true);
    return entry.GetFieldData() && entry.GetFieldData()->IsValid();
}

/// Which attachments a record announces, in the bits of its form.
struct AttachmentFlags
{
    // Separates the meaning of a flag from its position, so that one reader serves two forms: a
    // hot link is bit 9 in Flag and bit 16 in JsonFlag.
    bool anchor = false;
    bool hotLink = false;
    bool graphic = false;
    bool language = false;
    bool field = false;
};

/// Reads what the flags announce. An entry without a language of its own takes the fallback, unless the version
/// stores no languages at all.
bool ReadAttachments(TextStreamReader& in, CHARINFO& entry, const Reading& reading, const AttachmentFlags& flags)
{
    const int version = reading.streamVersion;
    if (flags.anchor && !ReadLinkText(in, version, entry, false))
        return false;
    if (flags.hotLink && !ReadLinkText(in, version, entry, true))
        return false;
    if (flags.graphic && !ReadGraphic(in, entry, reading))
        return false;
    if (flags.language) {
        const std::optional<CGlbLang> language = ReadLanguage(in, reading);
        if (!language)
            return false;
        entry.SetGlbLang(*language);
        entry.SetUseLangID(true);
    } else if (version > kLastVersionWithoutLanguage) {
        // The use flag is not set here, since the fallback does not count as a language of the
        // entry's own.
        entry.SetGlbLang(reading.fallbackLanguage);
    }
    return !flags.field || ReadField(in, entry, version);
}

// Versions 3 to 11: a count, sixteen flags, the flagged values, then handles and attachments.

/// The values that the flags of versions 2 to 11 put first, in their stored order.
constexpr uint32_t kFlaggedValueBits[] = {Flag::TypeNum, Flag::TypeStyle, Flag::Size,
                                          Flag::Angle,   Flag::HShift,    Flag::VShift};

/// What a flagged record holds besides its values, each null when the entry has none.
struct FlaggedParts
{
    // Decided once in WriteFlagged and then used both for the flags and for the blocks after them,
    // so the two cannot differ.
    WFillHandle* fill = nullptr;
    WOutlineHandle* outline = nullptr;
    WFillHandle* backFill = nullptr;
    Attachments attachments;
};

/// The count, the flags and the flagged values, which go before the record's handles and attachments.
ByteWriter FlaggedHeader(const CHARINFO& entry, const Writing& writing, const FlaggedParts& parts)
{
    const FontValues font = FontValuesOf(entry, *writing.paraAttrs);
    const Placement placement = PlacementOf(entry);
    // Entry i belongs to kFlaggedValueBits[i], so both arrays need the same order and length.
    const std::pair<bool, int32_t> values[] = {
        {font.useTypeNum, font.typeNum},
        {font.useTypeStyle, static_cast<int32_t>(font.typeStyle.ToWord())},
        {font.useSize, font.size},
        {placement.useAngle, placement.angle},
        {placement.useHShift, placement.hShift},
        {placement.useVShift, placement.vShift},
    };
    uint16_t flags = 0;
    ByteWriter record;
    // Only used values take space. With a size of 42333 and a horizontal shift of -5 alone in use,
    // the flags are 0x14 and the values eight bytes, so the header comes to twelve.
    for (size_t i = 0; i < std::size(values); ++i) {
        if (values[i].first) {
            flags |= static_cast<uint16_t>(kFlaggedValueBits[i]);
            record.I32(values[i].second);
        }
    }
    const auto flag = [&](bool on, uint32_t bit) {
        if (on)
            flags |= static_cast<uint16_t>(bit);
    };
    const Attachments& attachments = parts.attachments;
    flag(parts.fill != nullptr, Flag::Fill);
    flag(parts.outline != nullptr, Flag::Outline);
    flag(attachments.anchor != nullptr, Flag::Anchor);
    flag(attachments.hotLink != nullptr, Flag::HotLink);
    flag(attachments.graphic != nullptr, Flag::Graphic);
    flag(attachments.language, Flag::Language);
    flag(attachments.field != nullptr, Flag::FieldData);
    flag(parts.backFill != nullptr, Flag::BackFill);

    // Count and flags stand first in the stream but are put together last, since the flags are
    // complete only now.
    ByteWriter header;
    header.U16(StoredCount(entry));
    header.U16(flags);
    header.Bytes(record.Data());
    return header;
}

bool WriteFlagged(TextStreamWriter& out, const CHARINFO& entry, const Writing& writing)
{
    const int version = writing.streamVersion;
    // Before version 10 the back fill is taken as null, which keeps both its flag and its blocks
    // out of the record.
    const FlaggedParts parts{.fill = UsedFill(entry),
                             .outline = UsedOutline(entry),
                             .backFill = version >= kFirstBackFillVersion ? UsedBackFill(entry) : nullptr,
                             .attachments = AttachmentsOf(entry, version)};
    if (!out.Raw(FlaggedHeader(entry, writing, parts)))
        return false;
    if (parts.fill && !out.Object(FillKind(version), parts.fill))
        return false;
    if (parts.outline && !out.Object(TEXTIO_BlockType::Outline, parts.outline))
        return false;
    if (!WriteAttachments(out, parts.attachments, entry.GetGlbLang(), version))
        return false;
    if (!parts.backFill)
        return true;
    // The writer puts this byte wherever the flag is set, so the reader's case of a flag without a
    // fill does not arise from here.
    ByteWriter follows;
    follows.U8(kBackFillFollows);
    return out.Raw(follows) && out.Object(TEXTIO_BlockType::ExtendedFill, parts.backFill);
}

/// The font and placement values of a flagged record, with the flags that say which of them are set.
struct FlaggedValues
{
    // Held between reading and applying, because the paints and attachments of the record come in
    // between.
    FontValues font;
    Placement placement;
};

/// Reads the values that the flags put first; an unflagged value reads as zero and stays unused.
std::optional<FlaggedValues> ReadFlaggedValues(TextStreamReader& in, uint16_t flags)
{
    // The flags alone give the length: none to six values, at most 24 bytes.
    size_t valueCount = 0;
    for (const uint32_t bit : kFlaggedValueBits)
        valueCount += (flags & bit) != 0;
    const std::optional<std::vector<uint8_t>> valueBytes = ReadFixed(in, valueCount * sizeof(uint32_t));
    if (!valueBytes)
        return std::nullopt;
    ByteReader values(*valueBytes);
    // Takes four bytes only for a flagged value, so the calls below have to run in the order of
    // kFlaggedValueBits.
    const auto next = [&](uint32_t bit) { return (flags & bit) ? values.I32() : 0; };
    FlaggedValues read;
    read.font.typeNum = next(Flag::TypeNum);
    read.font.typeStyle = FONTSTYLE::FromWord(static_cast<uint32_t>(next(Flag::TypeStyle)));
    read.font.size = next(Flag::Size);
    read.font.useTypeNum = (flags & Flag::TypeNum) != 0;
    read.font.useTypeStyle = (flags & Flag::TypeStyle) != 0;
    read.font.useSize = (flags & Flag::Size) != 0;
    read.placement.angle = next(Flag::Angle);
    read.placement.hShift = next(Flag::HShift);
    read.placement.vShift = next(Flag::VShift);
    read.placement.useAngle = (flags & Flag::Angle) != 0;
    read.placement.useHShift = (flags & Flag::HShift) != 0;
    read.placement.useVShift = (flags & Flag::VShift) != 0;
    return read;
}

bool ReadFlaggedPaints(TextStreamReader& in, CHARINFO& entry, const Reading& reading, uint16_t flags)
{
    const int version = reading.streamVersion;
    // Fills and outlines of versions 3 and 4 always wait for the remap after the load.
    Reading paints = reading;
    // Without metadata BindsPaintsAtOnce answers false, so the objects go to the loaded slots.
    // Only the copy is changed; the caller's settings still hold for the rest of the record.
    if (version <= kLastVersionWithoutLanguage)
        paints.metaData = {};
    if ((flags & Flag::Fill) && !ReadFill(in, entry, paints, FillKind(version), false))
        return false;
    return !(flags & Flag::Outline) || ReadOutline(in, entry, paints);
}

/// A flagged back fill is stored only when the byte before it says that it follows.
bool ReadFlaggedBackFill(TextStreamReader& in, CHARINFO& entry, const Reading& reading, uint16_t flags)
{
    // Below version 10 the bit announces nothing, and reading a byte for it would take one from
    // whatever follows the record.
    if (reading.streamVersion < kFirstBackFillVersion || !(flags & Flag::BackFill))
        return true;
    const std::optional<std::vector<uint8_t>> follows = in.Raw(1);
    if (!follows)
        return false;
    // Any other value of the byte is a complete record without a back fill, not a failure.
    return follows->front() != kBackFillFollows || ReadFill(in, entry, reading, TEXTIO_BlockType::ExtendedFill, true);
}

// Reads header, values, paints, attachments and back fill in stored order, and applies the values
// only when all of that has succeeded.
bool ReadFlagged(TextStreamReader& in, CHARINFO& entry, const Reading& reading)
{
    const std::optional<std::vector<uint8_t>> headerBytes = in.Raw(2 * sizeof(uint16_t));
    if (!headerBytes)
        return false;
    ByteReader header(*headerBytes);
    entry.refCount = header.U16();
    const uint16_t flags = header.U16();

    const std::optional<FlaggedValues> values = ReadFlaggedValues(in, flags);
    if (!values || !ReadFlaggedPaints(in, entry, reading, flags))
        return false;
    // In versions 3 and 4 the bits of language and field are taken as unset, or ReadAttachments
    // would ask for blocks that those versions do not store.
    const bool later = reading.streamVersion > kLastVersionWithoutLanguage;
    const AttachmentFlags attachments{(flags & Flag::Anchor) != 0, (flags & Flag::HotLink) != 0,
                                      (flags & Flag::Graphic) != 0, later && (flags & Flag::Language) != 0,
                                      later && (flags & Flag::FieldData) != 0};
    if (!ReadAttachments(in, entry, reading, attachments) || !ReadFlaggedBackFill(in, entry, reading, flags))
        return false;

    // The font values belong to the category of the language that the entry has only now.
    // A style without a weight clears the weight, and with it the technology and version of the font.
    ApplyFontValues(entry, values->font);
    ApplyPlacement(entry, values->placement);
    return true;
}

// Versions 12 to 14: a count, 32 flags, the attachments, and the entry's whole style as JSON text.

uint32_t JsonFontFlag(size_t index)
{
    // Index 8, the type size, gives bit 8, just below Angle.
    return Bit(JsonFlag::kFirstFontBit + static_cast<int>(index));
}

// The flags here say only what is in use; the values themselves are in the JSON text, which goes
// last.
bool WriteJson(TextStreamWriter& out, const CHARINFO& stored, const Writing& writing)
{
    const int version = writing.streamVersion;
    // Taken from the stored entry even when a moved copy supplies the flags and the style below.
    Attachments attachments = AttachmentsOf(stored, version);
    // Clearing the field drops the flag and the language block together, since both go by it.
    if (version == kFieldLanguageOmittedVersion && attachments.field &&
        stored.GetGlbLang() == writing.paraAttrs->GetGlbLang())
        attachments.language = false;

    // The style holds every category, and a record without a language reads back in the reader's: what the entry
    // shows must stand there, or its characters change their look.
    std::unique_ptr<CHARINFO> moved;
    // When this is null or of the entry's own category, nothing needs to move and no copy is made.
    const CGlbLang readBack = writing.fallbackLanguage;
    if (!attachments.language && !readBack.IsNULL() &&
        GetLanguageCategory(readBack) != GetLanguageCategory(stored.GetGlbLang()))
        moved = CopyInLanguage(stored, stored.GetGlbLang(), readBack);
    // Flags and style both come from this one entry, or the flags would describe a category that
    // the text does not show.
    const CHARINFO& entry = moved ? *moved : stored;
    const CGlbLang lang = entry.GetGlbLang();

    uint32_t flags = 0;
    const auto flag = [&](bool on, uint32_t bit) {
        if (on)
            flags |= bit;
    };
    // Each property has its own bit, so an entry that uses only Italic reads back as just that,
    // unlike in the older forms.
    for (size_t i = 0; i < std::size(JsonFlag::kFlaggedFontProperties); ++i)
        flag(entry.UseFontProperty(lang, JsonFlag::kFlaggedFontProperties[i]), JsonFontFlag(i));
    flag(entry.UseCharAngle(), JsonFlag::Angle);
    flag(entry.UseCharHShift(), JsonFlag::HShift);
    flag(entry.UseCharVShift(), JsonFlag::VShift);
    // The paints are flagged by use alone, whether there is a handle or not, because no object
    // block follows in this form.
    flag(entry.UseCharFill(), JsonFlag::Fill);
    flag(entry.UseCharOutline(), JsonFlag::Outline);
    flag(entry.UseCharBackFill(), JsonFlag::BackFill);
    flag(attachments.anchor != nullptr, JsonFlag::Anchor);
    flag(attachments.hotLink != nullptr, JsonFlag::HotLink);
    flag(attachments.graphic != nullptr, JsonFlag::Graphic);
    flag(attachments.language, JsonFlag::Language);
    flag(attachments.field != nullptr, JsonFlag::FieldData);
    flag(entry.UseVariableAxesProperties(lang), JsonFlag::Axes);

    // Six bytes without padding, as ReadJson asks for them.
    ByteWriter header;
    header.U16(StoredCount(entry));
    header.U32(flags);
    if (!out.Raw(header) || !WriteAttachments(out, attachments, lang, version))
        return false;

    // Serialize takes the sheet by reference, so an empty one stands in when the caller has none;
    // ReadJson does the same.
    const Styles::StyleSheet emptySheet;
    const Styles::StyleSheet& sheet = writing.styleSheet ? *writing.styleSheet : emptySheet;
    return WriteStringBlock(out, version, entry.GetStyleset().Serialize(sheet, {}));
}

bool ReadJson(TextStreamReader& in, CHARINFO& entry, const Reading& reading)
{
    const int version = reading.streamVersion;
    const std::optional<std::vector<uint8_t>> headerBytes = in.Raw(sizeof(uint16_t) + sizeof(uint32_t));
    if (!headerBytes)
        return false;
    ByteReader header(*headerBytes);
    entry.refCount = header.U16();
    const uint32_t flags = header.U32();

    const AttachmentFlags attachments{(flags & JsonFlag::Anchor) != 0, (flags & JsonFlag::HotLink) != 0,
                                      (flags & JsonFlag::Graphic) != 0, (flags & JsonFlag::Language) != 0,
                                      (flags & JsonFlag::FieldData) != 0};
    // Has to come before the use flags below, which are kept by language: this is where the entry
    // gets its language.
    if (!ReadAttachments(in, entry, reading, attachments))
        return false;

    BvnPlatform::BvnStringT text;
    if (!ReadStringBlock(in, version, text))
        return false;
    // Parsed before the entry's style is touched, so text that is not JSON fails the record
    // without leaving half a style.
    const std::optional<Json::Object> json = Json::Parse(text);
    if (!json) {
        in.Fail();
        return false;
    }

    const Styles::StyleSheet emptySheet;
    const Styles::StyleSheet& sheet = reading.styleSheet ? *reading.styleSheet : emptySheet;
    const bool fill = (flags & JsonFlag::Fill) != 0;
    const bool outline = (flags & JsonFlag::Outline) != 0;
    // The text comes in two shapes. For a whole styleset the entry's own one is cleared first, so
    // that nothing from before mixes with it.
    if (IsStylesetJson(text)) {
        entry.MutableStyleset().Clear();
        entry.MutableStyleset().DeserializeJson(sheet, *json);
        // The styleset was changed through MutableStyleset, so the cache is brought up to date
        // before the entry is used further.
        entry.UpdateSubstyleCache();
        entry.DeserializeCharacterStyle(false, sheet, *json, fill, outline);
    } else {
        entry.DeserializeCharacterStyle(true, sheet, *json, fill, outline);
    }

    const CGlbLang lang = entry.GetGlbLang();
    // Set after deserializing and in both directions, so that the flags of the record decide what
    // is in use.
    for (size_t i = 0; i < std::size(JsonFlag::kFlaggedFontProperties); ++i)
        entry.SetUseFontProperty(lang, JsonFlag::kFlaggedFontProperties[i], (flags & JsonFontFlag(i)) != 0);
    // Fill and outline have no such line here, because their flags went into
    // DeserializeCharacterStyle.
    entry.SetUseCharAngle((flags & JsonFlag::Angle) != 0);
    entry.SetUseCharHShift((flags & JsonFlag::HShift) != 0);
    entry.SetUseCharVShift((flags & JsonFlag::VShift) != 0);
    if (version >= kFirstAxesVersion)
        entry.SetUseVariableAxesProperties(lang, (flags & JsonFlag::Axes) != 0);
    // Repeats what ReadAttachments did for a flagged language, and makes sure that one taken from
    // the fallback is not marked as used.
    entry.SetUseLangID((flags & JsonFlag::Language) != 0);
    return true;
}

// The forms by stream version.

struct RecordForm
{
    // The newest version that the form serves; the oldest follows from the entry before it in
    // kForms.
    int lastVersion;
    // May dereference paraAttrs, since WriteCharStyle32 has checked it.
    bool (*write)(TextStreamWriter&, const CHARINFO&, const Writing&);
    // Receives an entry that ReadCharStyle32 has already emptied.
    bool (*read)(TextStreamReader&, CHARINFO&, const Reading&);
};

// Has to stay sorted by version, because FormOf takes the first form that reaches far enough: 2 is
// packed, 3 to 11 are flagged. The last one is open at the top, so versions above 14 are treated
// as JSON too.
constexpr RecordForm kForms[] = {
    {kLastWideVersion, WriteWide, ReadWide},
    {kPackedVersion, WritePacked, ReadPacked},
    {kFirstJsonVersion - 1, WriteFlagged, ReadFlagged},
    {std::numeric_limits<int>::max(), WriteJson, ReadJson},
};

// Null only for a negative version, as long as the last form reaches up to the largest int.
const RecordForm* FormOf(int streamVersion)
{
    if (streamVersion < 0)
        return nullptr;
    for (const RecordForm& form : kForms) {
        if (streamVersion <= form.lastVersion)
            return &form;
    }
    return nullptr;
}

} // namespace

// Answers false before anything is written when the version is negative or paraAttrs is null. A
// later refusal can leave the first blocks of the record with the host.
bool WriteCharStyle32(TextStreamWriter& out, const CHARINFO& entry, const CharStyleWriting& writing)
{
    const RecordForm* form = FormOf(writing.streamVersion);
    return form && writing.paraAttrs && form->write(out, entry, writing);
}

bool ReadCharStyle32(TextStreamReader& in, CHARINFO& entry, const CharStyleReading& reading)
{
    // Emptied before the version is even looked at, so after a failure the entry does not hold its
    // old content.
    Empty(entry);
    const RecordForm* form = FormOf(reading.streamVersion);
    if (!form) {
        in.Fail();
        return false;
    }
    return form->read(in, entry, reading);
}

// Makes a copy that shows in the target language what the entry shows in the other one. WriteJson
// needs it for a record that will be read back in another category; the entry itself is not
// changed.
std::unique_ptr<CHARINFO> CopyInLanguage(const CHARINFO& entry, CGlbLang shown, CGlbLang target)
{
    auto copy = std::make_unique<CHARINFO>(entry);
    Styles::Style& style = copy->GetCharacterStyle();
    // An inherited substyle counts as well. When there is none, the target's property is cleared,
    // or the copy would keep what the entry had there for another look.
    if (const Styles::Style* held = entry.GetCharacterStyle().GetSubstyle(GetLanguageCategory(shown), /*inherited=*/true))
        style.SetSubstyle(GetLanguageCategory(target), *held);
    else
        style.ClearProperty(GetLanguageCategory(target));
    // The style was changed directly, so anything the copy has cached from it is out of date.
    copy->UpdateSubstyleCache();
    copy->ClearCharacterStyleCache();
    copy->SetGlbLang(target);
    // Use flags are kept by language and do not move with the substyle, so each is read from the
    // original in the one language and set on the copy in the other.
    for (const FontProperty property : QmkTxt::kFontProperties)
        copy->SetUseFontProperty(target, property, entry.UseFontProperty(shown, property));
    return copy;
}

CGlbLang LanguageOfLoaderCodePage(uint32_t codePage)
{
    // The mapping is checked by going back: when the language found has another code page than the
    // one asked for, the system's ANSI code page decides.
    const CGlbLang language = CGlbLang().SetFromCodePage(codePage);
    return language.GetCodePage() == codePage ? language : CGlbLang().SetFromCodePage(CP_ACP);
}

namespace {

// Version 3 is completed for Latin characters, and only where the system's code page is
// double-byte; version 4 is completed for Far East characters in any case.
constexpr int kLatinServedVersion = 3;
constexpr int kFarEastServedVersion = 4;

/// The properties that the readers of versions 3 and 4 could not inherit from the paragraph.
constexpr FontProperty kSpelledOutProperties[] = {
    FontProperty::TypeNum,  FontProperty::Weight,    FontProperty::Italic, FontProperty::VariableAxes,
    FontProperty::Underline, FontProperty::Overline, FontProperty::Strikeout, FontProperty::Script,
    FontProperty::Effect};

// Gives the entry the paragraph's value for every listed property that it does not use itself. The
// type size is not listed and is still inherited. Since each copied property is then in use, a
// second call for the same entry changes nothing, and the first character served decides the
// language.
void SpellOutParagraphFont(CHARINFO& entry, const TXT_Attributes& paraAttrs, CGlbLang characterLanguage)
{
    const CGlbLang own = entry.GetGlbLang();
    for (const FontProperty property : kSpelledOutProperties) {
        if (entry.UseFontProperty(own, property))
            continue;
        entry.CopyFontProperty(own, property, paraAttrs, characterLanguage);
        entry.SetUseFontProperty(own, property, true);
    }
}

} // namespace

// Builds a changed copy of the style table and leaves the character array alone. An empty table
// comes back when the version needs no such copy, and also when building it fails.
LegacyStyleTable PrepareLegacyStyleTable(const CHARACTERARRAY& chars, int streamVersion,
                                         const TXT_Attributes& paraAttrs)
{
    LegacyStyleTable table;
    if (streamVersion == kFarEastServedVersion)
        table.served = CGlbLang::LangCat::FarEast;
    else if (streamVersion == kLatinServedVersion && IsDoubleByteCodePage(GetACP()))
        table.served = CGlbLang::LangCat::Latin;
    else
        return table;

    try {
        for (int32_t i = 0; i < chars.GetCharInfoCount(); ++i)
            table.entries.push_back(std::make_unique<CHARINFO>(chars.GetCharInfo(i)));
        for (const CHARACTER& character : chars) {
            const CGlbLang language = character.GetGlbLang();
            if (language.GetLangCat() != table.served)
                continue;
            int32_t index = character.GetStyleIndex();
            // An index beyond the table is treated as the base entry.
            if (index >= static_cast<int32_t>(table.entries.size()))
                index = CHARACTERARRAY::kBaseEntry;
            if (index == CHARACTERARRAY::kBaseEntry) {
                if (table.baseStandIn < 0) {
                    table.baseStandIn = static_cast<int32_t>(table.entries.size());
                    table.entries.push_back(std::make_unique<CHARINFO>());
                }
                --table.entries[CHARACTERARRAY::kBaseEntry]->refCount;
                ++table.entries[table.baseStandIn]->refCount;
                index = table.baseStandIn;
            }
            SpellOutParagraphFont(*table.entries[index], paraAttrs, language);
        }
    } catch (...) {
        // What was built so far is dropped, so the caller gets a whole table or an empty one.
        return {};
    }
    return table;
}
