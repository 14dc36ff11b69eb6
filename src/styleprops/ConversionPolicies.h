#pragma once

#include <QmkTxt/Columns.h>
#include <QmkTxt/ParagraphRecords.h>

#include <BvnCharacter/GlbChar.h>
#include <BvnClr/Color.h>
#include <BvnPref/ConversionPolicy.h>
#include <QmkFnt/FontStyle.h>

#include <cstdint>
#include <type_traits>
#include <vector>

// The text forms of the values that styles and preferences hold. Documents store them, so they never change.

namespace BvnPref::Detail {

/// A sign and digits, and nothing else. Anything else, or a number out of range, throws BadConversion.
template <>
class ConversionPolicy<int32_t> final : public IConversionPolicyImpl<int32_t>
{
public:
    BvnPlatform::BvnStringT Format(const int32_t& value) const override;
    int32_t Parse(std::u16string_view text) const override;
    std::optional<int32_t> IntegerOf(const int32_t& value) const override { return value; }
    std::optional<int32_t> ValueOf(int32_t integer) const override { return integer; }
};

/// Written as the signed number with the same bits, and read in either form.
template <>
class ConversionPolicy<uint32_t> final : public IConversionPolicyImpl<uint32_t>
{
public:
    BvnPlatform::BvnStringT Format(const uint32_t& value) const override;
    uint32_t Parse(std::u16string_view text) const override;
    std::optional<int32_t> IntegerOf(const uint32_t& value) const override { return static_cast<int32_t>(value); }
    std::optional<uint32_t> ValueOf(int32_t integer) const override { return static_cast<uint32_t>(integer); }
};

/// An enumeration is its number. One without an enumerator passes too: it may come from a later release.
template <typename Enum>
requires std::is_enum_v<Enum>
class ConversionPolicy<Enum> final : public IConversionPolicyImpl<Enum>
{
public:
    BvnPlatform::BvnStringT Format(const Enum& value) const override
    {
        return ConversionPolicy<int32_t>().Format(static_cast<int32_t>(value));
    }

    Enum Parse(std::u16string_view text) const override
    {
        return static_cast<Enum>(ConversionPolicy<int32_t>().Parse(text));
    }

    std::optional<int32_t> IntegerOf(const Enum& value) const override
    {
        // A font technology can be set from a number, but is not handed out as one.
        return std::is_same_v<Enum, FONTTECH> ? std::nullopt : std::optional(static_cast<int32_t>(value));
    }

    std::optional<Enum> ValueOf(int32_t integer) const override { return static_cast<Enum>(integer); }
};

/// Two UTF-16 units in eight hexadecimal digits, low bytes first. Any other text is the null character.
template <>
class ConversionPolicy<CGlbChar> final : public IConversionPolicyImpl<CGlbChar>
{
public:
    BvnPlatform::BvnStringT Format(const CGlbChar& value) const override;
    CGlbChar Parse(std::u16string_view text) const override;
    std::optional<CGlbChar> ValueOf(int32_t integer) const override;
};

/// The host's own text form. Reading never throws.
template <>
class ConversionPolicy<CLR_COLORSPEC> final : public IConversionPolicyImpl<CLR_COLORSPEC>
{
public:
    BvnPlatform::BvnStringT Format(const CLR_COLORSPEC& value) const override;
    CLR_COLORSPEC Parse(std::u16string_view text) const override;
    std::optional<CLR_COLORSPEC> ValueOf(int32_t integer) const override;
};

/// The six numbers, each followed by a space. From the first that cannot be read, they are zero.
template <>
class ConversionPolicy<VariableAxisValue> final : public IConversionPolicyImpl<VariableAxisValue>
{
public:
    BvnPlatform::BvnStringT Format(const VariableAxisValue& value) const override;
    VariableAxisValue Parse(std::u16string_view text) const override;
};

/// "<length>key<length>value" for each axis. A broken frame or key throws BadConversion.
template <>
class ConversionPolicy<VariableAxisMap> final : public IConversionPolicyImpl<VariableAxisMap>
{
public:
    BvnPlatform::BvnStringT Format(const VariableAxisMap& value) const override;
    VariableAxisMap Parse(std::u16string_view text) const override;
};

/// "width,gutter|width,gutter". A malformed column still counts, with no width.
template <>
class ConversionPolicy<TXT_Columns> final : public IConversionPolicyImpl<TXT_Columns>
{
public:
    BvnPlatform::BvnStringT Format(const TXT_Columns& value) const override;
    TXT_Columns Parse(std::u16string_view text) const override;
};

/// "leader,alignment,position|leader,alignment,position". A malformed tab is dropped.
template <>
class ConversionPolicy<std::vector<TXT_Tab>> final : public IConversionPolicyImpl<std::vector<TXT_Tab>>
{
public:
    BvnPlatform::BvnStringT Format(const std::vector<TXT_Tab>& value) const override;
    std::vector<TXT_Tab> Parse(std::u16string_view text) const override;
};

} // namespace BvnPref::Detail
