#pragma once

#include <BvnWritingTools/WritingTools.h>

#include <memory>
#include <string>
#include <string_view>

// The stand-in's writing tools: spelling from Hunspell, hyphenation from libhyphen, both with the dictionaries of
// the data folder that the library is initialised with. This library stands alone and knows nothing of the host's.

namespace WritingToolsLibrary {

using WritingTools::LanguageCode;
using WritingTools::Status;

inline constexpr Status kOk = 0;
inline constexpr Status kFailed = -1;
/// The module is there but cannot serve the language.
inline constexpr Status kNotReady = 1;

/// The folder of the dictionaries, ending in a separator.
std::string DataFolder();
void SetDataFolder(std::u16string_view folder);

/// The name of the dictionaries of a language, such as "en_US"; empty for a language that has none.
std::string_view LocaleOf(LanguageCode code);

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
std::u16string ToLower(std::u16string_view text);
/// The 0-terminated text, read no further than the limit.
std::u16string_view TextOf(const char16_t* text, size_t limit);

WritingTools::Object* MakeSpeller();
WritingTools::Object* MakeHyphenator();
WritingTools::Object* MakeConverter();

} // namespace WritingToolsLibrary
