/*
 * Cuts text into items of one direction level and one script, and returns them in visual order.
 * LevelsOf gets the levels from ICU, using a proxy string with one UTF-16 unit for each character,
 * so that indexes in the text and in the levels agree. Itemize then merges neighbours in logical
 * order, and InVisualOrder rearranges whole items.
 */
#include "Itemizer.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <string>

namespace QmkFnt {
namespace {

constexpr char16_t kLeftToRightLetter = u'a';
constexpr char16_t kRightToLeftLetter = u'\u05D0';
constexpr uint32_t kFirstRightToLeftCode = 0x0590;

bool IsDigit(uint32_t code)
{
    const UCharDirection direction = u_charDirection(static_cast<UChar32>(code));
    return direction == U_EUROPEAN_NUMBER || direction == U_ARABIC_NUMBER;
}

/// A digit, or the point or comma between two.
bool IsInNumber(std::span<const uint32_t> text, size_t i)
{
    // In "3.5" the point belongs to the number, but in "3." it does not.
    return IsDigit(text[i]) || (u_charDirection(static_cast<UChar32>(text[i])) == U_COMMON_NUMBER_SEPARATOR && i > 0 &&
                                i + 1 < text.size() && IsDigit(text[i - 1]) && IsDigit(text[i + 1]));
}

/// One code unit that takes the character's part in the bidirectional algorithm.
char16_t ProxyOf(std::span<const uint32_t> text, size_t i, GCPCLASS imposed)
{
    if (imposed == GCPCLASS::RightToLeft)
        return kRightToLeftLetter;
    // A number reads from the left anyway. As a letter it would cut the right-to-left phrase around it in two.
    if (imposed == GCPCLASS::LeftToRight && !IsInNumber(text, i))
        return kLeftToRightLetter;
    // Other characters would need two units and shift the indexes after them, so a unit of similar
    // direction replaces them below.
    if (U_IS_BMP(text[i]))
        return static_cast<char16_t>(text[i]);

    switch (u_charDirection(static_cast<UChar32>(text[i]))) {
    case U_LEFT_TO_RIGHT: return kLeftToRightLetter;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC: return kRightToLeftLetter;
    case U_EUROPEAN_NUMBER:
    case U_ARABIC_NUMBER: return u'0';
    case U_DIR_NON_SPACING_MARK: return u'\u0300';
    default: return u'*';
    }
}

/// Empty when everything is at level 0.
std::vector<UBiDiLevel> LevelsOf(std::span<const uint32_t> text, std::span<const GCPCLASS> classes, BaseDirection base)
{
    // Skips ICU for plain left-to-right text. The text must hold at least one character here,
    // since max needs one.
    if (base != BaseDirection::RightToLeft && std::ranges::max(text) < kFirstRightToLeftCode &&
        std::ranges::find(classes, GCPCLASS::RightToLeft) == classes.end())
        return {};

    std::u16string proxy(text.size(), u' ');
    // Classes may be shorter than the text, and the characters past their end count as Natural.
    for (size_t i = 0; i < text.size(); ++i)
        proxy[i] = ProxyOf(text, i, i < classes.size() ? classes[i] : GCPCLASS::Natural);

    // Each thread reuses its own object, because a UBiDi holds the state of its last paragraph.
    thread_local const icu::LocalUBiDiPointer bidi(ubidi_open());
    // FromText takes the direction of the first strong character, or left to right when there is
    // none. Otherwise the comparison gives level 1 or 0.
    const UBiDiLevel baseLevel = base == BaseDirection::FromText ? UBIDI_DEFAULT_LTR : base == BaseDirection::RightToLeft;
    UErrorCode status = U_ZERO_ERROR;
    ubidi_setPara(bidi.getAlias(), proxy.data(), static_cast<int32_t>(proxy.size()), baseLevel, nullptr, &status);
    const UBiDiLevel* levels = ubidi_getLevels(bidi.getAlias(), &status);
    // Must come before the levels are read, as they are null after a failure. A failed ubidi_open
    // ends here too.
    if (U_FAILURE(status))
        throw std::bad_alloc();
    // Copied, because the array belongs to the bidi object and the next call overwrites it.
    return {levels, levels + text.size()};
}

/// Common for what belongs to whichever script surrounds it.
hb_script_t ScriptOf(uint32_t code)
{
    // Setting bit 0x20 folds the case, and the unsigned subtraction wraps for codes below 'a'. 'Q'
    // gives 16 and is Latin, while '5' wraps to a huge number and is common.
    if (code < 0x80)
        return (code | 0x20) - 'a' < 26 ? HB_SCRIPT_LATIN : HB_SCRIPT_COMMON;

    switch (const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), code)) {
    case HB_SCRIPT_INHERITED:
    case HB_SCRIPT_UNKNOWN: return HB_SCRIPT_COMMON;
    default: return script;
    }
}

std::vector<Item> InVisualOrder(const std::vector<Item>& items)
{
    std::vector<UBiDiLevel> levels(items.size());
    std::ranges::transform(items, levels.begin(), &Item::level);
    std::vector<int32_t> logicalIndexes(items.size());
    // Fills in the logical index for each visual place: levels 0, 1, 1, 0 give 0, 2, 1, 3. The
    // text inside an item keeps its logical order.
    ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), logicalIndexes.data());

    std::vector<Item> ordered(items.size());
    std::ranges::transform(logicalIndexes, ordered.begin(), [&](int32_t index) { return items[index]; });
    return ordered;
}

} // namespace

std::vector<Item> Itemize(std::span<const uint32_t> text, std::span<const GCPCLASS> classes, BaseDirection base)
{
    const std::vector<UBiDiLevel> levels = LevelsOf(text, classes, base);

    std::vector<Item> items;
    for (uint32_t i = 0; i < text.size(); ++i) {
        const UBiDiLevel level = levels.empty() ? 0 : levels[i];
        const hb_script_t script = ScriptOf(text[i]);
        // Common characters never split an item, so in "a, б" the comma and the space stay with
        // the Latin letter and the Cyrillic one starts a new item.
        const auto continues = [&](const Item& item) {
            return item.level == level &&
                   (script == item.script || script == HB_SCRIPT_COMMON || item.script == HB_SCRIPT_COMMON);
        };
        if (items.empty() || !continues(items.back()))
            items.push_back({.start = i, .level = level});

        Item& item = items.back();
        item.end = i + 1;
        // A common character must not overwrite the script, or the next letter of another script
        // would join the item.
        if (script != HB_SCRIPT_COMMON)
            item.script = script;
    }
    // Without levels everything is at level 0, where visual and logical order are the same.
    return levels.empty() ? items : InVisualOrder(items);
}

} // namespace QmkFnt
