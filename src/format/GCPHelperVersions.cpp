/*
 * Narrows the shared placement for three older layouts and lets each formatter create its helper.
 * The classes build on one another: GCPHelper17 changes the bullet's text, GCPHelper16 also limits
 * features and takes glyph indexes as codes, and GCPHelper15 places left-to-right ranges itself,
 * character by character. Its right-to-left ranges still take the shared path, which comes back to
 * its own GetCharacterPlacement and character classes.
 */
#include <QmkFnt/FontManager.h>
#include <Windows/CharacterTypes.h>
#include <Windows/CodePages.h>

#include "chars/CharacterArray.h"
#include "format/FormatterVersions.h"
#include "format/GCPHelper.h"

namespace {

constexpr int32_t kFirstFeatureVersionAfter16 = 1601;
constexpr std::string_view kSymbolBulletByte = "\x9F";
constexpr uint16_t kEmptyGlyph = 0xFFFF;

/// A glyph index is taken for the character with that code.
CGlbChar AsCode(CGlbChar ch)
{
    return CGlbChar(ch.CodePoint());
}

bool IsRightToLeftFont(FontHandle font)
{
    int typeNum = 0;
    FONTSTYLE style;
    return NVKGetIndexAndStyle(font, typeNum, style) && NVKIsRTLFont(typeNum);
}

// Drops the kerned flag: PlaceUnshaped takes the advance either way, unlike ApplyPairSpacing. An
// empty value stays empty and so reports the failure.
std::optional<int32_t> AdvanceOf(const std::optional<KernedAdvance>& spacing)
{
    return spacing ? std::optional<int32_t>(spacing->advance) : std::nullopt;
}

/// `next` is null at the end of the range.
bool IsBreakOpportunity(const CHARACTER& character, CGlbChar shown, const CGlbChar* next)
{
    if (shown == GLBCHAR_NORM_DASH || shown <= SPACE)
        return true;
    // A Far East character allows a break after it unless a non-breaking character follows. The
    // end of the range alone gives no opportunity.
    return next && shown != GLBCHAR_NONBREAKSPACE && *next != GLBCHAR_NONBREAKHYPHEN &&
           *next != GLBCHAR_NONBREAKSPACE && character.IsFarEast();
}

} // namespace

// Converts the bullet to the symbol code page and back. If it does not survive that, the fixed
// symbol byte is shown instead. The result is one character in either case.
GlbString GCPHelper17::GetRangeText(const CHARACTERARRAY& chars) const
{
    const CGlbChar bullet = chars.GetAt(0).GetGlbChar();
    CGlbChar symbol;
    symbol.SetFromMultiByte(bullet.GetMultiByte(CP_SYMBOL), CP_SYMBOL);
    if (symbol != bullet)
        symbol.SetFromMultiByte(kSymbolBulletByte, CP_SYMBOL);
    return {symbol};
}

bool GCPHelper16::IsFeatureSupported(const OPENTYPE_FEATURE_RECORD_EX& feature) const
{
    return feature.version < kFirstFeatureVersionAfter16;
}

// m_glyphIndexChars stays empty here, so the host gets no glyph by index.
void GCPHelper16::AppendCharForShaping(CGlbChar ch, GlbString& text)
{
    text.push_back(AsCode(ch));
}

// In a left-to-right flow a range outside the characters fails, where the shared path would place
// space boxes.
bool GCPHelper15::PlaceRange(const CHARACTERARRAY& chars, CharSpan range, PlacementFlow flow, CGlbLang language,
                             FontHandle font)
{
    if (flow.rightToLeft)
        return GCPHelper16::PlaceRange(chars, range, flow, language, font);
    return range.IsWithin(chars.GetCount()) && PlaceUnshaped(chars, range, font);
}

// Glyph i belongs to character i, so lpOrder is the identity. The first advance that cannot be had
// ends the work with false, leaving the results partly filled.
bool GCPHelper15::PlaceUnshaped(const CHARACTERARRAY& chars, CharSpan range, FontHandle font)
{
    GlbString displayed;
    chars.GetFormatter().BuildShapingText(chars, range, displayed);
    AllocateResults(displayed.size());
    m_results.Reset(displayed.size(), displayed.size());

    const IFontEngine& engine = QMKFNTGetFontEngine();
    const uint16_t spaceGlyph = engine.GetGlyph(font, GLBCHAR_LatinSpace);
    const bool isRightToLeftFont = IsRightToLeftFont(font);
    // Glyph 0 and kEmptyGlyph both count as missing. In a right-to-left font every glyph does, so
    // just special spaces get one; the advances are measured all the same.
    const auto glyphOf = [&](CGlbChar shown, bool isSpecialSpace) -> uint16_t {
        const uint16_t glyph = isRightToLeftFont ? 0 : engine.GetGlyph(font, shown);
        if (glyph == 0 || glyph == kEmptyGlyph)
            return isSpecialSpace ? spaceGlyph : 0;
        return shown == GLBCHAR_HTABCHAR ? spaceGlyph : glyph;
    };

    for (uint32_t i = 0; i < displayed.size(); ++i) {
        const int32_t index = range.first + static_cast<int32_t>(i);
        const CHARACTER& character = chars.GetAt(index);
        const CGlbChar shown = WithPlainHyphen(AsCode(displayed[i]));
        const bool isLast = index == range.last;
        const bool isSpecialSpace = shown.IsSpecialSpaceChar(character.IsKind3());
        const bool isWhite = isSpecialSpace || (!shown.HasLeadChar() && Crt::iswspace(shown.Code())) ||
                             shown.IsDBSpace(character.GetGlbLang());
        const bool breaks = IsBreakOpportunity(character, shown, isLast ? nullptr : &displayed[i + 1]);

        m_results.lpOrder[i] = i;
        m_results.lpGlyphs[i] = glyphOf(shown, isSpecialSpace);
        m_results.logicalAttributes[i] = {
            .softBreak = breaks, .whiteSpace = isWhite, .charStop = true, .wordStop = breaks};
        m_results.glyphProperties[i] = {.justification = isWhite ? SCRIPT_JUSTIFY::Blank : SCRIPT_JUSTIFY::Character,
                                        .clusterStart = true};

        // The last character has no pair to be spaced with: it is as wide as the font makes it.
        const std::optional<int32_t> advance =
            isLast ? NVKGetCharWidths(font, shown)
                   : AdvanceOf(NVKGetNormalCharSpacing(font, shown, chars.GetAt(index + 1).GetGlbChar()));
        if (!advance)
            return false;
        m_results.lpDx[i] = *advance;
    }
    return true;
}

// Features, vertical layout and mode are not passed on, so a probe and a display placement run
// alike.
bool GCPHelper15::GetCharacterPlacement(FontHandle font, GlbStringView text, CGlbLang language,
                                        const GAPITextRangeProperties&, bool, PlacementMode)
{
    return GBavGetCharacterPlacement15(font, text, m_results, language);
}

// Gives Natural where the newer helpers force RightToLeft; just a tab can still be RightToLeft.
// Bullets, graphics and tabs leave `seen` alone, so it tells the directions of the other
// characters.
GCPCLASS GCPHelper15::GetCharClass(bool rightToLeft, const CHARACTER& character, DirectionsSeen& seen) const
{
    if (character.IsBullet() || character.IsEmbeddedGraphic())
        return rightToLeft ? GCPCLASS::Natural : GCPCLASS::LeftToRight;
    if (character.GetGlbChar() == HTABCHAR)
        return GetLanguageClass(rightToLeft, character);
    (character.IsRTL() ? seen.rightToLeft : seen.leftToRight) = true;
    return character.IsRTL() ? GCPCLASS::Natural : GCPCLASS::LeftToRight;
}

// In a right-to-left flow a Hebrew tab stays RightToLeft and an English one becomes Natural. In a
// left-to-right flow both are LeftToRight.
GCPCLASS GCPHelper15::GetLanguageClass(bool rightToLeft, const CHARACTER& character) const
{
    const GCPCLASS newer = GCPHelper16::GetLanguageClass(rightToLeft, character);
    return rightToLeft && newer == GCPCLASS::LeftToRight ? GCPCLASS::Natural : newer;
}

namespace QmkTxt {

// The font matters to this formatter alone; the older ones below create a fixed helper whatever
// the font.
std::unique_ptr<GCPHelper> WFormatter::CreateGCPHelper(FontHandle font) const
{
    return MakeGCPHelperForFont(font);
}

std::unique_ptr<GCPHelper> WFormatter17::CreateGCPHelper(FontHandle) const
{
    return std::make_unique<GCPHelper17>();
}

std::unique_ptr<GCPHelper> WFormatter16::CreateGCPHelper(FontHandle) const
{
    return std::make_unique<GCPHelper16>();
}

std::unique_ptr<GCPHelper> WFormatter15::CreateGCPHelper(FontHandle) const
{
    return std::make_unique<GCPHelper15>();
}

} // namespace QmkTxt
