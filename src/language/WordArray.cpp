// The spell-assist word lists: each word a terminated copy of its own.

#include "language/WordArray.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace {

bool SameWord(const std::vector<CGlbChar>& entry, const CGlbChar* word, bool caseSensitive)
{
    const GlbStringView held(entry.data(), entry.size() - 1);
    const GlbStringView other = CGlbChar::View(word);
    return (caseSensitive ? CGlbChar::strcmp(held, other) : CGlbChar::stricmp(held, other)) == 0;
}

} // namespace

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
        m_words.push_back(std::move(copy));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (added)
        *added = true;
    return true;
}

bool WORDARRAY::Find(const CGlbChar* word, bool caseSensitive) const
{
    return std::ranges::any_of(m_words, [&](const auto& entry) { return SameWord(entry, word, caseSensitive); });
}

int32_t WORDARRAY::FindIndex(const CGlbChar* word) const
{
    const auto found = std::ranges::find_if(m_words, [&](const auto& entry) { return SameWord(entry, word, false); });
    return found == m_words.end() ? -1 : static_cast<int32_t>(found - m_words.begin());
}

bool WORDARRAY::RemoveAndFree(const CGlbChar* word, bool* removed)
{
    const int32_t index = FindIndex(word);
    if (index >= 0)
        m_words.erase(m_words.begin() + index);
    if (removed)
        *removed = index >= 0;
    return true;
}

bool WORDARRAY::RemoveAndFreeAll()
{
    m_words.clear();
    return true;
}

const CGlbChar* WORDARRAY::operator[](int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_words.size())
        throw std::out_of_range("no word at that index");
    return m_words[static_cast<size_t>(index)].data();
}
