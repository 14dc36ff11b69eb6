#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chars/CharacterArray.h"

/// The code page that the characters of one array are stored in, as `CodePage` tells it. A character's stored code page
/// follows from its entry alone, which gives its font and its language, so it is asked once for each entry rather
/// than for each character. It holds while the entries stay as they are.
template <uint32_t (CHARACTER::*CodePage)(LookMode) const>
class StoredCodePages
{
public:
    explicit StoredCodePages(const CHARACTERARRAY& chars) : m_pages(static_cast<size_t>(chars.GetCharInfoCount())) {}

    uint32_t Of(const CHARACTER& character)
    {
        const auto entry = static_cast<size_t>(character.GetStyleIndex());
        if (entry >= m_pages.size())
            return (character.*CodePage)(LookMode::Stored);
        std::optional<uint32_t>& page = m_pages[entry];
        if (!page)
            page = (character.*CodePage)(LookMode::Stored);
        return *page;
    }

private:
    std::vector<std::optional<uint32_t>> m_pages;
};
