/*
 * Keeps the raster settings of a text, an override with its size and a number with its mode, and
 * passes them to the font engine and the text stream. Changing the override or size through the
 * anti-alias setters reformats the whole text; the other ways of changing settings only store
 * them. Saving and reading must keep the same layout: one override byte, then width and height
 * unless that byte is zero.
 */
#include <QmkFnt/FontManager.h>

#include "core/TextImp.h"
#include "persist/ByteWriter.h"
#include "persist/TextStream.h"
#include "render/RasterImp.h"

#include <span>

namespace {

/// The first stream version that keeps a text's raster override.
constexpr int kFirstStreamWithRasterOverride = 11;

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

// False means an override without a size. `size` is written only when there is one, so the
// caller's value otherwise stays.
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
    // The width must be positive even when the override is None; the height counts only with an
    // override.
    if (size.cx <= 0 || (overridden && size.cy < 1))
        return;
    const SIZE stored = overridden ? size : kUnsized;
    // Setting the same values again must not cost a reformat of the whole text.
    if (rasterOverride == m_override && stored == m_size)
        return;
    m_override = rasterOverride;
    m_size = stored;
    m_text.ReformatAllText();
}

// Only the size goes; the override stays set, and UseRasterFormatDC then answers false.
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
    TextStreamWriter out(context, writer, &count);
    if (!out.Raw(overrideByte))
        return false;
    return kept == 0 || (out.I32(m_size.cx) && out.I32(m_size.cy));
}

bool RasterImp::ReadFromIO(int streamVersion, void* context, TEXTIO_Reader reader, int* count)
{
    if (streamVersion < kFirstStreamWithRasterOverride)
        return true;
    TextStreamReader in(context, reader, count);
    uint8_t overrideByte = 0;
    if (!in.Raw(std::span(&overrideByte, 1)))
        return false;
    // Stored before the size is read, so a false from here on leaves the settings partly replaced.
    // Without an override no size follows, and the old m_size stays.
    m_override = static_cast<NVK_RasterOverRide>(overrideByte);
    if (m_override == NVK_RasterOverRide::None)
        return true;
    const std::optional<int32_t> width = in.I32();
    if (!width)
        return false;
    m_size.cx = *width;
    const std::optional<int32_t> height = in.I32();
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
