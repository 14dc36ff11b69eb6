#include <control/Fonts.h>

#include "FaceTable.h"
#include "FontState.h"

#include <stdexcept>

using QmkFnt::g_fontState;

namespace HostControl {
namespace {

/// Returns the settings that were in force.
FontSettings Exchange(FontSettings settings)
{
    return {.refuseFonts = g_fontState.refuseFonts.exchange(settings.refuseFonts),
            .randomizeAlternates = g_fontState.randomizeAlternates.exchange(settings.randomizeAlternates),
            .familiesMissing = g_fontState.familiesMissing.exchange(settings.familiesMissing),
            .refuseDefaults = g_fontState.refuseDefaults.exchange(settings.refuseDefaults),
            .refusePlacement = g_fontState.refusePlacement.exchange(settings.refusePlacement)};
}

} // namespace

void UsePinnedFonts()
{
    QmkFnt::FaceTable::UsePinnedFonts();
}

// A lookup by family settles for the nearest character set, so the set that came back is compared
// with the one asked for, and a mismatch throws.
int TypeNumOf(std::u16string_view family, uint8_t charSet)
{
    const std::optional<NVKFACE> face = NVKGetFaceFromFamily(family, charSet);
    if (!face || !face->GetIsAvailable() || face->charSet != charSet)
        throw std::invalid_argument(BvnPlatform::ToUtf8(family) + " has no character set " + std::to_string(charSet));
    return face->typeNum;
}

// `fontsMade` counts loans, including repeated loans of one kept font, so the difference is the
// number of loans still out.
FontActivity GetFontActivity()
{
    return {.enumerations = g_fontState.enumerations,
            .fontsMade = g_fontState.fontsMade,
            .fontsHeld = g_fontState.fontsMade - g_fontState.fontsReleased};
}

ScopedFontSettings::ScopedFontSettings(FontSettings settings)
    : m_settings(Exchange(settings)),
      m_latinFont(NVKGetDefaultFontNum()),
      m_farEastFont(NVKGetDefaultFarEastFontNum()),
      m_rtlFont(NVKGetDefaultRTLFontNum()),
      m_style(NVKGetDefaultFontStyle())
{}

ScopedFontSettings::~ScopedFontSettings()
{
    // The switches go back first: while `refuseDefaults` is set, the calls below would leave the
    // defaults as they are.
    Exchange(m_settings);
    NVKSetDefaultFont(m_latinFont, m_style);
    NVKSetDefaultFarEastFont(m_farEastFont, m_style);
    NVKSetDefaultRTLFont(m_rtlFont, m_style);
}

} // namespace HostControl
