#include <QmkFnt/FontManager.h>

#include "core/TextImp.h"
#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"
#include "render/RasterImp.h"

#include <array>

namespace {

/// The first stream version that keeps a text's raster override.
constexpr int kFirstStreamWithRasterOverride = 11;

bool WriteBlock(void* context, TEXTIO_Writer writer, int& count, const ByteWriter& block)
{
    const int length = static_cast<int>(block.Size());
    if (!writer(context, block.Data().data(), length, TEXTIO_BlockType::Bytes))
        return false;
    count += length;
    return true;
}

/// Reads a block of `Size` bytes, or nothing when the reader refuses it.
template <size_t Size>
std::optional<std::array<uint8_t, Size>> ReadBlock(void* context, TEXTIO_Reader reader, int* count)
{
    std::array<uint8_t, Size> bytes{};
    if (!reader(context, bytes.data(), static_cast<int>(Size), TEXTIO_BlockType::Bytes))
        return std::nullopt;
    if (count)
        *count += static_cast<int>(Size);
    return bytes;
}

std::optional<int32_t> ReadInt32(void* context, TEXTIO_Reader reader, int* count)
{
    const auto bytes = ReadBlock<4>(context, reader, count);
    if (!bytes)
        return std::nullopt;
    return ByteReader(*bytes).I32();
}

} // namespace

void RasterImp::GetData(int& number, NVK_RipTopAlignStretch& mode) const
{
    number = m_number;
    mode = m_mode;
}

void RasterImp::SetData(int number, NVK_RipTopAlignStretch mode)
{
    m_number = number;
    m_mode = mode;
}

void RasterImp::ClearData()
{
    m_override = NVK_RasterOverRide::None;
    m_number = 0;
    m_mode = NVK_RipTopAlignStretch::None;
}

int RasterImp::GetRasterAntiAlias(NVK_RasterOverRide& rasterOverride, SIZE& size) const
{
    rasterOverride = m_override;
    if (HasSize())
        size = m_size;
    return m_override == NVK_RasterOverRide::None || HasSize();
}

void RasterImp::SetRasterAntiAlias(NVK_RasterOverRide rasterOverride, const SIZE& size)
{
    const bool overridden = rasterOverride != NVK_RasterOverRide::None;
    if (size.cx <= 0 || (overridden && size.cy < 1))
        return;
    const SIZE stored = overridden ? size : kUnsized;
    if (rasterOverride == m_override && stored == m_size)
        return;
    m_override = rasterOverride;
    m_size = stored;
    m_text.ReformatAllText();
}

void RasterImp::ClearRasterAntiAlias()
{
    if (!HasSize())
        return;
    m_size = kUnsized;
    m_text.ReformatAllText();
}

void RasterImp::SetupFontEngineRasterGlobals() const
{
    NVKSetRipRasterData(m_override, m_number, m_mode);
}

void RasterImp::ClearFontEngineRasterGlobals() const
{
    NVKClearRipRasterData();
}

bool RasterImp::SaveToIO(int streamVersion, void* context, TEXTIO_Writer writer, int& count) const
{
    if (streamVersion < kFirstStreamWithRasterOverride)
        return true;
    // Only the low byte of the override is kept; the values in use all fit in it.
    const auto kept = static_cast<uint8_t>(static_cast<int32_t>(m_override));
    ByteWriter overrideByte;
    overrideByte.U8(kept);
    if (!WriteBlock(context, writer, count, overrideByte))
        return false;
    if (kept == 0)
        return true;
    for (const int32_t value : {m_size.cx, m_size.cy}) {
        ByteWriter field;
        field.I32(value);
        if (!WriteBlock(context, writer, count, field))
            return false;
    }
    return true;
}

bool RasterImp::ReadFromIO(int streamVersion, void* context, TEXTIO_Reader reader, int* count)
{
    if (streamVersion < kFirstStreamWithRasterOverride)
        return true;
    const auto overrideByte = ReadBlock<1>(context, reader, count);
    if (!overrideByte)
        return false;
    m_override = static_cast<NVK_RasterOverRide>((*overrideByte)[0]);
    if (m_override == NVK_RasterOverRide::None)
        return true;
    const std::optional<int32_t> width = ReadInt32(context, reader, count);
    if (!width)
        return false;
    m_size.cx = *width;
    const std::optional<int32_t> height = ReadInt32(context, reader, count);
    if (!height)
        return false;
    m_size.cy = *height;
    return true;
}

void RasterImp::CopyFrom(const RasterImp& source)
{
    m_size = source.m_size;
    m_override = source.m_override;
    m_number = source.m_number;
    m_mode = source.m_mode;
}
