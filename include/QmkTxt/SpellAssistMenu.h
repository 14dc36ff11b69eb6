#pragma once

#include <cstdint>

/// Which spell-assist menu the host shows for the character at the spell-assist position.
enum class SA_MENU_TYPE : int32_t
{
    /// No menu: spell assist is off, or the word is not marked.
    None = 0,
    /// A word that the user chose to ignore.
    Ignored = 1,
    Misspelled = 2,
    Questionable = 3,
    /// The same word twice in a row.
    Repeated = 4,
};
