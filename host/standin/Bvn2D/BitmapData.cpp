/*
 * Holds pixel buffers and copies their pixels, unscaled and clipped, into the bitmap of a device
 * context. Each source pixel is first brought into the bitmap's 32-bit form, then stored with full
 * alpha in place of what was there.
 */
#include <Bvn2D/BitmapData.h>
#include <Bvn2D/DeviceContext.h>

#include "DeviceContext.h"

#include <algorithm>
#include <cstring>

namespace Bvn2D {

IBitmapData::~IBitmapData() = default;

// Negative sizes become 0, and the allocation uses the clamped members, so m_stride and m_height
// must be declared before m_pixels.
PixelBuffer::PixelBuffer(PixelFormat format, int32_t width, int32_t height, int32_t stride)
    : m_format(format),
      m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_stride(std::max(stride, 0)),
      m_pixels(static_cast<size_t>(m_stride) * m_height)
{}

int32_t PixelBuffer::GetBitsPerPixel() const
{
    return m_format == PixelFormat::Rgb24 ? 24 : 32;
}

} // namespace Bvn2D

namespace {

constexpr uint32_t kOpaque = 0xFF000000;

/// One pixel of the data in a device context bitmap's form.
uint32_t PixelAt(const Bvn2D::IBitmapData& data, int32_t x, int32_t y)
{
    const uint8_t* row = data.GetPixels() + static_cast<size_t>(y) * data.GetStride();
    if (data.GetPixelFormat() == Bvn2D::PixelFormat::Rgb24) {
        const uint8_t* pixel = row + static_cast<size_t>(x) * 3;
        // The bytes lie in the order blue, green, red: 0x10, 0x20, 0x30 give 0xFF302010.
        return kOpaque | uint32_t{pixel[2]} << 16 | uint32_t{pixel[1]} << 8 | pixel[0];
    }
    uint32_t pixel;
    // Copying the bytes avoids a misaligned read, as a row need not start on a multiple of four.
    std::memcpy(&pixel, row + static_cast<size_t>(x) * 4, sizeof pixel);
    return pixel;
}

bool Readable(const Bvn2D::IBitmapData& data)
{
    const int32_t bytesPerPixel = data.GetPixelFormat() == Bvn2D::PixelFormat::Rgb24 ? 3 : 4;
    const bool known = data.GetPixelFormat() == Bvn2D::PixelFormat::Rgb24 ||
                       data.GetPixelFormat() == Bvn2D::PixelFormat::PremultipliedRgba32;
    // Rows may be padded but not short: five Rgb24 pixels need a stride of at least 15. The
    // product is 64-bit so that a huge width cannot overflow.
    return known && data.GetPixels() && data.GetWidth() > 0 && data.GetHeight() > 0 &&
           int64_t{data.GetStride()} >= int64_t{data.GetWidth()} * bytesPerPixel;
}

} // namespace

// False means no bitmap or unusable data; a rectangle wholly outside the bitmap draws nothing and
// still gives true.
bool DvxDrawBitmapData(__DVXDC* dc, const Bvn2D::IBitmapData& data, const RECT& pixels)
{
    BitmapObject* bitmap = dc ? Bvn2D::DeviceContext::From(dc)->Bitmap() : nullptr;
    if (!bitmap || !Readable(data))
        return false;
    // The rectangle includes its right and bottom edges, hence the + 1. With left 10, right 19, a
    // bitmap 100 wide and data 8 wide, the limit is min(20, 100, 18) = 18, so columns 10 to 17 are
    // written.
    const int64_t right = std::min({int64_t{pixels.right} + 1, int64_t{bitmap->width},
                                    int64_t{pixels.left} + data.GetWidth()});
    const int64_t bottom = std::min({int64_t{pixels.bottom} + 1, int64_t{bitmap->height},
                                     int64_t{pixels.top} + data.GetHeight()});
    for (int64_t y = std::max(pixels.top, 0); y < bottom; ++y) {
        for (int64_t x = std::max(pixels.left, 0); x < right; ++x) {
            const uint32_t opaque = PixelAt(data, static_cast<int32_t>(x - pixels.left),
                                            static_cast<int32_t>(y - pixels.top)) | kOpaque;
            bitmap->pixels[static_cast<size_t>(y) * bitmap->width + x] = opaque;
        }
    }
    return true;
}
