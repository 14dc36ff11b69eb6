/*
 * Wraps the plain port device so that each drawing call first makes sure the in-memory image has
 * been loaded, then passes the work on to the base class. One flag, m_prepared, ties the phases
 * together: the first drawing sets it, and the destructor shows the image only if it is set. The
 * end of the device therefore does real work, in a fixed order: the port goes, the image is
 * displayed, then its memory is released. The second half lends out one process-wide pixel buffer,
 * guarded by an atomic flag, and falls back to a separate allocation while that buffer is on loan.
 */
#include "render/RenderDevUDIRIP.h"

#include <BavinCmn/App.h>
#include <Bvn2D/DeviceContext.h>
#include <BvnClr/ColorContext.h>
#include <BvnMath/Rect.h>
#include <QmkGfx/RipPort.h>
#include <QmkRip/Display.h>
#include <QmkRip/Raster.h>
#include <QmkTxt/EditingBitmap.h>

#include <BvnTransient/TransientBitmap.h>

#include <atomic>
#include <utility>
#include <vector>

WRenderDevUDI_RIP::WRenderDevUDI_RIP(UDIPort* port, __DVXDC* dc, bool interruptible, Raster raster)
    : WRenderDevUDI(port, dc, interruptible, true), m_raster(std::move(raster))
{}

WRenderDevUDI_RIP::~WRenderDevUDI_RIP()
{
    // The port puts what it drew into its image as it goes.
    DestroyOwnedPort();
    // A device on which nothing was drawn never set the flag, so it leaves the screen untouched.
    if (m_prepared)
        Display();
    // Display reads the working image, so the image may be destroyed only after it.
    if (m_raster.parameters)
        m_raster.parameters->DestroyWorkImage();
    m_raster.pixels.reset();
    m_raster.parameters.reset();
}

void WRenderDevUDI_RIP::Prepare()
{
    // The exchange comes first in the condition, so the flag is set even when there is nothing to
    // copy. The load is thus tried once, and the destructor still displays what was drawn.
    if (std::exchange(m_prepared, true) || BvnMath::EqualRect(m_raster.workBitmapRect, RECT{}) || !m_raster.pixels)
        return;
    const Transient::CTransientBitmapData work = TXT_DCAndSolidRenderingModeBitmap::GetBitmapDataForWorkBitmap();
    if (!work.HasPixels())
        return;
    SkiaBufferToRIMAGEBuffer(work.GetBits(), m_raster.pixels->GetPixels(), work.GetWidth(), work.GetHeight(),
                             work.GetStride(), m_raster.pixels->GetStride(), m_raster.pixels->GetPixelFormat(),
                             m_raster.workBitmapRect);
}

void WRenderDevUDI_RIP::Display()
{
    RIMAGE* image = m_raster.parameters ? m_raster.parameters->GetWorkingImage() : nullptr;
    __DVXDC* dc = GetDVXDC();
    // The clip box is in page units and the display wants pixels. Right and bottom are then
    // lowered by one: a box that maps to 0 to 100 across is passed as 0 to 99.
    RECT pixels = RectLPtoIDP(dc, m_raster.clipBox);
    --pixels.right;
    --pixels.bottom;

    // The image holds the screen's colours already: the display must not map any of them to others.
    RIPDISPLAY* display = BvnComponent::GetAppInterface().GetRipDisplay();
    RIPCOLORSTATE* state = RIPCreateRS(ColorSystem::ColorContext::GetDisplayColorContext());
    // The display object belongs to the application, not to this device, so its colours are
    // swapped for this one call and put back straight after.
    const auto saved = display->colors;
    display->colors = {CLR_COLORSPEC::MakeInvalid(), CLR_COLORSPEC::MakeInvalid()};
    RIPDisplay(state, display, dc, image, RIPGetAlpha(image), nullptr, pixels, nullptr);
    display->colors = saved;
    RIPDestroyRS(state);
}

bool WRenderDevUDI_RIP::DrawRunChars(const IBvnGlyphRun* const* runs, int16_t count)
{
    Prepare();
    return WRenderDevUDI::DrawRunChars(runs, count);
}

void WRenderDevUDI_RIP::DrawGCPRUN(GCP_RUN& run)
{
    Prepare();
    WRenderDevUDI::DrawGCPRUN(run);
}

bool WRenderDevUDI_RIP::DrawRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                                      const MATRIX* matrix)
{
    Prepare();
    return WRenderDevUDI::DrawRectangle(rect, fill, outline, matrix);
}

bool WRenderDevUDI_RIP::DrawPolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill,
                                    const PLM_OUTLINE* outline, const MATRIX* matrix, bool solid)
{
    Prepare();
    return WRenderDevUDI::DrawPolygon(curve, fill, outline, matrix, solid);
}

bool WRenderDevUDI_RIP::DrawImage(UDIIMG* image, const RECT* imageRect, const RECT* drawingRect, bool transparent)
{
    Prepare();
    return WRenderDevUDI::DrawImage(image, imageRect, drawingRect, transparent);
}

bool WRenderDevUDI_RIP::DrawFrameRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                                           const MATRIX* matrix)
{
    Prepare();
    // Calls this class's own DrawRectangle, which calls Prepare again; the second call returns at
    // once because the flag is set.
    return DrawRectangle(rect, fill, outline, matrix);
}

bool WRenderDevUDI_RIP::DrawFramePolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill,
                                         const PLM_OUTLINE* outline, const MATRIX* matrix)
{
    Prepare();
    return DrawPolygon(curve, fill, outline, matrix, false);
}

void WRenderDevUDI_RIP::LogToDev(int count, const POINT* in, POINT* out)
{
    DvxLPtoDP(GetDVXDC(), count, in, out);
}

void WRenderDevUDI_RIP::DevToLog(int count, const POINT* in, POINT* out)
{
    DvxDPtoLP(GetDVXDC(), count, in, out);
}

bool WRenderDevUDI_RIP::IsAlphaSupported()
{
    return m_raster.parameters && m_raster.parameters->GetAlphaSetting() != 0;
}

// ---- The reusable pixel buffer

namespace {

std::vector<uint8_t>& ReusableBuffer()
{
    static std::vector<uint8_t> buffer;
    return buffer;
}

constexpr int32_t kBitsPerRgb24Pixel = 24;

/// Free while no editing render holds the buffer.
std::atomic<bool> g_bufferFree{true};

/// The front of the reusable buffer, lent to one render; destroying it gives the buffer back.
class ReusableBufferAccessor final : public Bvn2D::IBitmapData
{
public:
    // Does not claim the buffer itself: the caller must already have switched g_bufferFree to
    // false, since the destructor sets it back to true.
    ReusableBufferAccessor(int32_t width, int32_t height, int32_t stride, uint8_t* pixels)
        : m_width(width), m_height(height), m_stride(stride), m_pixels(pixels)
    {}
    ~ReusableBufferAccessor() override { g_bufferFree.exchange(true); }

    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }
    int32_t GetStride() const override { return m_stride; }
    uint8_t* GetPixels() const override { return m_pixels; }
    Bvn2D::PixelFormat GetPixelFormat() const override { return Bvn2D::PixelFormat::Rgb24; }
    int32_t GetBitsPerPixel() const override { return kBitsPerRgb24Pixel; }

private:
    int32_t m_width;
    int32_t m_height;
    int32_t m_stride;
    // Borrowed from the static vector, which must not be resized while this object lives.
    uint8_t* m_pixels;
};

} // namespace

std::unique_ptr<Bvn2D::IBitmapData> TryReuseBuffer(int32_t width, int32_t height)
{
    const int32_t stride = Bvn2D::Rgb24Stride(width);
    // Widened before the multiplication: a stride of 60000 bytes and 40000 rows need 2400000000
    // bytes, more than an int32_t can hold.
    const size_t size = static_cast<size_t>(stride) * height;
    bool free = true;
    // One caller at a time can turn the flag from true to false. A caller that loses does not wait
    // but gets pixels of its own.
    if (!g_bufferFree.compare_exchange_strong(free, false))
        return std::make_unique<Bvn2D::PixelBuffer>(Bvn2D::PixelFormat::Rgb24, width, height, stride);

    // The buffer only grows, so that a render of a smaller area after a larger one allocates nothing.
    std::vector<uint8_t>& buffer = ReusableBuffer();
    // Resizing may move the storage, which is allowed only because the flag is held and no
    // accessor points into it. Bytes left by an earlier render are not cleared.
    if (buffer.size() < size)
        buffer.resize(size);
    return std::make_unique<ReusableBufferAccessor>(width, height, stride, buffer.data());
}
