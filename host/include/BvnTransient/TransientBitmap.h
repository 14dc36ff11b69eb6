#pragma once

#include <BvnPlatform/Export.h>
#include <BvnTransient/BaseObject.h>
#include <Windows/Types.h>

#include <cstdint>
#include <optional>

namespace Transient {

/// The edge that a transient surface is drawn with.
enum class SurfacePen : int32_t
{
    LightBlue
};

namespace DefaultSurfaceStyle {
inline constexpr SurfacePen kLightBluePen = SurfacePen::LightBlue;
}

/// Pixels borrowed from their owner: top-down rows of 32-bit pixels.
class QMKHOST_API CTransientBitmapData
{
public:
    CTransientBitmapData() = default;
    /// `owner` tells whose pixels they stay; the data never frees them.
    static CTransientBitmapData WrapBuffer(int32_t width, int32_t height, int32_t stride, uint8_t* bits, int owner);

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetStride() const { return m_stride; }
    uint8_t* GetBits() const { return m_bits; }
    bool HasPixels() const { return m_bits && m_width > 0 && m_height > 0; }

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_stride = 0;
    uint8_t* m_bits = nullptr;
};

/// The part of a surface that is put on the screen, in its pixels.
struct ClippingRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const ClippingRect&, const ClippingRect&) = default;
};

/// A surface of pixels shown over the view, of which only the clipping rectangle reaches the screen.
class QMKHOST_API CSurfaceBitmap : public WBaseObject
{
public:
    const std::optional<ClippingRect>& GetClippingRect() const { return m_clip; }
    void SetClippingRect(const ClippingRect& clip) { m_clip = clip; }
    void ClearClippingRect() { m_clip.reset(); }
    /// Where its top left pixel lies on the page, in page units.
    void SetPosition(POINT position) { m_position = position; }
    POINT GetPosition() const { return m_position; }

    /// The smallest rectangle that holds both.
    static ClippingRect UnionClippingRects(const ClippingRect& a, const ClippingRect& b);
    /// From a rectangle of device pixels whose edges are all inside it.
    static ClippingRect DPRectToClippingRect(const RECT& pixels);

private:
    std::optional<ClippingRect> m_clip;
    POINT m_position{};
};

/// A surface over pixels that the host does not own.
class QMKHOST_API TransientBitmap : public CSurfaceBitmap
{
public:
    explicit TransientBitmap(SurfacePen pen) : m_pen(pen) {}

    SurfacePen GetPen() const { return m_pen; }
    /// Empty data takes the pixels away.
    void UpdateBitmap(const CTransientBitmapData& data) { m_data = data; }
    const CTransientBitmapData& GetBitmapData() const { return m_data; }
    /// Pixels are in use: the host's data pointer is set.
    bool HasHostData() const { return m_data.GetBits() != nullptr; }
    /// The next showing copies every pixel again.
    void SetForceBlt(bool force) { m_forceBlt = force; }
    bool GetForceBlt() const { return m_forceBlt; }
    /// Has the whole view painted again, this surface with it.
    void DoForceRedraw() { ++m_forcedRedraws; }
    int64_t GetForcedRedrawCount() const { return m_forcedRedraws; }

    /// Fields that the host keeps for its callers, and reads no further.
    int32_t hostValue = 0;
    bool layerFlag = false;
    /// Drawing it forces a redraw of the view instead of showing it.
    bool redrawWhenDrawn = false;
    /// Someone asked for the surface to be refreshed.
    bool refreshRequested = false;

private:
    SurfacePen m_pen;
    CTransientBitmapData m_data;
    bool m_forceBlt = false;
    int64_t m_forcedRedraws = 0;
};

} // namespace Transient
