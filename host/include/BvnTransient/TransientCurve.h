#pragma once

#include <BvnPlatform/Export.h>
#include <BvnTransient/BaseObject.h>
#include <BvnTransient/TransientBitmap.h>
#include <QmkCrv/Polycurve.h>

#include <cstdint>

namespace Transient {

/// The stock dotted pens of curves shown over the drawing.
enum class DottedPen : int32_t
{
    Primary,
    Secondary,
};

QMKHOST_API DottedPen GetPrimaryColorDottedPen();
QMKHOST_API DottedPen GetSecondaryColorDottedPen();

/// A line shown over the drawing, in the logical units of the context it is drawn on.
class QMKHOST_API Curve : public WBaseObject
{
public:
    /// In device pixels; 0 draws as 1.
    void SetOutlineWidth(int32_t width) { m_outlineWidth = width; }
    int32_t GetOutlineWidth() const { return m_outlineWidth; }

private:
    int32_t m_outlineWidth = 0;
};

class QMKHOST_API TransientCurve : public Curve
{
public:
    explicit TransientCurve(SurfacePen surface) : m_surface(surface) {}

    /// Strokes the curve in dots of its pen, curved parts as straight lines, on whole pixels.
    bool Draw(__DVXDC* dc) override;

    SurfacePen GetSurfacePen() const { return m_surface; }
    /// The second argument asks for the pen to be applied at once.
    void SetPen(DottedPen pen, bool /*apply*/) { m_pen = pen; }
    DottedPen GetPen() const { return m_pen; }
    /// Drawn again at the next update even when nothing seems to have changed.
    void SetForceDirty(bool dirty) { m_forceDirty = dirty; }
    bool IsForceDirty() const { return m_forceDirty; }
    /// How long the host waits before showing the curve, in milliseconds.
    void SetDisplayDelay(int32_t delay) { m_displayDelay = delay; }
    int32_t GetDisplayDelay() const { return m_displayDelay; }

    /// The second argument asks for the old curve's area to be redrawn.
    void UpdateCurve(const QmkCrv::Polycurve& curve, bool /*invalidate*/) { m_curve = curve; }
    const QmkCrv::Polycurve& GetCurve() const { return m_curve; }

private:
    SurfacePen m_surface;
    DottedPen m_pen = DottedPen::Primary;
    bool m_forceDirty = false;
    int32_t m_displayDelay = 0;
    QmkCrv::Polycurve m_curve;
};

} // namespace Transient
