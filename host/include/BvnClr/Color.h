#pragma once

#include <BvnPlatform/Export.h>
#include <BvnPlatform/String.h>
#include <Windows/Types.h>

#include <array>
#include <compare>
#include <cstdint>
#include <string_view>

namespace ColorSystem {
struct ColorContext;
}

namespace BvnClr {

enum class ColorModel : uint8_t
{
    Invalid = 0,
    /// Four inks, 0 to 100 percent each.
    Cmyk = 2,
    /// Three lights, 0 to 255 each.
    Rgb = 5,
};

/// Accompanies a colour to and from its stored form.
struct ColorArchiveContext
{
    const ColorSystem::ColorContext* colorContext = nullptr;
};

} // namespace BvnClr

/// A colour in one of the colour models. A new one is invalid.
class QMKHOST_API CLR_COLORSPEC
{
public:
    using Components = std::array<uint8_t, 4>;

    constexpr CLR_COLORSPEC() = default;

    static constexpr CLR_COLORSPEC MakeInvalid() { return {}; }
    static constexpr CLR_COLORSPEC MakeRGB(uint8_t red, uint8_t green, uint8_t blue)
    {
        return {BvnClr::ColorModel::Rgb, {red, green, blue, 0}};
    }
    /// Inks in percent; more than 100 counts as 100.
    static CLR_COLORSPEC MakeCMYK(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black);
    static constexpr CLR_COLORSPEC MakeCOLORREF(COLORREF color)
    {
        return MakeRGB(GetRValue(color), GetGValue(color), GetBValue(color));
    }
    /// Black and white, in RGB or else in CMYK.
    static CLR_COLORSPEC MakeBlack(bool rgb);
    static CLR_COLORSPEC MakeWhite(bool rgb);

    constexpr bool IsInvalid() const { return m_model == BvnClr::ColorModel::Invalid; }
    constexpr BvnClr::ColorModel GetModel() const { return m_model; }
    constexpr const Components& GetComponents() const { return m_components; }
    /// How the colour shows on a screen. An invalid colour shows black.
    COLORREF ToCOLORREF() const;

    /// The text form: "RGB,255,128,0", "CMYK,0,0,0,100", or nothing for an invalid colour.
    BvnPlatform::BvnStringT SaveInStr(const BvnClr::ColorArchiveContext& context = {}) const;
    /// False, and the colour invalid, when the text is not the form of a valid colour.
    bool LoadFromStr(std::u16string_view text, const BvnClr::ColorArchiveContext& context = {});

    friend auto operator<=>(const CLR_COLORSPEC&, const CLR_COLORSPEC&) = default;

private:
    constexpr CLR_COLORSPEC(BvnClr::ColorModel model, Components components) : m_model(model), m_components(components)
    {}

    BvnClr::ColorModel m_model = BvnClr::ColorModel::Invalid;
    Components m_components{};
};
