/*
 * Derives break flags, caret stops and justification classes from ICU's Unicode properties, with
 * no help from the shaper. FindLogicalAttributes makes one pass that looks back a single
 * character, then a second pass over grapheme boundaries when the text has a character from U+0300
 * up. DescribeCluster is separate and needs no earlier call: it looks at the first character of a
 * cluster and, for Arabic, at the letters around it. Both take their basic traits from a shared
 * Latin-1 table, with ICU answering for the other characters.
 */
#include "TextAnalysis.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <array>
#include <string>

namespace QmkFnt {
namespace {

// No character below U+0300 is a combining mark, so text that stays below it needs neither the
// grapheme pass nor the Arabic test.
constexpr uint32_t kFirstCombiningMark = 0x0300;

int32_t PropertyOf(uint32_t code, UProperty property)
{
    return u_getIntPropertyValue(static_cast<UChar32>(code), property);
}

/// In one byte, which a look-up in the table copies at once.
struct CharTraits
{
    bool isWhite : 1 = false;
    bool isInWord : 1 = false;
    bool isMark : 1 = false;
    bool breaksBefore : 1 = false;
    bool breaksAfter : 1 = false;
};

CharTraits LookUpTraits(uint32_t code)
{
    const auto c = static_cast<UChar32>(code);
    const int32_t lineBreak = PropertyOf(code, UCHAR_LINE_BREAK);
    const bool isIdeograph = lineBreak == U_LB_IDEOGRAPHIC || lineBreak == U_LB_H2 || lineBreak == U_LB_H3;
    // White space and break opportunities are separate questions. U+00A0 is white but its line
    // break class is not SP, so it offers no break after itself, while U+0020 is both. Marks count
    // as part of a word; otherwise the letter after an accent would start a new one.
    return {.isWhite = u_isUWhiteSpace(c) != 0,
            .isInWord = (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0,
            .isMark = (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0,
            .breaksBefore = isIdeograph,
            .breaksAfter = isIdeograph || lineBreak == U_LB_SPACE || lineBreak == U_LB_HYPHEN ||
                           lineBreak == U_LB_BREAK_AFTER || lineBreak == U_LB_ZWSPACE};
}

using Latin1Table = std::array<CharTraits, 0x100>;

const Latin1Table& Latin1Traits()
{
    // The language runs this initializer once, even when several threads arrive together;
    // afterwards the table is only read.
    static const Latin1Table latin1 = [] {
        Latin1Table table;
        for (uint32_t i = 0; i < table.size(); ++i)
            table[i] = LookUpTraits(i);
        return table;
    }();
    return latin1;
}

/// A loop over characters takes the table once, rather than asking whether it is made at every one.
CharTraits TraitsOf(uint32_t code, const Latin1Table& latin1)
{
    return code < latin1.size() ? latin1[code] : LookUpTraits(code);
}

// Expects attributes that the first pass has already filled, as it only takes flags away.
void ClearStopsInsideGraphemes(std::span<const uint32_t> text, std::span<SCRIPT_LOGATTR> attributes)
{
    std::u16string units;
    // ICU reports boundaries as UTF-16 offsets, so the code points are converted, and the loop
    // below counts units beside characters.
    for (uint32_t code : text)
        units += CGlbChar(static_cast<char32_t>(code)).GetUnicode().View();

    UErrorCode status = U_ZERO_ERROR;
    // An iterator holds a position and a text, so each thread opens its own, once. If that fails,
    // the stops of the first pass stand.
    thread_local const icu::LocalUBreakIteratorPointer graphemes(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
    if (graphemes.isNull())
        return;
    // The iterator refers to these units without copying them, so they must live until the loop
    // ends; the next call sets a new text before it moves the iterator.
    ubrk_setText(graphemes.getAlias(), units.data(), static_cast<int32_t>(units.size()), &status);

    int32_t offset = 0;
    int32_t boundary = 0;
    // Moves the boundary up to the first one at or past this character. For e, U+0301, x the
    // offsets are 0, 1, 2 and the boundaries 0, 2, 3, so the accent at 1 meets boundary 2 and
    // loses its stops. UBRK_DONE is negative, and without the test for it the inner loop would
    // never end.
    for (size_t i = 0; i < text.size(); offset += U16_LENGTH(text[i++])) {
        while (boundary != UBRK_DONE && boundary < offset)
            boundary = ubrk_next(graphemes.getAlias());
        if (boundary != offset)
            attributes[i] = {.whiteSpace = attributes[i].whiteSpace};
    }
}

bool IsTransparent(uint32_t code)
{
    return PropertyOf(code, UCHAR_JOINING_TYPE) == U_JT_TRANSPARENT;
}

// An earlier letter is asked for its left side and a later one for its right, as Arabic runs
// leftwards. Beh is dual-joining and passes for both; alef is right-joining, so it joins a letter
// before it but none after it.
bool CanJoin(uint32_t code, UJoiningType side)
{
    const int32_t type = PropertyOf(code, UCHAR_JOINING_TYPE);
    return type == side || type == U_JT_DUAL_JOINING || type == U_JT_JOIN_CAUSING;
}

/// The nearest character before `index` that is not a mark.
std::optional<size_t> LetterBefore(std::span<const uint32_t> text, size_t index)
{
    while (index > 0) {
        if (!IsTransparent(text[--index]))
            return index;
    }
    return std::nullopt;
}

SCRIPT_JUSTIFY ClassOfJoinedLetter(uint32_t code, uint32_t before)
{
    if (code == GLBCHAR_BIDI_KASHIDA.CodePoint())
        return SCRIPT_JUSTIFY::ArabicKashida;

    switch (PropertyOf(code, UCHAR_JOINING_GROUP)) {
    case U_JG_ALEF:
        // Lam and alef are one shape, also where a font draws it with two glyphs.
        return PropertyOf(before, UCHAR_JOINING_GROUP) == U_JG_LAM ? SCRIPT_JUSTIFY::None : SCRIPT_JUSTIFY::ArabicAlef;
    case U_JG_HEH:
    case U_JG_TEH_MARBUTA: return SCRIPT_JUSTIFY::ArabicHa;
    case U_JG_REH:
    case U_JG_WAW: return SCRIPT_JUSTIFY::ArabicRa;
    case U_JG_BEH: return SCRIPT_JUSTIFY::ArabicBa;
    default: return SCRIPT_JUSTIFY::ArabicNormal;
    }
}

// Seen and sad are tested first because their class depends on the join to the following letter.
// Other letters get a class only when joined to the one before: an initial beh yields None, a beh
// after another beh yields ArabicBa.
SCRIPT_JUSTIFY ClassOfArabicCluster(std::span<const uint32_t> text, uint32_t start, uint32_t end)
{
    const std::optional<size_t> before = LetterBefore(text, start);
    // When the cluster starts with a letter, the characters between it and `before` are all
    // transparent, so JoinsNext on `before` tests exactly this pair.
    const bool isJoined = before && !IsTransparent(text[start]) && JoinsNext(text, *before);

    // A ligature cluster can hold several letters, and the last one meets the following text. In a
    // cluster of marks alone the search runs back past the start, and the maximum brings it back.
    const size_t lastLetter = std::max<size_t>(LetterBefore(text, end).value_or(start), start);
    const int32_t group = PropertyOf(text[lastLetter], UCHAR_JOINING_GROUP);
    if ((group == U_JG_SEEN || group == U_JG_SAD) && JoinsNext(text, lastLetter))
        return isJoined ? SCRIPT_JUSTIFY::ArabicSeenMedial : SCRIPT_JUSTIFY::ArabicSeen;
    return isJoined ? ClassOfJoinedLetter(text[start], text[*before]) : SCRIPT_JUSTIFY::None;
}

} // namespace

void FindLogicalAttributes(std::span<const uint32_t> text, std::span<SCRIPT_LOGATTR> attributes)
{
    // The engine finds its own line breaks and words. For these two, neighbours' classes are enough, at a fraction of
    // the cost of running break iterators beside the shaper.
    const Latin1Table& latin1 = Latin1Traits();
    CharTraits before;
    bool mayCombine = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const CharTraits traits = TraitsOf(text[i], latin1);
        // In "ab cd", a and c get word stops and c gets the soft break: the break falls after the
        // space, never before it. The first character never gets one, even if it is an ideograph.
        attributes[i] = {.softBreak = i > 0 && !traits.isWhite && (before.breaksAfter || traits.breaksBefore),
                         .whiteSpace = traits.isWhite,
                         .charStop = true,
                         .wordStop = traits.isInWord && !before.isInWord};
        mayCombine |= text[i] >= kFirstCombiningMark;
        before = traits;
    }
    if (mayCombine)
        ClearStopsInsideGraphemes(text, attributes);
}

SCRIPT_GLYPHPROP_EX DescribeCluster(std::span<const uint32_t> text, uint32_t start, uint32_t end, const Item& item)
{
    const Latin1Table& latin1 = Latin1Traits();
    const CharTraits traits = TraitsOf(text[start], latin1);
    const bool inArabic = item.script == HB_SCRIPT_ARABIC;

    SCRIPT_JUSTIFY justification = SCRIPT_JUSTIFY::Character;
    // The numeric test spares most Latin text the script look-up. That look-up accepts characters
    // shared between scripts, so the kashida U+0640 reaches the Arabic branch too.
    if (traits.isWhite)
        justification = inArabic ? SCRIPT_JUSTIFY::ArabicBlank : SCRIPT_JUSTIFY::Blank;
    else if (text[start] >= kFirstCombiningMark && uscript_hasScript(static_cast<UChar32>(text[start]), USCRIPT_ARABIC))
        justification = ClassOfArabicCluster(text, start, end);

    const auto isMark = [&](uint32_t code) { return TraitsOf(code, latin1).isMark; };
    // A letter with its accent is no diacritic; a cluster made of marks alone is.
    return {.justification = justification,
            .clusterStart = true,
            .diacritic = traits.isMark && std::ranges::all_of(text.subspan(start, end - start), isMark)};
}

// `index` must lie inside the text. The last letter, or one followed by nothing but transparent
// characters, joins nothing.
bool JoinsNext(std::span<const uint32_t> text, size_t index)
{
    const auto rest = text.subspan(index + 1);
    const auto next = std::ranges::find_if_not(rest, IsTransparent);
    return next != rest.end() && CanJoin(text[index], U_JT_LEFT_JOINING) && CanJoin(*next, U_JT_RIGHT_JOINING);
}

} // namespace QmkFnt
