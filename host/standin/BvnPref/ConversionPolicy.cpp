/*
 * Converts preference values to text and back, and booleans also to integers. Strings pass through
 * unchanged.
 */
#include <BvnPref/ConversionPolicy.h>

namespace BvnPref::Detail {

using BvnPlatform::BvnStringT;

BvnStringT ConversionPolicy<bool>::Format(const bool& value) const
{
    return value ? u"1" : u"0";
}

// Accepts 1, 0, true and false, the words in either case. Nothing is trimmed, so " 1" throws like
// any other text.
bool ConversionPolicy<bool>::Parse(std::u16string_view text) const
{
    if (text == u"1" || BvnPlatform::EqualsNoCase(text, u"true"))
        return true;
    if (text == u"0" || BvnPlatform::EqualsNoCase(text, u"false"))
        return false;
    throw BadConversion();
}

std::optional<int32_t> ConversionPolicy<bool>::IntegerOf(const bool& value) const
{
    return value ? 1 : 0;
}

// Every integer but zero counts as true, so 2 comes back from IntegerOf as 1.
std::optional<bool> ConversionPolicy<bool>::ValueOf(int32_t integer) const
{
    return integer != 0;
}

BvnStringT ConversionPolicy<BvnStringT>::Format(const BvnStringT& value) const
{
    return value;
}

BvnStringT ConversionPolicy<BvnStringT>::Parse(std::u16string_view text) const
{
    return BvnStringT(text);
}

} // namespace BvnPref::Detail
