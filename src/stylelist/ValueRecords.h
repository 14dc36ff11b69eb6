#pragma once

// The stored forms of the values that style properties hold, as the style list's binary form and its older relatives
// lay them out. Each kStoredSize is the length in a document; readers take exactly that many bytes.

#include <QmkTxt/FontInfo.h>
#include <QmkTxt/ParagraphRecords.h>
#include <QmkTxt/ParagraphStyle.h>

#include <array>
#include <cstddef>
#include <cstdint>

class ByteReader;
class ByteWriter;

namespace records {

inline constexpr size_t kFontInfoSize = 40;
inline constexpr size_t kLegacyFontSize = 32;
inline constexpr size_t kSpacingSize = 40;
inline constexpr size_t kUnderlinesSize = 144;
inline constexpr size_t kTabsSize = 776;
inline constexpr size_t kIndentsSize = 16;
inline constexpr size_t kHyphenateSize = 28;
/// Without the setting for words in capitals.
inline constexpr size_t kOldHyphenateSize = 24;
inline constexpr size_t kDropCapSize = 20;

} // namespace records

/// The font record of the oldest levels: three font numbers, but one size and style for all categories.
struct TXT_LegacyFontInfo
{
    int32_t valid = 1;
    std::array<int32_t, 3> typeNum{}; ///< Latin, East-Asian, right-to-left.
    int32_t typeSize = 0;
    FONTSTYLE typeStyle;
};

/// The tab record of the oldest levels, whose leader is a character of the 16-bit form.
struct TXT_LegacyTabs
{
    int16_t count = 0;
    int16_t leaderSpacing = 0;
    uint16_t leaderChar = 0;
    std::array<TXT_Tab, TXT_Tabs::kMaxTabs> tab{};
};

/// The size and style of the category of the system's code page stand for all three.
TXT_LegacyFontInfo ToLegacyRecord(const TXT_FontInfo& fonts);
TXT_LegacyTabs ToLegacyRecord(const TXT_Tabs& tabs);
TXT_Tabs FromLegacyRecord(const TXT_LegacyTabs& tabs);

// Field by field. A reader that runs out of bytes fails and leaves zeros; a tab count beyond the slots is cut to them.

void Write(ByteWriter& out, const TXT_FontInfo& fonts);
void Read(ByteReader& in, TXT_FontInfo& fonts);
void Write(ByteWriter& out, const TXT_LegacyFontInfo& fonts);
void Read(ByteReader& in, TXT_LegacyFontInfo& fonts);
void Write(ByteWriter& out, const TXT_Spacing& spacing);
void Read(ByteReader& in, TXT_Spacing& spacing);
void Write(ByteWriter& out, const TXT_Underlines& underlines);
void Read(ByteReader& in, TXT_Underlines& underlines);
void Write(ByteWriter& out, const TXT_Tabs& tabs);
void Read(ByteReader& in, TXT_Tabs& tabs);
void Write(ByteWriter& out, const TXT_LegacyTabs& tabs);
void Read(ByteReader& in, TXT_LegacyTabs& tabs);
void Write(ByteWriter& out, const TXT_Indents& indents);
void Read(ByteReader& in, TXT_Indents& indents);
void Write(ByteWriter& out, const TXT_Hyphenate& hyphenate);
void Read(ByteReader& in, TXT_Hyphenate& hyphenate);
/// The form of the older levels, which leaves words in capitals out.
void WriteOld(ByteWriter& out, const TXT_Hyphenate& hyphenate);
void ReadOld(ByteReader& in, TXT_Hyphenate& hyphenate);
void Write(ByteWriter& out, const TXT_DropCap& dropCap);
void Read(ByteReader& in, TXT_DropCap& dropCap);

// Which fields are defined, as stored flag words: one bit a field, in the order that the stream gives them.

uint32_t SpacingFlagWord(ParagraphUseFlags defined);
ParagraphUseFlags SpacingFlagsFromWord(uint32_t word);
uint32_t IndentFlagWord(ParagraphUseFlags defined);
ParagraphUseFlags IndentFlagsFromWord(uint32_t word);
