#pragma once

#include <BvnCharacter/GlbChar.h>
#include <QmkTxt/Export.h>

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <span>

// Paragraph settings as plain values. Lengths are in 254000ths of an inch.

/// How the lines of a paragraph sit between its margins.
enum class TXT_Justify : int32_t
{
    None = 0, ///< At the side where the paragraph's direction starts.
    Left = 1,
    Centre = 2,
    Right = 3,
    Full = 4,       ///< Every line but the last is stretched to both margins.
    ForcedFull = 5, ///< The last line is stretched too.
};

/// What the line, before-paragraph and after-paragraph spacings are measured in.
enum class TXT_SpacingMethod : int32_t
{
    CharacterHeight = 0, ///< Millionths of the upper line's descent plus the lower line's ascent.
    Absolute = 1,        ///< Lengths.
    PointSize = 2,       ///< Millionths of the largest character's height.
};

/// Which part of the text after a tab meets the tab stop.
enum class TXT_TabAlign : int32_t
{
    Left = 0,
    Right = 1,
    Centre = 2,
    Decimal = 3,
};

struct TXT_Indents
{
    int32_t leftMargin = 0;
    int32_t rightMargin = 0;
    int32_t firstLineIndent = 0;
    int32_t restOfLinesIndent = 0;

    friend bool operator==(const TXT_Indents&, const TXT_Indents&) = default;
};

/// Character, language and word spacings are millionths of the normal space; the vertical ones follow the method.
struct TXT_Spacing
{
    /// 100 percent, for every spacing that is a proportion.
    static constexpr int32_t kWhole = 1000000;

    int32_t interCharSpacing = 0;
    int32_t interLangSpacing = 0;
    int32_t interWordSpacing = 0;
    int32_t interLineSpacing = 0;
    int32_t beforeParaSpacing = 0;
    int32_t afterParaSpacing = 0;
    int32_t maxInterCharSpacing = 0;
    int32_t minInterWordSpacing = 0;
    int32_t maxInterWordSpacing = 0;
    TXT_SpacingMethod spacingMethod = TXT_SpacingMethod::CharacterHeight;

    friend bool operator==(const TXT_Spacing&, const TXT_Spacing&) = default;
};

/// The lines that can be drawn under, over or through text, in the order in which streams keep their metrics.
enum class TXT_UnderlineKind
{
    ThinUnderline,
    ThickUnderline,
    DblUnderline1,
    DblUnderline2,
    ThinOverline,
    ThickOverline,
    DblOverline1,
    DblOverline2,
    ThinStrikeout,
    ThickStrikeout,
    DblStrikeout1,
    DblStrikeout2,
};

/// The metrics of one such line: lengths when absolute, else millionths of the em.
struct TXT_Underline
{
    bool absolute = false;
    int32_t distance = 0; ///< From the baseline; positive is above it.
    int32_t thickness = 0;

    friend bool operator==(const TXT_Underline&, const TXT_Underline&) = default;
};

struct TXT_Underlines
{
    static constexpr size_t kKindCount = 12;

    std::array<TXT_Underline, kKindCount> line{}; ///< In the order of TXT_UnderlineKind.

    TXT_Underline& operator[](TXT_UnderlineKind kind) { return line[static_cast<size_t>(kind)]; }
    const TXT_Underline& operator[](TXT_UnderlineKind kind) const { return line[static_cast<size_t>(kind)]; }

    friend bool operator==(const TXT_Underlines&, const TXT_Underlines&) = default;
};

struct QMKTXT_API TXT_Tab
{
    bool leader = false; ///< The gap is filled with the paragraph's leader character.
    TXT_TabAlign alignment = TXT_TabAlign::Left;
    int32_t position = 0;

    friend auto operator<=>(const TXT_Tab&, const TXT_Tab&) = default;
};

/// A paragraph's tab stops, in the order in which they were given.
struct TXT_Tabs
{
    static constexpr int kMaxTabs = 64;

    int16_t count = 0;
    int16_t leaderSpacing = 0; ///< Leader widths left empty between two leaders.
    CGlbChar leaderChar{};
    std::array<TXT_Tab, kMaxTabs> tab{};

    /// The stops that count. Stays inside the array whatever `count` holds.
    std::span<TXT_Tab> Used() { return std::span(tab).first(std::clamp<int>(count, 0, kMaxTabs)); }
    std::span<const TXT_Tab> Used() const { return std::span(tab).first(std::clamp<int>(count, 0, kMaxTabs)); }

    friend bool operator==(const TXT_Tabs&, const TXT_Tabs&) = default;
};

struct TXT_Hyphenate
{
    bool autoHyphenate = false;
    bool breakCapitalizedWords = false;
    bool breakAllCapWords = false;
    int32_t minWordLength = 0;
    int32_t minCharsBefore = 0;
    int32_t minCharsAfter = 0;
    int32_t hotZone = 0; ///< The gap that may stay at the end of a line before a word is broken.

    friend bool operator==(const TXT_Hyphenate&, const TXT_Hyphenate&) = default;
};

struct TXT_DropCap
{
    bool dropCapOn = false;
    bool hangingIndent = false;
    int32_t linesToDrop = 0;
    int32_t spacingFromText = 0;

    friend bool operator==(const TXT_DropCap&, const TXT_DropCap&) = default;
};
