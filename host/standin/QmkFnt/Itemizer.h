#pragma once

#include <QmkFnt/Placement.h>

#include <hb.h>

#include <span>
#include <vector>

namespace QmkFnt {

/// Characters that one call of the shaper can take: they have one script and one embedding level.
struct Item
{
    uint32_t start = 0;
    uint32_t end = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
    uint8_t level = 0;

    bool IsRightToLeft() const { return level % 2 != 0; }
};

enum class BaseDirection
{
    LeftToRight,
    RightToLeft,
    /// That of the first letter.
    FromText,
};

/// Cuts a text that is not empty into items, in visual order from left to right.
std::vector<Item> Itemize(std::span<const uint32_t> text, std::span<const GCPCLASS> classes, BaseDirection base);

} // namespace QmkFnt
