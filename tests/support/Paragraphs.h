#pragma once

#include <string>
#include <vector>

#include "core/Paragraph.h"

/// Gives the paragraph a bullet in the list of the paragraph before it, numbered "1.", "1.1." and so on.
void MakeListItem(PARAGRAPH& paragraph, int depth = 0);
void TurnDropCapOn(PARAGRAPH& paragraph);
/// Gives each character from `first` to `last`, both included, what the record uses.
void ApplyToChars(PARAGRAPH& paragraph, int32_t first, int32_t last, const TXT_Attributes& record);
/// The same with a Latin type size.
void ResizeChars(PARAGRAPH& paragraph, int32_t first, int32_t last, int32_t size);
/// The character at `index` becomes an inline graphic that shows `graphic`, which must outlive the paragraph.
void MakeInlineGraphic(PARAGRAPH& paragraph, int32_t index, const EmbeddedGraphic& graphic);

/// Each paragraph as it reads: "1.2. text" for a list item, else its characters alone.
std::vector<std::u16string> NumberedParagraphsOf(const TextImp& text);
