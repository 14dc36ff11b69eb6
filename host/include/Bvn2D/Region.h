#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

#include <memory>

struct __DVXDC;
class SkRegion;

namespace Bvn2D {

// What a region or a clip box holds. The values are the platform's.
/// A region that was never made, or that the call failed on.
inline constexpr int kErrorRegion = 0;
/// Holds no pixel.
inline constexpr int kNullRegion = 1;
/// One rectangle.
inline constexpr int kSimpleRegion = 2;
/// More than one rectangle.
inline constexpr int kComplexRegion = 3;

/// A set of device pixels.
class QMKHOST_API Region
{
public:
    Region();
    Region(const Region& other);
    Region& operator=(const Region& other);
    ~Region();

    /// The pixels from the left and top edges up to, not including, the right and bottom ones.
    bool CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
    /// The inside of a closed polygon, told by kAlternate or kWinding. False, and nothing changes, for fewer than three
    /// points.
    bool CreatePolygonRgn(const POINT* points, int count, int fillMode);

    /// kErrorRegion until made, then kNullRegion, kSimpleRegion or kComplexRegion. A region that holds no pixel
    /// answers 0, like one never made, so that an empty saved clip means no clip.
    int GetType() const;
    /// The pixels' box; all zeros when it holds none.
    RECT GetBox() const;
    bool Contains(POINT pixel) const;

    const SkRegion& GetSkRegion() const { return *m_region; }
    void SetSkRegion(const SkRegion& region);

private:
    std::unique_ptr<SkRegion> m_region;
    bool m_made = false;
};

} // namespace Bvn2D

/// Copies the context's clip region into `region`. 1 when it has one, 0 when it has none (the region is left as it
/// is), -1 for a null context.
QMKHOST_API int DvxGetClipRegion(__DVXDC* dc, Bvn2D::Region& region);
/// Makes a copy of the region the clip region, in place of the one before; null takes the clip away. Answers the type
/// of the new clip, or kErrorRegion for a null context.
QMKHOST_API int DvxSelectClipRgn(__DVXDC* dc, const Bvn2D::Region* region);
/// The box of what can be drawn on, in logical coordinates and in the engine's order (y up: top >= bottom). Without a
/// clip region it is the whole surface. Answers the type of what can be drawn on, or kErrorRegion for a null
/// context, when the box is all zeros.
QMKHOST_API int DvxGetClipBox(__DVXDC* dc, RECT& box);
