/*
 * Owns a bitmap and a memory context that maps page units onto it, so that a page can be drawn and
 * its pixels then read back or saved as a PNG. The constructor sets up the mapping, with y up on
 * the page and down in the bitmap. Reading bypasses the context and goes to the pixel storage,
 * whose premultiplied colours are converted back on the way out.
 */
#include <control/DeviceContexts.h>

#include <BvnMath/Rounding.h>

#include <control/Ports.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr int32_t kUnitsPerInch = 254000;
constexpr int64_t kLargestSide = 1 << 15;
constexpr uint8_t kOpaque = 255;

// Adding half an inch's units before dividing rounds to the nearest pixel: 4000 units at 96 dots
// give (384000 + 127000) / 254000 = 2, where plain division gives 1.
int64_t PixelsAcross(int64_t length, int32_t dotsPerInch)
{
    return (length * dotsPerInch + kUnitsPerInch / 2) / kUnitsPerInch;
}

struct Pixel
{
    uint8_t red, green, blue, alpha;
};

Pixel PixelIn(HBITMAP bitmap, int32_t x, int32_t y)
{
    const Bvn2D::BitmapBits bits = DvxGetBitmapBits(bitmap);
    if (x < 0 || y < 0 || x >= bits.width || y >= bits.height)
        throw std::out_of_range("no such pixel");
    const uint8_t* at = bits.bits + static_cast<size_t>(y) * bits.stride + static_cast<size_t>(x) * 4;
    return {at[0], at[1], at[2], at[3]};
}

// Adding half of alpha rounds the quotient: 64 at alpha 128 gives (16320 + 64) / 128 = 128. A
// premultiplied value is at most its alpha, so the result fits a byte. Alpha 0 has no colour to
// recover and would divide by zero.
uint8_t Unpremultiply(uint8_t value, uint8_t alpha)
{
    return alpha == 0 ? 0 : static_cast<uint8_t>((value * kOpaque + alpha / 2) / alpha);
}

} // namespace

namespace HostControl {

PageBitmap::PageBitmap(const RECT& page, int32_t dotsPerInch)
{
    const int64_t width = PixelsAcross(int64_t{page.right} - page.left, dotsPerInch);
    const int64_t height = PixelsAcross(int64_t{page.top} - page.bottom, dotsPerInch);
    // The sides are still 64-bit here, so oversized pages are caught before the casts narrow them.
    if (dotsPerInch < 1 || width < 1 || height < 1 || width > kLargestSide || height > kLargestSide)
        throw std::invalid_argument("a page bitmap needs between one pixel and 32768 pixels a side");

    m_bitmap = DvxCreateDIBSection(static_cast<int32_t>(width), static_cast<int32_t>(height));
    m_dc.reset(DvxCreateCompatibleDC(nullptr));
    DvxSelectBitmap(m_dc.get(), m_bitmap);
    DvxSetMapMode(m_dc.get(), Bvn2D::MapMode::Anisotropic);
    DvxSetWindowExt(m_dc.get(), {kUnitsPerInch, kUnitsPerInch});
    // The minus sign flips y. At 96 dots, a point 127000 units below the page's top lands 127000 *
    // 96 / 254000 = 48 pixels down.
    DvxSetViewportExt(m_dc.get(), {dotsPerInch, -dotsPerInch});
    DvxSetWindowOrg(m_dc.get(), {page.left, page.top});
    DvxSetViewportOrg(m_dc.get(), {0, 0});
}

PageBitmap::~PageBitmap()
{
    // DvxDeleteBitmap refuses a bitmap that is still selected, so it is taken out first.
    DvxSelectBitmap(m_dc.get(), nullptr);
    m_dc.reset();
    DvxDeleteBitmap(m_bitmap);
}

int32_t PageBitmap::Width() const
{
    return DvxGetBitmapBits(m_bitmap).width;
}

int32_t PageBitmap::Height() const
{
    return DvxGetBitmapBits(m_bitmap).height;
}

void PageBitmap::Fill(COLORREF color)
{
    const Bvn2D::BitmapBits bits = DvxGetBitmapBits(m_bitmap);
    // Red sits in the lowest byte, which comes first in memory on a little-endian machine, as
    // PixelIn expects.
    const uint32_t pixel = uint32_t{kOpaque} << 24 | uint32_t{GetBValue(color)} << 16 | uint32_t{GetGValue(color)} << 8 |
                           GetRValue(color);
    auto* pixels = reinterpret_cast<uint32_t*>(bits.bits);
    std::fill(pixels, pixels + static_cast<size_t>(bits.width) * bits.height, pixel);
}

COLORREF PageBitmap::ColorAt(int32_t x, int32_t y) const
{
    const Pixel pixel = PixelIn(m_bitmap, x, y);
    return RGB(Unpremultiply(pixel.red, pixel.alpha), Unpremultiply(pixel.green, pixel.alpha),
               Unpremultiply(pixel.blue, pixel.alpha));
}

uint8_t PageBitmap::AlphaAt(int32_t x, int32_t y) const
{
    return PixelIn(m_bitmap, x, y).alpha;
}

// Fully transparent pixels do not count. Partly transparent ones do, whatever their colour, and
// opaque ones count when they differ from the background.
int64_t PageBitmap::CountInked(COLORREF background) const
{
    int64_t inked = 0;
    for (int32_t y = 0; y < Height(); ++y) {
        for (int32_t x = 0; x < Width(); ++x) {
            if (AlphaAt(x, y) == 0)
                continue;
            inked += AlphaAt(x, y) < kOpaque || ColorAt(x, y) != background;
        }
    }
    return inked;
}

POINT PageBitmap::PixelOf(POINT logical) const
{
    POINT pixel;
    DvxLPtoDP(m_dc.get(), 1, &logical, &pixel);
    return pixel;
}

bool PageBitmap::SavePng(const std::filesystem::path& path) const
{
    PortImage image{Width(), Height()};
    image.pixels.reserve(static_cast<size_t>(Width()) * Height());
    for (int32_t y = 0; y < Height(); ++y) {
        for (int32_t x = 0; x < Width(); ++x) {
            const COLORREF color = ColorAt(x, y);
            // The PNG image takes alpha in the top byte, then red, green and blue, with the colour
            // no longer premultiplied.
            image.pixels.push_back(uint32_t{AlphaAt(x, y)} << 24 | uint32_t{GetRValue(color)} << 16 |
                                   uint32_t{GetGValue(color)} << 8 | GetBValue(color));
        }
    }
    return WritePng(image, path.string());
}

} // namespace HostControl
