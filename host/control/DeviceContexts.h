#pragma once

#include <Bvn2D/DeviceContext.h>
#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

#include <cstdint>
#include <filesystem>

namespace HostControl {

/// A device context over a bitmap of its own, mapped as a host maps a page: logical units are 254000ths of an inch
/// with y up, and the page rectangle fills the bitmap.
class QMKHOST_API PageBitmap
{
public:
    /// Throws `std::invalid_argument` for a page or resolution that gives no pixel or too many.
    PageBitmap(const RECT& page, int32_t dotsPerInch);
    PageBitmap(const PageBitmap&) = delete;
    PageBitmap& operator=(const PageBitmap&) = delete;
    ~PageBitmap();

    __DVXDC* DC() const { return m_dc.get(); }
    HBITMAP Bitmap() const { return m_bitmap; }
    int32_t Width() const;
    int32_t Height() const;

    /// Every pixel opaque in that colour, as paper.
    void Fill(COLORREF color);
    /// The colour seen with the pixel's coverage undone; black where nothing was drawn.
    COLORREF ColorAt(int32_t x, int32_t y) const;
    uint8_t AlphaAt(int32_t x, int32_t y) const;
    /// Pixels whose colour differs from `background`, or all drawn ones for a transparent bitmap.
    int64_t CountInked(COLORREF background) const;
    /// The pixel nearest to a point of the page.
    POINT PixelOf(POINT logical) const;

    /// A PNG file of eight bits a channel. False when it cannot be written.
    bool SavePng(const std::filesystem::path& path) const;

private:
    Bvn2D::DCPtr m_dc;
    HBITMAP m_bitmap = nullptr;
};

/// The density, in dots an inch, that every device context reports of the screen its window is on, until it is set
/// again. A page bitmap's own resolution is its zoom, not this.
QMKHOST_API void SetScreenDotsPerInch(int32_t dots);
QMKHOST_API int32_t GetScreenDotsPerInch();

/// Puts the windows on a screen of that density until the scope is left.
class [[nodiscard]] ScopedScreenDotsPerInch
{
public:
    explicit ScopedScreenDotsPerInch(int32_t dots) : m_saved(GetScreenDotsPerInch()) { SetScreenDotsPerInch(dots); }
    ScopedScreenDotsPerInch(const ScopedScreenDotsPerInch&) = delete;
    ScopedScreenDotsPerInch& operator=(const ScopedScreenDotsPerInch&) = delete;
    ~ScopedScreenDotsPerInch() { SetScreenDotsPerInch(m_saved); }

private:
    int32_t m_saved;
};

} // namespace HostControl
