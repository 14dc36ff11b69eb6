#pragma once

#include <Bvn2D/DeviceContext.h>
#include <BvnMath/Angle.h>
#include <BvnMath/Matrix.h>

#include <SkCanvas.h>
#include <SkColor.h>
#include <SkMatrix.h>
#include <SkRegion.h>

#include <memory>
#include <optional>
#include <vector>

struct BitmapObject
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    __DVXDC* selectedIn = nullptr;
};

struct BrushObject
{
    COLORREF color = 0;
    bool stock = false;
    /// How many contexts and saved states hold it. Stock brushes are shared by every thread, and not counted.
    int selections = 0;

    void Hold()
    {
        if (!stock)
            ++selections;
    }
    void LetGo()
    {
        if (!stock)
            --selections;
    }
};

struct PenObject
{
    COLORREF color = 0;
    bool drawsNothing = false;
};

namespace Bvn2D {

/// Logical coordinates to pixels and back.
struct Mapping
{
    MapMode mode = MapMode::Pixels;
    SIZE windowExtent{1, 1};
    SIZE viewportExtent{1, 1};
    POINT windowOrigin{};
    POINT viewportOrigin{};

    /// From logical coordinates to pixels.
    MATRIX ToDeviceMatrix() const;
    SkMatrix ToDevice() const;
    BvnMath::Vector ToDevice(BvnMath::Vector logical) const;
    BvnMath::Vector ToLogical(BvnMath::Vector pixel) const;
};

/// What DvxSaveDC keeps.
struct DrawingState
{
    Mapping mapping;
    /// None: the whole surface.
    std::optional<SkRegion> clip;
    int backgroundMode = kOpaque;
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
};

class DeviceContext final : public __DVXDC
{
public:
    /// Over the host's canvas, or, without one, a memory context.
    DeviceContext(SkCanvas* hostCanvas, int32_t width, int32_t height);
    ~DeviceContext() override;

    static DeviceContext* From(__DVXDC* dc) { return static_cast<DeviceContext*>(dc); }

    SkCanvas* getSkCanvas() override { return m_canvas; }
    HDC getDvxHDC() override { return reinterpret_cast<HDC>(this); }

    DrawingState& State() { return m_state; }
    std::vector<DrawingState>& Saved() { return m_saved; }

    /// The surface in pixels.
    SkIRect Bounds() const { return SkIRect::MakeWH(m_width, m_height); }
    HBITMAP SelectBitmap(HBITMAP bitmap);
    HBITMAP Bitmap() const { return m_bitmap; }
    HBRUSH SelectBrush(HBRUSH brush);
    /// Puts the state's clip region on the canvas, in place of the one before.
    void ApplyClip();

private:
    void UseCanvas(SkCanvas* canvas);

    DrawingState m_state;
    std::vector<DrawingState> m_saved;
    int32_t m_width = 0;
    int32_t m_height = 0;
    SkCanvas* m_canvas = nullptr;
    int m_unclippedSaveCount = 0;
    HBITMAP m_bitmap = nullptr;
    std::unique_ptr<SkCanvas> m_bitmapCanvas;
};

/// The colour of a COLORREF, opaque.
SkColor ToSkColor(COLORREF color);

} // namespace Bvn2D
