/*
 * Reads and writes the bullet records of versions 7 to 11 field by field, and converts between
 * them and a level list style. Each Write puts out its fields in the order and sizes that the
 * matching Read expects, so the two must change together. Versions 7 to 9 share a common front
 * part with tripled font values, while 10 and 11 are put together from the smaller pieces. A
 * record describes a single bullet: assigning one gives all levels the same values, and
 * ExportToBulletV8 takes its values from the first level.
 */
#include "styleprops/LegacyBulletRecords.h"

#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"

#include <Windows/CodePages.h>

namespace {

// The oldest records have room for a value in each language category. A bullet has one font, so the first counts.
constexpr size_t kCategories = 3;

// Bytes that are skipped on reading and written as zeros, so whatever they held is not kept.
constexpr size_t kReservedSize = 4;
// Together with the two bytes of the character this fills the four bytes that version 9 uses for
// its raw character.
constexpr size_t kSymbolCharPadding = 2;

// Stored values 5, 6 and 7 give 5, and the other 2 * 4 = 8 bytes are skipped to keep the reader in
// place for the next field.
uint32_t ReadFirstOfTriple(ByteReader& in)
{
    const uint32_t first = in.U32();
    in.Skip((kCategories - 1) * sizeof first);
    return first;
}

// Repeats the one value, so a record read as 5, 6, 7 is written back as 5, 5, 5.
void WriteTriple(ByteWriter& out, uint32_t value)
{
    for (size_t i = 0; i < kCategories; ++i)
        out.U32(value);
}

void ReadSwitches(ByteReader& in, TXT_LegacyBullet& bullet)
{
    bullet.levelOn = in.I32();
    bullet.multiColor = in.I32();
}

void WriteSwitches(ByteWriter& out, const TXT_LegacyBullet& bullet)
{
    out.I32(bullet.levelOn);
    out.I32(bullet.multiColor);
}

void ReadKernAndPaint(ByteReader& in, TXT_LegacyBullet& bullet)
{
    Read(in, bullet.kern);
    // Any nonzero word means true, and true is written back as 1 whatever the word was.
    bullet.hasFill = in.U32() != 0;
    bullet.hasOutline = in.U32() != 0;
}

void WriteKernAndPaint(ByteWriter& out, const TXT_LegacyBullet& bullet)
{
    Write(out, bullet.kern);
    out.U32(bullet.hasFill);
    out.U32(bullet.hasOutline);
}

// Tells version 7, with one font size, from versions 8 and 9, with three. That makes the records
// 64 and 72 bytes long.
enum class StoredSize
{
    Once,
    PerCategory
};

/// Versions 7 to 9, up to the character.
void ReadWithTriples(ByteReader& in, TXT_LegacyBullet& bullet, StoredSize size)
{
    ReadSwitches(in, bullet);
    in.Skip(kReservedSize);
    // Triples are read unsigned. The cast restores the sign, so 0xFFFFFFFF becomes -1.
    bullet.font.typeNum = static_cast<int32_t>(ReadFirstOfTriple(in));
    bullet.font.typeSize = size == StoredSize::Once ? in.I32() : static_cast<int32_t>(ReadFirstOfTriple(in));
    bullet.font.typeStyle = FONTSTYLE::FromWord(ReadFirstOfTriple(in));
    ReadKernAndPaint(in, bullet);
}

// Mirrors ReadWithTriples and must follow it field for field.
void WriteWithTriples(ByteWriter& out, const TXT_LegacyBullet& bullet, StoredSize size)
{
    WriteSwitches(out, bullet);
    out.Zeros(kReservedSize);
    WriteTriple(out, static_cast<uint32_t>(bullet.font.typeNum));
    if (size == StoredSize::Once)
        out.I32(bullet.font.typeSize);
    else
        WriteTriple(out, static_cast<uint32_t>(bullet.font.typeSize));
    WriteTriple(out, bullet.font.typeStyle.ToWord());
    WriteKernAndPaint(out, bullet);
}

char16_t ReadSymbolChar(ByteReader& in)
{
    const char16_t symbolChar = in.U16();
    in.Skip(kSymbolCharPadding);
    return symbolChar;
}

void WriteSymbolChar(ByteWriter& out, char16_t symbolChar)
{
    out.U16(symbolChar);
    out.Zeros(kSymbolCharPadding);
}

// Versions 7 and 8 store the character as a code of the symbol code page, which has to be
// converted; later versions store the raw value of a CGlbChar.
CGlbChar FromSymbolChar(char16_t symbolChar)
{
    CGlbChar ch;
    ch.ImportLegacyWCHAR_FileIO(symbolChar, CP_SYMBOL);
    return ch;
}

} // namespace

void Read(ByteReader& in, WFNT_FontInfo& font)
{
    font.typeNum = in.I32();
    font.typeSize = in.I32();
    font.typeStyle = FONTSTYLE::FromWord(in.U32());
}

void Write(ByteWriter& out, const WFNT_FontInfo& font)
{
    out.I32(font.typeNum);
    out.I32(font.typeSize);
    out.U32(font.typeStyle.ToWord());
}

void Read(ByteReader& in, TXT_KernInfo& kern)
{
    kern.vShift = in.I32();
    kern.hShift = in.I32();
    kern.angle = in.I32();
}

void Write(ByteWriter& out, const TXT_KernInfo& kern)
{
    out.I32(kern.vShift);
    out.I32(kern.hShift);
    out.I32(kern.angle);
}

void Read(ByteReader& in, TXT_Bullet_V7& bullet)
{
    ReadWithTriples(in, bullet, StoredSize::Once);
    bullet.symbolChar = ReadSymbolChar(in);
}

void Write(ByteWriter& out, const TXT_Bullet_V7& bullet)
{
    WriteWithTriples(out, bullet, StoredSize::Once);
    WriteSymbolChar(out, bullet.symbolChar);
}

void Read(ByteReader& in, TXT_Bullet_V8& bullet)
{
    ReadWithTriples(in, bullet, StoredSize::PerCategory);
    bullet.symbolChar = ReadSymbolChar(in);
}

void Write(ByteWriter& out, const TXT_Bullet_V8& bullet)
{
    WriteWithTriples(out, bullet, StoredSize::PerCategory);
    WriteSymbolChar(out, bullet.symbolChar);
}

// Differs from version 8 only in its last four bytes, so the record is 72 bytes long as well.
void Read(ByteReader& in, TXT_Bullet_V9& bullet)
{
    ReadWithTriples(in, bullet, StoredSize::PerCategory);
    bullet.bulletChar = CGlbChar::FromRaw(in.U32());
}

void Write(ByteWriter& out, const TXT_Bullet_V9& bullet)
{
    WriteWithTriples(out, bullet, StoredSize::PerCategory);
    out.U32(bullet.bulletChar.ToRaw());
}

// Font values are no longer tripled here, and the indent is new: 8 + 12 + 12 + 8 + 4 + 4 = 48
// bytes.
void Read(ByteReader& in, WTXT_Bullet_V10& bullet)
{
    ReadSwitches(in, bullet);
    Read(in, bullet.font);
    ReadKernAndPaint(in, bullet);
    bullet.bulletChar = CGlbChar::FromRaw(in.U32());
    bullet.firstCharIndent = in.I32();
}

void Write(ByteWriter& out, const WTXT_Bullet_V10& bullet)
{
    WriteSwitches(out, bullet);
    Write(out, bullet.font);
    WriteKernAndPaint(out, bullet);
    out.U32(bullet.bulletChar.ToRaw());
    out.I32(bullet.firstCharIndent);
}

// Cannot use ReadKernAndPaint, because the fill and outline flags take 64 bits each in this
// version.
void Read(ByteReader& in, WTXT_Bullet_V11& bullet)
{
    ReadSwitches(in, bullet);
    bullet.hanging = in.I32();
    Read(in, bullet.font);
    Read(in, bullet.kern);
    // The fields so far take 8 + 4 + 12 + 12 = 36 bytes; these four bring the 64-bit flags to
    // offset 40, a multiple of 8.
    in.Skip(kReservedSize);
    bullet.hasFill = in.U64() != 0;
    bullet.hasOutline = in.U64() != 0;
    bullet.bulletChar = CGlbChar::FromRaw(in.U32());
    bullet.firstCharIndent = in.I32();
}

void Write(ByteWriter& out, const WTXT_Bullet_V11& bullet)
{
    WriteSwitches(out, bullet);
    out.I32(bullet.hanging);
    Write(out, bullet.font);
    Write(out, bullet.kern);
    out.Zeros(kReservedSize);
    out.U64(bullet.hasFill);
    out.U64(bullet.hasOutline);
    out.U32(bullet.bulletChar.ToRaw());
    out.I32(bullet.firstCharIndent);
}

// The part common to all versions. A record only says whether there was a fill or outline and does
// not hold the paint itself, so both handles are cleared.
void WTXT_LevelListStyle::AssignLegacyBullet(const TXT_LegacyBullet& bullet, const CGlbChar& bulletChar)
{
    m_levelOn = bullet.levelOn;
    for (WTXT_LevelStyle& level : m_levels) {
        level.SetMultiColor(bullet.multiColor);
        level.SetHanging(false);
        level.SetFontInfo(bullet.font);
        level.SetKernInfo(bullet.kern);
        level.SetFillHandle(nullptr);
        level.SetOutlineHandle(nullptr);
        level.SetBulletChar(bulletChar);
    }
}

WTXT_LevelListStyle& WTXT_LevelListStyle::operator=(const TXT_Bullet_V7& bullet)
{
    AssignLegacyBullet(bullet, FromSymbolChar(bullet.symbolChar));
    return *this;
}

WTXT_LevelListStyle& WTXT_LevelListStyle::operator=(const TXT_Bullet_V8& bullet)
{
    AssignLegacyBullet(bullet, FromSymbolChar(bullet.symbolChar));
    return *this;
}

WTXT_LevelListStyle& WTXT_LevelListStyle::operator=(const TXT_Bullet_V9& bullet)
{
    AssignLegacyBullet(bullet, bullet.bulletChar);
    return *this;
}

WTXT_LevelListStyle& WTXT_LevelListStyle::operator=(const WTXT_Bullet_V10& bullet)
{
    AssignLegacyBullet(bullet, bullet.bulletChar);
    // Versions 7 to 9 have no indent, and AssignLegacyBullet does not touch it, so their levels
    // keep the one they had.
    for (WTXT_LevelStyle& level : m_levels)
        level.SetFirstCharIndent(bullet.firstCharIndent);
    return *this;
}

WTXT_LevelListStyle& WTXT_LevelListStyle::operator=(const WTXT_Bullet_V11& bullet)
{
    AssignLegacyBullet(bullet, bullet.bulletChar);
    for (WTXT_LevelStyle& level : m_levels) {
        level.SetFirstCharIndent(bullet.firstCharIndent);
        // Has to come after AssignLegacyBullet, which turns hanging off for every level.
        level.SetHanging(bullet.hanging);
    }
    return *this;
}

// Only the first level is represented; where other levels differ from it, the difference is lost.
TXT_LegacyBullet WTXT_LevelListStyle::ToLegacyBullet() const
{
    const WTXT_LevelStyle& level = m_levels.front();
    return {.levelOn = m_levelOn,
            .multiColor = level.GetMultiColor(),
            .font = level.GetFontInfo(),
            .kern = level.GetKernInfo(),
            .hasFill = level.GetFillHandle() != nullptr,
            .hasOutline = level.GetOutlineHandle() != nullptr};
}

void WTXT_LevelListStyle::ExportToBulletV8(TXT_Bullet_V8& bullet) const
{
    // The reverse of FromSymbolChar. Version 8 has no field for hanging or for the indent, so
    // these are dropped.
    bullet = {ToLegacyBullet(), m_levels.front().GetBulletChar().ExportLegacyWCHAR_FileIO(CP_SYMBOL)};
}
