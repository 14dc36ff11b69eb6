#pragma once

#include <cstdint>
#include <vector>

#include <BvnCharacter/GlbChar.h>

/// Words, each held as its own 0-terminated copy. Copies of the array copy the words.
class WORDARRAY
{
public:
    /// True unless the word could not be copied; *added tells whether it was new. Without `caseSensitive` words
    /// that differ only in case are the same.
    bool Add(const CGlbChar* word, bool caseSensitive, bool* added);
    bool Find(const CGlbChar* word, bool caseSensitive) const;
    /// The first index of the word ignoring case, or -1.
    int32_t FindIndex(const CGlbChar* word) const;
    /// Removes the first entry equal to the word ignoring case. Always true; *removed tells whether there was one.
    bool RemoveAndFree(const CGlbChar* word, bool* removed);
    /// Always true.
    bool RemoveAndFreeAll();

    /// Throws std::out_of_range for an index outside the array.
    const CGlbChar* operator[](int32_t index) const;
    int32_t GetSize() const { return static_cast<int32_t>(m_words.size()); }

private:
    std::vector<std::vector<CGlbChar>> m_words;
};
