/*
 * Registers the small categories that the style tests work on, with descriptors that each exercise
 * one hook. Numbers travel as text through a conversion policy, the sleeve is stored relative to
 * another property, and the ticket is temporary and handles pointer remapping. The registrations
 * go into the one StyleManager instance, so they are shared by all suites of the program.
 */
#include "ShirtStyles.h"

#include <BvnPref/ConversionPolicy.h>
#include <BvnUtils/Json.h>

namespace ShirtStyles {
namespace {

using namespace Styles;
using BvnUtils::Any;

class NumberPolicy : public BvnPref::Detail::IConversionPolicy
{
public:
    std::u16string ToString(const Any& value) const override { return BvnPlatform::FormatInt(value.Get<int32_t>()); }

    Any FromString(std::u16string_view text) const override
    {
        const auto number = BvnPlatform::ParseInt32(text);
        // A length of zero means that no number was read. The exception is how a policy reports
        // text that it can't convert.
        if (number.length == 0)
            throw BvnPref::Detail::BadConversion();
        return number.value;
    }

    // The policy has no state, so a new one equals a copy.
    std::unique_ptr<IConversionPolicy> Clone() const override { return std::make_unique<NumberPolicy>(); }
    bool ToInteger(const Any&, int32_t&) const override { return false; }
    bool FromInteger(int32_t, Any&) const override { return false; }
};

class NumberProperty : public StyleProperty
{
public:
    explicit NumberProperty(int32_t defaultValue, int version = 0)
        : StyleProperty(defaultValue, version, std::make_unique<NumberPolicy>(), HoldsExactly<int32_t>)
    {}
};

class SleeveProperty : public NumberProperty
{
public:
    SleeveProperty() : NumberProperty(0) {}

    bool Serialize(const StyleSheet& sheet, const Style& style, const Any& value, Json::Value& json) const override
    {
        // A sleeve of 64 on a size of 44 is written as 20. The size is read through the style, so
        // an inherited one counts too.
        return NumberProperty::Serialize(sheet, style, value.Get<int32_t>() - Read(style, kSize), json);
    }

    bool NeedAdjustementsForStyleIO() const override { return true; }

    void AdjustAfterDeserialize(const StyleSheet&, Style& style) const override
    {
        // Adds back what Serialize took off, 20 + 44 = 64. The style's size and parent must
        // already be in place, or the sum would use the wrong size.
        style.SetProperty(GetKey(), Read(style, GetKey()) + Read(style, kSize));
    }
};

class TicketProperty : public TemporaryStyleProperty
{
public:
    TicketProperty() : TemporaryStyleProperty(0, nullptr) {}

    bool Serialize(const StyleSheet&, const Style&, const Any&, Json::Value& json) const override
    {
        // Writes a mark in place of the value, which makes it easy to see that this hook ran.
        json = Json::Value(true);
        return true;
    }

    void RemapPointer(Any& value, std::span<const PointerPair> pairs) const override
    {
        // Looks at the first pair alone, so the span must not be empty.
        if (value == pairs.front().first)
            value = pairs.front().second;
    }
};

} // namespace

// Runs once for each suite that uses the fixture, so the same keys can be registered repeatedly. A
// later registration replaces the earlier one.
void Fixture::SetUpTestSuite()
{
    StyleManager& manager = StyleManager::Instance();
    manager.RegisterCategory(kTrim, u"Trim", {});
    manager.RegisterProperty(kTrim, kWidth, std::make_unique<NumberProperty>(1));
    manager.RegisterProperty(kTrim, kColour, std::make_unique<NumberProperty>(0));

    auto defaultCollar = std::make_unique<Style>(nullptr, kTrim);
    // Differs from the 1 that the property itself defaults to, so a test can tell whether a width
    // came from the default collar or from the descriptor.
    defaultCollar->SetProperty(kWidth, 4);

    manager.RegisterCategory(kShirt, u"Shirt", {.partOfStyleset = true});
    manager.RegisterProperty(kShirt, kSize, std::make_unique<NumberProperty>(40));
    manager.RegisterProperty(kShirt, kButtons, std::make_unique<NumberProperty>(7, 2200));
    manager.RegisterProperty(kShirt, kTicket, std::make_unique<TicketProperty>());
    manager.RegisterProperty(kShirt, kSleeve, std::make_unique<SleeveProperty>());
    manager.RegisterProperty(kShirt, kCollar, std::make_unique<StyleSetProperty>(kTrim, std::move(defaultCollar)));
    manager.RegisterProperty(kShirt, kCuff, std::make_unique<StyleSetProperty>(kTrim));
}

} // namespace ShirtStyles
