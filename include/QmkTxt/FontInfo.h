#pragma once

#include <BvnCharacter/GlbLang.h>
#include <BvnPlatform/String.h>
#include <QmkFnt/FontStyle.h>
#include <QmkTxt/Export.h>

#include <cstdint>
#include <optional>
#include <string_view>

class IBavinCmn_Doc;
namespace Styles {
class PropertyKey;
class Style;
} // namespace Styles

/// A font for each language category.
struct TXT_FontInfo
{
    struct Font
    {
        int32_t typeNum = 0;
        int32_t typeSize = 0;
        FONTSTYLE typeStyle;

        friend constexpr bool operator==(const Font&, const Font&) = default;
    };

    int32_t valid = 0;
    Font latin;
    Font farEast;
    Font rtl;

    /// The default fonts of the user's locale, at 24 points when large and else at 12. The record stays as it is when
    /// they cannot be set up.
    QMKTXT_API void SetToDefaults(bool large);

    constexpr Font& For(CGlbLang lang) { return lang.IsRTL() ? rtl : lang.IsFarEast() ? farEast : latin; }
    constexpr const Font& For(CGlbLang lang) const { return lang.IsRTL() ? rtl : lang.IsFarEast() ? farEast : latin; }

    friend constexpr bool operator==(const TXT_FontInfo&, const TXT_FontInfo&) = default;
};

// The type number of one category. "Eng" is the Latin one. The record must not be null.
QMKTXT_API int GetEngTypeNum(const TXT_FontInfo* info);
QMKTXT_API int GetFarEastTypeNum(const TXT_FontInfo* info);
QMKTXT_API int GetRTLTypeNum(const TXT_FontInfo* info);
QMKTXT_API void SetEngTypeNum(TXT_FontInfo* info, int typeNum);
QMKTXT_API void SetFarEastTypeNum(TXT_FontInfo* info, int typeNum);
QMKTXT_API void SetRTLTypeNum(TXT_FontInfo* info, int typeNum);

/// Styles keep the slant apart from the weight, where a FONTSTYLE has one bit for the two together.
struct ItalicAndWeight
{
    bool italic = false;
    uint32_t weight = 0;
};

constexpr uint32_t CombineItalicWeight(bool italic, uint32_t weight)
{
    return italic ? weight << 1 : weight;
}

constexpr ItalicAndWeight SplitItalicWeight(uint32_t italicizedWeight)
{
    constexpr uint32_t kOddBits = 0xAAAAAAAA;
    const bool italic = (italicizedWeight & kOddBits) != 0;
    return {italic, italic ? italicizedWeight >> 1 : italicizedWeight};
}

/// What a style stores in place of a type number, which means something to one process only.
struct FontFaceDescription
{
    BvnPlatform::BvnStringT family;
    int32_t charSet = 0;
    // These three are absent when the face gives no font in the style that was asked for.
    std::optional<FONTTECH> technology;
    std::optional<BvnPlatform::BvnStringT> version;
    std::optional<VariableAxisMap> axes;
    const IBavinCmn_Doc* substitutionDoc = nullptr;
};

/// Nothing for a type number that the font manager does not know.
QMKTXT_API std::optional<FontFaceDescription> DescribeFontFace(int typeNum, FONTSTYLE style);

// Store one value of a "font" substyle.
QMKTXT_API void SetStyleDocProperty(Styles::Style& style, Styles::PropertyKey key, const IBavinCmn_Doc* doc);
QMKTXT_API void SetStyleStringProperty(Styles::Style& style, Styles::PropertyKey key, std::u16string_view text);
QMKTXT_API void SetFontTechnologyProperty(Styles::Style& style, FONTTECH technology);
