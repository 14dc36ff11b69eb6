// The spell-assist word lists: each word a terminated copy of its own.

#include "language/WordArray.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace {

bool SameWord(const std::vector<CGlbChar>& entry, GlbStringView word, bool caseSensitive)
{
    // Each entry ends with the terminator that Add appends, so it is never empty and dropping one
    // character leaves just the word.
    const GlbStringView held(entry.data(), entry.size() - 1);
    return (caseSensitive ? CGlbChar::strcmp(held, word) : CGlbChar::stricmp(held, word)) == 0;
}

} // namespace

WORDARRAY::FoldedKey WORDARRAY::KeyOf(GlbStringView word)
{
    FoldedKey key;
    key.reserve(word.size());
    for (const CGlbChar c : word)
        key.push_back(static_cast<char32_t>(c.CharLowerW().ToRaw()));
    return key;
}

// The key narrows the search to words equal ignoring case, and SameWord then applies the caller's
// case rule. With "Word" at 0 and "word" at 2, looking up "word" gives 0 ignoring case and 2 when
// case counts.
int32_t WORDARRAY::FirstMatch(const CGlbChar* word, bool caseSensitive) const
{
    // Asked for every checked word, mostly of an ignore list that holds none: then no key need be made.
    if (m_words.empty())
        return -1;
    const GlbStringView text = CGlbChar::View(word);
    int32_t first = -1;
    const auto [from, to] = m_index.equal_range(KeyOf(text));
    for (auto it = from; it != to; ++it) {
        const int32_t index = it->second;
        // The multimap yields equal keys in no useful order, so the lowest matching index is kept.
        if ((first < 0 || index < first) && SameWord(m_words[static_cast<size_t>(index)], text, caseSensitive))
            first = index;
    }
    return first;
}

bool WORDARRAY::Add(const CGlbChar* word, bool caseSensitive, bool* added)
{
    if (added)
        *added = false;
    if (Find(word, caseSensitive))
        return true;
    try {
        const GlbStringView text = CGlbChar::View(word);
        std::vector<CGlbChar> copy(text.begin(), text.end());
        copy.push_back(CGlbChar());
        // Made before the list is touched, so running out of memory here leaves both containers as
        // they were.
        FoldedKey key = KeyOf(text);
        m_words.push_back(std::move(copy));
        try {
            m_index.emplace(std::move(key), GetSize() - 1);
        } catch (const std::bad_alloc&) {
            // Without this the list would hold a word that the index cannot find.
            m_words.pop_back();
            throw;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (added)
        *added = true;
    return true;
}

bool WORDARRAY::Find(const CGlbChar* word, bool caseSensitive) const
{
    return FirstMatch(word, caseSensitive) >= 0;
}

int32_t WORDARRAY::FindIndex(const CGlbChar* word) const
{
    return FirstMatch(word, false);
}

// The index is walked in full, since any entry may refer to a later word. Removing index 1 of
// three drops that entry and turns 2 into 1.
bool WORDARRAY::RemoveAndFree(const CGlbChar* word, bool* removed)
{
    const int32_t index = FindIndex(word);
    if (index >= 0) {
        m_words.erase(m_words.begin() + index);
        // The words after it move up by one.
        for (auto it = m_index.begin(); it != m_index.end();) {
            if (it->second == index) {
                it = m_index.erase(it);
                continue;
            }
            if (it->second > index)
                --it->second;
            ++it;
        }
    }
    if (removed)
        *removed = index >= 0;
    return true;
}

bool WORDARRAY::RemoveAndFreeAll()
{
    m_words.clear();
    m_index.clear();
    return true;
}

// The pointer refers to the array's own copy and must not be used once that word is removed.
const CGlbChar* WORDARRAY::operator[](int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_words.size())
        throw std::out_of_range("no word at that index");
    return m_words[static_cast<size_t>(index)].data();
}
