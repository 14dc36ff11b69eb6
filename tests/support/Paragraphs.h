#pragma once

#include <string>
#include <vector>

#include "core/Paragraph.h"

/// Gives the paragraph a bullet in the list of the paragraph before it, numbered "1.", "1.1." and so on.
void MakeListItem(PARAGRAPH& paragraph, int depth = 0);
void TurnDropCapOn(PARAGRAPH& paragraph);

/// Each paragraph as it reads: "1.2. text" for a list item, else its characters alone.
std::vector<std::u16string> NumberedParagraphsOf(const TextImp& text);
