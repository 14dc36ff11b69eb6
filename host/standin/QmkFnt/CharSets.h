#pragma once

#include <BvnCharacter/GlbLang.h>
#include <Windows/Types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace QmkFnt {

/// The character sets that faces come in. Where a character belongs to several, the earlier one is preferred.
enum CharSet : uint8_t
{
    kAnsi,
    kEastEurope,
    kTurkish,
    kBaltic,
    kVietnamese,
    kGreek,
    kCyrillic,
    kThai,
    kArabic,
    kHebrew,
    kJapanese,
    kSimplifiedChinese,
    kTraditionalChinese,
    kKorean,
    kSymbol,
    kCharSetCount
};

struct CharSetInfo
{
    /// The platform's number for it.
    uint8_t value;
    uint32_t codePage;
    CGlbLang::LangCat category;
    /// A font that defines all of these has the set.
    std::u32string_view samples;
};

const CharSetInfo& InfoOf(CharSet charSet);

/// ANSI for a number that names none of ours.
CharSet CharSetFromValue(uint8_t value);
inline CharSet CharSetOf(CGlbLang language)
{
    return CharSetFromValue(language.GetCharSet());
}

class CharSets
{
public:
    constexpr CharSets() = default;
    constexpr CharSets(std::initializer_list<CharSet> members)
    {
        for (CharSet member : members)
            Add(member);
    }

    static CharSets OfCategory(CGlbLang::LangCat category);
    /// The sets that the character belongs to. The symbol set is never among them.
    static CharSets OfChar(char32_t codePoint);

    constexpr void Add(CharSet charSet) { m_bits |= 1u << charSet; }
    constexpr bool Has(CharSet charSet) const { return (m_bits >> charSet & 1) != 0; }
    constexpr bool IsEmpty() const { return m_bits == 0; }

    /// `preferred` when it is a member, else the first one.
    std::optional<CharSet> Pick(CharSet preferred) const;
    /// Picks, and removes what it picked.
    std::optional<CharSet> Take(CharSet preferred);

    friend constexpr CharSets operator&(CharSets a, CharSets b)
    {
        a.m_bits &= b.m_bits;
        return a;
    }
    friend constexpr bool operator==(CharSets, CharSets) = default;

private:
    uint32_t m_bits = 0;
};

inline constexpr auto kAllCharSets = [] {
    std::array<CharSet, kCharSetCount> all{};
    for (uint8_t i = 0; i < kCharSetCount; ++i)
        all[i] = CharSet{i};
    return all;
}();

} // namespace QmkFnt
