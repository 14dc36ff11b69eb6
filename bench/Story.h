#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TextImp;
struct TEXTINFO;

/// The prose that every benchmark works on: that many characters of the file that QMKTXT_BENCH_TEXT names, or of a
/// licence text, repeated as needed. Paragraphs end at blank lines, and words are joined by single spaces.
std::vector<std::u16string> Prose(size_t characters);

inline constexpr char kStoryFamily[] = "Liberation Serif";

/// The engine that every story belongs to.
TEXTINFO& StoryEngine();

/// The paragraphs, justified and not yet shaped, in more linked pages than they need.
std::unique_ptr<TextImp> MakeStory(const std::vector<std::u16string>& paragraphs);

/// One empty paragraph, in pages enough for that many characters and paragraphs.
std::unique_ptr<TextImp> MakeEmptyStory(size_t characters, size_t paragraphs);
