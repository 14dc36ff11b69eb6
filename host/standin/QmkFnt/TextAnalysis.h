#pragma once

#include "Itemizer.h"

// What a placement reports that the shaper does not: it follows from the characters' Unicode properties.

namespace QmkFnt {

/// One entry for each character.
void FindLogicalAttributes(std::span<const uint32_t> text, std::span<SCRIPT_LOGATTR> attributes);

/// The record of the first glyph of the cluster that shows the characters from `start` up to `end`.
SCRIPT_GLYPHPROP_EX DescribeCluster(std::span<const uint32_t> text, uint32_t start, uint32_t end, const Item& item);

/// Whether the letter at `index` joins the next one that is not a mark.
bool JoinsNext(std::span<const uint32_t> text, size_t index);

} // namespace QmkFnt
