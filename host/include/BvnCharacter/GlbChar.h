#pragma once

#include <BvnCharacter/GlbLang.h>
#include <BvnPlatform/String.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// The sixteen bits that accompany a character's code unit: its flags and, beyond U+FFFF, its lead surrogate.
class CGlbExtraData
{
public:
    constexpr CGlbExtraData() = default;

    /// The word as streams hold it.
    static constexpr CGlbExtraData FromWord(uint16_t word) { return CGlbExtraData(word); }
    constexpr uint16_t ToWord() const { return m_word; }

    /// The code is the index of a glyph in the character's font.
    constexpr bool GetGlyphIndexFlag() const { return (m_word & kGlyphIndex) != 0; }
    constexpr void SetGlyphIndex(bool on) { Set(kGlyphIndex, on); }

    constexpr bool GetRTLFlag() const { return (m_word & kRightToLeft) != 0; }
    constexpr void SetRTLFlag(bool on) { Set(kRightToLeft, on); }

    /// The lead surrogate, or 0.
    constexpr char16_t GetLeadChar() const
    {
        return (m_word & kHasLead) != 0 ? static_cast<char16_t>(0xD800 | m_word >> kLeadShift) : u'\0';
    }
    constexpr void SetLeadChar(char16_t lead)
    {
        m_word &= kGlyphIndex | kRightToLeft | kHostBits;
        if (lead != 0)
            m_word |= static_cast<uint16_t>(kHasLead | lead << kLeadShift);
    }

    /// Clears all but the two bits that are the host's own.
    constexpr void Clear() { m_word &= kHostBits; }

    friend constexpr bool operator==(CGlbExtraData, CGlbExtraData) = default;

private:
    static constexpr uint16_t kGlyphIndex = 0x01;
    static constexpr uint16_t kRightToLeft = 0x02;
    static constexpr uint16_t kHostBits = 0x0C;
    static constexpr uint16_t kHasLead = 0x10;
    static constexpr int kLeadShift = 6;

    constexpr explicit CGlbExtraData(uint16_t word) : m_word(word) {}
    constexpr void Set(uint16_t flag, bool on) { m_word = static_cast<uint16_t>(on ? m_word | flag : m_word & ~flag); }

    uint16_t m_word = 0;
};

class CGlbChar;

/// Text in host characters. It holds no terminator.
using GlbString = std::vector<CGlbChar>;
using GlbStringView = std::span<const CGlbChar>;

/// One character in four bytes. Beyond U+FFFF the code is the trail surrogate, so such a character never passes for
/// a low one; a lone surrogate is kept as it came. Code 0 ends a text that is passed by pointer.
///
/// Where a test takes `symbolFont`, true means that U+00A0 and U+00AD are ordinary glyphs.
class QMKHOST_API CGlbChar
{
public:
    /// A character's UTF-16 form. The unit that it does not need is 0.
    struct Utf16
    {
        std::array<char16_t, 2> units{};
        size_t size = 0;

        constexpr std::u16string_view View() const { return {units.data(), size}; }
    };

    constexpr CGlbChar() = default;
    constexpr CGlbChar(char16_t code, CGlbExtraData extra) : m_code(code), m_extra(extra) {}
    constexpr explicit CGlbChar(char32_t codePoint) : m_code(static_cast<char16_t>(codePoint))
    {
        if (codePoint < kFirstSupplementary)
            return;
        m_code = static_cast<char16_t>(0xDC00 | (codePoint & 0x3FF));
        m_extra.SetLeadChar(static_cast<char16_t>(0xD800 | (codePoint - kFirstSupplementary) >> 10));
    }

    static constexpr CGlbChar FromGlyphIndex(uint16_t glyph)
    {
        CGlbExtraData extra;
        extra.SetGlyphIndex(true);
        return {static_cast<char16_t>(glyph), extra};
    }

    /// The four bytes as records hold them: the code in the low half, the extra data in the high half.
    static constexpr CGlbChar FromRaw(uint32_t raw)
    {
        return {static_cast<char16_t>(raw), CGlbExtraData::FromWord(static_cast<uint16_t>(raw >> 16))};
    }
    constexpr uint32_t ToRaw() const { return m_code | uint32_t{m_extra.ToWord()} << 16; }

    constexpr char16_t Code() const { return m_code; }
    constexpr CGlbExtraData ExtraData() const { return m_extra; }
    constexpr CGlbExtraData& ExtraData() { return m_extra; }

    constexpr char32_t CodePoint() const
    {
        if (!HasLeadChar())
            return m_code;
        return kFirstSupplementary + static_cast<char32_t>((m_extra.GetLeadChar() & 0x3FF) << 10 | (m_code & 0x3FF));
    }

    constexpr bool IsNull() const { return m_code == 0 && !IsGlyphIndex(); }
    constexpr bool IsGlyphIndex() const { return m_extra.GetGlyphIndexFlag(); }
    constexpr bool HasLeadChar() const { return m_extra.GetLeadChar() != 0; }
    /// A character, not a glyph index, from 32 to 127.
    constexpr bool IsAscii() const { return !IsGlyphIndex() && m_code >= 0x20 && m_code <= 0x7F; }
    /// A character, not a glyph index, below the space.
    constexpr bool IsControl() const { return !IsGlyphIndex() && m_code < 0x20; }
    constexpr bool IsUnicodePrivateUse() const
    {
        const char32_t c = CodePoint();
        return !IsGlyphIndex() && ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000);
    }

    /// The no-break, en, em and quarter spaces.
    constexpr bool IsSpecialSpaceChar(bool symbolFont) const;
    /// The optional hyphen, the line break and the column break, which have no glyphs.
    constexpr bool IsNonPrintableFomattingCode(bool symbolFont) const;
    /// Those two groups and the non-breaking hyphen.
    constexpr bool IsFormattingCodeChar(bool symbolFont) const;
    /// The ideographic space in an East-Asian language.
    constexpr bool IsDBSpace(CGlbLang language) const;
    /// The ideographic space for an East-Asian language, else the space.
    static constexpr CGlbChar GetDBSpace(CGlbLang language);

    /// Leaves ink: neither a control nor any kind of space. Every glyph index does.
    bool IsPrintableChar() const;
    /// May stand in a web or mail address.
    bool IsValidUrlChar() const;

    /// The plain character that stands for a formatting code, when there is one.
    std::optional<CGlbChar> GetSimpleFormatingChar(bool symbolFont) const;
    CGlbChar GetCharForSpellChecking(bool symbolFont) const;

    /// The character in the other case, one for one and with the same flags. A glyph index stays as it is.
    [[nodiscard]] CGlbChar CharUpperW() const;
    [[nodiscard]] CGlbChar CharLowerW() const;
    [[nodiscard]] CGlbChar CharUpperLinguistic(CGlbLang language) const;
    [[nodiscard]] CGlbChar CharLowerLinguistic(CGlbLang language) const;

    /// Becomes the first character of the text, without flags. Returns the units used: 0 for an empty text.
    size_t SetFromUnicode(std::u16string_view text);
    constexpr Utf16 GetUnicode() const
    {
        return HasLeadChar() ? Utf16{{m_extra.GetLeadChar(), m_code}, 2} : Utf16{{m_code, 0}, 1};
    }

    /// Becomes the first character of the bytes, without flags. Returns the bytes used: 0 only when there are none.
    size_t SetFromMultiByte(std::string_view bytes, uint32_t codePage);
    /// "?" when the code page lacks the character.
    std::string GetMultiByte(uint32_t codePage) const;

    /// The 16-bit form of old files: the character's bytes in the code page, a lead byte in the high half. What a
    /// single-byte page lacks keeps its code unit when that is above 0xFF; anything else that is lacking becomes "?".
    uint16_t ExportLegacyWCHAR_FileIO(uint32_t codePage) const;
    void ImportLegacyWCHAR_FileIO(uint16_t value, uint32_t codePage);

    /// The byte form of newer files, without the flags: two or four bytes, whatever the code page. A single byte is
    /// read as a character of the code page.
    std::string OutputToFileIO(uint32_t codePage) const;
    void InputFromFileIO(std::string_view bytes, uint32_t codePage);

    /// The length of a text that ends in a null character, and a view of it. A null pointer is an empty text.
    static size_t strlen(const CGlbChar* text);
    /// Copies that many characters, terminators included, into the target, which must have room for them.
    static void buffcpy(CGlbChar* target, const CGlbChar* source, size_t count);
    static GlbStringView View(const CGlbChar* text) { return {text, strlen(text)}; }
    /// Negative, zero or positive; zero only for texts that are equal, flags included.
    static int strcmp(GlbStringView a, GlbStringView b);
    static int stricmp(GlbStringView a, GlbStringView b);

    /// Whole texts. Each conversion stops at a terminator, and after `maxChars` characters.
    static GlbString WStrToGlbStr(std::u16string_view text, size_t maxChars = SIZE_MAX);
    static BvnPlatform::BvnStringT GlbStrToWStr(GlbStringView text, size_t maxChars = SIZE_MAX);
    static std::string GlbCharToMBChar_Buff(GlbStringView text, uint32_t codePage);
    static GlbString LegacyWCHARToGlbChar_Buff(std::u16string_view values, uint32_t codePage);
    static std::u16string GlbCharToLegacyWCHAR_Buff(GlbStringView text, uint32_t codePage);

    /// Code and extra data alike.
    friend constexpr bool operator==(CGlbChar, CGlbChar) = default;

    /// Glyph indexes come after all characters; within each kind the code decides, then the lead surrogate.
    friend constexpr bool operator<(CGlbChar a, CGlbChar b) { return a.Rank() < b.Rank(); }
    friend constexpr bool operator>(CGlbChar a, CGlbChar b) { return b < a; }
    /// Characters that differ only in their flags are neither <= nor >= each other.
    friend constexpr bool operator<=(CGlbChar a, CGlbChar b) { return a < b || a == b; }
    friend constexpr bool operator>=(CGlbChar a, CGlbChar b) { return b <= a; }

private:
    static constexpr char32_t kFirstSupplementary = 0x10000;

    constexpr bool Is(CGlbChar plain) const { return m_code == plain.m_code && !IsGlyphIndex(); }
    constexpr uint64_t Rank() const
    {
        return uint64_t{IsGlyphIndex()} << 32 | uint64_t{m_code} << 16 | m_extra.GetLeadChar();
    }
    CGlbChar WithCodePoint(char32_t codePoint) const;

    char16_t m_code = 0;
    CGlbExtraData m_extra;
};

inline constexpr CGlbChar GLBCHAR_NULL;
inline constexpr CGlbChar GLBCHAR_HTABCHAR{U'\t'};
inline constexpr CGlbChar GLBCHAR_CRETURN{U'\r'};
inline constexpr CGlbChar GLBCHAR_LatinSpace{U' '};
inline constexpr CGlbChar GLBCHAR_NORM_DASH{U'-'};
inline constexpr CGlbChar GLBCHAR_LastAscii{U'\x7F'};
inline constexpr CGlbChar GLBCHAR_LastAsciiExt{U'\u00FF'};
inline constexpr CGlbChar GLBCHAR_LastANSI{U'\u00FF'};
inline constexpr CGlbChar GLBCHAR_NONBREAKSPACE{U'\u00A0'};
inline constexpr CGlbChar GLBCHAR_OPTIONALHYPHEN{U'\u00AD'};
inline constexpr CGlbChar GLBCHAR_BIDI_KASHIDA{U'\u0640'};
inline constexpr CGlbChar GLBCHAR_ENSPACE{U'\u2002'};
inline constexpr CGlbChar GLBCHAR_EMSPACE{U'\u2003'};
inline constexpr CGlbChar GLBCHAR_QUARTERSPACE{U'\u2005'};
inline constexpr CGlbChar GLBCHAR_NONBREAKHYPHEN{U'\u2011'};
inline constexpr CGlbChar GLBCHAR_ENDASH{U'\u2013'};
inline constexpr CGlbChar GLBCHAR_EMDASH{U'\u2014'};
inline constexpr CGlbChar GLBCHAR_Ellipsis{U'\u2026'};
inline constexpr CGlbChar GLBCHAR_LINEBREAK{U'\u2028'};
inline constexpr CGlbChar GLBCHAR_COLUMNBREAK{U'\u2063'};

// The symbols that show non-printing characters.
inline constexpr CGlbChar GLBCHAR_VSBL_SPACE{U'\u00B7'};
inline constexpr CGlbChar GLBCHAR_VSBL_TAB{U'\u2192'};
inline constexpr CGlbChar GLBCHAR_VSBL_HRDRET{U'\u00B6'};
inline constexpr CGlbChar GLBCHAR_VSBL_SFTRET{U'\u00AC'};
inline constexpr CGlbChar GLBCHAR_VSBL_NBSPACE{U'\u00B0'};
inline constexpr CGlbChar GLBCHAR_VSBL_QSPACE{U'\u00A6'};
inline constexpr CGlbChar GLBCHAR_VSBL_CFBRK{U'\u00A4'};
inline constexpr CGlbChar GLBCHAR_JPN_VSBL_SPACE{U'\u25A1'};
inline constexpr CGlbChar GLBCHAR_JPN_VSBL_TAB{U'\u21D2'};
inline constexpr CGlbChar GLBCHAR_JPN_VSBL_HRDRET{U'\u23CE'};

inline constexpr CGlbChar HTABCHAR = GLBCHAR_HTABCHAR;
inline constexpr CGlbChar LINEFEED{U'\n'};
inline constexpr CGlbChar CRETURN = GLBCHAR_CRETURN;
inline constexpr CGlbChar SPACE = GLBCHAR_LatinSpace;
inline constexpr CGlbChar SPACEPLUS1{U'!'};
inline constexpr CGlbChar DOUBLE_QUOTE{U'"'};
inline constexpr CGlbChar SINGLE_QUOTE{U'\''};
inline constexpr CGlbChar SPACE_NB = GLBCHAR_NONBREAKSPACE;
inline constexpr CGlbChar NEWPARAG{U'\u2029'};
inline constexpr CGlbChar DBYTE_SPACE{U'\u3000'};

constexpr bool CGlbChar::IsSpecialSpaceChar(bool symbolFont) const
{
    return Is(GLBCHAR_ENSPACE) || Is(GLBCHAR_EMSPACE) || Is(GLBCHAR_QUARTERSPACE) ||
           (Is(GLBCHAR_NONBREAKSPACE) && !symbolFont);
}

constexpr bool CGlbChar::IsNonPrintableFomattingCode(bool symbolFont) const
{
    return Is(GLBCHAR_LINEBREAK) || Is(GLBCHAR_COLUMNBREAK) || (Is(GLBCHAR_OPTIONALHYPHEN) && !symbolFont);
}

constexpr bool CGlbChar::IsFormattingCodeChar(bool symbolFont) const
{
    return IsSpecialSpaceChar(symbolFont) || IsNonPrintableFomattingCode(symbolFont) || Is(GLBCHAR_NONBREAKHYPHEN);
}

constexpr bool CGlbChar::IsDBSpace(CGlbLang language) const
{
    return Is(DBYTE_SPACE) && language.IsFarEast();
}

constexpr CGlbChar CGlbChar::GetDBSpace(CGlbLang language)
{
    return language.IsFarEast() ? DBYTE_SPACE : SPACE;
}

template <>
struct std::hash<CGlbChar>
{
    size_t operator()(CGlbChar c) const noexcept { return c.ToRaw(); }
};
