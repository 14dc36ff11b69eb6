#pragma once

#include <memory>
#include <vector>

class TextImp;

// Texts that the seeds of several doors are written from, each showing a different side of the engine.

namespace fuzzing {

/// Paragraph text of a few styled paragraphs, with a tab and a right-to-left word; artistic text; an empty text.
std::vector<std::unique_ptr<TextImp>> SampleTexts();

} // namespace fuzzing
