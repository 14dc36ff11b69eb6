/*
 * Turns property values into the text that documents store and reads that text back, with one
 * Format and Parse pair for each value type. The integer pairs are the base: lengths, map keys and
 * enumerations go through them. Columns and tabs are split at separators, while variable axes
 * carry length prefixes, so their parts may hold any character. Each Parse has to mirror its
 * Format, field order included. Integers and map frames are strict and throw BadConversion;
 * characters, axis values, columns and tabs make do with what they can read.
 */
#include "styleprops/ConversionPolicies.h"

#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"

#include <BvnClr/ColorContext.h>
#include <BvnUtils/DataEncoding.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace BvnPref::Detail {

using BvnPlatform::BvnStringT;
using BvnPlatform::FormatInt;
using BvnPlatform::ParsedNumber;
using BvnUtils::String::Join;
using BvnUtils::String::Split;

namespace {

constexpr std::u16string_view kItemSeparator = u"|";
constexpr std::u16string_view kFieldSeparator = u",";
constexpr char16_t kLengthOpens = u'<';
constexpr char16_t kLengthCloses = u'>';

// Allows one sign at most and needs at least one digit, so "12" and "-3" pass, while "", "+",
// "--3" and " 12" do not.
bool IsIntegerText(std::u16string_view text)
{
    if (text.starts_with(u'+') || text.starts_with(u'-'))
        text.remove_prefix(1);
    return !text.empty() && std::ranges::all_of(text, [](char16_t unit) { return unit >= u'0' && unit <= u'9'; });
}

// Receives the number already parsed and gives it out only if the whole text is an integer. The
// parsed length is not looked at here; IsIntegerText is what turns down trailing text, as in
// "12x".
template <typename T>
T StrictValue(std::u16string_view text, const ParsedNumber<T>& number)
{
    if (!IsIntegerText(text) || number.outOfRange)
        throw BadConversion();
    return number.value;
}

/// Moves a number from the front of the text into the field; false, with the field untouched, when there is none.
template <typename T>
bool TakeNumber(std::u16string_view& text, T& field)
{
    ParsedNumber<T> number;
    if constexpr (std::is_floating_point_v<T>)
        number = BvnPlatform::ParseDouble(text);
    else
        number = BvnPlatform::ParseUInt32(text);
    // The finite test matters for doubles only: an infinity or NaN counts as no number.
    if (number.length == 0 || number.outOfRange || !std::isfinite(number.value))
        return false;
    field = number.value;
    text.remove_prefix(number.length);
    return true;
}

// The length counts the UTF-16 units of the part alone, without the brackets: "250" becomes
// "<3>250".
BvnStringT WithLength(const BvnStringT& part)
{
    return kLengthOpens + ConversionPolicy<uint32_t>().Format(static_cast<uint32_t>(part.size())) + kLengthCloses +
           part;
}

/// Takes a part that WithLength wrote off the front of the text. A length beyond the end means all that is left.
std::u16string_view TakePart(std::u16string_view& text)
{
    const size_t close = text.find(kLengthCloses);
    // Both tests must come before the subtraction below: without an opening bracket, close could
    // be 0 and close - 1 would wrap around. "<>" gets past them, but its empty length makes Parse
    // throw.
    if (!text.starts_with(kLengthOpens) || close == text.npos)
        throw BadConversion();
    const uint32_t length = ConversionPolicy<uint32_t>().Parse(text.substr(1, close - 1));
    const std::u16string_view part = text.substr(close + 1, length);
    // substr cuts the part short at the end of the text, so the real size of the part is used here
    // and not the length. For "<1>5<2>ab", close is 2, the part is "5", and four units are
    // removed, which leaves "<2>ab".
    text.remove_prefix(close + 1 + part.size());
    return part;
}

BvnStringT FormatItem(std::initializer_list<int32_t> fields)
{
    std::vector<BvnStringT> texts;
    for (const int32_t field : fields)
        texts.push_back(FormatInt(field));
    return Join(texts, kFieldSeparator);
}

/// Nothing unless the item has exactly that many fields. A field that is no number is 0.
template <size_t kCount>
std::optional<std::array<int32_t, kCount>> ParseItem(std::u16string_view item)
{
    const std::vector<BvnStringT> texts = Split(item, kFieldSeparator);
    // The transform below writes one number for each text into an array of kCount, so the count
    // has to match first. With two fields, "10,x" gives 10 and 0, and "10" gives nothing.
    if (texts.size() != kCount)
        return std::nullopt;
    std::array<int32_t, kCount> fields{};
    std::ranges::transform(texts, fields.begin(), BvnPlatform::ToInt32);
    return fields;
}

CGlbChar CharFromUnits(std::u16string_view units)
{
    CGlbChar ch;
    ch.SetFromUnicode(units);
    return ch;
}

} // namespace

BvnStringT ConversionPolicy<int32_t>::Format(const int32_t& value) const
{
    return FormatInt(value);
}

int32_t ConversionPolicy<int32_t>::Parse(std::u16string_view text) const
{
    return StrictValue(text, BvnPlatform::ParseInt32(text));
}

BvnStringT ConversionPolicy<uint32_t>::Format(const uint32_t& value) const
{
    // The upper half of the range comes out negative: 4294967295 is written as "-1".
    return FormatInt(static_cast<int32_t>(value));
}

uint32_t ConversionPolicy<uint32_t>::Parse(std::u16string_view text) const
{
    return StrictValue(text, BvnPlatform::ParseUInt32(text));
}

BvnStringT ConversionPolicy<CGlbChar>::Format(const CGlbChar& value) const
{
    ByteWriter bytes;
    // The units 0041 and 0000 give "41000000".
    for (const char16_t unit : value.GetUnicode().units)
        bytes.U16(unit);
    return BvnUtils::DataEncoding::HexEncode(bytes.Data());
}

CGlbChar ConversionPolicy<CGlbChar>::Parse(std::u16string_view text) const
{
    constexpr size_t kUnits = 2;
    std::array<uint8_t, kUnits * sizeof(char16_t)> bytes{};
    // The array has room for four bytes, so the text must have exactly eight digits, and all four
    // bytes must have been decoded.
    if (text.size() != 2 * bytes.size() || BvnUtils::DataEncoding::HexDecode(text, bytes) != bytes.size())
        return GLBCHAR_NULL;
    return CharFromUnits(ByteReader(bytes).Utf16(kUnits));
}

std::optional<CGlbChar> ConversionPolicy<CGlbChar>::ValueOf(int32_t integer) const
{
    // Only the low 16 bits survive: 0x12022 gives U+2022. An integer can therefore name a single
    // unit, never a surrogate pair.
    const auto unit = static_cast<char16_t>(integer);
    return CharFromUnits({&unit, 1});
}

BvnStringT ConversionPolicy<CLR_COLORSPEC>::Format(const CLR_COLORSPEC& value) const
{
    return value.SaveInStr(BvnClr::ColorArchiveContext());
}

CLR_COLORSPEC ConversionPolicy<CLR_COLORSPEC>::Parse(std::u16string_view text) const
{
    CLR_COLORSPEC color;
    // Parse is handed nothing but the text, so the color context comes from the application and
    // not from a document.
    color.LoadFromStr(text, {&ColorSystem::ColorContext::GetApplicationDefaultColorContext()});
    return color;
}

std::optional<CLR_COLORSPEC> ConversionPolicy<CLR_COLORSPEC>::ValueOf(int32_t integer) const
{
    // A COLORREF keeps red in its lowest byte, so 255 is pure red.
    return CLR_COLORSPEC::MakeCOLORREF(static_cast<COLORREF>(integer));
}

// Parse assigns the numbers by position, so the order written here is part of the stored form.
BvnStringT ConversionPolicy<VariableAxisValue>::Format(const VariableAxisValue& value) const
{
    BvnStringT text = FormatInt(value.tag) + u' ' + FormatInt(value.flags) + u' ';
    for (const double number : {value.value, value.defaultValue, value.minValue, value.maxValue})
        text += BvnPlatform::FormatDouble(number) + u' ';
    return text;
}

VariableAxisValue ConversionPolicy<VariableAxisValue>::Parse(std::u16string_view text) const
{
    VariableAxisValue axis;
    // The fold over && stops at the first field that fails, since reading on would put later
    // numbers into the wrong fields. From "7 0 400 x 100 900 " come the tag 7, the flags 0 and the
    // value 400, and nothing more.
    const auto takeWhileReadable = [&text](auto&... fields) { return (TakeNumber(text, fields) && ...); };
    takeWhileReadable(axis.tag, axis.flags, axis.value, axis.defaultValue, axis.minValue, axis.maxValue);
    return axis;
}

BvnStringT ConversionPolicy<VariableAxisMap>::Format(const VariableAxisMap& value) const
{
    BvnStringT text;
    for (const auto& [key, axis] : value) {
        text += WithLength(ConversionPolicy<uint32_t>().Format(key));
        text += WithLength(ConversionPolicy<VariableAxisValue>().Format(axis));
    }
    return text;
}

VariableAxisMap ConversionPolicy<VariableAxisMap>::Parse(std::u16string_view text) const
{
    VariableAxisMap axes;
    // Each part removes at least its own brackets, so the loop ends, and empty text gives an empty
    // map. The key is read in a statement of its own because it stands before the value in the
    // text. If a key occurs twice, the later axis replaces the earlier one.
    while (!text.empty()) {
        const uint32_t key = ConversionPolicy<uint32_t>().Parse(TakePart(text));
        axes[key] = ConversionPolicy<VariableAxisValue>().Parse(TakePart(text));
    }
    return axes;
}

BvnStringT ConversionPolicy<TXT_Columns>::Format(const TXT_Columns& value) const
{
    std::vector<BvnStringT> items;
    for (const TXT_Column& column : value.Used())
        items.push_back(FormatItem({column.width, column.gutter}));
    return Join(items, kItemSeparator);
}

TXT_Columns ConversionPolicy<TXT_Columns>::Parse(std::u16string_view text) const
{
    const std::vector<BvnStringT> items = Split(text, kItemSeparator);
    TXT_Columns columns;
    // The text has no place for equalWidth, so every parsed value has it set.
    columns.equalWidth = true;
    // Items beyond the capacity of the column array are ignored.
    columns.count = static_cast<int32_t>(std::min(items.size(), columns.column.size()));
    for (size_t i = 0; i < columns.Used().size(); ++i) {
        // A column whose item is turned down stays as constructed, and those after it keep their
        // places: "100,20|x|50,0" gives three columns, of which the second has no width.
        if (const auto fields = ParseItem<2>(items[i])) {
            const auto [width, gutter] = *fields;
            columns.column[i] = {width, gutter};
        }
    }
    return columns;
}

BvnStringT ConversionPolicy<std::vector<TXT_Tab>>::Format(const std::vector<TXT_Tab>& value) const
{
    std::vector<BvnStringT> items;
    for (const TXT_Tab& tab : value)
        items.push_back(FormatItem({tab.leader, static_cast<int32_t>(tab.alignment), tab.position}));
    return Join(items, kItemSeparator);
}

std::vector<TXT_Tab> ConversionPolicy<std::vector<TXT_Tab>>::Parse(std::u16string_view text) const
{
    std::vector<TXT_Tab> tabs;
    for (const BvnStringT& item : Split(text, kItemSeparator)) {
        // Unlike a bad column, a bad tab leaves no gap: "1,0,300|7" gives a single tab.
        if (const auto fields = ParseItem<3>(item)) {
            const auto [leader, alignment, position] = *fields;
            // Any leader other than 0 counts as set. The alignment is taken over as a number,
            // whether or not an enumerator has it.
            tabs.push_back({leader != 0, static_cast<TXT_TabAlign>(alignment), position});
        }
    }
    return tabs;
}

} // namespace BvnPref::Detail
