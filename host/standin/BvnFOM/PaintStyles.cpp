#include <BvnFOM/PaintStyles.h>

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnPref/ConversionPolicy.h>
#include <Styles/Style.h>
#include <Styles/StyleManager.h>

#include <limits>

using BvnPlatform::BvnStringT;
using BvnUtils::Any;
using namespace FillStyleProperty;

namespace BvnFOM {

namespace {

/// What the policies of this file share. They are its own, since the engine has policies for some of these types too.
template <class Derived>
class TextPolicy : public BvnPref::Detail::IConversionPolicy
{
public:
    std::unique_ptr<IConversionPolicy> Clone() const final { return std::make_unique<Derived>(); }
    bool ToInteger(const Any&, int32_t&) const final { return false; }
    bool FromInteger(int32_t, Any&) const final { return false; }
};

/// A number or an enumeration from 0 to `kLargest`, in decimal.
template <auto kLargest>
class NumberPolicy final : public TextPolicy<NumberPolicy<kLargest>>
{
public:
    using Value = decltype(kLargest);

    BvnStringT ToString(const Any& value) const override
    {
        return BvnPlatform::FormatInt(static_cast<int32_t>(value.Get<Value>()));
    }

    Any FromString(std::u16string_view text) const override
    {
        const auto number = BvnPlatform::ParseInt32(text);
        if (text.empty() || number.length != text.size() || number.outOfRange || number.value < 0 ||
            number.value > static_cast<int32_t>(kLargest))
            throw BvnPref::Detail::BadConversion();
        return static_cast<Value>(number.value);
    }
};

class ColorPolicy final : public TextPolicy<ColorPolicy>
{
public:
    BvnStringT ToString(const Any& value) const override { return value.Get<CLR_COLORSPEC>().SaveInStr(); }

    Any FromString(std::u16string_view text) const override
    {
        CLR_COLORSPEC color;
        if (!color.LoadFromStr(text) && !text.empty())
            throw BvnPref::Detail::BadConversion();
        return color;
    }
};

using BoolPolicy = BvnPref::Detail::ConversionPolicy<bool>;

template <class Policy, class Value>
void Register(Styles::PropertyKey category, Styles::PropertyKey key, Value defaultValue)
{
    constexpr int kEveryVersion = 0;
    Styles::StyleManager::Instance().RegisterProperty(
        category, key,
        std::make_unique<Styles::StyleProperty>(defaultValue, kEveryVersion, std::make_unique<Policy>(),
                                                &Styles::HoldsExactly<Value>));
}

constexpr Styles::CategoryTraits kPaintTraits{.userVisible = true, .partOfStyleset = true};

void RegisterFillCategory()
{
    constexpr Styles::PropertyKey category = FillStyleCategoryName;
    Styles::StyleManager::Instance().RegisterCategory(category, u"Fill", kPaintTraits);
    Register<NumberPolicy<PlmFillType::Fountain>>(category, Fill_Type, PlmFillType::None);
    Register<ColorPolicy>(category, PrimaryColor, CLR_COLORSPEC::MakeBlack(true));
    Register<ColorPolicy>(category, SecondaryColor, CLR_COLORSPEC::MakeWhite(true));
    Register<BoolPolicy>(category, Fill_Overprint, false);
}

void RegisterOutlineCategory()
{
    constexpr Styles::PropertyKey category = OutlineStyleCategoryName;
    Styles::StyleManager::Instance().RegisterCategory(category, u"Outline", kPaintTraits);
    Register<NumberPolicy<std::numeric_limits<int32_t>::max()>>(category, Outline_Width, 0);
    Register<ColorPolicy>(category, Outline_Color, CLR_COLORSPEC::MakeBlack(true));
    Register<NumberPolicy<PlmOutlineAlignment::Outside>>(category, Outline_Alignment, PlmOutlineAlignment::Centre);
    Register<BoolPolicy>(category, Outline_BehindFill, false);
    Register<BoolPolicy>(category, Outline_ScaleWithObject, false);
    Register<BoolPolicy>(category, Outline_Overprint, false);
}

[[maybe_unused]] const bool kRegisteredOnLoad = (RegisterFillCategory(), RegisterOutlineCategory(), true);

template <class Value>
void Read(const Styles::Style& style, Styles::PropertyKey key, Value& value)
{
    value = style.GetProperty(key).Get<Value>();
}

// Values that the kind of paint does not use stay out of its record, so that equal paint gives equal records.

PLM_FILL ReadFill(const Styles::Style& style)
{
    PLM_FILL fill;
    Read(style, Fill_Type, fill.type);
    if (fill.IsNone())
        return fill;
    Read(style, PrimaryColor, fill.color);
    Read(style, Fill_Overprint, fill.overprint);
    if (fill.IsMultiColor())
        Read(style, SecondaryColor, fill.endColor);
    return fill;
}

PLM_OUTLINE ReadOutline(const Styles::Style& style)
{
    PLM_OUTLINE outline{.type = PlmOutlineType::Solid};
    Read(style, Outline_Width, outline.width);
    if (outline.width <= 0)
        return {};
    Read(style, Outline_Color, outline.color);
    Read(style, Outline_Alignment, outline.alignment);
    Read(style, Outline_BehindFill, outline.behindFill);
    Read(style, Outline_ScaleWithObject, outline.scalesWithObject);
    Read(style, Outline_Overprint, outline.overprint);
    return outline;
}

} // namespace

std::unique_ptr<WFillHandle> BuildFillFromStyle(const Styles::Style* style, const FOMStyleSheet*)
{
    return std::make_unique<WFillHandle>(style ? ReadFill(*style) : PLM_FILL{});
}

std::unique_ptr<WOutlineHandle> BuildOutlineFromStyle(const Styles::Style* style, const FOMStyleSheet*)
{
    return std::make_unique<WOutlineHandle>(style ? ReadOutline(*style) : PLM_OUTLINE{});
}

// What the new paint does not use is cleared, so that styles given the same paint are equal whatever they had before.

void ApplyFillPropertiesToStyle(Styles::Style& style, const WFillHandle* fill, const FOMStyleSheet*)
{
    const PLM_FILL record = fill ? *fill->GetPLMFill() : PLM_FILL{};
    style.ClearAllProperties();
    style.SetProperty(Fill_Type, record.type);
    if (record.IsNone())
        return;
    style.SetProperty(PrimaryColor, record.color);
    style.SetProperty(Fill_Overprint, record.overprint);
    if (record.IsMultiColor())
        style.SetProperty(SecondaryColor, record.endColor);
}

void ApplyOutlinePropertiesToStyle(Styles::Style& style, const WOutlineHandle* outline)
{
    const PLM_OUTLINE record = outline ? *outline->GetPLMOutline() : PLM_OUTLINE{};
    const bool drawn = !record.IsNone() && record.width > 0;
    style.ClearAllProperties();
    style.SetProperty(Outline_Width, drawn ? record.width : 0);
    if (!drawn)
        return;
    style.SetProperty(Outline_Color, record.color);
    style.SetProperty(Outline_Alignment, record.alignment);
    style.SetProperty(Outline_BehindFill, record.behindFill);
    style.SetProperty(Outline_ScaleWithObject, record.scalesWithObject);
    style.SetProperty(Outline_Overprint, record.overprint);
}

void InitFillColor(Styles::Style& style, bool rgb, bool foreground)
{
    style.SetProperty(PrimaryColor, foreground ? CLR_COLORSPEC::MakeBlack(rgb) : CLR_COLORSPEC::MakeWhite(rgb));
    style.SetProperty(SecondaryColor, CLR_COLORSPEC::MakeWhite(rgb));
}

void InitOutlineColor(Styles::Style& style, bool rgb)
{
    style.SetProperty(Outline_Color, CLR_COLORSPEC::MakeBlack(rgb));
}

} // namespace BvnFOM
