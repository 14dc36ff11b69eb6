/*
 * Keeps attribute records for a fixed number of styles: lookups shift the hit counts, and after a
 * miss the entry with the lowest count is emptied and given to the new style, whose record the
 * caller then fills.
 */
#include "stylelist/TextCache.h"

#include "stylelist/InnerStyle.h"

#include <algorithm>

TXT_Attributes* WTextCache::FindEntry(const WInnerStyle& style)
{
    if (m_current && m_current->style == &style)
        return &m_current->attributes;

    m_current = nullptr;
    for (Entry& entry : m_entries) {
        if (entry.style == &style) {
            m_current = &entry;
            ++entry.hits;
        } else {
            --entry.hits;
        }
    }
    return m_current ? &m_current->attributes : nullptr;
}

TXT_Attributes& WTextCache::ReplaceEntry(const WInnerStyle& style)
{
    m_current = &*std::ranges::min_element(m_entries, {}, &Entry::hits);
    m_current->Free();
    m_current->style = &style;
    m_current->hits = 1;
    return m_current->attributes;
}

void WTextCache::Forget(const WInnerStyle& style)
{
    for (Entry& entry : m_entries) {
        if (entry.style == &style || style.IsParentOf(entry.style))
            entry.Free();
    }
}

void WTextCache::Clear()
{
    for (Entry& entry : m_entries)
        entry.Free();
}

// An entry without a style matches no lookup, so m_current may go on pointing at one that was
// freed here.
void WTextCache::Entry::Free()
{
    if (style)
        attributes.Clear();
    style = nullptr;
    hits = 0;
}
