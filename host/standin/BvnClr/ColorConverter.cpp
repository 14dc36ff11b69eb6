/*
 * Converts colours between models by way of the RGB value shown on screen, so a change of model is
 * limited to eight bits per channel.
 */
#include <BvnClr/ColorConverter.h>

#include <algorithm>

namespace {

constexpr int kFullLight = 255;
constexpr int kFullInk = 100;

// Here black is on the scale of 255, not 100. Light 128 with black 0 gives (12700 + 127) / 255 =
// 50.
uint8_t InkFor(int light, int black)
{
    // What is left to the ink once black has taken its share.
    const int remaining = kFullLight - black;
    // Full black leaves nothing to divide by.
    if (remaining <= 0)
        return 0;
    return static_cast<uint8_t>(((remaining - light) * kFullInk + remaining / 2) / remaining);
}

} // namespace

namespace ColorSystem {

// The stand-in knows one screen profile, so the context changes nothing.
COLORREF ColorConverter::ToCOLORREF(const CLR_COLORSPEC& color) const
{
    return color.ToCOLORREF();
}

} // namespace ColorSystem

namespace WClrConvert {

bool ConvertColorSpec(CLR_COLORSPEC& out, BvnClr::ColorModel model, const CLR_COLORSPEC& in,
                      const ColorSystem::ColorContext& context)
{
    // Clears out before reading in, so the two must be different objects.
    out = CLR_COLORSPEC::MakeInvalid();
    if (in.IsInvalid())
        return false;
    const COLORREF shown = ColorSystem::ColorConverter(context).ToCOLORREF(in);
    const int red = GetRValue(shown), green = GetGValue(shown), blue = GetBValue(shown);
    switch (model) {
    case BvnClr::ColorModel::Rgb:
        // A colour already in the wanted model is copied unchanged, which spares it the rounding.
        out = in.GetModel() == model ? in : CLR_COLORSPEC::MakeRGB(red, green, blue);
        return true;
    case BvnClr::ColorModel::Cmyk: {
        if (in.GetModel() == model) {
            out = in;
            return true;
        }
        // The brightest channel sets black, so no light exceeds what remains in InkFor. Pure red
        // gives inks 0, 100, 100 and black 0.
        const int black = kFullLight - std::max({red, green, blue});
        out = CLR_COLORSPEC::MakeCMYK(InkFor(red, black), InkFor(green, black), InkFor(blue, black),
                                      static_cast<uint8_t>((black * kFullInk + kFullLight / 2) / kFullLight));
        return true;
    }
    default:
        return false;
    }
}

} // namespace WClrConvert
