#pragma once

#include <Bvn2D/DeviceContext.h>
#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

#include <cstdint>

struct __DVXDC;
class IBavinCmn_View;

namespace Transient {

/// Something shown over a view of the drawing.
class QMKHOST_API WBaseObject
{
public:
    virtual ~WBaseObject();
    /// Draws what the object shows on `dc`; false when it could not. One that the manager shows by other means,
    /// such as a surface bitmap, has nothing to draw here and answers true.
    virtual bool Draw(__DVXDC* dc);

    /// Null detaches it.
    void SetCurrentView(IBavinCmn_View* view) { m_view = view; }
    IBavinCmn_View* GetCurrentView() const { return m_view; }
    void Show();
    void Hide() { m_shown = false; }
    bool IsShown() const { return m_shown; }
    /// How often it was shown.
    int64_t GetShowCount() const { return m_shows; }

private:
    IBavinCmn_View* m_view = nullptr;
    bool m_shown = false;
    int64_t m_shows = 0;
};

/// How a marker is filled and edged: a brush colour and one of the stock pens.
struct SurfaceStyle
{
    COLORREF brush = RGB(255, 255, 255);
    int stockPen = Bvn2D::kBlackPen;
    friend constexpr bool operator==(const SurfaceStyle&, const SurfaceStyle&) = default;
};

/// The view's own looks for markers, which tell selected from unselected at a glance.
namespace DefaultSurfaceStyle {
inline constexpr SurfaceStyle kUnselected{RGB(255, 255, 255), Bvn2D::kBlackPen};
inline constexpr SurfaceStyle kSelected{RGB(0, 0, 0), Bvn2D::kWhitePen};
} // namespace DefaultSurfaceStyle

/// A small marker of `size` device pixels centred on a point in the logical units of the context it is drawn on.
class QMKHOST_API Marker : public WBaseObject
{
public:
    Marker(SIZE size, POINT centre, SurfaceStyle style) : m_size(size), m_centre(centre), m_style(style) {}

    SIZE GetSize() const { return m_size; }
    POINT GetCentre() const { return m_centre; }
    SurfaceStyle GetStyle() const { return m_style; }

protected:
    SIZE m_size;
    POINT m_centre;
    SurfaceStyle m_style;
};

class QMKHOST_API Rectangle : public Marker
{
public:
    using Marker::Marker;
    bool Draw(__DVXDC* dc) override;
};

class QMKHOST_API Ellipse : public Marker
{
public:
    using Marker::Marker;
    bool Draw(__DVXDC* dc) override;
};

} // namespace Transient
