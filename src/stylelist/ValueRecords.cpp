/*
 * Converts style values to and from fixed-size byte records. The stream carries no tags, so each
 * Write and its Read must go through the same fields in the same order and change together. Legacy
 * fonts and tabs have structs of their own: ToLegacyRecord makes them before writing, and
 * FromLegacyRecord turns tabs back after reading. The flag words for spacing and indents come from
 * two shared helpers, each driven by an order table.
 */
#include "stylelist/ValueRecords.h"

#include <Windows/CodePages.h>

#include <algorithm>
#include <span>

#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"

namespace {

// The bits of the stored flag words, in their order.

constexpr std::array kSpacingFlagOrder{
    ParagraphUse::InterCharSpacing,    ParagraphUse::InterLangSpacing,    ParagraphUse::InterWordSpacing,
    ParagraphUse::MaxInterCharSpacing, ParagraphUse::MinInterWordSpacing, ParagraphUse::MaxInterWordSpacing,
    ParagraphUse::InterLineSpacing,    ParagraphUse::BeforeParaSpacing,   ParagraphUse::AfterParaSpacing,
    ParagraphUse::SpacingMethod,
};

// An entry's index is its bit number, here and in the spacing table, so moving or inserting one
// changes what stored words mean.
constexpr std::array kIndentFlagOrder{
    ParagraphUse::LeftMargin,
    ParagraphUse::RightMargin,
    ParagraphUse::FirstLineIndent,
    ParagraphUse::RestOfLinesIndent,
};

/// The drop-cap record ends in a field that nothing uses.
constexpr size_t kUnusedDropCapFieldSize = 4;
/// The old leader character is a 16-bit value in a 32-bit field.
constexpr size_t kLegacyLeaderPadding = 2;

// Flags that the table does not name are dropped. With the indent table, LeftMargin and
// FirstLineIndent set bits 0 and 2, which gives 1 + 4 = 5.
uint32_t FlagWord(ParagraphUseFlags defined, std::span<const ParagraphUse> order)
{
    uint32_t word = 0;
    for (size_t bit = 0; bit < order.size(); ++bit) {
        if (defined.Has(order[bit]))
            word |= 1u << bit;
    }
    return word;
}

// Undoes FlagWord: 5 with the indent table gives LeftMargin and FirstLineIndent back. Bits past
// the end of the table are ignored.
ParagraphUseFlags FlagsFromWord(uint32_t word, std::span<const ParagraphUse> order)
{
    ParagraphUseFlags defined;
    for (size_t bit = 0; bit < order.size(); ++bit)
        defined.Set(order[bit], (word >> bit & 1u) != 0);
    return defined;
}

bool ReadBool(ByteReader& in)
{
    // Any non-zero value counts as true, not just the 1 that the writers store.
    return in.I32() != 0;
}

/// The count of a tab record, which can never reach beyond the slots that follow it.
int16_t TabCount(uint16_t stored)
{
    // Compared as int, a stored 0xFFFF is 65535 and is cut to the maximum; as a signed 16-bit
    // value it would be -1 and slip under the limit.
    return static_cast<int16_t>(std::min<int>(stored, TXT_Tabs::kMaxTabs));
}

// Slots past the count are written too, so the record's length is fixed: 776 bytes less the 8
// before the slots leave 768, or 64 slots of 12.
void WriteSlots(ByteWriter& out, const std::array<TXT_Tab, TXT_Tabs::kMaxTabs>& tabs)
{
    for (const TXT_Tab& tab : tabs) {
        out.U32(tab.leader);
        out.U32(static_cast<uint32_t>(tab.alignment));
        out.I32(tab.position);
    }
}

void ReadSlots(ByteReader& in, std::array<TXT_Tab, TXT_Tabs::kMaxTabs>& tabs)
{
    for (TXT_Tab& tab : tabs) {
        tab.leader = in.U32() != 0;
        tab.alignment = static_cast<TXT_TabAlign>(in.U32());
        tab.position = in.I32();
    }
}

/// The category whose size and style the oldest records keep for all three.
const TXT_FontInfo::Font& FontOfTheSystemCodePage(const TXT_FontInfo& fonts)
{
    // GetACP depends on the machine, so the same fonts can give different legacy records on two
    // systems. The result refers into the argument.
    return fonts.For(CGlbLang().SetFromCodePage(GetACP()));
}

} // namespace

TXT_LegacyFontInfo ToLegacyRecord(const TXT_FontInfo& fonts)
{
    const TXT_FontInfo::Font& shared = FontOfTheSystemCodePage(fonts);
    // The valid field is not named and so takes its default of 1, whatever fonts.valid holds.
    return {.typeNum = {fonts.latin.typeNum, fonts.farEast.typeNum, fonts.rtl.typeNum},
            .typeSize = shared.typeSize,
            .typeStyle = shared.typeStyle};
}

TXT_LegacyTabs ToLegacyRecord(const TXT_Tabs& tabs)
{
    return {.count = tabs.count,
            .leaderSpacing = tabs.leaderSpacing,
            .leaderChar = tabs.leaderChar.ExportLegacyWCHAR_FileIO(CP_ACP),
            .tab = tabs.tab};
}

TXT_Tabs FromLegacyRecord(const TXT_LegacyTabs& tabs)
{
    TXT_Tabs converted{.count = tabs.count, .leaderSpacing = tabs.leaderSpacing, .tab = tabs.tab};
    // Goes through the same code page as ToLegacyRecord, the system's ANSI one, so a round trip
    // depends on that setting staying the same.
    converted.leaderChar.ImportLegacyWCHAR_FileIO(tabs.leaderChar, CP_ACP);
    return converted;
}

void Write(ByteWriter& out, const TXT_FontInfo& fonts)
{
    // The record is grouped by field, not by category: valid, three type numbers, three sizes,
    // three styles. That makes ten fields of 4 bytes, or 40.
    const std::array categories{&fonts.latin, &fonts.farEast, &fonts.rtl};
    out.I32(fonts.valid);
    for (const TXT_FontInfo::Font* font : categories)
        out.I32(font->typeNum);
    for (const TXT_FontInfo::Font* font : categories)
        out.I32(font->typeSize);
    for (const TXT_FontInfo::Font* font : categories)
        out.U32(font->typeStyle.ToWord());
}

void Read(ByteReader& in, TXT_FontInfo& fonts)
{
    const std::array categories{&fonts.latin, &fonts.farEast, &fonts.rtl};
    fonts.valid = in.I32();
    for (TXT_FontInfo::Font* font : categories)
        font->typeNum = in.I32();
    for (TXT_FontInfo::Font* font : categories)
        font->typeSize = in.I32();
    for (TXT_FontInfo::Font* font : categories)
        font->typeStyle = FONTSTYLE::FromWord(in.U32());
}

void Write(ByteWriter& out, const TXT_LegacyFontInfo& fonts)
{
    out.I32(fonts.valid);
    for (const int32_t typeNum : fonts.typeNum)
        out.I32(typeNum);
    out.I32(fonts.typeSize);
    // The style is stored once for each type number, which brings the record to 4 + 12 + 4 + 12 =
    // 32 bytes.
    for (size_t copy = 0; copy < fonts.typeNum.size(); ++copy)
        out.U32(fonts.typeStyle.ToWord());
}

void Read(ByteReader& in, TXT_LegacyFontInfo& fonts)
{
    fonts.valid = in.I32();
    for (int32_t& typeNum : fonts.typeNum)
        typeNum = in.I32();
    fonts.typeSize = in.I32();
    fonts.typeStyle = FONTSTYLE::FromWord(in.U32());
    // The other two copies of the style say nothing more.
    in.Skip((fonts.typeNum.size() - 1) * sizeof(uint32_t));
}

void Write(ByteWriter& out, const TXT_Spacing& spacing)
{
    // Not the order of the flag word: the fourth value here is interLineSpacing, while bit 3 there
    // stands for MaxInterCharSpacing.
    for (const int32_t value : {spacing.interCharSpacing, spacing.interLangSpacing, spacing.interWordSpacing,
                                spacing.interLineSpacing, spacing.beforeParaSpacing, spacing.afterParaSpacing,
                                spacing.maxInterCharSpacing, spacing.minInterWordSpacing, spacing.maxInterWordSpacing})
        out.I32(value);
    out.I32(static_cast<int32_t>(spacing.spacingMethod));
}

void Read(ByteReader& in, TXT_Spacing& spacing)
{
    for (int32_t* value : {&spacing.interCharSpacing, &spacing.interLangSpacing, &spacing.interWordSpacing,
                           &spacing.interLineSpacing, &spacing.beforeParaSpacing, &spacing.afterParaSpacing,
                           &spacing.maxInterCharSpacing, &spacing.minInterWordSpacing, &spacing.maxInterWordSpacing})
        *value = in.I32();
    spacing.spacingMethod = static_cast<TXT_SpacingMethod>(in.I32());
}

void Write(ByteWriter& out, const TXT_Underlines& underlines)
{
    // Three fields of 4 bytes a line, so the 144 bytes of the record hold 12 lines.
    for (const TXT_Underline& line : underlines.line) {
        out.I32(line.absolute);
        out.I32(line.distance);
        out.I32(line.thickness);
    }
}

void Read(ByteReader& in, TXT_Underlines& underlines)
{
    for (TXT_Underline& line : underlines.line) {
        line.absolute = ReadBool(in);
        line.distance = in.I32();
        line.thickness = in.I32();
    }
}

void Write(ByteWriter& out, const TXT_Tabs& tabs)
{
    out.U16(static_cast<uint16_t>(tabs.count));
    out.U16(static_cast<uint16_t>(tabs.leaderSpacing));
    // Code and extra data take the 4 bytes that hold a 16-bit character and padding in the legacy
    // record, so both tab records have the same length.
    out.U16(tabs.leaderChar.Code());
    out.U16(tabs.leaderChar.ExtraData().ToWord());
    WriteSlots(out, tabs.tab);
}

void Read(ByteReader& in, TXT_Tabs& tabs)
{
    tabs.count = TabCount(in.U16());
    tabs.leaderSpacing = in.I16();
    // Read in its own statement because C++ does not fix the order in which a call's arguments are
    // evaluated; two reads inside the call could swap code and extra data.
    const char16_t code = in.U16();
    tabs.leaderChar = CGlbChar(code, CGlbExtraData::FromWord(in.U16()));
    ReadSlots(in, tabs.tab);
}

void Write(ByteWriter& out, const TXT_LegacyTabs& tabs)
{
    out.U16(static_cast<uint16_t>(tabs.count));
    out.U16(static_cast<uint16_t>(tabs.leaderSpacing));
    out.U16(tabs.leaderChar);
    out.Zeros(kLegacyLeaderPadding);
    WriteSlots(out, tabs.tab);
}

void Read(ByteReader& in, TXT_LegacyTabs& tabs)
{
    tabs.count = TabCount(in.U16());
    tabs.leaderSpacing = in.I16();
    tabs.leaderChar = in.U16();
    in.Skip(kLegacyLeaderPadding);
    ReadSlots(in, tabs.tab);
}

void Write(ByteWriter& out, const TXT_Indents& indents)
{
    out.I32(indents.leftMargin);
    out.I32(indents.rightMargin);
    out.I32(indents.firstLineIndent);
    out.I32(indents.restOfLinesIndent);
}

void Read(ByteReader& in, TXT_Indents& indents)
{
    indents.leftMargin = in.I32();
    indents.rightMargin = in.I32();
    indents.firstLineIndent = in.I32();
    indents.restOfLinesIndent = in.I32();
}

namespace {

enum class CapitalWords
{
    Stored,
    Left,
};

void WriteHyphenate(ByteWriter& out, const TXT_Hyphenate& hyphenate, CapitalWords capitals)
{
    out.I32(hyphenate.autoHyphenate);
    out.I32(hyphenate.breakCapitalizedWords);
    if (capitals == CapitalWords::Stored)
        out.I32(hyphenate.breakAllCapWords);
    out.I32(hyphenate.minWordLength);
    out.I32(hyphenate.minCharsBefore);
    out.I32(hyphenate.minCharsAfter);
    out.I32(hyphenate.hotZone);
}

void ReadHyphenate(ByteReader& in, TXT_Hyphenate& hyphenate, CapitalWords capitals)
{
    hyphenate.autoHyphenate = ReadBool(in);
    hyphenate.breakCapitalizedWords = ReadBool(in);
    // For the old form the && stops before ReadBool, so no bytes are consumed and the setting
    // becomes false. With the operands swapped, the fields after it would be read four bytes too
    // late.
    hyphenate.breakAllCapWords = capitals == CapitalWords::Stored && ReadBool(in);
    hyphenate.minWordLength = in.I32();
    hyphenate.minCharsBefore = in.I32();
    hyphenate.minCharsAfter = in.I32();
    hyphenate.hotZone = in.I32();
}

} // namespace

void Write(ByteWriter& out, const TXT_Hyphenate& hyphenate)
{
    WriteHyphenate(out, hyphenate, CapitalWords::Stored);
}

void Read(ByteReader& in, TXT_Hyphenate& hyphenate)
{
    ReadHyphenate(in, hyphenate, CapitalWords::Stored);
}

void WriteOld(ByteWriter& out, const TXT_Hyphenate& hyphenate)
{
    WriteHyphenate(out, hyphenate, CapitalWords::Left);
}

void ReadOld(ByteReader& in, TXT_Hyphenate& hyphenate)
{
    ReadHyphenate(in, hyphenate, CapitalWords::Left);
}

void Write(ByteWriter& out, const TXT_DropCap& dropCap)
{
    out.I32(dropCap.dropCapOn);
    out.I32(dropCap.hangingIndent);
    out.I32(dropCap.linesToDrop);
    out.I32(dropCap.spacingFromText);
    out.Zeros(kUnusedDropCapFieldSize);
}

void Read(ByteReader& in, TXT_DropCap& dropCap)
{
    dropCap.dropCapOn = ReadBool(in);
    dropCap.hangingIndent = ReadBool(in);
    dropCap.linesToDrop = in.I32();
    dropCap.spacingFromText = in.I32();
    in.Skip(kUnusedDropCapFieldSize);
}

// All ten flags defined give bits 0 to 9, or 0x3FF; indent flags in the argument leave no trace.
uint32_t SpacingFlagWord(ParagraphUseFlags defined)
{
    return FlagWord(defined, kSpacingFlagOrder);
}

ParagraphUseFlags SpacingFlagsFromWord(uint32_t word)
{
    return FlagsFromWord(word, kSpacingFlagOrder);
}

uint32_t IndentFlagWord(ParagraphUseFlags defined)
{
    return FlagWord(defined, kIndentFlagOrder);
}

ParagraphUseFlags IndentFlagsFromWord(uint32_t word)
{
    return FlagsFromWord(word, kIndentFlagOrder);
}
