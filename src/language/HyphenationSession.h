#pragma once

#include <array>
#include <cstdint>

#include <BvnCharacter/GlbChar.h>

/// Asks the writing tools where words may be split, one word at a time.
class HyphenationSession
{
public:
    bool IsReady() const { return m_ready; }
    bool Open(CGlbLang language);

    /// The word ends in a null character. False when there is no answer.
    bool Hyphenate(const CGlbChar* word, CGlbLang language);
    /// Of the last answer: the most characters, up to `limit`, that may stand before a hyphen. 0 for none.
    int32_t LastBreakUpTo(int32_t limit) const;

private:
    bool m_ready = false;
    /// Each holds a position above its lowest bit.
    std::array<uint16_t, 300> m_output{};
};
