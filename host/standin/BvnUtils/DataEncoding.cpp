#include <BvnUtils/DataEncoding.h>

namespace BvnUtils::DataEncoding {
namespace {

constexpr std::u16string_view kDigits = u"0123456789ABCDEF";

size_t DigitValue(char16_t digit)
{
    return kDigits.find(digit >= u'a' && digit <= u'f' ? static_cast<char16_t>(digit - u'a' + u'A') : digit);
}

} // namespace

BvnPlatform::BvnStringT HexEncode(std::span<const uint8_t> bytes)
{
    BvnPlatform::BvnStringT text;
    for (const uint8_t byte : bytes)
        text += {kDigits[byte >> 4], kDigits[byte & 0xF]};
    return text;
}

size_t HexDecode(std::u16string_view text, std::span<uint8_t> bytes)
{
    size_t count = 0;
    for (; count < bytes.size() && text.size() >= 2; text.remove_prefix(2)) {
        const size_t high = DigitValue(text[0]);
        const size_t low = DigitValue(text[1]);
        if (high == kDigits.npos || low == kDigits.npos)
            break;
        bytes[count++] = static_cast<uint8_t>(high << 4 | low);
    }
    return count;
}

} // namespace BvnUtils::DataEncoding
