#pragma once

#include <initializer_list>
#include <type_traits>

namespace BvnPlatform {

/// A flag word whose bits are named by an enum of masks.
template <typename Enum>
class Flags
{
public:
    using Word = std::underlying_type_t<Enum>;

    constexpr Flags() = default;
    constexpr Flags(Enum flag) : m_word(static_cast<Word>(flag)) {}
    constexpr Flags(std::initializer_list<Enum> flags)
    {
        for (Enum flag : flags)
            Set(flag);
    }

    /// The word as hosts and streams see it. Bits without a name are kept.
    static constexpr Flags FromWord(Word word) { return Flags(static_cast<Enum>(word)); }
    constexpr Word ToWord() const { return m_word; }

    constexpr bool Any() const { return m_word != 0; }
    constexpr bool Has(Enum flag) const { return HasAny(flag); }
    constexpr bool HasAny(Flags flags) const { return (m_word & flags.m_word) != 0; }
    constexpr bool HasAll(Flags flags) const { return (m_word & flags.m_word) == flags.m_word; }

    constexpr void Set(Flags flags, bool on = true)
    {
        m_word = static_cast<Word>(on ? m_word | flags.m_word : m_word & ~flags.m_word);
    }
    constexpr void Clear(Flags flags) { Set(flags, false); }

    friend constexpr Flags operator|(Flags a, Flags b) { return FromWord(static_cast<Word>(a.m_word | b.m_word)); }
    friend constexpr Flags operator&(Flags a, Flags b) { return FromWord(static_cast<Word>(a.m_word & b.m_word)); }
    friend constexpr bool operator==(Flags, Flags) = default;

private:
    Word m_word = 0;
};

} // namespace BvnPlatform
