/*
 * Translates style properties to and from the numbered entries of a binary list, and the list to
 * and from one block. EncodeEntry and DecodeEntry handle a single value, whose layout and exact
 * size come from the entry table. Fills and outlines are stored merely as marks, since the objects
 * themselves follow the list: a reader calls ObjectsAfter on the decoded list to learn which to
 * expect, and hands them to DecodeEntry. EncodeList and DecodeList deal with the block around the
 * entries and, apart from the size check on known numbers, not with their contents.
 */
#include "stylelist/V6Entries.h"

#include <algorithm>
#include <ranges>

#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"
#include "stylelist/Properties.h"
#include "stylelist/ValueRecords.h"
#include "styleprops/LegacyBulletRecords.h"

namespace V6 {

namespace {

using enum PropertyKind;

// Kind, number and exact size in bytes, including the flag word where there is one. A fill is just
// its 8-byte mark; a justification is 4 bytes of flags and 4 of value; a bullet is 4 of flags, 4
// reserved and a list of 800, that is 8 + 9 * 88. A change in what the writers below emit must
// keep these sizes, or decoding refuses the entry.
constexpr EntryOfKind kEntries[] = {
    {Fill, kFillEntry, 8},    {Outline, kOutlineEntry, 8}, {Font, 220, 44},   {Justify, 230, 8},
    {Spacing, 235, 44},       {Underlines, 260, 148},      {Tabs, 240, 780},  {Bullet, kBulletEntry, 808},
    {Indents, 250, 20},       {Hyphenate, 255, 32},        {DropCap, 270, 24},
};

/// Bit 0 of an entry's flags: the value is in use.
constexpr uint32_t kInUse = 1;

// A level of a list as the stream lays it out, 88 bytes, with the list's switch and the padding before the levels
// making 800.
constexpr size_t kLevelListPadding = 4;
constexpr size_t kBulletCharPadding = 4;
constexpr size_t kPointerSize = 8;
constexpr size_t kBulletReservedSize = 4;

// Fills a pointer-sized slot with 1 or 0, so no address gets into the stream.
void WritePresence(ByteWriter& out, const void* pointer)
{
    out.U64(pointer ? 1 : 0);
}

bool ReadPresence(ByteReader& in)
{
    return in.U64() != 0;
}

// The order and widths here must match ReadLevel field by field, as nothing in the stream names
// the fields.
void WriteLevel(ByteWriter& out, const WTXT_LevelStyle& level)
{
    out.I32(level.GetMultiColor());
    out.I32(level.GetHanging());
    Write(out, level.GetFontInfo());
    Write(out, level.GetKernInfo());
    WritePresence(out, level.GetFillHandle());
    WritePresence(out, level.GetOutlineHandle());
    out.U32(level.GetBulletChar().ToRaw());
    out.Zeros(kBulletCharPadding);
    // The address of the text serves only as a non-null value; the text itself is not written.
    WritePresence(out, level.GetBulletFormat().empty() ? nullptr : &level.GetBulletFormat());
    out.I32(level.GetFirstCharIndent());
    out.I32(level.GetFirstCharIndentIncludesBullet() ? 1 : 0);
    WritePresence(out, level.GetLevelListStyle());
    out.I32(level.GetBulletInheritFont() ? 1 : 0);
    out.I32(level.GetNumberInheritFont() ? 1 : 0);
}

/// The fill and outline, which are only marked here, come from the objects after the list.
struct LevelMarks
{
    bool fill = false;
    bool outline = false;
};

LevelMarks ReadLevel(ByteReader& in, WTXT_LevelStyle& level)
{
    level.SetMultiColor(in.I32());
    level.SetHanging(in.I32());
    WFNT_FontInfo font;
    Read(in, font);
    level.SetFontInfo(font);
    TXT_KernInfo kern;
    Read(in, kern);
    level.SetKernInfo(kern);
    LevelMarks marks;
    marks.fill = ReadPresence(in);
    marks.outline = ReadPresence(in);
    // The marks say merely that an object existed, so the handles stay null until DecodeEntry sets
    // those of the first level.
    level.SetFillHandle(nullptr);
    level.SetOutlineHandle(nullptr);
    level.SetBulletChar(CGlbChar::FromRaw(in.U32()));
    in.Skip(kBulletCharPadding);
    // A format text cannot be brought back from a mark.
    in.Skip(kPointerSize);
    level.SetFirstCharIndent(in.I32());
    level.SetFirstCharIndentIncludesBullet(in.I32() != 0);
    // Those streams know bullets alone.
    level.SetLevelListStyle(ReadPresence(in) ? std::make_unique<QmkTxt::SimpleLevelListStyle>() : nullptr);
    level.SetBulletInheritFont(in.I32() != 0);
    level.SetNumberInheritFont(in.I32() != 0);
    return marks;
}

void WriteLevelList(ByteWriter& out, const WTXT_LevelListStyle& list)
{
    out.I32(list.GetLevelOn());
    out.Zeros(kLevelListPadding);
    for (int level = 0; level < WTXT_LevelListStyle::nLevelListSize; ++level)
        WriteLevel(out, list.GetLevelStyle(level));
}

LevelMarks ReadLevelList(ByteReader& in, WTXT_LevelListStyle& list)
{
    list.SetLevelOn(in.I32());
    in.Skip(kLevelListPadding);
    // Only the first level's marks are handed on, because the objects after the list include a
    // bullet fill and outline for that level alone. The other levels are still read for their
    // remaining fields.
    const LevelMarks first = ReadLevel(in, list.GetLevelStyle(0));
    for (int level = 1; level < WTXT_LevelListStyle::nLevelListSize; ++level)
        ReadLevel(in, list.GetLevelStyle(level));
    return first;
}

/// The first level's marks of a bullet entry that is in use.
LevelMarks BulletMarks(std::span<const uint8_t> entry)
{
    // The whole list is decoded into a scratch object just to reach the marks. An entry that is
    // not in use or is too short yields no marks, so no bullet objects are expected for it.
    ByteReader in(entry);
    if (in.U32() & kInUse) {
        in.Skip(kBulletReservedSize);
        WTXT_LevelListStyle list;
        const LevelMarks marks = ReadLevelList(in, list);
        if (in.Ok())
            return marks;
    }
    return {};
}

// Gives an empty span when the list has no such entry.
std::span<const uint8_t> EntryBytes(const PList& list, int32_t number)
{
    size_t size = 0;
    const uint8_t* data = PList::GetPropW(&list, number, &size);
    return {data, data ? size : 0};
}

template <typename Value>
Value ReadValue(ByteReader& in)
{
    Value value{};
    Read(in, value);
    return value;
}

template <typename Value>
void WriteUsedValue(ByteWriter& out, const Value& value)
{
    out.U32(kInUse);
    Write(out, value);
}

} // namespace

// Null for a kind without a row in the table, such as Direction, which this format does not store.
const EntryOfKind* EntryFor(PropertyKind kind)
{
    const auto found = std::ranges::find(kEntries, kind, &EntryOfKind::kind);
    return found != std::end(kEntries) ? found : nullptr;
}

// Null for an unknown number, which DecodeList takes to mean that it cannot check the entry's
// size.
const EntryOfKind* EntryNumbered(int32_t number)
{
    const auto found = std::ranges::find(kEntries, number, &EntryOfKind::number);
    return found != std::end(kEntries) ? found : nullptr;
}

ObjectsToFollow ObjectsAfter(const PList& list)
{
    const LevelMarks bullet = BulletMarks(EntryBytes(list, kBulletEntry));
    // For the fill and outline the mere presence of the entry counts, not the mark inside it,
    // whereas the bullet's objects depend on the marks in its first level.
    return {.fill = PList::ExistProp(&list, kFillEntry),
            .outline = PList::ExistProp(&list, kOutlineEntry),
            .bulletFill = bullet.fill,
            .bulletOutline = bullet.outline};
}

std::vector<uint8_t> EncodeEntry(WPROPERTY& property)
{
    property.Resolve();
    ByteWriter out;
    switch (property.GetKind()) {
    case Fill: WritePresence(out, WPROPFill::Cast(property).GetFill()); break;
    case Outline: WritePresence(out, WPROPOutline::Cast(property).GetOutline()); break;
    case Font: {
        const WPROPFont& font = WPROPFont::Cast(property);
        // One flag word is all the entry has room for, so the Latin fields stand for every
        // language category; DecodeEntry spreads them over all categories again.
        out.U32(font.GetDefined(CharacterStyle::Latin).ToWord());
        Write(out, font.GetFontInfo());
        break;
    }
    case Justify:
        out.U32(kInUse);
        out.I32(static_cast<int32_t>(WPROPJustify::Cast(property).GetValue()));
        break;
    case Spacing: {
        const WPROPSpacing& spacing = WPROPSpacing::Cast(property);
        out.U32(SpacingFlagWord(spacing.GetDefined()));
        Write(out, spacing.GetValue());
        break;
    }
    case Tabs: {
        const WPROPTabs& tabs = WPROPTabs::Cast(property);
        // Tabs that are not defined are still written in full, with the flag cleared, because the
        // entry has a fixed size.
        out.U32(tabs.GetDefined().Has(ParagraphUse::Tabs) ? kInUse : 0);
        Write(out, tabs.GetValue());
        break;
    }
    case Bullet:
        out.U32(kInUse);
        out.Zeros(kBulletReservedSize);
        WriteLevelList(out, WPROPBullet::Cast(property).GetValue());
        break;
    case Indents: {
        const WPROPIndents& indents = WPROPIndents::Cast(property);
        out.U32(IndentFlagWord(indents.GetDefined()));
        Write(out, indents.GetValue());
        break;
    }
    case Hyphenate: WriteUsedValue(out, WPROPHyphenate::Cast(property).GetValue()); break;
    case Underlines: WriteUsedValue(out, WPROPUnderlines::Cast(property).GetValue()); break;
    case DropCap: WriteUsedValue(out, WPROPDropCap::Cast(property).GetValue()); break;
    // Leaves the result empty, as there is no entry for this kind.
    case Direction: break;
    }
    return out.Take();
}

std::unique_ptr<WPROPERTY> DecodeEntry(PropertyKind kind, std::span<const uint8_t> entry, Objects& objects,
                                       Decoding decoding)
{
    const EntryOfKind* format = EntryFor(kind);
    // The exact size is required before anything is read, so a truncated or overlong entry gives
    // null rather than a partly filled property.
    if (!format || entry.size() != format->size)
        return nullptr;

    ByteReader in(entry);
    // Fill and outline entries have no flag word; their 8 bytes are the mark alone.
    const uint32_t flags = kind == Fill || kind == Outline ? 0 : in.U32();
    switch (kind) {
    // The mark is not consulted: what counts is the object that the caller read after the list,
    // which may be null.
    case Fill: return std::make_unique<WPROPFill>(objects.fill.get());
    case Outline: return std::make_unique<WPROPOutline>(objects.outline.get());
    case Font: {
        const TXT_FontInfo fonts = ReadValue<TXT_FontInfo>(in);
        WPROPFont::Defined defined;
        defined.fill(FontFields::FromWord(static_cast<uint8_t>(flags)));
        // A default style has nothing to inherit from these flags, so its Latin font counts as
        // defined in every field whatever the word says. Spacing and indents below treat default
        // styles the same way.
        if (decoding.defaultStyle)
            defined[static_cast<size_t>(CGlbLang::LangCat::Latin)] = kAllFontFields;
        return std::make_unique<WPROPFont>(fonts, defined);
    }
    case Justify: return std::make_unique<WPROPJustify>(static_cast<TXT_Justify>(in.I32()));
    case Spacing: {
        const ParagraphUseFlags defined = decoding.defaultStyle ? WPROPSpacing::kUses : SpacingFlagsFromWord(flags);
        return std::make_unique<WPROPSpacing>(ReadValue<TXT_Spacing>(in), defined);
    }
    case Tabs: {
        const ParagraphUseFlags defined = flags & kInUse ? WPROPTabs::kUses : ParagraphUseFlags{};
        return std::make_unique<WPROPTabs>(ReadValue<TXT_Tabs>(in), defined);
    }
    case Bullet: {
        in.Skip(kBulletReservedSize);
        WTXT_LevelListStyle list;
        ReadLevelList(in, list);
        // Must come after ReadLevelList, which sets the handles of each level to null.
        list.GetLevelStyle(0).SetFillHandle(objects.bulletFill.get());
        list.GetLevelStyle(0).SetOutlineHandle(objects.bulletOutline.get());
        return std::make_unique<WPROPBullet>(list);
    }
    case Indents: {
        const ParagraphUseFlags defined = decoding.defaultStyle ? WPROPIndents::kUses : IndentFlagsFromWord(flags);
        return std::make_unique<WPROPIndents>(ReadValue<TXT_Indents>(in), defined);
    }
    case Hyphenate: return std::make_unique<WPROPHyphenate>(ReadValue<TXT_Hyphenate>(in));
    case Underlines: return std::make_unique<WPROPUnderlines>(ReadValue<TXT_Underlines>(in));
    case DropCap: return std::make_unique<WPROPDropCap>(ReadValue<TXT_DropCap>(in));
    case Direction: break;
    }
    return nullptr;
}

// The block: its size; the number n of entries; the offset of n + 1 boundaries and that of the n entry numbers; then
// the data. The numbers ascend and the data of the highest number comes first, so boundary k is where the data of the
// k-th highest number starts, and boundary n is the end.

namespace {

constexpr uint32_t kBoundariesOffset = kListHeaderSize;
/// A boundary and an entry number each take this.
constexpr uint32_t kFieldBytes = sizeof(uint32_t);

} // namespace

std::vector<uint8_t> EncodeList(const PList& list)
{
    const auto& entries = list.Entries();
    const auto count = static_cast<uint32_t>(entries.size());
    // There is one boundary more than there are entries. With a 16-byte header and entries 220 (44
    // bytes) and 230 (8 bytes), the numbers start at 16 + 4 * 3 = 28, the data at 28 + 4 * 2 = 36,
    // and the block is 36 + 52 = 88 bytes long.
    const uint32_t numbersOffset = kBoundariesOffset + kFieldBytes * (count + 1);
    const uint32_t dataOffset = numbersOffset + kFieldBytes * count;
    uint32_t size = dataOffset;
    for (const auto& [number, data] : entries)
        size += static_cast<uint32_t>(data.size());

    ByteWriter out;
    out.U32(size);
    out.U32(count);
    out.U32(kBoundariesOffset);
    out.U32(numbersOffset);
    uint32_t boundary = dataOffset;
    // Boundaries run from the highest number down, in the same order as the data below. In the
    // example they are 36 for entry 230, 44 for entry 220, and 88 as the closing one.
    for (const auto& data : entries | std::views::reverse | std::views::values) {
        out.U32(boundary);
        boundary += static_cast<uint32_t>(data.size());
    }
    out.U32(size);
    for (const int32_t number : entries | std::views::keys)
        out.I32(number);
    for (const auto& data : entries | std::views::reverse | std::views::values)
        out.Bytes(data);
    return out.Take();
}

std::optional<PList> DecodeList(std::span<const uint8_t> block)
{
    ByteReader header(block);
    // Offsets and sizes are held in 64 bits so that the sums below cannot wrap, even for the
    // largest count.
    const uint64_t size = header.U32();
    const int32_t count = header.I32();
    const uint64_t boundariesOffset = header.U32();
    const uint64_t numbersOffset = header.U32();
    if (!header.Ok() || size != block.size() || count < 0)
        return std::nullopt;

    const auto n = static_cast<uint64_t>(count);
    // Both tables must lie inside the block before they are sliced, which also limits the
    // allocation of bounds to what the block can really hold.
    if (boundariesOffset + kFieldBytes * (n + 1) > size || numbersOffset + kFieldBytes * n > size)
        return std::nullopt;
    ByteReader boundaries(block.subspan(boundariesOffset, kFieldBytes * (n + 1)));
    ByteReader numbers(block.subspan(numbersOffset, kFieldBytes * n));
    std::vector<uint64_t> bounds(n + 1);
    for (uint64_t& bound : bounds)
        bound = boundaries.U32();

    PList list;
    for (uint64_t i = 0; i < n; ++i) {
        const int32_t number = numbers.I32();
        // Numbers ascend while boundaries descend through the entries, so the index is mirrored.
        // With two entries, i = 0 takes bounds[1] to bounds[2], the last stretch of data, and i =
        // 1 takes bounds[0] to bounds[1].
        const uint64_t begin = bounds[n - 1 - i];
        uint64_t end = bounds[n - i];
        // The lowest number has its data last, so its end is the closing boundary. If that does
        // not lie beyond the start, for instance because it is 0, the end of the block is used
        // instead.
        if (i == 0 && end <= begin)
            end = size;
        if (begin > end || end > size)
            return std::nullopt;
        const EntryOfKind* known = EntryNumbered(number);
        // One known entry of the wrong size rejects the whole list; entries with unknown numbers
        // are kept at whatever size they have.
        if (known && end - begin != known->size)
            return std::nullopt;
        PList::PutProp(&list, number, block.data() + begin, end - begin);
    }
    return list;
}

} // namespace V6
