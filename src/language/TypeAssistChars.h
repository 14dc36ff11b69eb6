#pragma once

#include <cstdint>

/// What type assist sees in one character. All false before the paragraph's start.
struct TypeAssistCharClass
{
    /// Ends a word: spaces, controls and glyph indexes.
    bool separator = false;
    /// May stand in a web or mail address.
    bool address = false;
    /// A straight quote that may become a typographic one.
    bool quote = false;
};

/// What a run of address characters is linked as.
enum class AddressKind : int32_t
{
    Web = 0,
    Mail = 1,
    None = 2,
};
