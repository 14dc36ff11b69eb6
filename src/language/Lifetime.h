#pragma once

#include <memory>
#include <string_view>

class SPELLASSIST_CONTEXT;
struct TYPEASSIST_CONTEXT;

// How the language services come and go with a host state and with the library.

/// With the user's settings.
std::shared_ptr<SPELLASSIST_CONTEXT> CreateSpellAssistContext();
/// A rule file that is missing or cannot be read gives a context without rules.
std::shared_ptr<TYPEASSIST_CONTEXT> CreateTypeAssistContext(std::u16string_view ruleFile);

/// Lets go of the custom hyphenation and SwiftAmend lists. Their next use loads them again.
void ReleaseWordLists();
/// Lets go of the custom hyphenation list, and saves the SwiftAmend list, loading it first when it was never used.
void ShutDownWordLists();
