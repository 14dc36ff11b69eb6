#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

#include <cstdint>
#include <vector>

struct __DVXDC;

namespace Bvn2D {

/// How the pixels of bitmap data are laid out. The values are the platform's.
enum class PixelFormat : int32_t
{
    /// Top-down rows of 32-bit pixels, as a device context's bitmaps hold them.
    PremultipliedRgba32 = 1,
    /// Top-down rows of 24-bit pixels, red, green and blue in that order of bytes, opaque; rows padded to 4 bytes.
    Rgb24 = 2,
};

/// Pixels that someone else owns, seen as rows.
class QMKHOST_API IBitmapData
{
public:
    virtual ~IBitmapData();

    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    /// Bytes from one row to the next.
    virtual int32_t GetStride() const = 0;
    virtual uint8_t* GetPixels() const = 0;
    virtual PixelFormat GetPixelFormat() const = 0;
    virtual int32_t GetBitsPerPixel() const = 0;
};

/// The row stride of 24-bit pixels: three bytes a pixel, rounded up to a multiple of 4.
constexpr int32_t Rgb24Stride(int32_t width)
{
    return (width * 3 + 3) / 4 * 4;
}

/// Bitmap data that owns its pixels, all zero at first.
class QMKHOST_API PixelBuffer final : public IBitmapData
{
public:
    PixelBuffer(PixelFormat format, int32_t width, int32_t height, int32_t stride);

    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }
    int32_t GetStride() const override { return m_stride; }
    uint8_t* GetPixels() const override { return const_cast<uint8_t*>(m_pixels.data()); }
    PixelFormat GetPixelFormat() const override { return m_format; }
    int32_t GetBitsPerPixel() const override;

private:
    PixelFormat m_format;
    int32_t m_width;
    int32_t m_height;
    int32_t m_stride;
    std::vector<uint8_t> m_pixels;
};

} // namespace Bvn2D

/// Draws the data, opaque, over a rectangle of the bitmap selected in the context: the data's pixels from its top
/// left corner land on the rectangle's pixels (device pixels, edges included), as many as both hold. False without a
/// bitmap, for data without pixels or of another format.
QMKHOST_API bool DvxDrawBitmapData(__DVXDC* dc, const Bvn2D::IBitmapData& data, const RECT& pixels);
