#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <BvnCharacter/GlbChar.h>

/// Words, each held as its own 0-terminated copy, in the order they were added. Copies of the array copy the words.
/// The words are also indexed by their lower-case form, so that looking one up does not compare it with every entry.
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
    /// The word with each character in lower case, as ignoring case compares them: two words are equal ignoring case
    /// exactly when their keys are equal.
    using FoldedKey = std::u32string;
    static FoldedKey KeyOf(GlbStringView word);

    /// The first index whose word matches, or -1.
    int32_t FirstMatch(const CGlbChar* word, bool caseSensitive) const;

    std::vector<std::vector<CGlbChar>> m_words;
    /// Each word's index under its key.
    std::unordered_multimap<FoldedKey, int32_t> m_index;
};
