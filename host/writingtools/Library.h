#pragma once

#include <BvnWritingTools/WritingTools.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

// The stand-in's writing tools: spelling from Hunspell, hyphenation from libhyphen, both with the dictionaries of
// the data folder that the library is initialised with. It is loaded by the application, whose folders it shares:
// the user's replacement list that the application keeps is among the rules that its speller reports.

namespace WritingToolsLibrary {

using WritingTools::LanguageCode;
using WritingTools::Status;

inline constexpr Status kOk = 0;
inline constexpr Status kFailed = -1;
/// The module is there but cannot serve the language.
inline constexpr Status kNotReady = 1;

/// Lengths and offsets are counted in bytes of 16-bit units.
inline constexpr size_t kUnitBytes = sizeof(char16_t);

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

/// A replacement rule of one language: from the text that is typed to what replaces it.
using Replacements = std::unordered_map<std::u16string, std::u16string>;

/// The words of the user's replacement list for a language, matched as they are typed; never null. The list is read
/// again whenever its file changes.
std::shared_ptr<const Replacements> ReplacementListOf(LanguageCode code);

WritingTools::Object* MakeSpeller();
WritingTools::Object* MakeHyphenator();
WritingTools::Object* MakeConverter();

} // namespace WritingToolsLibrary
