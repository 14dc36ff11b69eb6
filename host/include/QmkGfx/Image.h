#pragma once

#include <BvnPlatform/Export.h>
#include <QmkGfx/Port.h>

#include <cstdint>
#include <functional>
#include <span>

// Port images (UDIIMG) made from raster images, and their stored forms.

struct RIMAGE;
struct RIPALPHA;
namespace ColorSystem {
struct ColorContext;
}

/// A port image with the raster image's pixels, opaque. Mode 1 is the only mode. Null for a null image or another
/// mode. Destroyed with UDIIMGDestroy.
QMKHOST_API UDIIMG* UDIIMGCreateHeaderFromRIMAGE_Ex(const RIMAGE* image, int32_t mode);
/// The image lets through as much of each pixel as the plane says was painted. False when the sizes differ.
QMKHOST_API bool UDIIMGSetMaskFromHBAVIMG(UDIIMG* image, const RIPALPHA* alpha);
QMKHOST_API void UDIIMGDestroy(UDIIMG* image);

/// The stored forms of an image.
namespace UdiImageFormat {
/// Read and written in one pass: a reader needs no seek backwards and takes exactly the image's bytes.
inline constexpr int32_t kStream = 1;
/// Rows packed in runs, for temporary files.
inline constexpr int32_t kPacked = 4;
} // namespace UdiImageFormat

/// What UDII_ReadImage is asked to read: an image in any stored form.
inline constexpr int32_t kUdiImageType = 18770;

/// Where an image is written. False stops the writing.
using UDIIWriter = std::function<bool(std::span<const uint8_t> bytes)>;

/// Where an image is read from: the bytes read (fewer at the end), a seek to a position (false when it cannot go
/// there), and the position.
struct UDIIReader
{
    std::function<size_t(std::span<uint8_t> bytes)> read;
    std::function<bool(uint64_t position)> seek;
    std::function<uint64_t()> position;
};

/// False for a null image, an unknown format or a refusal of the writer.
QMKHOST_API bool UDII_WriteImage(const UDIIWriter& writer, const UDIIMG* image, int32_t format,
                                 const ColorSystem::ColorContext& colors);
/// Writes the image into the temporary file, over what it held.
QMKHOST_API bool UDII_WriteImage_(uint32_t temporaryFile, const UDIIMG* image, int32_t format);
/// The image read from the reader's position, which is left just after it; null for a damaged or cut image or
/// another type. Destroyed with UDIIMGDestroy.
QMKHOST_API UDIIMG* UDII_ReadImage(const UDIIReader& reader, int32_t type, const ColorSystem::ColorContext& colors);
