// The default line-breaking lists of the East-Asian languages, and the preferences in which the user changes them.

#include <QmkTxt/FarEastRules.h>

#include <BvnPref/Preferences.h>

#include <algorithm>
#include <mutex>
#include <optional>

using BvnPlatform::BvnStringT;
using EIniRule = TXT_FarEast::EIniRule;

namespace {

// Sizes each per-rule table here. An entry added to TXT_FarEast::kRules needs a key name and a
// default list in each language as well: std::array fills a missing entry with an empty view and
// still compiles.
constexpr size_t kRuleCount = TXT_FarEast::kRules.size();

// One row per language. The row number doubles as the ELangs value, since GetDefaultRuleString
// casts one to the other, so rows must not be reordered on their own.
struct Language
{
    // Matched exactly by IndexOf. The Chinese rows carry the two names that NormalizeLangName
    // produces, so that the variants of Chinese reach them.
    CGlbLang lang;
    std::u16string_view keyPrefix;
    // Indexed by the value of EIniRule, in the same order as kRuleKeys.
    std::array<std::u16string_view, kRuleCount> defaultChars;
};

// In the order of TXT_FarEast::ELangs.
constexpr Language kLanguages[] = {
    {CGlbLang("JPN"),
     u"Japanese",
     {u"!%),.?]}\uFF61\uFF63\uFF64\uFF65\uFF67\uFF68\uFF69\uFF6A\uFF6B\uFF6C\uFF6D\uFF6E\uFF6F\uFF70\uFF9E"
      u"\uFF9F\u3001\u3002\uFF0C\uFF0E\u30FB\uFF1A\uFF1B\uFF1F\uFF01\u309B\u309C\u30FD\u30FE\u309D\u309E\u3005"
      u"\u30FC\u2019\u201D\uFF09\u3015\uFF3D\uFF5D\u3009\u300B\u300D\u300F\u3011\u00B0\u2032\u2033\u2103\uFFE0"
      u"\uFF05\u2030\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u30A1\u30A3\u30A5\u30A7\u30A9"
      u"\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6",
      u"$([\\{\uFF62\u2018\u201C\uFF08\u3014\uFF3B\uFF5B\u3008\u300A\u300C\u300E\u3010\uFFE5\uFF04\uFFE1",
      u",.\uFF61\uFF64\u3001\u3002\uFF0C\uFF0E"}},
    {CGlbLang("CHT"),
     u"ChineseT",
     {u"!),.:;?]}\uFF0C\u3001\u3002\uFF0E\u2027\uFF1B\uFF1A\uFF1F\uFF01\uFE30\u2026\u2025\uFE50\uFE51\uFE52"
      u"\u00B7\uFE54\uFE55\uFE56\uFE57\uFF5C\u2013\uFE31\u2014\uFE33\u2574\uFE34\uFE4F\uFF09\uFE36\uFF5D\uFE38"
      u"\u3015\uFE3A\u3011\uFE3C\u300B\uFE3E\u3009\uFE40\u300D\uFE42\u300F\uFE44\uFE5A\uFE5C\uFE5E\u2019\u201D"
      u"\u301E\u2032",
      u"([{\uFF08\uFE35\uFF5B\uFE37\u3014\uFE39\u3010\uFE3B\u300A\uFE3D\u3008\uFE3F\u300C\uFE41\u300E\uFE43"
      u"\uFE59\uFE5B\uFE5D\u2018\u201C\u301D\u2035",
      u"!),.:;?]}"}},
    {CGlbLang("CHS"),
     u"ChineseS",
     {u"!),.:;?]}\u3001\u3002\u00B7\u02C9\u02C7\u00A8\u3003\u3005\u2014\uFF5E\u2016\u2026\u2019\u201D\u3015"
      u"\u3009\u300B\u300D\u300F\u3017\u3011\u2236\uFF01\uFF02\uFF07\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D"
      u"\uFF40\uFF5C\uFF5D",
      u"([{\u2018\u201C\u3014\u3008\u300A\u300C\u300E\u3016\u3010\uFF08\uFF0E\uFF10\uFF11\uFF12\uFF14\uFF13"
      u"\uFF15\uFF16\uFF17\uFF18\uFF19\uFF3B\uFF5B\"",
      u"!),.:;?]"}},
    {CGlbLang("KOR"),
     u"Korean",
     {u"!%),.:;?]}\u3001\u2019\u201D\u3015\u3009\u300B\u300D\u300F\u3011\u00B0\u2032\u2033\u2103\uFFE0\uFF01"
      u"\uFF05\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFFE6\uFF3D\uFF5D",
      u"([\u2018\u201C\u3014\u3008\u300A\u300C\u300E\u3010\uFF04\uFF08\uFF3B\uFFE6\uFF5B\"", u"."}},
};

constexpr std::u16string_view kSection = u"FarEast Text Options";
// Joined to a language's keyPrefix. The first rule of Japanese has its switch under
// "JapaneseHeadProhibit" and its list under "JapaneseHeadProhibitCharacters". Renaming a part
// makes the preferences look under a different key.
constexpr std::array<std::u16string_view, kRuleCount> kRuleKeys = {u"HeadProhibit", u"EndProhibit", u"Burasage"};

// Compares the name as it is given, without normalizing it. An unlisted language gives nullopt,
// which callers use to tell whether there are preferences at all.
std::optional<size_t> IndexOf(BvnCharacter::LangName name)
{
    const auto found = std::ranges::find(kLanguages, CGlbLang(name), &Language::lang);
    if (found == std::end(kLanguages))
        return std::nullopt;
    return found - std::begin(kLanguages);
}

/// One rule's preference in each of the languages. A preference is made, and so registered, when first asked for.
template <typename T>
class RulePrefs
{
public:
    // Returns null for a language without a row. Otherwise the pointer stays good for as long as
    // this table lives, because a slot is filled once and never reset or moved. The name is
    // normalized first, so variants of Chinese share one preference.
    CAppPrefObject<T>* Get(const CGlbLang& lang, EIniRule rule)
    {
        BvnCharacter::LangName name = lang.GetLangName();
        TXT_FarEast::NormalizeLangName(name);
        const std::optional<size_t> index = IndexOf(name);
        if (!index)
            return nullptr;

        const Language& language = kLanguages[*index];
        const auto ruleIndex = static_cast<size_t>(rule);
        Slot& slot = m_slots[*index][ruleIndex];
        // Each slot has its own flag, so threads that ask for the same preference first make it
        // once, and the later ones wait until it is complete. Should making it throw, the flag
        // stays unset and the next call tries again.
        std::call_once(slot.made, [&] {
            const BvnStringT key = BvnStringT(language.keyPrefix).append(kRuleKeys[ruleIndex]);
            if constexpr (std::is_same_v<T, bool>)
                slot.pref.emplace(kSection, key, true);
            else
                slot.pref.emplace(kSection, key + u"Characters", BvnStringT(language.defaultChars[ruleIndex]));
        });
        return &*slot.pref;
    }

private:
    // A once_flag can be neither copied nor moved, which is why the slots sit in a fixed array and
    // the preference is built in place.
    struct Slot
    {
        std::once_flag made;
        std::optional<CAppPrefObject<T>> pref;
    };

    Slot m_slots[std::size(kLanguages)][kRuleCount];
};

// Each T has its own static table: one holds the switches, the other the lists. Null comes back
// for an unlisted language, so callers check the language first or pass the null on.
template <typename T>
CAppPrefObject<T>* GetPref(const CGlbLang& lang, EIniRule rule)
{
    static RulePrefs<T> prefs;
    return prefs.Get(lang, rule);
}

} // namespace

// Reads the built-in table only, not what the user has set. Casting to size_t turns a negative
// value into a huge one, so one comparison refuses both ends of the range, and the result is then
// empty.
BvnStringT TXT_FarEast::GetFarEastString(ELangs language, EIniRule rule)
{
    const auto languageIndex = static_cast<size_t>(language);
    const auto ruleIndex = static_cast<size_t>(rule);
    if (languageIndex >= std::size(kLanguages) || ruleIndex >= kRuleCount)
        return {};
    return BvnStringT(kLanguages[languageIndex].defaultChars[ruleIndex]);
}

BvnStringT TXT_FarEast::GetDefaultRuleString(BvnCharacter::LangName language, EIniRule rule)
{
    const std::optional<size_t> index = IndexOf(language);
    return index ? GetFarEastString(static_cast<ELangs>(*index), rule) : BvnStringT();
}

// For a language without a row the rules stay as they are. The check also guarantees that the
// GetPref calls below do not return null.
void TXT_FarEast::ReadFromPrefs()
{
    if (!IndexOf(m_language))
        return;
    const CGlbLang lang(m_language);
    for (const EIniRule rule : kRules) {
        Rule(rule).on = GetPref<bool>(lang, rule)->GetValue() ? 1 : 0;
        // SetChars cuts the list to the rule's maximum, so a longer preference is taken only in
        // part.
        SetChars(rule, CGlbChar::WStrToGlbStr(GetPref<BvnStringT>(lang, rule)->GetValue()));
    }
}

void TXT_FarEast::WriteToPrefs() const
{
    if (!IndexOf(m_language))
        return;
    const CGlbLang lang(m_language);
    for (const EIniRule rule : kRules) {
        // ImportOldRules assigns -1 to a set switch while ReadFromPrefs assigns 1, hence the test
        // against 0.
        GetPref<bool>(lang, rule)->SetValue(Rule(rule).on != 0);
        GetPref<BvnStringT>(lang, rule)->SetValue(CGlbChar::GlbStrToWStr(Rule(rule).chars));
    }
}

// Like the five accessors below, this hands out the very object that ReadFromPrefs and
// WriteToPrefs use, or null for an unlisted language. A TXT_FarEast that already exists holds
// copies, and sees a changed value only when it reads the preferences again.
CAppPrefObject<bool>* GetLeadingPref(const CGlbLang& language)
{
    return GetPref<bool>(language, EIniRule::LineHead);
}

// Trailing stands for the characters that may not end a line, leading for those that may not start
// one.
CAppPrefObject<bool>* GetTrailingPref(const CGlbLang& language)
{
    return GetPref<bool>(language, EIniRule::LineEnd);
}

CAppPrefObject<bool>* GetBurasagePref(const CGlbLang& language)
{
    return GetPref<bool>(language, EIniRule::Burasage);
}

CAppPrefObject<BvnStringT>* GetLeadingCharsPref(const CGlbLang& language)
{
    return GetPref<BvnStringT>(language, EIniRule::LineHead);
}

CAppPrefObject<BvnStringT>* GetTrailingCharsPref(const CGlbLang& language)
{
    return GetPref<BvnStringT>(language, EIniRule::LineEnd);
}

CAppPrefObject<BvnStringT>* GetBurasageCharsPref(const CGlbLang& language)
{
    return GetPref<BvnStringT>(language, EIniRule::Burasage);
}
