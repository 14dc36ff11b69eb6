/*
 * Builds colours, shows them as COLORREF and stores them as text. RGB components run to 255 and
 * CMYK inks to 100. kTextForms gives each model's name, component count and limit, and both
 * SaveInStr and LoadFromStr follow it, so what one writes the other can read.
 */
#include <BvnClr/Color.h>

#include <algorithm>
#include <optional>

using BvnClr::ColorModel;
using BvnPlatform::BvnStringT;

namespace {

constexpr uint8_t kFullInk = 100;
constexpr uint8_t kFullLight = 255;
constexpr std::u16string_view kSeparator = u",";

struct TextForm
{
    ColorModel model;
    std::u16string_view name;
    size_t componentCount;
    uint8_t largestComponent;
};

constexpr TextForm kTextForms[] = {
    {ColorModel::Rgb, u"RGB", 3, kFullLight},
    {ColorModel::Cmyk, u"CMYK", 4, kFullInk},
};

// The number must use up the whole field: "12x" parses to a length of 2 against a size of 3 and is
// refused.
std::optional<uint8_t> ParseComponent(std::u16string_view text, uint8_t largest)
{
    const auto number = BvnPlatform::ParseInt32(text);
    if (text.empty() || number.length != text.size() || number.value < 0 || number.value > largest)
        return std::nullopt;
    return static_cast<uint8_t>(number.value);
}

/// The light that comes back through one ink and the black one.
uint8_t LightThrough(uint8_t ink, uint8_t black)
{
    // Adding half the divisor rounds to nearest: ink 50 without black gives (1275000 + 5000) /
    // 10000 = 128.
    constexpr int kWhole = kFullInk * kFullInk;
    return static_cast<uint8_t>((kFullLight * (kFullInk - ink) * (kFullInk - black) + kWhole / 2) / kWhole);
}

} // namespace

CLR_COLORSPEC CLR_COLORSPEC::MakeCMYK(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black)
{
    Components inks{cyan, magenta, yellow, black};
    // LightThrough needs inks of at most 100, or its factors would turn negative.
    for (uint8_t& ink : inks)
        ink = std::min(ink, kFullInk);
    return {ColorModel::Cmyk, inks};
}

CLR_COLORSPEC CLR_COLORSPEC::MakeBlack(bool rgb)
{
    return rgb ? MakeRGB(0, 0, 0) : MakeCMYK(0, 0, 0, kFullInk);
}

CLR_COLORSPEC CLR_COLORSPEC::MakeWhite(bool rgb)
{
    return rgb ? MakeRGB(kFullLight, kFullLight, kFullLight) : MakeCMYK(0, 0, 0, 0);
}

COLORREF CLR_COLORSPEC::ToCOLORREF() const
{
    const auto [first, second, third, black] = m_components;
    if (m_model == ColorModel::Cmyk)
        return RGB(LightThrough(first, black), LightThrough(second, black), LightThrough(third, black));
    return RGB(first, second, third);
}

// Full black in CMYK becomes "CMYK,0,0,0,100". A model without a text form gives an empty string.
BvnStringT CLR_COLORSPEC::SaveInStr(const BvnClr::ColorArchiveContext&) const
{
    const auto form = std::ranges::find(kTextForms, m_model, &TextForm::model);
    if (form == std::end(kTextForms))
        return {};
    BvnStringT text(form->name);
    for (size_t i = 0; i < form->componentCount; ++i)
        text.append(kSeparator).append(BvnPlatform::FormatInt(m_components[i]));
    return text;
}

// Any failure leaves the colour invalid, not at its previous value.
bool CLR_COLORSPEC::LoadFromStr(std::u16string_view text, const BvnClr::ColorArchiveContext&)
{
    *this = MakeInvalid();
    const std::vector<BvnStringT> fields = BvnUtils::String::Split(text, kSeparator);
    if (fields.empty())
        return false;
    const auto form = std::ranges::find(kTextForms, std::u16string_view(fields.front()), &TextForm::name);
    if (form == std::end(kTextForms) || fields.size() != 1 + form->componentCount)
        return false;

    // Components are collected aside, so a bad later field cannot leave a half-loaded colour.
    Components components{};
    for (size_t i = 0; i < form->componentCount; ++i) {
        const std::optional<uint8_t> component = ParseComponent(fields[1 + i], form->largestComponent);
        if (!component)
            return false;
        components[i] = *component;
    }
    *this = {form->model, components};
    return true;
}
