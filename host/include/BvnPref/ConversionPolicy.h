#pragma once

#include <BvnPlatform/String.h>
#include <BvnUtils/Any.h>

#include <memory>
#include <optional>

namespace BvnPref::Detail {

/// Thrown for a text that is not the text form of any value.
struct QMKHOST_API BadConversion
{};

/// Turns the values of one type into text and back. A holder of another type raises std::bad_cast.
class QMKHOST_API IConversionPolicy
{
public:
    virtual ~IConversionPolicy() = default;

    virtual BvnPlatform::BvnStringT ToString(const BvnUtils::Any& value) const = 0;
    /// May throw BadConversion.
    virtual BvnUtils::Any FromString(std::u16string_view text) const = 0;
    virtual std::unique_ptr<IConversionPolicy> Clone() const = 0;
    /// These two answer false, and leave their second argument alone, for a type that has no such form.
    virtual bool ToInteger(const BvnUtils::Any& value, int32_t& integer) const = 0;
    virtual bool FromInteger(int32_t integer, BvnUtils::Any& value) const = 0;
};

/// The policy of a type. Whoever owns the type specialises this, deriving from IConversionPolicyImpl<T>.
template <typename T>
class ConversionPolicy;

/// Takes values out of their holders and puts them in, so that a policy deals in its own type alone.
template <typename T>
class IConversionPolicyImpl : public IConversionPolicy
{
public:
    virtual BvnPlatform::BvnStringT Format(const T& value) const = 0;
    virtual T Parse(std::u16string_view text) const = 0;
    virtual std::optional<int32_t> IntegerOf(const T&) const { return std::nullopt; }
    virtual std::optional<T> ValueOf(int32_t) const { return std::nullopt; }

    BvnPlatform::BvnStringT ToString(const BvnUtils::Any& value) const final { return Format(value.Get<T>()); }
    BvnUtils::Any FromString(std::u16string_view text) const final { return Parse(text); }
    std::unique_ptr<IConversionPolicy> Clone() const final { return std::make_unique<ConversionPolicy<T>>(); }

    bool ToInteger(const BvnUtils::Any& value, int32_t& integer) const final
    {
        const std::optional<int32_t> converted = IntegerOf(value.Get<T>());
        if (converted)
            integer = *converted;
        return converted.has_value();
    }

    bool FromInteger(int32_t integer, BvnUtils::Any& value) const final
    {
        std::optional<T> converted = ValueOf(integer);
        if (converted)
            value = std::move(*converted);
        return converted.has_value();
    }
};

/// Writes "1" or "0"; also reads "true" and "false" in any case.
template <>
class QMKHOST_API ConversionPolicy<bool> final : public IConversionPolicyImpl<bool>
{
public:
    BvnPlatform::BvnStringT Format(const bool& value) const override;
    bool Parse(std::u16string_view text) const override;
    std::optional<int32_t> IntegerOf(const bool& value) const override;
    std::optional<bool> ValueOf(int32_t integer) const override;
};

template <>
class QMKHOST_API ConversionPolicy<BvnPlatform::BvnStringT> final
    : public IConversionPolicyImpl<BvnPlatform::BvnStringT>
{
public:
    BvnPlatform::BvnStringT Format(const BvnPlatform::BvnStringT& value) const override;
    BvnPlatform::BvnStringT Parse(std::u16string_view text) const override;
};

} // namespace BvnPref::Detail
