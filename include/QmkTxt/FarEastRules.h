#pragma once

#include <QmkTxt/Export.h>

#include <BvnCharacter/GlbChar.h>
#include <BvnCharacter/GlbLang.h>
#include <BvnPlatform/String.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

template <typename T>
class CAppPrefObject;
class TXT_FarEastRules;

/// Where lines of one East-Asian language may break: three lists of characters, each with a switch.
///
/// Any switch but 0 is on. Switches compare as numbers, and those of an old document are -1.
class QMKTXT_API TXT_FarEast
{
public:
    /// The languages that have default lists and preferences.
    enum class ELangs : int32_t
    {
        Japanese = 0,
        TraditionalChinese = 1,
        SimplifiedChinese = 2,
        Korean = 3,
    };

    enum class EIniRule : int32_t
    {
        LineHead = 0, ///< Characters that may not start a line.
        LineEnd = 1,  ///< Characters that may not end a line.
        Burasage = 2, ///< Punctuation that may hang past the end of a line.
    };

    static constexpr std::array kRules = {EIniRule::LineHead, EIniRule::LineEnd, EIniRule::Burasage};

    /// Longer lists are cut.
    static constexpr size_t kMaxLineHeadChars = 150;
    static constexpr size_t kMaxLineEndChars = 50;
    static constexpr size_t kMaxBurasageChars = 50;

    /// The user's rules for exactly "JPN", "CHT", "CHS" or "KOR"; no rules for any other name.
    explicit TXT_FarEast(BvnCharacter::LangName language);

    /// Leaves out the language, and the lists that are switched off.
    bool operator==(const TXT_FarEast& other) const;

    /// No language, no switches, empty lists.
    void SetNULL();

    BvnCharacter::LangName GetLangName() const { return m_language; }
    /// Takes the normalised language, and with it the user's rules for that language.
    void SetLangName(BvnCharacter::LangName language);

    int UseLineHeadProhibited() const { return Rule(EIniRule::LineHead).on; }
    int UseLineEndProhibited() const { return Rule(EIniRule::LineEnd).on; }
    int UseBurasage() const { return Rule(EIniRule::Burasage).on; }
    void SetLineHeadProhibited(int on) { Rule(EIniRule::LineHead).on = on; }
    void SetLineEndProhibited(int on) { Rule(EIniRule::LineEnd).on = on; }
    void SetBurasage(int on) { Rule(EIniRule::Burasage).on = on; }

    /// The views last until the record is changed.
    GlbStringView GetLineHeadProhibitedChars() const { return Rule(EIniRule::LineHead).chars; }
    GlbStringView GetLineEndProhibitedChars() const { return Rule(EIniRule::LineEnd).chars; }
    GlbStringView GetBurasageChars() const { return Rule(EIniRule::Burasage).chars; }

    /// Each takes a list that ends in a null character. A null pointer changes nothing.
    void SetLineHeadProhibitedChars(const CGlbChar* chars);
    void SetLineEndProhibitedChars(const CGlbChar* chars);
    void SetBurasageChars(const CGlbChar* chars);

    /// Both do nothing for a language that has no preferences.
    void ReadFromPrefs();
    void WriteToPrefs() const;

    /// Maps every kind of Traditional Chinese to "CHT" and of Simplified Chinese to "CHS".
    static void NormalizeLangName(BvnCharacter::LangName& language);

    /// A default list; empty for an unknown language or rule. The name is not normalised.
    static BvnPlatform::BvnStringT GetDefaultRuleString(BvnCharacter::LangName language, EIniRule rule);
    static BvnPlatform::BvnStringT GetFarEastString(ELangs language, EIniRule rule);

private:
    friend class TXT_FarEastRules;

    struct CharRule
    {
        int on = 0;
        GlbString chars;
    };

    CharRule& Rule(EIniRule rule) { return m_rules[static_cast<size_t>(rule)]; }
    const CharRule& Rule(EIniRule rule) const { return m_rules[static_cast<size_t>(rule)]; }
    void SetChars(EIniRule rule, GlbStringView chars);

    BvnCharacter::LangName m_language = 0;
    std::array<CharRule, kRules.size()> m_rules;
};

/// The rules as documents before version 12 hold them: for one language, which the record does not name.
struct QMKTXT_API TXT_FarEast_PRE_V12
{
    static constexpr uint32_t kVerticalText = 0x1;
    static constexpr uint32_t kLineHeadProhibited = 0x2;
    static constexpr uint32_t kLineEndProhibited = 0x4;
    static constexpr uint32_t kBurasage = 0x8;

    /// Takes the rules of the system's language when that is East-Asian, else the Japanese ones. When the set lacks
    /// them the three switches go off and the lists stay. Other bits of the flag word are kept.
    TXT_FarEast_PRE_V12& operator=(const TXT_FarEastRules& rules);

    /// The lists hold the 16-bit characters of old files and end in a zero, which the lengths leave out.
    uint32_t flags = 0;
    int32_t lineHeadLength = 0;
    std::array<char16_t, 152> lineHead{};
    int32_t lineEndLength = 0;
    std::array<char16_t, 52> lineEnd{};
    int32_t burasageLength = 0;
    std::array<char16_t, 51> burasage{};
};

/// The line-breaking rules of a text, by language. The engine adds no language by itself: the host fills the set.
class QMKTXT_API TXT_FarEastRules
{
public:
    TXT_FarEastRules() = default;
    TXT_FarEastRules(const TXT_FarEastRules& other);
    /// An equal set is not copied, even when it differs in lists that are switched off.
    TXT_FarEastRules& operator=(const TXT_FarEastRules& other);

    bool operator==(const TXT_FarEastRules& other) const;

    /// Removes every language; the vertical flag stays.
    void ClearMap() { m_rules.clear(); }

    /// Points `rules` at the set's own record, which lasts until the set is emptied or takes a different set's
    /// rules. False, with `rules` untouched, when the set lacks the language. All kinds of Traditional Chinese share
    /// one record, as do those of Simplified Chinese.
    bool GetFarEastRules(const CGlbLang& language, TXT_FarEast*& rules) const;
    /// Stores a copy under the given language, whichever language the record names.
    void SetFarEastRules(const CGlbLang& language, const TXT_FarEast& rules);

    /// Any value but 0 means vertical; that of an old document is -1.
    int IsVerticalText() const { return m_verticalText; }
    void SetVerticalText(int vertical) { m_verticalText = vertical; }

    /// Takes the vertical flag and, when the set holds the system's language, that language's switches and lists.
    void ImportOldRules(const TXT_FarEast_PRE_V12& old);

private:
    std::unordered_map<BvnCharacter::LangName, std::unique_ptr<TXT_FarEast>> m_rules;
    int m_verticalText = 0;
};

/// The user's switches and lists: line head (leading), line end (trailing) and hanging punctuation. Null for a
/// language other than Japanese, Chinese and Korean. The objects live as long as the library.
QMKTXT_API CAppPrefObject<bool>* GetLeadingPref(const CGlbLang& language);
QMKTXT_API CAppPrefObject<bool>* GetTrailingPref(const CGlbLang& language);
QMKTXT_API CAppPrefObject<bool>* GetBurasagePref(const CGlbLang& language);
QMKTXT_API CAppPrefObject<BvnPlatform::BvnStringT>* GetLeadingCharsPref(const CGlbLang& language);
QMKTXT_API CAppPrefObject<BvnPlatform::BvnStringT>* GetTrailingCharsPref(const CGlbLang& language);
QMKTXT_API CAppPrefObject<BvnPlatform::BvnStringT>* GetBurasageCharsPref(const CGlbLang& language);
