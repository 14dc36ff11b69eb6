#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Typeset {

/// The lines of a UTF-8 file, each a paragraph, in UTF-16. A byte-order mark at the start is passed over, and a line
/// may end in CR LF. Throws std::runtime_error with a line for the user when the file cannot be read or is not UTF-8.
std::vector<std::u16string> ReadParagraphs(const std::filesystem::path& file);

/// Throws std::runtime_error naming the line and byte where the text stops being UTF-8, or holds a null character or
/// a carriage return.
std::u16string DecodeUtf8(std::string_view bytes, int line);

} // namespace Typeset
