#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <Bvn2D/Region.h>
#include <BvnMath/Matrix.h>
#include <QmkTxt/HostCallback.h>
#include <Windows/Types.h>

struct __DVXDC;
class FRAMEDATA;
class IBavinCmn_Doc;
class WFrame;

/// Four corners of an area, clockwise from the top left.
using Corners = std::array<POINT, 4>;

/// How far the sides of a rectangular frame lean: the bottom edge lies `offset` to the right of the top edge, over
/// `height`. Either being 0 leans nothing.
struct Skew
{
    int32_t offset = 0;
    int32_t height = 0;

    /// Of a rectangular frame; none for any other.
    static Skew Of(const FRAMEDATA& frame);
    bool Leans() const { return offset != 0 && height != 0; }
};

/// Width and height of one device pixel in logical units; 0, 0 without a device context.
SIZE GetLogicalSizeOfDevicePixel(__DVXDC* dc);

/// The rectangle's corners, with the left ones moved by the smaller and the right ones by the larger of the shifts that
/// the skew gives its top and its bottom: the area then covers the leaning rectangle.
Corners WidenRectBySkew(const RECT& rect, Skew skew);

/// The rectangle's corners as the skew leans them: the top ones by the shift at the top, the bottom ones by that at
/// the bottom. Its box is that of WidenRectBySkew.
Corners LeanRectBySkew(const RECT& rect, Skew skew);

/// How an erased area follows the lean of its frame.
enum class SkewCover
{
    /// A row of lines: each line stands where the lean puts its baseline, so the rectangle is widened by the lean over
    /// its height.
    Row,
    /// The rest of a column, the height of many lines: the rectangle leans with the frame, where a widened one would
    /// reach over the next column's text.
    Column,
};

/// Moves corners to logical positions of whole device pixels, and keeps the pixels they land on.
class PixelSnapper
{
public:
    explicit PixelSnapper(__DVXDC* dc) : m_dc(dc) {}

    void operator()(Corners& corners);
    /// Where the corners of the last call lie on the device.
    const Corners& DevicePoints() const { return m_device; }

private:
    __DVXDC* m_dc;
    Corners m_device{};
};

/// In order: with `keepAxis`, where the corners still stand square, the rectangle from the top left to the bottom right
/// corner; else the box around all four.
RECT CornersBounds(const Corners& corners, bool keepAxis);

/// The widened corners, transformed and, when a snapper is given, snapped; `rect` becomes their box, or with `keepAxis`
/// the rectangle from the top left to the bottom right corner.
Corners GetSkewedTransformedBounds(RECT& rect, const MATRIX& matrix, PixelSnapper* snap, Skew skew, bool keepAxis);

/// Where the clip of a device context stood before a background was erased on it.
enum class ClipState : int32_t
{
    /// Nothing is owed: the clip is the one set for the area, or none was touched.
    Polygon = 0,
    /// There was a clip before, which is kept aside.
    Saved = 1,
    /// There was no clip before.
    None = 2,
};

/// Puts the clip region of a device context back as it was when it was saved, at the latest when the guard goes.
class ClipRegionRestorer
{
public:
    ClipRegionRestorer() = default;
    ClipRegionRestorer(const ClipRegionRestorer&) = delete;
    ClipRegionRestorer& operator=(const ClipRegionRestorer&) = delete;
    ~ClipRegionRestorer() { Restore(); }

    /// Remembers the context's clip region. Nothing for a null context.
    void Save(__DVXDC* dc);
    /// Selects the saved region back, or removes the clip; then nothing more is owed.
    void Restore();
    ClipState GetState() const { return m_state; }

private:
    __DVXDC* m_dc = nullptr;
    std::unique_ptr<Bvn2D::Region> m_saved;
    ClipState m_state = ClipState::Polygon;
};

/// The background of a text while one of its areas is erased and drawn again: the host paints what lies under the
/// frame, clipped to the area, and the frame's fill follows, so that they are painted once per redraw. Meanwhile
/// renders on the device context leave the frame background out.
struct CBkGrndDC
{
    /// Sets up over the rectangle of the frame, which then holds the area on the page that was painted. 1 when it did;
    /// 0 without a host or a device context, and while set up already.
    int Begin(__DVXDC* onDC, RECT& area, const WFrame& of, bool artistic, SkewCover cover = SkewCover::Row);
    /// Gives the device context its clip back and makes the object idle.
    void End();
    bool IsSetUpFor(const __DVXDC* other) const { return other && setUpFor == other; }

    TXT_HostCallback callback = nullptr;
    const IBavinCmn_Doc* hostObject = nullptr;
    /// What lines are drawn on while set up; null while idle.
    __DVXDC* dc = nullptr;
    /// The one it was set up for.
    __DVXDC* setUpFor = nullptr;
    /// The area being drawn again, in the frame's space.
    RECT rect{};
    /// What is read of the frame.
    MATRIX transform;
    Skew skew;
    /// The frame is neither skewed nor rotated.
    bool upright = true;
    ClipRegionRestorer clip;

private:
    /// Clips the device context to the area, snapped to its pixels, and leaves the area's box on the page in `area`.
    void ClipToRect(RECT& area, SkewCover cover);
    void PaintBackground(const WFrame& frame, const RECT& page) const;
};

/// Ends a background that was set up, when it goes.
class [[nodiscard]] BackgroundScope
{
public:
    BackgroundScope(CBkGrndDC& background, bool began) : m_background(began ? &background : nullptr) {}
    BackgroundScope(const BackgroundScope&) = delete;
    BackgroundScope& operator=(const BackgroundScope&) = delete;
    ~BackgroundScope()
    {
        if (m_background)
            m_background->End();
    }

    bool Began() const { return m_background != nullptr; }

private:
    CBkGrndDC* m_background;
};
