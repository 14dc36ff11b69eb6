#pragma once

#include <QmkTxt/Attributes.h>

#include <array>

class WInnerStyle;

/// The attribute records of the text styles that are asked for most.
class WTextCache
{
public:
    static constexpr size_t kEntryCount = 10;

    /// The style's record, or null. A search favours the entry found and wears down all others, unless that entry is
    /// the one that was handed out last.
    TXT_Attributes* FindEntry(const WInnerStyle& style);
    /// Gives a style that has no entry the one that is worn down most, with an empty record for the caller to fill.
    TXT_Attributes& ReplaceEntry(const WInnerStyle& style);

    /// Frees the entries of the style and of those that inherit from it.
    void Forget(const WInnerStyle& style);
    void Clear();

private:
    struct Entry
    {
        const WInnerStyle* style = nullptr;
        int64_t hits = 0;
        TXT_Attributes attributes;

        void Free();
    };

    std::array<Entry, kEntryCount> m_entries;
    Entry* m_current = nullptr;
};
