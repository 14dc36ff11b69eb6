/*
 * Reads, writes and compares field records: a type with an optional name and an optional value.
 * SaveToIO writes one unit for the type, one for the length of the encoded name, then the name,
 * and ReadFromIO takes the blocks back in that order; the value is not stored. Both convert the
 * name in the form the caller picks, so a stream must be read in the form it was written in.
 * StorableName tells how much of a name fits the length unit.
 */
#include <QmkTxt/FieldData.h>

#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"

#include <Windows/CodePages.h>

#include <algorithm>
#include <limits>

namespace {

constexpr size_t kMaxNameUnits = std::numeric_limits<uint16_t>::max();

GlbString CopyOf(const CGlbChar* text)
{
    const GlbStringView view = CGlbChar::View(text);
    return {view.begin(), view.end()};
}

std::u16string EncodeName(GlbStringView name, FieldData::NameForm form)
{
    return form == FieldData::NameForm::Utf16 ? CGlbChar::GlbStrToWStr(name)
                                              : CGlbChar::GlbCharToLegacyWCHAR_Buff(name, CP_ACP);
}

GlbString DecodeName(std::u16string_view units, FieldData::NameForm form)
{
    return form == FieldData::NameForm::Utf16 ? CGlbChar::WStrToGlbStr(units)
                                              : CGlbChar::LegacyWCHARToGlbChar_Buff(units, CP_ACP);
}

/// Reads code units as one block.
std::optional<std::u16string> ReadUnits(void* context, TEXTIO_Reader reader, int& count, uint16_t units)
{
    std::vector<uint8_t> bytes(units * sizeof(char16_t));
    const int length = static_cast<int>(bytes.size());
    if (!reader(context, bytes.data(), length, TEXTIO_BlockType::Bytes))
        return std::nullopt;
    // The count grows only after a block has succeeded, so after a failure it still covers the
    // blocks before it.
    count += length;
    return ByteReader(bytes).Utf16(units);
}

/// Writes code units as one block.
bool WriteUnits(void* context, TEXTIO_Writer writer, int& count, std::u16string_view units)
{
    ByteWriter block;
    block.Utf16(units);
    const int length = static_cast<int>(block.Size());
    if (!writer(context, block.Data().data(), length, TEXTIO_BlockType::Bytes))
        return false;
    count += length;
    return true;
}

} // namespace

FieldData::FieldData(FieldTypes type, const CGlbChar* name) : m_type(type), m_valid(true)
{
    if (name)
        m_name = CopyOf(name);
}

bool FieldData::SetValue(const CGlbChar* value)
{
    if (!m_valid)
        return false;
    // Null and an empty text both drop the old value, but only null counts as success.
    if (!value || value->IsNull()) {
        m_value.reset();
        return !value;
    }
    m_value = CopyOf(value);
    return true;
}

void FieldData::ReadFromIO(void* context, TEXTIO_Reader reader, int* count, NameForm form)
{
    *this = {};
    if (!context || !reader || !count)
        return;

    const auto read = [&](uint16_t units) { return ReadUnits(context, reader, *count, units); };
    const auto type = read(1);
    const auto length = type ? read(1) : std::nullopt;
    if (!length)
        return;
    m_type = static_cast<FieldTypes>(type->front());

    // A length of zero is followed by no block, so a name saved as empty comes back as no name.
    if (length->front() != 0) {
        const auto name = read(length->front());
        if (!name)
            return;
        m_name = DecodeName(*name, form);
    }
    // Set last, so that a stream that breaks off midway does not yield a valid record.
    m_valid = true;
}

bool FieldData::SaveToIO(void* context, TEXTIO_Writer writer, int* count, NameForm form) const
{
    if (!m_valid || !writer || !count)
        return false;

    // A character may take two units, so the stored length is that of the encoded name.
    const std::u16string name = m_name ? EncodeName(*m_name, form) : std::u16string();
    // Must come before the cast below, which would cut 65536 down to 0.
    if (name.size() > kMaxNameUnits)
        return false;

    const auto write = [&](std::u16string_view units) { return WriteUnits(context, writer, *count, units); };
    const auto type = static_cast<char16_t>(m_type);
    const auto length = static_cast<char16_t>(name.size());
    return write({&type, 1}) && write({&length, 1}) && (name.empty() || write(name));
}

GlbStringView FieldData::StorableName(GlbStringView name)
{
    const auto fits = [](GlbStringView start) {
        // The name has to fit in both forms, as either may be asked for when the record is saved.
        return EncodeName(start, NameForm::Utf16).size() <= kMaxNameUnits &&
               EncodeName(start, NameForm::Legacy).size() <= kMaxNameUnits;
    };
    if (fits(name))
        return name;
    // A character takes at least one unit in either form, so the answer is no longer than the limit.
    size_t longest = 0;
    // From here on `longest` fits and `tooLong` does not. With 40000 characters of two units each,
    // the middles 20000 and 30000 fit, 35000 does not, and the search closes in on 32767, which
    // takes 65534 units.
    size_t tooLong = std::min(name.size(), kMaxNameUnits + 1);
    while (tooLong - longest > 1) {
        const size_t middle = longest + (tooLong - longest) / 2;
        (fits(name.first(middle)) ? longest : tooLong) = middle;
    }
    return name.first(longest);
}

// A name or value that is missing on both sides does not count as equal, so records without a
// value differ even from their own copies.
bool SameFieldData(const FieldData& a, const FieldData& b)
{
    const auto same = [](const std::optional<GlbString>& left, const std::optional<GlbString>& right) {
        return left && right && CGlbChar::strcmp(*left, *right) == 0;
    };
    return a.GetType() == b.GetType() && same(a.GetName(), b.GetName()) && same(a.GetValue(), b.GetValue());
}
