/*
 * Picks a Latin, a Far Eastern and a right-to-left default font, makes them known to the font
 * manager and hands them out through TXT_FontInfo::SetToDefaults. The user's locale decides the
 * family or character set of the last two. One DefaultFonts object keeps the result behind a
 * mutex. InitDefaultFonts looks the fonts up anew on each call, while SetToDefaults stops doing so
 * once a lookup of its own has succeeded.
 */
#include "styleprops/DefaultFonts.h"

#include <QmkTxt/FontInfo.h>
#include <QmkTxt/StyleDefaults.h>

#include <BvnInternationalization/Locale.h>
#include <QmkFnt/Font.h>
#include <QmkFnt/FontManager.h>

#include <mutex>

namespace {

struct Family
{
    std::u16string_view name;
    uint8_t charSet;
};

Family FarEastFamily()
{
    if (BavIsUserLocaleJapanese())
        return {u"ＭＳ 明朝", SHIFTJIS_CHARSET};
    if (BavIsUserLocaleChinese())
        return {u"宋体", GB2312_CHARSET};
    if (BavIsUserLocaleKorean())
        return {u"굴림", HANGUL_CHARSET};
    if (BavIsUserLocaleChineseTraditional())
        return {u"細明體", CHINESEBIG5_CHARSET};
    // Every other locale also gets a Japanese family, though not the one for Japanese users.
    return {u"ＭＳ ゴシック", SHIFTJIS_CHARSET};
}

Family RtlFamily()
{
    return {kDefaultFontFamily, BavIsUserLocaleHebrew() ? HEBREW_CHARSET : ARABIC_CHARSET};
}

/// The family in its normal weight when it is really installed, else the font manager's own choice.
TXT_FontInfo::Font FindFaceByFamily(const Family& family, int fallbackTypeNum)
{
    const TXT_FontInfo::Font fallback{fallbackTypeNum, kTwelvePoints, NVKGetDefaultFontStyle()};
    const std::optional<NVKFACE> face =
        NVKGetFaceFromFamily(family.name, family.charSet, FONTTECH::Any, fallback.typeStyle);
    // A face that merely stands in for the family does not count as installed.
    if (!face || face->isSubstituted)
        return fallback;

    FONTSTYLE style = fallback.typeStyle;
    style.weight = kWeightNormal;
    // The font is requested, and returned, with the style as this call leaves it, so the
    // validation has to come first.
    NVKValidateFontStyle(face->typeNum, style);
    const std::shared_ptr<INVKFONT> font = face->GetNVKFont(style.weight);
    return font && font->IsUsable() ? TXT_FontInfo::Font{face->typeNum, kTwelvePoints, style} : fallback;
}

TXT_FontInfo FindDefaultFonts()
{
    return {.valid = true,
            .latin = FindFaceByFamily({kDefaultFontFamily, ANSI_CHARSET}, NVKGetDefaultFontNum()),
            .farEast = FindFaceByFamily(FarEastFamily(), NVKGetDefaultFarEastFontNum()),
            .rtl = FindFaceByFamily(RtlFamily(), NVKGetDefaultRTLFontNum())};
}

bool TellFontManager(const TXT_FontInfo& fonts)
{
    // A category for which there is no font at all is passed over, and is no failure.
    const auto tell = [](bool (*setDefault)(int, FONTSTYLE), TXT_FontInfo::Font font) {
        // The font parameter is a copy, so validating it does not alter the caller's record.
        return !NVKValidateFontStyle(font.typeNum, font.typeStyle) || setDefault(font.typeNum, font.typeStyle);
    };
    // The first failure ends the chain, and the categories after it are not told.
    return tell(NVKSetDefaultFont, fonts.latin) && tell(NVKSetDefaultFarEastFont, fonts.farEast) &&
           tell(NVKSetDefaultRTLFont, fonts.rtl);
}

class DefaultFonts
{
public:
    bool Init()
    {
        const std::lock_guard lock(m_mutex);
        return InitLocked();
    }

    /// Sets the fonts up on first use, and tries again each time for as long as that fails.
    std::optional<TXT_FontInfo> Get()
    {
        const std::lock_guard lock(m_mutex);
        m_isSetUp = m_isSetUp || InitLocked();
        return m_isSetUp ? std::optional(m_fonts) : std::nullopt;
    }

private:
    // The caller must hold m_mutex. The font manager is called under that lock, so nothing reached
    // from here may come back to Init or Get. m_fonts is overwritten even if the font manager then
    // refuses a font.
    bool InitLocked()
    {
        m_fonts = FindDefaultFonts();
        return TellFontManager(m_fonts);
    }

    std::mutex m_mutex;
    TXT_FontInfo m_fonts;
    bool m_isSetUp = false;
};

// With constinit the object is ready before any dynamic initialization, so constructors of other
// statics can already ask for fonts.
constinit DefaultFonts defaultFonts;

} // namespace

bool InitDefaultFonts()
{
    return defaultFonts.Init();
}

void TXT_FontInfo::SetToDefaults(bool large)
{
    const std::optional<TXT_FontInfo> fonts = defaultFonts.Get();
    // Without fonts to offer, the record stays untouched, sizes included, even when large is set.
    if (!fonts)
        return;
    *this = *fonts;
    if (large)
        latin.typeSize = farEast.typeSize = rtl.typeSize = kTwentyFourPoints;
}
