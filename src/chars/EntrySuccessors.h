#pragma once

#include "chars/CharacterArray.h"

/// Remembers, for one pass over the characters, what became of each entry, so that only the first character of an entry
/// has to be worked on. The pass must visit no character twice: the place of an entry that it empties is used again.
class EntrySuccessors
{
public:
    explicit EntrySuccessors(CHARACTERARRAY& chars)
        : m_chars(chars), m_successors(chars.GetCharInfoCount(), QmkTxt::kNoIndex)
    {}

    /// The characters still on `oldEntry` are to go where the one at `index` is now.
    void Note(int32_t oldEntry, int32_t index)
    {
        if (oldEntry < std::ssize(m_successors))
            m_successors[oldEntry] = m_chars.GetAt(index).GetStyleIndex();
    }

    /// Sends the character after the others of its entry. False when none has gone before it.
    bool Follow(int32_t index) const
    {
        const int32_t entry = m_chars.GetAt(index).GetStyleIndex();
        if (entry >= std::ssize(m_successors) || m_successors[entry] == QmkTxt::kNoIndex)
            return false;
        m_chars.SetCharStyleIndex(index, m_successors[entry]);
        return true;
    }

private:
    CHARACTERARRAY& m_chars;
    std::vector<int32_t> m_successors;
};
