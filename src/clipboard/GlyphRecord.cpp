#include "clipboard/GlyphRecord.h"

#include <BvnUtils/Stream.h>

#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"
#include "stylelist/ArchiveStreams.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr uint8_t kCurrentVersion = 2;
/// The version before axes were stored.
constexpr uint8_t kVersionWithoutAxes = 1;

/// The bytes of one axis without its name: tag, flags and four values.
constexpr size_t kAxisFixedBytes = 4 + 4 + 4 * 8;

// Strings take the wide form of an archive.

void PutString(ByteWriter& out, std::u16string_view text)
{
    std::vector<uint8_t> bytes;
    StyleArchive::WriteArchivedString(*BvnUtils::MemStream::Create(bytes), text);
    out.Bytes(bytes);
}

/// Reads the string at the reader's position in the record; nothing, and the reader failed, when it is not there whole.
std::optional<std::u16string> TakeString(std::span<const uint8_t> record, ByteReader& in)
{
    if (!in.Ok())
        return std::nullopt;
    const BvnUtils::Stream rest = BvnUtils::MemStream::Open(record.subspan(in.Position()));
    std::optional<std::u16string> text = StyleArchive::ReadArchivedString(*rest);
    if (!text) {
        in.Fail();
        return std::nullopt;
    }
    in.Skip(static_cast<size_t>(rest->GetPosition()));
    return text;
}

bool ReadFeatures(ByteReader& in, std::vector<BavinOpenType::SFeature>& features)
{
    const uint8_t count = in.U8();
    for (uint8_t i = 0; i < count && in.Ok(); ++i) {
        BavinOpenType::SFeature feature;
        feature.tag = in.U32();
        feature.value = in.U32();
        feature.extra = in.U32();
        if (in.Ok())
            features.push_back(feature);
    }
    return in.Ok();
}

bool ReadAxes(std::span<const uint8_t> record, ByteReader& in, VariableAxisMap& axes)
{
    const uint64_t count = in.U64();
    // A forged count stops at the bytes that are really there.
    for (uint64_t i = 0; i < count && in.Expect(1, kAxisFixedBytes); ++i) {
        VariableAxisValue axis;
        axis.tag = in.U32();
        axis.flags = in.U32();
        axis.value = in.F64();
        axis.defaultValue = in.F64();
        axis.minValue = in.F64();
        axis.maxValue = in.F64();
        std::optional<std::u16string> name = TakeString(record, in);
        if (!name)
            return false;
        axis.name = std::move(*name);
        axes.try_emplace(axis.tag, std::move(axis));
    }
    return in.Ok();
}

} // namespace

std::vector<uint8_t> WriteGlyphRecord(const GlyphRecord& record)
{
    ByteWriter out;
    out.U8(kCurrentVersion);
    out.I32(record.font);
    out.U32(record.style.ToWord());
    PutString(out, record.entry.text);
    out.I32(record.entry.parms.language);
    const size_t features = std::min<size_t>(record.entry.parms.features.size(), std::numeric_limits<uint8_t>::max());
    out.U8(static_cast<uint8_t>(features));
    for (size_t i = 0; i < features; ++i) {
        const BavinOpenType::SFeature& feature = record.entry.parms.features[i];
        out.U32(feature.tag);
        out.U32(feature.value);
        out.U32(feature.extra);
    }
    PutString(out, record.entry.glyphString);
    out.U64(record.axes.size());
    for (const auto& [tag, axis] : record.axes) {
        out.U32(tag);
        out.U32(axis.flags);
        out.F64(axis.value);
        out.F64(axis.defaultValue);
        out.F64(axis.minValue);
        out.F64(axis.maxValue);
        PutString(out, axis.name);
    }
    return out.Take();
}

bool ReadGlyphRecord(std::span<const uint8_t> bytes, GlyphRecord& record)
{
    // A field that is cut off reads as zero, its default, and every field after it is left alone.
    ByteReader in(bytes);
    const uint8_t version = in.U8();
    record.font = in.I32();
    record.style = FONTSTYLE::FromWord(in.U32());
    std::optional<std::u16string> text = TakeString(bytes, in);
    if (!text)
        return false;
    record.entry.text = std::move(*text);
    record.entry.parms.language = in.I32();
    if (!ReadFeatures(in, record.entry.parms.features))
        return false;
    std::optional<std::u16string> glyphString = TakeString(bytes, in);
    if (!glyphString)
        return false;
    record.entry.glyphString = std::move(*glyphString);
    if (version == kVersionWithoutAxes)
        return true;
    return ReadAxes(bytes, in, record.axes);
}
