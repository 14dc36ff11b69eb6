#pragma once

#include <BvnPlatform/String.h>
#include <Windows/Types.h>

#include <compare>
#include <cstdint>
#include <optional>

namespace BvnCharacter {

/// A three-letter language code in ASCII, the first letter in the lowest byte; 0 is no language.
using LangName = uint32_t;

constexpr LangName MakeLangName(const char (&letters)[4])
{
    return static_cast<LangName>(letters[0] | letters[1] << 8 | letters[2] << 16);
}

/// A capital letter's place in a set of them.
constexpr uint32_t LetterBit(char capital)
{
    return uint32_t{1} << (capital - 'A');
}

} // namespace BvnCharacter

/// A language, such as CGlbLang("ENU"). The first two letters name the language and the third its region.
/// No language, and any that the host does not know, counts as Latin in code page 1252.
class QMKHOST_API CGlbLang
{
public:
    enum class LangCat : int32_t
    {
        RTL = 0,
        FarEast = 1,
        Latin = 2
    };

    constexpr CGlbLang() = default;
    constexpr explicit CGlbLang(BvnCharacter::LangName name) : m_name(name) {}
    constexpr explicit CGlbLang(const char (&letters)[4]) : m_name(BvnCharacter::MakeLangName(letters)) {}

    constexpr BvnCharacter::LangName GetLangName() const { return m_name; }
    constexpr bool IsNULL() const { return m_name == 0; }

    /// Asked of nearly every character that is typed, checked or laid out, so most languages are told apart by their
    /// first letter alone.
    constexpr LangCat GetLangCat() const
    {
        if (!MayBeOtherThanLatin())
            return LangCat::Latin;
        if (UsesConnectedChars() || IsHebrew())
            return LangCat::RTL;
        return IsJapanese() || IsKorean() || IsChinese() ? LangCat::FarEast : LangCat::Latin;
    }
    constexpr bool IsRTL() const { return GetLangCat() == LangCat::RTL; }
    constexpr bool IsFarEast() const { return GetLangCat() == LangCat::FarEast; }
    constexpr bool IsLatin() const { return GetLangCat() == LangCat::Latin; }

    constexpr bool IsArabic() const { return StartsWith("AR"); }
    constexpr bool IsFarsi() const { return StartsWith("FA"); }
    constexpr bool IsHebrew() const { return StartsWith("HE"); }
    constexpr bool IsEnglish() const { return StartsWith("EN"); }
    constexpr bool IsGerman() const { return StartsWith("DE"); }
    constexpr bool IsJapanese() const { return StartsWith("JP"); }
    constexpr bool IsKorean() const { return StartsWith("KO"); }
    /// Simplified and Traditional Chinese.
    constexpr bool IsCS() const { return Is("CHS") || Is("CHC") || Is("ZHI"); }
    constexpr bool IsCT() const { return IsChinese() && !IsCS(); }
    /// The script joins its letters.
    constexpr bool UsesConnectedChars() const { return IsArabic() || IsFarsi() || StartsWith("UR"); }
    /// The language pairs I with dotless i.
    constexpr bool IsTurkic() const { return Is("TRK") || Is("AZL"); }

    uint8_t GetCharSet() const;
    uint32_t GetCodePage() const;
    std::optional<LANGID> GetWinLangID() const;
    /// The two letters of the writing tools, the first in the low byte; 0 when they have none for the language.
    uint16_t GetWTLang() const;
    /// The tag of the OpenType language system, its first letter in the highest byte; 0 when there is none.
    uint32_t GetOpenTypeLang() const;
    /// The BCP 47 tag, such as "en-US"; empty when there is none.
    std::string_view GetLanguageTag() const;
    /// The three letters; empty for no language.
    BvnPlatform::BvnStringT GetIO_StrFmt() const;

    /// Each setter returns the new value, which is no language when the argument names none (the symbol character
    /// set and its code page name none). So `CGlbLang().SetFromCharSet(charSet)` is a conversion.
    CGlbLang SetFromCharSet(int charSet);
    /// Code page 0 is the system's ANSI page.
    CGlbLang SetFromCodePage(uint32_t codePage);
    /// An unknown region falls back on the language's main one.
    CGlbLang SetFromWinLangID(LANGID id);
    CGlbLang SetFromWTLang(uint16_t code);
    CGlbLang SetFromOpenTypeLang(uint32_t tag);
    CGlbLang SetFromIO_StrFmt(std::u16string_view letters);
    CGlbLang SetFromUserLocale();

    friend constexpr auto operator<=>(CGlbLang, CGlbLang) = default;

private:
    constexpr bool Is(const char (&letters)[4]) const { return m_name == BvnCharacter::MakeLangName(letters); }
    constexpr bool StartsWith(const char (&letters)[3]) const
    {
        return static_cast<uint16_t>(m_name) == (letters[0] | letters[1] << 8);
    }
    constexpr bool IsChinese() const { return StartsWith("CH") || StartsWith("ZH"); }

    /// False when the first letter starts none of the right-to-left and East-Asian languages' names.
    constexpr bool MayBeOtherThanLatin() const
    {
        using BvnCharacter::LetterBit;
        constexpr uint32_t kFirstLetters = LetterBit('A') | LetterBit('C') | LetterBit('F') | LetterBit('H') |
                                           LetterBit('J') | LetterBit('K') | LetterBit('U') | LetterBit('Z');
        const uint32_t first = (m_name & 0xFF) - 'A';
        return first < 26 && (kFirstLetters >> first & 1) != 0;
    }

    BvnCharacter::LangName m_name = 0;
};

template <>
struct std::hash<CGlbLang>
{
    size_t operator()(CGlbLang language) const noexcept { return language.GetLangName(); }
};
