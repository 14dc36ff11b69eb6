/*
 * Picks the font that stands for a wanted weight in a family, and decides which characters and
 * character sets the family can show. Add fills one slot for each weight bit, and NearestWeight
 * turns a request into a bit that is held. Coverage is judged by the regular font, with DingbatOf
 * translating first when the family plays a symbol font.
 */
#include "Family.h"

#include <algorithm>

namespace QmkFnt {
namespace {

/// The weight of a mask that is nearest to one weight.
uint32_t NearestOf(uint32_t offered, uint32_t wanted, uint32_t preferred)
{
    if (offered & wanted)
        return wanted;

    // Two neighbouring bits share a level: bits 6 and 7 both give 3. A `preferred` of 0 gives 16,
    // which no weight has, so it favours none.
    const auto level = [](uint32_t weight) { return std::countr_zero(weight) / 2; };
    const auto isItalic = [](uint32_t weight) { return (weight & kItalicWeights) != 0; };
    const bool leansHeavy = level(wanted) > level(kWeightNormal);
    // Compared from left to right, so keeping the slant beats any closeness in weight. At equal
    // distance the preferred level wins, then the heavier side if `wanted` is above normal, else
    // the lighter.
    const auto distance = [&](uint32_t weight) {
        return std::tuple(isItalic(weight) != isItalic(wanted), std::abs(level(weight) - level(wanted)),
                          level(weight) != level(preferred), (level(weight) > level(wanted)) != leansHeavy);
    };

    uint32_t nearest = 0;
    for (uint32_t weight = kWeightThin; weight <= offered; weight <<= 1) {
        if ((offered & weight) && (nearest == 0 || distance(weight) < distance(nearest)))
            nearest = weight;
    }
    return nearest;
}

} // namespace

// Keeps a pointer, so the typeface must outlive the family. Nearest needs at least one font added,
// because an empty mask has no slot.
void Family::Add(const Typeface& typeface)
{
    const Typeface*& held = m_typefaces[std::countr_zero(typeface.Weight())];
    if (!held || typeface.IsBetterThan(*held))
        held = &typeface;
    m_weights |= typeface.Weight();
}

Family Family::AsDingbats() const
{
    Family dingbats = *this;
    dingbats.m_showsDingbats = true;
    return dingbats;
}

uint32_t Family::NearestWeight(uint32_t wanted, uint32_t preferred) const
{
    wanted &= kAllWeights;
    // Several bits are first narrowed to the one nearest normal, whatever the family holds.
    if (!std::has_single_bit(wanted))
        wanted = wanted == 0 ? kWeightNormal : NearestOf(wanted, kWeightNormal, preferred);
    return NearestOf(m_weights, wanted, preferred);
}

bool Family::Defines(char32_t codePoint) const
{
    const std::optional<char32_t> shown = m_showsDingbats ? DingbatOf(codePoint) : codePoint;
    return shown && Regular().Defines(*shown);
}

CharSets Family::CoveredCharSets() const
{
    if (m_showsDingbats || Regular().HasSymbolEncoding())
        return {kSymbol};

    CharSets covered;
    for (CharSet charSet : kAllCharSets) {
        // A set without samples would pass `all_of` unchecked, so it is left out.
        const std::u32string_view samples = InfoOf(charSet).samples;
        if (!samples.empty() && std::ranges::all_of(samples, [this](char32_t c) { return Defines(c); }))
            covered.Add(charSet);
    }
    return covered;
}

std::optional<char32_t> DingbatOf(char32_t codePoint)
{
    // 0xF06C and 0x6C both become 0x6C and show ●; 0x41 has no case of its own and becomes 0x2721.
    const char32_t byte = codePoint >= kSymbolOffset ? codePoint - kSymbolOffset : codePoint;
    if (byte < 0x20 || byte > 0xFF)
        return std::nullopt;

    // The bytes that documents use as bullets show what their authors saw. The others run through three blocks.
    switch (byte) {
    case 0x20: return U' ';
    case 0x6C: return U'●';
    case 0x6E: return U'■';
    case 0x75: return U'◆';
    case 0x9F:
    case 0xB7: return U'•';
    case 0xA7: return U'▪';
    case 0xD8: return U'➢';
    case 0xFC: return U'✓';
    }
    constexpr char32_t kDingbats = 0x2700;
    constexpr char32_t kMoreShapes = 0x1F780;
    constexpr char32_t kShapes = 0x25A0;
    return byte < 0x80   ? kDingbats + (byte - 0x20)
           : byte < 0xA0 ? kMoreShapes + (byte - 0x80)
                         : kShapes + (byte - 0xA0);
}

} // namespace QmkFnt
