#include "clipboard/GlyphRecord.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr uint8_t kCurrentVersion = 2;
/// The version before axes were stored.
constexpr uint8_t kVersionWithoutAxes = 1;

// A wide string: a marker, then its length in UTF-16 units in the shortest form that holds it, then the units.
constexpr uint8_t kWideMarker = 0xFF;
constexpr uint16_t kWideTag = 0xFFFE;
constexpr uint8_t kLongerLength = 0xFF;
constexpr uint16_t kLongestLength = 0xFFFF;
constexpr size_t kByteLengthLimit = 0xFF;
constexpr size_t kWordLengthLimit = 0xFFFE;

class Writer
{
public:
    void U8(uint8_t value) { m_bytes.push_back(value); }
    void U16(uint16_t value) { Little(value, 2); }
    void U32(uint32_t value) { Little(value, 4); }
    void U64(uint64_t value) { Little(value, 8); }
    void F64(double value) { U64(std::bit_cast<uint64_t>(value)); }

    void String(std::u16string_view text)
    {
        U8(kWideMarker);
        U16(kWideTag);
        if (text.size() < kByteLengthLimit) {
            U8(static_cast<uint8_t>(text.size()));
        } else if (text.size() < kWordLengthLimit) {
            U8(kLongerLength);
            U16(static_cast<uint16_t>(text.size()));
        } else {
            U8(kLongerLength);
            U16(kLongestLength);
            U32(static_cast<uint32_t>(text.size()));
        }
        for (const char16_t unit : text)
            U16(unit);
    }

    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    void Little(uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }

    std::vector<uint8_t> m_bytes;
};

/// Reads field by field; the first read that finds too few bytes fails the reader, and every read after it.
class Reader
{
public:
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    bool Ok() const { return m_ok; }
    size_t Left() const { return m_ok ? m_bytes.size() - m_at : 0; }

    bool U8(uint8_t& value) { return Little(value, 1); }
    bool U16(uint16_t& value) { return Little(value, 2); }
    bool U32(uint32_t& value) { return Little(value, 4); }
    bool I32(int32_t& value)
    {
        uint32_t word = 0;
        if (!U32(word))
            return false;
        value = static_cast<int32_t>(word);
        return true;
    }
    bool U64(uint64_t& value) { return Little(value, 8); }
    bool F64(double& value)
    {
        uint64_t bits = 0;
        if (!U64(bits))
            return false;
        value = std::bit_cast<double>(bits);
        return true;
    }

    bool String(std::u16string& text)
    {
        uint8_t marker = 0;
        uint16_t tag = 0;
        if (!U8(marker) || !U16(tag))
            return false;
        if (marker != kWideMarker || tag != kWideTag)
            return Fail();
        uint64_t length = 0;
        if (!Length(length))
            return false;
        // Units that are not there are not waited for.
        if (length > Left() / sizeof(char16_t))
            return Fail();
        text.resize(static_cast<size_t>(length));
        for (char16_t& unit : text) {
            uint16_t value = 0;
            U16(value);
            unit = value;
        }
        return true;
    }

private:
    bool Length(uint64_t& length)
    {
        uint8_t shortLength = 0;
        if (!U8(shortLength))
            return false;
        if (shortLength != kLongerLength) {
            length = shortLength;
            return true;
        }
        uint16_t wordLength = 0;
        if (!U16(wordLength))
            return false;
        if (wordLength != kLongestLength) {
            length = wordLength;
            return true;
        }
        uint32_t longLength = 0;
        if (!U32(longLength))
            return false;
        length = longLength;
        return true;
    }

    template <typename T>
    bool Little(T& value, size_t bytes)
    {
        if (Left() < bytes)
            return Fail();
        uint64_t read = 0;
        for (size_t i = 0; i < bytes; ++i)
            read |= static_cast<uint64_t>(m_bytes[m_at + i]) << (8 * i);
        m_at += bytes;
        value = static_cast<T>(read);
        return true;
    }

    bool Fail()
    {
        m_ok = false;
        return false;
    }

    std::span<const uint8_t> m_bytes;
    size_t m_at = 0;
    bool m_ok = true;
};

/// The bytes of one axis without its name.
constexpr size_t kAxisFixedBytes = 4 + 4 + 4 * 8;

bool ReadFeatures(Reader& in, std::vector<BavinOpenType::SFeature>& features)
{
    uint8_t count = 0;
    if (!in.U8(count))
        return false;
    for (uint8_t i = 0; i < count; ++i) {
        BavinOpenType::SFeature feature;
        if (!in.U32(feature.tag) || !in.U32(feature.value) || !in.U32(feature.extra))
            return false;
        features.push_back(feature);
    }
    return true;
}

bool ReadAxes(Reader& in, VariableAxisMap& axes)
{
    uint64_t count = 0;
    if (!in.U64(count))
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        // A forged count stops at the bytes that are really there.
        if (in.Left() < kAxisFixedBytes)
            return false;
        VariableAxisValue axis;
        in.U32(axis.tag);
        in.U32(axis.flags);
        in.F64(axis.value);
        in.F64(axis.defaultValue);
        in.F64(axis.minValue);
        in.F64(axis.maxValue);
        if (!in.String(axis.name))
            return false;
        axes.try_emplace(axis.tag, std::move(axis));
    }
    return true;
}

} // namespace

std::vector<uint8_t> WriteGlyphRecord(const GlyphRecord& record)
{
    Writer out;
    out.U8(kCurrentVersion);
    out.U32(static_cast<uint32_t>(record.font));
    out.U32(record.style.ToWord());
    out.String(record.entry.text);
    out.U32(static_cast<uint32_t>(record.entry.parms.language));
    const size_t features = std::min<size_t>(record.entry.parms.features.size(), std::numeric_limits<uint8_t>::max());
    out.U8(static_cast<uint8_t>(features));
    for (size_t i = 0; i < features; ++i) {
        const BavinOpenType::SFeature& feature = record.entry.parms.features[i];
        out.U32(feature.tag);
        out.U32(feature.value);
        out.U32(feature.extra);
    }
    out.String(record.entry.glyphString);
    out.U64(record.axes.size());
    for (const auto& [tag, axis] : record.axes) {
        out.U32(tag);
        out.U32(axis.flags);
        out.F64(axis.value);
        out.F64(axis.defaultValue);
        out.F64(axis.minValue);
        out.F64(axis.maxValue);
        out.String(axis.name);
    }
    return out.Take();
}

bool ReadGlyphRecord(std::span<const uint8_t> bytes, GlyphRecord& record)
{
    Reader in(bytes);
    uint8_t version = 0;
    uint32_t style = 0;
    if (!in.U8(version) || !in.I32(record.font) || !in.U32(style))
        return false;
    record.style = FONTSTYLE::FromWord(style);
    if (!in.String(record.entry.text) || !in.I32(record.entry.parms.language) ||
        !ReadFeatures(in, record.entry.parms.features) || !in.String(record.entry.glyphString))
        return false;
    if (version == kVersionWithoutAxes)
        return true;
    return ReadAxes(in, record.axes);
}
