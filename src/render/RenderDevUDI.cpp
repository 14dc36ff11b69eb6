/*
 * Sets up a drawing port for text, chooses the render passes, and brackets each frame. BeginFrame
 * takes the host's frame data and opens a text object, EndFillOutlGroup closes a group within it,
 * and EndFrame closes the object and draws the graphics queued meanwhile. Between the two, m_frame
 * points to the caller's own frame data, which must therefore outlive the frame. EndFrame then
 * resets the paint, rectangles and queue that the frame's calls share.
 */
#include "render/RenderDevUDI.h"

#include <BvnMath/Rect.h>

#include "render/RenderMgr.h"

#include <array>
#include <cmath>
#include <utility>

using QmkTxt::RenderLayer;

namespace {

/// Text that shows neither fill nor outline is drawn in half black while the user edits it.
constexpr uint8_t kUnpaintedBlackPercent = 50;

bool IsSecondaryType(int32_t type)
{
    return type == UdiPortType::kSecondary || type == UdiPortType::kSecondaryPreview ||
           type == UdiPortType::kSecondaryExport || type == UdiPortType::kSecondaryProof;
}

bool Succeeded(UDI_RC rc)
{
    return rc == UDI_RC::Ok;
}

} // namespace

WRenderDevUDI::WRenderDevUDI(UDIPort* port, __DVXDC* dc, bool interruptible, bool ownsPort)
    : m_port(port), m_dc(dc), m_ownsPort(ownsPort), m_maskColor(CLR_COLORSPEC::MakeBlack(false)),
      m_interruptible(interruptible)
{
    m_unpaintedFill = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeCMYK(0, 0, 0, kUnpaintedBlackPercent));
    ResetFrameState();
    const int32_t type = UDIGetPortType(port);
    // A port of another type also counts as a display when it answers that it takes rasters.
    m_displayPort = type == UdiPortType::kDisplay || UDIRequest(port, UdiRequest::kTakesRasters, nullptr, nullptr);
    m_secondaryPort = IsSecondaryType(type);
}

WRenderDevUDI::~WRenderDevUDI()
{
    DestroyOwnedPort();
}

// The pointer is cleared as the port is destroyed, so a derived class may call this early and the
// destructor then finds nothing left to do. A port that is not owned is left alone.
void WRenderDevUDI::DestroyOwnedPort()
{
    if (m_ownsPort && m_port)
        UDIDestroyPort(std::exchange(m_port, nullptr));
}

void WRenderDevUDI::ResetFrameState()
{
    m_frame = nullptr;
    m_attributes.Clear();
    m_groupRect = m_savedRect = RECT{};
    m_runFill.Clear();
    m_runOutline.SetToNoOutline();
    m_graphics = {};
}

void WRenderDevUDI::SetRenderMgr(RenderMgr* manager)
{
    m_manager = manager;
    if (!manager)
        return;
    // A port that strokes underlines or paints character backgrounds itself gets none from us.
    manager->SetLayerEnabled(RenderLayer::Underlines, !UDICanDoEffect(m_port, UdiEffect::kUnderlines, nullptr));
    manager->SetLayerEnabled(RenderLayer::CharacterBackground,
                             !UDICanDoEffect(m_port, UdiEffect::kBackgrounds, nullptr));
}

// The order of the questions matters: wireframe overrides whatever the port can do, and a port
// that cannot do back outlines gets three passes without being asked about the rest. One that does
// back outlines but not all outlines gets two steps, the back and then the rest.
QmkTxt::IRenderDev::RenderPassType WRenderDevUDI::GetRenderPassType()
{
    if (!m_port)
        return RenderPassType::OnePass;
    if (m_wireframe)
        return RenderPassType::EveryLineFilled;
    if (!UDICanDoEffect(m_port, UdiEffect::kBackOutlines, nullptr))
        return RenderPassType::ThreePasses;
    return UDICanDoEffect(m_port, UdiEffect::kAllOutlines, nullptr) ? RenderPassType::OnePass
                                                                    : RenderPassType::BackThenRest;
}

void WRenderDevUDI::SetRenderAsWireframe(bool on)
{
    m_wireframe = on;
    SetRenderAsMask(m_mask);
}

// The mask fill depends on both the switch and the colour, so SetMaskColor comes through here
// again. Colour first or switch first gives the same fill; with the mask off it is black.
void WRenderDevUDI::SetRenderAsMask(bool on)
{
    m_mask = on;
    m_maskFill = PLM_FILL::MakeUniform(on ? m_maskColor : CLR_COLORSPEC::MakeBlack(false));
}

void WRenderDevUDI::SetMaskColor(const CLR_COLORSPEC& color)
{
    m_maskColor = color;
    SetRenderAsMask(m_mask);
}

// The corners are joined in the order given, so they must run around the rectangle and not across
// it.
bool WRenderDevUDI::AddClipRect(const POINT corners[4])
{
    if (!m_port)
        return false;
    // The four corners and the first again, as one closed polygon.
    const std::array<POINT, 5> points{corners[0], corners[1], corners[2], corners[3], corners[0]};
    const std::array<QmkCrv::NodeType, 5> types{QmkCrv::Node::kClosedStart, QmkCrv::Node::kLineTo,
                                                QmkCrv::Node::kLineTo, QmkCrv::Node::kLineTo,
                                                QmkCrv::Node::kClosingLine};
    const UDIRGN region{UDIRGN::kPolygon, static_cast<int32_t>(points.size()), points.data(), types.data()};
    constexpr int32_t kOnlyMode = 1;
    constexpr int32_t kPageUnits = 1;
    return Succeeded(UDIAddClippingRegion(m_port, region, kOnlyMode, kPageUnits));
}

bool WRenderDevUDI::RemoveClipRegion()
{
    return m_port && Succeeded(UDIRemoveLastClippingRegion(m_port));
}

RECT WRenderDevUDI::GetClipBox()
{
    RECT box{};
    if (m_port)
        UDIGetClipBox(m_port, box);
    return box;
}

bool WRenderDevUDI::BeginFrame(const FrameInfo* frame, const RECT& extent)
{
    // The cast gives null for a null frame and for frame data of another kind, and both are
    // refused before any state changes.
    const auto* own = dynamic_cast<const FrameInfoUDI*>(frame);
    if (!m_port || !own)
        return false;
    m_frame = own;
    m_groupRect = extent;
    // Reads m_frame, so it has to come after the assignment above.
    RebuildDisplayAttributes();
    const UDITEXTINFO info{0, static_cast<int32_t>(own->rasterOverride), own->overflow ? 1 : 0};
    return Succeeded(UDIBeginTextObject(m_port, info));
}

// Starts from the host's attributes and puts the device's own run fill and outline in the place of
// theirs.
void WRenderDevUDI::RebuildDisplayAttributes()
{
    m_attributes = m_frame->attributes;
    m_attributes.SetSimpleFill(&m_runFill);
    m_attributes.SetSimpleOutline(&m_runOutline);
}

bool WRenderDevUDI::EndFillOutlGroup(const IBvnGlyphRun*)
{
    if (!Usable())
        return false;
    const bool done = Succeeded(UDIEndTextGroup(m_port));
    // The rectangle goes back to the saved one even when the port reports a failure.
    m_groupRect = m_savedRect;
    return done;
}

bool WRenderDevUDI::EndFrame()
{
    if (!Usable())
        return false;
    const bool done = Succeeded(UDIEndTextObject(m_port));
    // Queued graphics wait until the text object is closed, and are dropped when closing fails.
    // They must be drawn before the reset, which empties the queue and clears m_frame.
    if (done && !m_graphics.empty())
        RenderGraphicsQueue(m_port, m_frame, m_graphics);
    ResetFrameState();
    return done;
}

// Display is tested first, so a secondary port that takes rasters is reported as a display.
IBvnGlyphRun::ERenderDevType WRenderDevUDI::GetRenderDevType()
{
    if (m_displayPort)
        return IBvnGlyphRun::DisplayDevice;
    return m_secondaryPort ? IBvnGlyphRun::SecondaryDevice : IBvnGlyphRun::OtherDevice;
}

// Maps two device points one pixel apart to the page and takes the distance on each axis. The
// absolute value is needed where an axis runs the other way: (100, 200) and (103, 197) give 3 by
// 3.
void WRenderDevUDI::GetLogicalPixelSize(double& x, double& y)
{
    const BvnMath::Vector device[2] = {{0, 0}, {1, 1}};
    BvnMath::Vector page[2];
    UDIDevToLog(m_port, 2, device, page);
    x = std::abs(page[1].x - page[0].x);
    y = std::abs(page[1].y - page[0].y);
}

void WRenderDevUDI::LogToDev(int count, const POINT* in, POINT* out)
{
    UDILogToDev(m_port, count, in, out);
}

void WRenderDevUDI::DevToLog(int count, const POINT* in, POINT* out)
{
    UDIDevToLog(m_port, count, in, out);
}

// Follows the reported type, so ports that merely take rasters combine runs as well.
bool WRenderDevUDI::GetShouldCombineRunsAccrossLines()
{
    return GetRenderDevType() == IBvnGlyphRun::DisplayDevice;
}
