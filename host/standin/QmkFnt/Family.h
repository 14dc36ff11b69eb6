#pragma once

#include "CharSets.h"
#include "Typeface.h"

#include <array>
#include <bit>

namespace QmkFnt {

/// The installed fonts of one name, one for each weight.
class Family
{
public:
    explicit Family(BvnPlatform::BvnStringT name) : m_name(std::move(name)) {}

    void Add(const Typeface& typeface);

    /// These fonts as a symbol font, each byte showing one of their dingbats.
    Family AsDingbats() const;
    bool ShowsDingbats() const { return m_showsDingbats; }

    const BvnPlatform::BvnStringT& Name() const { return m_name; }
    uint32_t Weights() const { return m_weights; }

    /// `wanted` is one weight, or a mask or nothing, which ask for the most ordinary one. `preferred` wins a tie.
    uint32_t NearestWeight(uint32_t wanted, uint32_t preferred = 0) const;
    const Typeface& Nearest(uint32_t weight) const { return *m_typefaces[std::countr_zero(NearestWeight(weight))]; }
    const Typeface& Regular() const { return Nearest(kWeightNormal); }

    /// What a family defines is what its regular font does.
    bool Defines(char32_t codePoint) const;
    /// Empty for a family whose script has no character set.
    CharSets CoveredCharSets() const;

private:
    BvnPlatform::BvnStringT m_name;
    uint32_t m_weights = 0;
    std::array<const Typeface*, std::bit_width(kAllWeights)> m_typefaces{};
    bool m_showsDingbats = false;
};

/// A symbol font has one character for each byte from the space on, and answers to it at this offset as well.
inline constexpr char32_t kSymbolOffset = 0xF000;
inline constexpr char32_t kSymbolBullet = kSymbolOffset + 0x9F;

/// The Unicode dingbat that shows a character of our symbol font; nothing for a character that it lacks.
std::optional<char32_t> DingbatOf(char32_t codePoint);

} // namespace QmkFnt
