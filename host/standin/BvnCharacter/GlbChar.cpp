/*
 * Converts four-byte characters to and from UTF-16, code page bytes and 16-bit legacy values, and
 * also classifies, changes case and compares. The string functions are loops over the
 * single-character ones. Conversions of whole strings stop at the first null character, while the
 * comparisons take in the full views they are given. Case changes go through WithCodePoint, which
 * keeps a character's other data.
 */
#include <BvnCharacter/GlbChar.h>

#include <Windows/CharacterTypes.h>
#include <Windows/CodePages.h>

#include <unicode/utf16.h>

#include <algorithm>

static_assert(sizeof(CGlbChar) == 4);

namespace {

constexpr char32_t kCapitalDottedI = 0x130;
constexpr char32_t kSmallDotlessI = 0x131;
constexpr char32_t kMicroSign = 0xB5;
constexpr CGlbChar kReplacement{U'\uFFFD'};
/// The most UTF-16 units that one character gives.
constexpr size_t kMostUnitsPerChar = std::tuple_size_v<decltype(CGlbChar::Utf16::units)>;

// Folded characters are compared first, and their raw values break a tie, so 0 means that these
// match throughout. A text that is the beginning of the other sorts before it. The result is -1, 0
// or 1.
int Compare(GlbStringView a, GlbStringView b, CGlbChar (*fold)(CGlbChar))
{
    const auto order = std::lexicographical_compare_three_way(
        a.begin(), a.end(), b.begin(), b.end(), [fold](CGlbChar rawX, CGlbChar rawY) {
            const CGlbChar x = fold(rawX);
            const CGlbChar y = fold(rawY);
            if (x < y || y < x)
                return x < y ? std::strong_ordering::less : std::strong_ordering::greater;
            return x.ToRaw() <=> y.ToRaw();
        });
    return order < 0 ? -1 : order > 0;
}

GlbStringView UpToTerminator(GlbStringView text)
{
    return {text.begin(), std::ranges::find_if(text, &CGlbChar::IsNull)};
}

// Without a terminator find gives npos, which substr cuts down to the whole text.
std::u16string_view UpToTerminator(std::u16string_view text)
{
    return text.substr(0, text.find(u'\0'));
}

// Low byte first: 0x41 0x00 gives U+0041. The casts to uint8_t keep a byte above 0x7F from
// spreading its sign into the high byte. Two bytes must be present at the offset.
char16_t UnitAt(std::string_view bytes, size_t offset)
{
    return static_cast<char16_t>(static_cast<uint8_t>(bytes[offset]) | static_cast<uint8_t>(bytes[offset + 1]) << 8);
}

} // namespace

bool CGlbChar::IsPrintableChar() const
{
    // A glyph index counts as printable without a look at the character types, as those go by code
    // point.
    return IsGlyphIndex() || !Crt::HasType(CodePoint(), C1_CNTRL | C1_SPACE);
}

bool CGlbChar::IsValidUrlChar() const
{
    constexpr std::u16string_view kMarks = u"-._~:/?#[]@!$&'()*+,;=%";
    return !IsGlyphIndex() && (Crt::iswalnum(CodePoint()) || kMarks.find(m_code) != kMarks.npos);
}

// An empty result means that no replacement applies, and GetCharForSpellChecking then keeps the
// character itself.
std::optional<CGlbChar> CGlbChar::GetSimpleFormatingChar(bool symbolFont) const
{
    if (IsSpecialSpaceChar(symbolFont) || Is(GLBCHAR_COLUMNBREAK))
        return SPACE;
    if (Is(GLBCHAR_NONBREAKHYPHEN))
        return GLBCHAR_NORM_DASH;
    if (Is(GLBCHAR_LINEBREAK))
        return CRETURN;
    return std::nullopt;
}

CGlbChar CGlbChar::GetCharForSpellChecking(bool symbolFont) const
{
    return GetSimpleFormatingChar(symbolFont).value_or(*this);
}

// Replaces the code and the lead character and keeps the rest of the extra data. The lead is
// copied even when the new character has none, or the old one would linger. A glyph index stands
// for no code point and comes back unchanged.
CGlbChar CGlbChar::WithCodePoint(char32_t codePoint) const
{
    if (IsGlyphIndex())
        return *this;
    const CGlbChar plain(codePoint);
    CGlbExtraData extra = m_extra;
    extra.SetLeadChar(plain.m_extra.GetLeadChar());
    return {plain.m_code, extra};
}

CGlbChar CGlbChar::CharUpperW() const
{
    // The capital of the micro sign looks like an M, which would make millimetres of micrometres.
    return CodePoint() == kMicroSign ? *this : WithCodePoint(Crt::towupper(CodePoint()));
}

CGlbChar CGlbChar::CharLowerW() const
{
    return WithCodePoint(Crt::towlower(CodePoint()));
}

CGlbChar CGlbChar::CharUpperLinguistic(CGlbLang language) const
{
    return m_code == u'i' && language.IsTurkic() ? WithCodePoint(kCapitalDottedI) : CharUpperW();
}

CGlbChar CGlbChar::CharLowerLinguistic(CGlbLang language) const
{
    return m_code == u'I' && language.IsTurkic() ? WithCodePoint(kSmallDotlessI) : CharLowerW();
}

// Reads one code point and returns the units used: 2 for a surrogate pair, otherwise 1. Empty text
// gives the null character and 0.
size_t CGlbChar::SetFromUnicode(std::u16string_view text)
{
    size_t used = 0;
    UChar32 c = 0;
    if (!text.empty())
        U16_NEXT(text, used, text.size(), c);
    *this = CGlbChar(static_cast<char32_t>(c));
    return used;
}

// Returns how many bytes were used, so a caller can step through a text. Empty input uses none.
size_t CGlbChar::SetFromMultiByte(std::string_view bytes, uint32_t codePage)
{
    const bool lead = bytes.size() > 1 && IsDBCSLeadByteEx(codePage, static_cast<uint8_t>(bytes[0]));
    const std::string_view own = bytes.substr(0, lead ? 2 : 1);
    const BvnPlatform::BvnStringT text = MultiByteToWideChar(codePage, own);
    // A lead byte does not swallow a byte that cannot be its trail: that one is the next character.
    const bool secondIsOwnCharacter = SetFromUnicode(text) < text.size();
    return secondIsOwnCharacter ? 1 : own.size();
}

std::string CGlbChar::GetMultiByte(uint32_t codePage) const
{
    return WideCharToMultiByte(codePage, GetUnicode().View());
}

uint16_t CGlbChar::ExportLegacyWCHAR_FileIO(uint32_t codePage) const
{
    const std::string bytes = GetMultiByte(codePage);
    // A question mark is also the converter's answer for a character that the code page lacks, so
    // the code tells a real one apart.
    const bool lacking = bytes == "?" && m_code != u'?';
    // A symbol font shows at U+00xx the glyph that it has at U+F0xx.
    if (lacking && !HasLeadChar() && !IsDoubleByteCodePage(codePage) && (m_code > 0xFF || codePage == CP_SYMBOL))
        return m_code;

    uint16_t value = 0;
    // The first byte ends up on top: 0x82 0xA0 gives 0x82A0, while a single byte stays at or below
    // 0xFF.
    for (const uint8_t byte : bytes)
        value = static_cast<uint16_t>(value << 8 | byte);
    return value;
}

// Values up to 0xFF are one byte in the code page. Larger ones are split into lead and trail for a
// double-byte code page, so 0x82A0 is read as 0x82 0xA0, and are otherwise taken as a UTF-16 unit.
void CGlbChar::ImportLegacyWCHAR_FileIO(uint16_t value, uint32_t codePage)
{
    const char bytes[] = {static_cast<char>(value >> 8), static_cast<char>(value)};
    if (value <= 0xFF)
        SetFromMultiByte({&bytes[1], 1}, codePage);
    else if (IsDoubleByteCodePage(codePage))
        SetFromMultiByte({bytes, 2}, codePage);
    else
        *this = CGlbChar(char32_t{value});
}

// Writes UTF-16 with the low byte first, whatever the code page: U+0041 gives 0x41 0x00, and a
// surrogate pair gives four bytes.
std::string CGlbChar::OutputToFileIO(uint32_t /*codePage*/) const
{
    const Utf16 utf16 = GetUnicode();
    std::string bytes;
    for (const char16_t unit : utf16.View())
        bytes += {static_cast<char>(unit), static_cast<char>(unit >> 8)};
    return bytes;
}

// The length decides the form: up to one byte is in the code page, two are a UTF-16 unit, and four
// must be a surrogate pair. Anything else becomes the replacement character.
void CGlbChar::InputFromFileIO(std::string_view bytes, uint32_t codePage)
{
    if (bytes.size() <= 1) {
        SetFromMultiByte(bytes, codePage);
    } else if (bytes.size() == 2) {
        *this = CGlbChar(char32_t{UnitAt(bytes, 0)});
    } else if (bytes.size() == 4 && U16_IS_LEAD(UnitAt(bytes, 0)) && U16_IS_TRAIL(UnitAt(bytes, 2))) {
        *this = CGlbChar(static_cast<char32_t>(U16_GET_SUPPLEMENTARY(UnitAt(bytes, 0), UnitAt(bytes, 2))));
    } else {
        *this = kReplacement;
    }
}

// A null pointer has length 0; other text must be terminated, or the loop runs past its end.
size_t CGlbChar::strlen(const CGlbChar* text)
{
    size_t length = 0;
    while (text && !text[length].IsNull())
        ++length;
    return length;
}

int CGlbChar::strcmp(GlbStringView a, GlbStringView b)
{
    return Compare(a, b, [](CGlbChar c) { return c; });
}

int CGlbChar::stricmp(GlbStringView a, GlbStringView b)
{
    return Compare(a, b, [](CGlbChar c) { return c.CharLowerW(); });
}

GlbString CGlbChar::WStrToGlbStr(std::u16string_view text, size_t maxChars)
{
    text = UpToTerminator(text);
    GlbString chars;
    chars.reserve(std::min(text.size(), maxChars));
    // SetFromUnicode uses at least one unit of a text that is not empty, so the loop ends. The
    // limit counts characters, so a surrogate pair counts once.
    while (!text.empty() && chars.size() < maxChars)
        text.remove_prefix(chars.emplace_back().SetFromUnicode(text));
    return chars;
}

BvnPlatform::BvnStringT CGlbChar::GlbStrToWStr(GlbStringView text, size_t maxChars)
{
    const GlbStringView characters = text.first(std::min(text.size(), maxChars));
    // Words on their way to the speller come through here one by one, so the units are written in place and the
    // terminator is looked for in the same pass.
    BvnPlatform::BvnStringT wide(characters.size() * kMostUnitsPerChar, u'\0');
    size_t used = 0;
    for (const CGlbChar c : characters) {
        if (c.IsNull())
            break;
        const Utf16 units = c.GetUnicode();
        wide[used++] = units.units[0];
        if (units.size > 1)
            wide[used++] = units.units[1];
    }
    // The buffer was sized for the most units possible, so the unused tail is cut off.
    wide.resize(used);
    return wide;
}

std::string CGlbChar::GlbCharToMBChar_Buff(GlbStringView text, uint32_t codePage)
{
    return WideCharToMultiByte(codePage, GlbStrToWStr(text));
}

GlbString CGlbChar::LegacyWCHARToGlbChar_Buff(std::u16string_view values, uint32_t codePage)
{
    GlbString chars;
    for (const char16_t value : UpToTerminator(values))
        chars.emplace_back().ImportLegacyWCHAR_FileIO(value, codePage);
    return chars;
}

std::u16string CGlbChar::GlbCharToLegacyWCHAR_Buff(GlbStringView text, uint32_t codePage)
{
    std::u16string values;
    for (const CGlbChar c : UpToTerminator(text))
        values += c.ExportLegacyWCHAR_FileIO(codePage);
    return values;
}

// Copies forwards, so target must not lie inside the source range.
void CGlbChar::buffcpy(CGlbChar* target, const CGlbChar* source, size_t count)
{
    if (count > 0)
        std::copy_n(source, count, target);
}
