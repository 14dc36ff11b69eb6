#pragma once

#include <QmkGfx/Port.h>
#include <QmkGfx/TextStream.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace HostControl {

/// The port calls that a port logs, and whose answers can be set.
enum class PortCall
{
    Request,
    CanDoEffect,
    GetClipBox,
    SetColorContexts,
    SetProofColorSettings,
    AddClippingRegion,
    RemoveClippingRegion,
    AddGlobalTransfo,
    RemoveGlobalTransfo,
    PushMappingMode,
    PopMappingMode,
    BeginTextObject,
    EndTextObject,
    BeginTextGroup,
    EndTextGroup,
    ObjectConductor,
    DrawChars,
    SimpleGlyphs,
    PolyCurve,
    DrawImage,
    BeginTextStream,
    EndTextStream,
    BeginParagraph,
    CharInfo,
    Characters,
    EndParagraph,
    SimpleText,
};

/// A copy of the paint of a group, a shape or a font-style message, as it was during the call.
struct PortPaint
{
    std::optional<PLM_FILL> fill;
    std::optional<PLM_OUTLINE> outline;
    std::optional<PLM_LENS> lens;
    std::optional<MATRIX> fillTransform;
    std::optional<UDILINKRECORD> link;
};

/// A copy of what one call was given.
struct PortEvent
{
    PortCall call{};
    UDI_RC answer = UDI_RC::Ok;
    /// The request, effect, message or count.
    int32_t number = 0;
    /// A group's extent, a shape's bounds, an image's destination.
    RECT rect{};
    /// A group's transform, a message's character transform, a pushed transform.
    MATRIX transform;
    PortPaint paint;
    UDITEXTINFO textInfo{};
    // A font-style message or a run of simple glyphs.
    uint32_t typeNum = 0;
    uint32_t style = 0;
    int32_t size = 0;
    int32_t angle = 0;
    std::vector<opentype_feature_record> features;
    std::vector<std::pair<uint32_t, VariableAxisValue>> axes;
    // Glyphs, shapes, clip regions and the characters of a text stream.
    std::vector<CGlbChar> glyphs;
    std::vector<POINT> points;
    std::vector<QmkCrv::NodeType> types;
    std::vector<int32_t> styles;
    std::vector<PLM_TXT_FITTEXTSHIFT> shifts;
    /// A character style, with copies of the paint it points to in `paint` and the strings below.
    std::optional<PLM_TXT_CharInfo> charInfo;
    std::u16string anchor;
    std::u16string hotLink;
    std::u16string fieldName;
    std::u16string fieldValue;
};

/// What a test port answers, and what it paints on.
struct PortSetup
{
    int32_t type = UdiPortType::kDisplay;
    bool takesRasters = false;
    std::set<int32_t> effects;
    /// Calls that are not here answer Ok.
    std::map<PortCall, UDI_RC> answers;
    /// What UDIGetClipBox answers before any clip is pushed; empty is unknown.
    RECT clipBox{};
    /// The raster painted on, in pixels, and the page rectangle it shows. No raster without a size.
    int32_t width = 0;
    int32_t height = 0;
    RECT page{};
};

/// Pixels as 0xAARRGGBB, row by row from the top.
struct PortImage
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

/// A port that logs every call, answers as set and paints on a raster of its own. Destroyed by UDIDestroyPort.
QMKHOST_API UDIPort* CreateTestPort(const PortSetup& setup);

/// Every port logs; these read and change any port.
QMKHOST_API std::vector<PortEvent> PortLog(UDIPort* port);
QMKHOST_API void ClearPortLog(UDIPort* port);
QMKHOST_API void SetPortAnswer(UDIPort* port, PortCall call, UDI_RC answer);
/// Empty for a port without a raster of its own.
QMKHOST_API PortImage PortPixels(UDIPort* port);

/// False when the file cannot be written.
QMKHOST_API bool WritePng(const PortImage& image, const std::string& path);

/// How many ports are open.
QMKHOST_API int OpenPorts();

} // namespace HostControl
