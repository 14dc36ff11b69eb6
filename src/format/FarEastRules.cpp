/*
 * Holds the East-Asian line-breaking rules of a text, language by language, and converts them to
 * and from an older record with fixed-size lists. A TXT_FarEast carries the switches and lists of
 * one language and fills them from the preferences when it is constructed or given another
 * language. TXT_FarEastRules owns one such object per language, and both lookup and insertion go
 * through NormalizedName, so its keys must be normalized names. The old record has room for one
 * language only, which is picked by the system's code page.
 */
#include <QmkTxt/FarEastRules.h>

#include <Windows/CodePages.h>

#include <algorithm>

namespace {

using EIniRule = TXT_FarEast::EIniRule;

constexpr CGlbLang kJapanese("JPN");
constexpr CGlbLang kTraditionalChinese("CHT");
constexpr CGlbLang kSimplifiedChinese("CHS");

/// Old releases read no more of a list than this.
constexpr size_t kMaxOldListUnits = 149;

// The 0 is reached only by a value outside the enumeration, for which SetChars would keep an empty
// list.
constexpr size_t MaxChars(EIniRule rule)
{
    switch (rule) {
    case EIniRule::LineHead: return TXT_FarEast::kMaxLineHeadChars;
    case EIniRule::LineEnd: return TXT_FarEast::kMaxLineEndChars;
    case EIniRule::Burasage: return TXT_FarEast::kMaxBurasageChars;
    }
    return 0;
}

BvnCharacter::LangName NormalizedName(const CGlbLang& language)
{
    BvnCharacter::LangName name = language.GetLangName();
    TXT_FarEast::NormalizeLangName(name);
    return name;
}

CGlbLang SystemLanguage()
{
    return CGlbLang().SetFromCodePage(GetACP());
}

/// The old switches are signed fields of one bit.
int ReadOldSwitch(uint32_t flags, uint32_t bit)
{
    return (flags & bit) != 0 ? -1 : 0;
}

void WriteOldSwitch(uint32_t& flags, uint32_t bit, int value)
{
    // Only the lowest bit counts, as when assigning to a field of one bit: 1 and -1 both set the
    // switch, 0 and 2 clear it.
    flags = (value & 1) != 0 ? flags | bit : flags & ~bit;
}

/// A list without a terminator ends with its area.
GlbString ReadOldList(std::span<const char16_t> area, uint32_t codePage)
{
    return CGlbChar::LegacyWCHARToGlbChar_Buff({area.begin(), std::ranges::find(area, u'\0')}, codePage);
}

/// Returns the number of units in front of the terminator.
int32_t WriteOldList(std::span<char16_t> area, GlbStringView chars)
{
    const std::u16string units = CGlbChar::GlbCharToLegacyWCHAR_Buff(chars, GetACP());
    // One unit of the area is held back for the terminator, so the area must not be empty. With
    // 100 units of space, a list of 120 is cut to 99 and 99 is returned.
    const size_t length = units.copy(area.data(), std::min(kMaxOldListUnits, area.size() - 1));
    area[length] = u'\0';
    return static_cast<int32_t>(length);
}

} // namespace

TXT_FarEast::TXT_FarEast(BvnCharacter::LangName language) : m_language(language)
{
    ReadFromPrefs();
}

// The list of a rule that is switched off has no effect and is not compared. The language is not
// compared either.
bool TXT_FarEast::operator==(const TXT_FarEast& other) const
{
    return std::ranges::equal(m_rules, other.m_rules, [](const CharRule& a, const CharRule& b) {
        return a.on == b.on && (a.on == 0 || CGlbChar::strcmp(a.chars, b.chars) == 0);
    });
}

// Empties the rules without consulting the preferences, unlike SetLangName.
void TXT_FarEast::SetNULL()
{
    m_language = 0;
    m_rules = {};
}

void TXT_FarEast::SetLangName(BvnCharacter::LangName language)
{
    m_language = NormalizedName(CGlbLang(language));
    ReadFromPrefs();
}

// Reduces the variants of Chinese to one traditional and one simplified name; other languages pass
// through unchanged. Preference rows and map keys both depend on this.
void TXT_FarEast::NormalizeLangName(BvnCharacter::LangName& language)
{
    const CGlbLang lang(language);
    if (lang.IsCT())
        language = kTraditionalChinese.GetLangName();
    else if (lang.IsCS())
        language = kSimplifiedChinese.GetLangName();
}

// Every list set in this file passes through here, which is what keeps it within MaxChars. What
// goes beyond the limit is dropped silently.
void TXT_FarEast::SetChars(EIniRule rule, GlbStringView chars)
{
    const GlbStringView kept = chars.first(std::min(chars.size(), MaxChars(rule)));
    Rule(rule).chars = GlbString(kept.begin(), kept.end());
}

// Null leaves the list untouched, here and in the two setters below; to clear a list, pass an
// empty string.
void TXT_FarEast::SetLineHeadProhibitedChars(const CGlbChar* chars)
{
    if (chars)
        SetChars(EIniRule::LineHead, CGlbChar::View(chars));
}

void TXT_FarEast::SetLineEndProhibitedChars(const CGlbChar* chars)
{
    if (chars)
        SetChars(EIniRule::LineEnd, CGlbChar::View(chars));
}

void TXT_FarEast::SetBurasageChars(const CGlbChar* chars)
{
    if (chars)
        SetChars(EIniRule::Burasage, CGlbChar::View(chars));
}

TXT_FarEastRules::TXT_FarEastRules(const TXT_FarEastRules& other)
{
    *this = other;
}

TXT_FarEastRules& TXT_FarEastRules::operator=(const TXT_FarEastRules& other)
{
    // Also covers self-assignment, where ClearMap would empty the very map that is about to be
    // copied.
    if (*this == other)
        return *this;
    m_verticalText = other.m_verticalText;
    ClearMap();
    // Copies the objects and not just the pointers, so that a change made through GetFarEastRules
    // stays within one set.
    for (const auto& [language, rules] : other.m_rules)
        m_rules.emplace(language, std::make_unique<TXT_FarEast>(*rules));
    return *this;
}

bool TXT_FarEastRules::operator==(const TXT_FarEastRules& other) const
{
    const auto isInOther = [&](const auto& entry) {
        const auto found = other.m_rules.find(entry.first);
        return found != other.m_rules.end() && *found->second == *entry.second;
    };
    // Keys are unique, so with equal sizes it is enough that each entry here has its equal in the
    // other map.
    return m_verticalText == other.m_verticalText && m_rules.size() == other.m_rules.size() &&
           std::ranges::all_of(m_rules, isInOther);
}

// On failure `rules` is not written, so callers initialize it. The object stays owned by the map,
// and may be changed through the pointer even though the method is const.
bool TXT_FarEastRules::GetFarEastRules(const CGlbLang& language, TXT_FarEast*& rules) const
{
    const auto found = m_rules.find(NormalizedName(language));
    if (found == m_rules.end())
        return false;
    rules = found->second.get();
    return true;
}

void TXT_FarEastRules::SetFarEastRules(const CGlbLang& language, const TXT_FarEast& rules)
{
    // Assigning into the held object keeps pointers from GetFarEastRules valid. The entry is filed
    // under `language`, whichever language `rules` itself names.
    if (TXT_FarEast* held = nullptr; GetFarEastRules(language, held))
        *held = rules;
    else
        m_rules.emplace(NormalizedName(language), std::make_unique<TXT_FarEast>(rules));
}

// Vertical text is taken over in any case, but the lists only if the system's language already has
// an entry; none is created here.
void TXT_FarEastRules::ImportOldRules(const TXT_FarEast_PRE_V12& old)
{
    m_verticalText = ReadOldSwitch(old.flags, old.kVerticalText);

    const CGlbLang language = SystemLanguage();
    TXT_FarEast* rules = nullptr;
    if (!GetFarEastRules(language, rules))
        return;

    const auto take = [&](EIniRule rule, uint32_t bit, std::span<const char16_t> area) {
        rules->Rule(rule).on = ReadOldSwitch(old.flags, bit);
        rules->SetChars(rule, ReadOldList(area, language.GetCodePage()));
    };
    take(EIniRule::LineHead, old.kLineHeadProhibited, old.lineHead);
    take(EIniRule::LineEnd, old.kLineEndProhibited, old.lineEnd);
    take(EIniRule::Burasage, old.kBurasage, old.burasage);
}

TXT_FarEast_PRE_V12& TXT_FarEast_PRE_V12::operator=(const TXT_FarEastRules& rules)
{
    WriteOldSwitch(flags, kVerticalText, rules.IsVerticalText());

    const CGlbLang system = SystemLanguage();
    TXT_FarEast* own = nullptr;
    // A system language outside East Asia falls back to the Japanese rules. If there is no entry,
    // the three switches are cleared and the lists and their lengths are left as they were.
    if (!rules.GetFarEastRules(system.IsFarEast() ? system : kJapanese, own)) {
        flags &= ~(kLineHeadProhibited | kLineEndProhibited | kBurasage);
        return *this;
    }

    WriteOldSwitch(flags, kLineHeadProhibited, own->UseLineHeadProhibited());
    WriteOldSwitch(flags, kLineEndProhibited, own->UseLineEndProhibited());
    WriteOldSwitch(flags, kBurasage, own->UseBurasage());
    lineHeadLength = WriteOldList(lineHead, own->GetLineHeadProhibitedChars());
    lineEndLength = WriteOldList(lineEnd, own->GetLineEndProhibitedChars());
    burasageLength = WriteOldList(burasage, own->GetBurasageChars());
    return *this;
}
