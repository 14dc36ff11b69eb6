#pragma once

#include <memory>

#include <Bvn2D/Region.h>
#include <QmkTxt/Frame.h>
#include <QmkTxt/HostCallback.h>
#include <Windows/Types.h>

struct __DVXDC;
class IBavinCmn_Doc;

/// Where the clip of a device context stood before a background was erased on it.
enum class ClipState : int32_t
{
    /// Clipped to the polygon of the area being erased.
    Polygon = 0,
    /// There was a clip before, which is kept aside.
    Saved = 1,
    /// There was no clip before.
    None = 2,
};

/// The background of a text while one line of it is erased and drawn again: the host paints what lies under the frame,
/// clipped to the area, so that the frame's own fill is painted once per redraw.
struct CBkGrndDC
{
    TXT_HostCallback callback = nullptr;
    const IBavinCmn_Doc* hostObject = nullptr;
    /// Null while idle.
    __DVXDC* dc = nullptr;
    /// The one it was set up for.
    __DVXDC* setUpFor = nullptr;
    /// The area being drawn again.
    RECT rect;
    FRAMEDATA frame;
    /// The frame is neither skewed nor rotated.
    bool upright = true;
    ClipState clipState = ClipState::Polygon;
    std::unique_ptr<Bvn2D::Region> savedClip;
};
