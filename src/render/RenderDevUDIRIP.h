#pragma once

#include <Bvn2D/BitmapData.h>
#include <Windows/Types.h>

#include <cstdint>
#include <memory>

#include "render/RenderDevUDI.h"

struct UDI_RIP_PORT_PARAM;

/// Draws on a port that rasterises into an image in memory. The image starts as the part of the screen's work bitmap
/// that the render covers, so the text lands over what the user already sees; when the device goes, the image is shown
/// on the device context with its alpha.
class WRenderDevUDI_RIP final : public WRenderDevUDI
{
public:
    /// What the raster path of an editing render hands to its device.
    struct Raster
    {
        std::shared_ptr<UDI_RIP_PORT_PARAM> parameters;
        /// The pixels of the port's working image.
        std::unique_ptr<Bvn2D::IBitmapData> pixels;
        /// Of the device context when the device was made, in page units.
        RECT clipBox{};
        /// The part of the work bitmap that the render covers; all zero when it does not start from it.
        RECT workBitmapRect{};
    };

    WRenderDevUDI_RIP(UDIPort* port, __DVXDC* dc, bool interruptible, Raster raster);
    ~WRenderDevUDI_RIP() override;

    bool DrawRunChars(const IBvnGlyphRun* const* runs, int16_t count) override;
    void DrawGCPRUN(GCP_RUN& run) override;
    bool DrawRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                       const MATRIX* matrix) override;
    bool DrawPolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                     const MATRIX* matrix, bool solid) override;
    bool DrawImage(UDIIMG* image, const RECT* imageRect, const RECT* drawingRect, bool transparent) override;
    bool DrawFrameRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                            const MATRIX* matrix) override;
    bool DrawFramePolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                          const MATRIX* matrix) override;

    /// A display, whatever the port says of itself.
    IBvnGlyphRun::ERenderDevType GetRenderDevType() override { return IBvnGlyphRun::DisplayDevice; }
    /// Through the device context: the port maps onto its image.
    void LogToDev(int count, const POINT* in, POINT* out) override;
    void DevToLog(int count, const POINT* in, POINT* out) override;
    bool IsAlphaSupported() override;

private:
    /// Loads the working image before the first drawing.
    void Prepare();
    void Display();

    Raster m_raster;
    bool m_prepared = false;
};

/// Pixels for the working image of a raster editing render: the process's one reusable buffer when it is free, else a
/// buffer of its own. Rows of 24-bit pixels.
std::unique_ptr<Bvn2D::IBitmapData> TryReuseBuffer(int32_t width, int32_t height);
