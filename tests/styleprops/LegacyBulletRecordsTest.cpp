/*
 * Decodes five stored layouts of bullet settings from 32-bit words, encodes them back to the same
 * words, and assigns them to a WTXT_LevelListStyle whose levels must then agree with them. Words
 * travel through ByteWriter into a ByteReader, so a test can spell out a record as a plain list.
 * The checks common to the versions sit in one template, and each version supplies its words and
 * the few values in which it differs. The last test runs the other way, from a list to a version 8
 * record.
 */
#include "styleprops/LegacyBulletRecords.h"

#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"

#include <BvnFOM/Fill.h>

#include <gtest/gtest.h>

namespace {

using Words = std::vector<uint32_t>;

constexpr uint32_t kSize = 42333;
constexpr uint32_t kStyle = 0x80041000;
// Stored as 0xFFFFFFF6, because the words are unsigned; it must come back as a signed vShift of
// -10.
constexpr uint32_t kMinusTen = static_cast<uint32_t>(-10);
constexpr uint32_t kJunk = 0xDDDDDDDD;
constexpr int32_t kEarlierIndent = 777;

// Every record says: on, multi-coloured, font 5, shifted by -10 and 20, turned by 30, with a fill and no outline.

template <typename Record>
Record Decoded(const Words& words)
{
    ByteWriter bytes;
    for (const uint32_t word : words)
        bytes.U32(word);
    // A word list that is too short or too long is caught here, before it can show up as shifted
    // fields.
    EXPECT_EQ(bytes.Size(), Record::kStoredSize);

    ByteReader in(bytes.Data());
    Record record;
    Read(in, record);
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(in.Remaining(), 0u);
    return record;
}

template <typename Record>
Words Encoded(const Record& record)
{
    ByteWriter out;
    Write(out, record);
    Words words;
    // U32 moves the reader on, so the loop needs no step of its own.
    for (ByteReader in(out.Data()); in.Remaining() > 0;)
        words.push_back(in.U32());
    return words;
}

struct Expected
{
    CGlbChar bulletChar;
    // Versions 7 to 9 are tested without an indent, so they expect the one planted before the
    // assignment to survive.
    int32_t indent = kEarlierIndent;
    int hanging = 0;
};

template <typename Record>
void ExpectFillsAllLevels(const Words& words, const Expected& expected)
{
    const Record record = Decoded<Record>(words);
    EXPECT_TRUE(record.hasFill);
    EXPECT_FALSE(record.hasOutline);
    EXPECT_EQ(Encoded(record), words);

    WFillHandle earlierFill;
    WTXT_LevelListStyle list;
    for (int i = 0; i < WTXT_LevelListStyle::nLevelListSize; ++i) {
        // Planted values tell a field that the assignment writes from one that it leaves alone:
        // hanging 1 must become 0 or 3 and the fill must become null, while the format has to stay
        // "kept".
        list.GetLevelStyle(i).SetFirstCharIndent(kEarlierIndent);
        list.GetLevelStyle(i).SetBulletFormat(u"kept");
        list.GetLevelStyle(i).SetHanging(1);
        list.GetLevelStyle(i).SetFillHandle(&earlierFill);
    }
    list = record;

    EXPECT_EQ(list.GetLevelOn(), 1);
    for (int i = 0; i < WTXT_LevelListStyle::nLevelListSize; ++i) {
        const WTXT_LevelStyle& level = list.GetLevelStyle(i);
        EXPECT_EQ(level.GetMultiColor(), 2);
        EXPECT_EQ(level.GetHanging(), expected.hanging);
        EXPECT_EQ(level.GetFontInfo().typeNum, 5);
        EXPECT_EQ(level.GetFontInfo().typeSize, 42333);
        EXPECT_EQ(level.GetFontInfo().typeStyle.ToWord(), kStyle);
        EXPECT_EQ(level.GetKernInfo(), (TXT_KernInfo{.vShift = -10, .hShift = 20, .angle = 30}));
        EXPECT_EQ(level.GetBulletChar(), expected.bulletChar);
        EXPECT_EQ(level.GetFirstCharIndent(), expected.indent);
        EXPECT_EQ(level.GetBulletFormat(), u"kept");
        EXPECT_EQ(level.GetFillHandle(), nullptr);
    }
}

const CGlbChar kSymbolBullet(U'\uF09F');
const CGlbChar kGlyph = CGlbChar::FromGlyphIndex(0x42);

TEST(LegacyBulletRecords, Version7)
{
    // The stored code 0x9F must reach the levels as U+F09F, yet encode again as plain 0x9F.
    ExpectFillsAllLevels<TXT_Bullet_V7>(
        {1, 2, 0, 5, 5, 5, kSize, kStyle, kStyle, kStyle, kMinusTen, 20, 30, 1, 0, 0x9F}, {kSymbolBullet});
}

TEST(LegacyBulletRecords, Version8)
{
    ExpectFillsAllLevels<TXT_Bullet_V8>(
        {1, 2, 0, 5, 5, 5, kSize, kSize, kSize, kStyle, kStyle, kStyle, kMinusTen, 20, 30, 1, 0, 0x9F},
        {kSymbolBullet});
}

TEST(LegacyBulletRecords, Version9)
{
    ExpectFillsAllLevels<TXT_Bullet_V9>(
        {1, 2, 0, 5, 5, 5, kSize, kSize, kSize, kStyle, kStyle, kStyle, kMinusTen, 20, 30, 1, 0, kGlyph.ToRaw()},
        {kGlyph});
}

TEST(LegacyBulletRecords, Version10)
{
    ExpectFillsAllLevels<WTXT_Bullet_V10>({1, 2, 5, kSize, kStyle, kMinusTen, 20, 30, 1, 0, kGlyph.ToRaw(), 9000},
                                          {kGlyph, 9000});
}

TEST(LegacyBulletRecords, Version11)
{
    ExpectFillsAllLevels<WTXT_Bullet_V11>(
        {1, 2, 3, 5, kSize, kStyle, kMinusTen, 20, 30, 0, 1, 0, 0, 0, kGlyph.ToRaw(), 9000}, {kGlyph, 9000, 3});

    // The flags are eight bytes wide, and any of them may be the one that is set.
    const auto record = Decoded<WTXT_Bullet_V11>({0, 0, 0, 0, 0, 0, 0, 0, 0, kJunk, 0, 0, 0, 0x100, 0, 0});
    // The junk in the tenth word must set neither flag, while 0x100 in the fourteenth, outside the
    // lowest byte, is enough for the outline.
    EXPECT_FALSE(record.hasFill);
    EXPECT_TRUE(record.hasOutline);
}

TEST(LegacyBulletRecords, ExportRepeatsTheFirstFontOfLevelZeroAndFlagsItsFill)
{
    WTXT_LevelListStyle list;
    // Fonts 6 and 7, the odd sizes and styles, and the junk words must not reappear: the export
    // gives 5, 5, 5 and 0x9F.
    list =
        Decoded<TXT_Bullet_V8>({1, 2, kJunk, 5, 6, 7, kSize, 1, 2, kStyle, 3, 4, kMinusTen, 20, 30, 0, 0, 0xDDDD009F});
    WFillHandle fill;
    list.GetLevelStyle(0).SetFillHandle(&fill);
    // Level one now has another font, so an export that took its second font from there would show
    // 99.
    list.GetLevelStyle(1).SetFontTypeNum(99);

    TXT_Bullet_V8 exported;
    list.ExportToBulletV8(exported);
    EXPECT_EQ(Encoded(exported),
              (Words{1, 2, 0, 5, 5, 5, kSize, kSize, kSize, kStyle, kStyle, kStyle, kMinusTen, 20, 30, 1, 0, 0x9F}));
}

} // namespace
