#pragma once

#include "Story.h"

#include <filesystem>

namespace Typeset {

/// Round what is drawn.
inline constexpr int32_t kMargin = kUnitsPerInch / 2;

/// The page that the example sets when it is given no file: a heading in artistic text over a story in two columns,
/// and under them a line of artistic text that follows an arch.
struct SamplePage
{
    explicit SamplePage(const Engine& engine);

    /// The page round the stories, with its top left corner at (0, 0).
    RECT Page() const;

    Story heading;
    Story body;
    Story arch;
};

/// Draws on a page as wide as the story's frame and as high as its text, with a margin round it, and writes the PNG
/// file. Throws std::runtime_error when it cannot.
void DrawStory(const Story& story, const std::filesystem::path& file);
void DrawPage(const SamplePage& page, const std::filesystem::path& file);

} // namespace Typeset
