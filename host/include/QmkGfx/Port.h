#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnClr/ColorContext.h>
#include <BvnClr/ProofSettings.h>
#include <BvnMath/Angle.h>
#include <BvnMath/Matrix.h>
#include <BvnPlatform/Export.h>
#include <BvnUtils/Stream.h>
#include <QmkCrv/Polycurve.h>
#include <QmkFnt/FontStyle.h>
#include <QmkFnt/OpenType.h>
#include <QmkGfx/Paint.h>
#include <Windows/Types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Drawing ports: where the graphics engine draws, whatever the output is (a window, a raster, a stored block, a
// caller's functions). Coordinates are page units, 254000 to the inch with y up, unless a call says device pixels.
// Every call accepts a null port: drawing calls then answer Refused, queries answer nothing.

/// An open port. Made by UDICreatePort and ended by UDIDestroyPort.
struct UDIPort;
/// A raster image: pixels as 0xAARRGGBB, row by row from the top.
struct UDIIMG
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    /// The part of the image that the raster library shows, in its pixels counted up from the bottom row, edges
    /// included. None shows all of it.
    std::optional<RECT> clip;
};
struct __DVXDC;

/// What a port call answers.
enum class UDI_RC : int32_t
{
    Ok = 0,
    Refused = 100,
    OutOfMemory = 201,
    /// Taken, though the port makes nothing of it.
    Tolerated = 202,
};

/// What a port is made to do.
enum class UdiPortKind : int32_t
{
    Display = 1,     ///< On a device context. The record is a PLM_GRAPHICSTATE.
    /// Stores every drawing and text-stream call it is given, as a block that a player can play again (QmkGfx/Budi.h).
    /// The record is a UDI_BLOCKWRITER.
    BlockWriter = 7,
    /// Rasterises into an image in memory, over what the image holds. The record is a UDI_RIP_PORT_PARAM; the port
    /// puts what it drew into the image when it is destroyed, and answers UdiPortType::kRaster.
    Raster = 9,
    Callback = 13,   ///< Hands every call to the caller's function. The record is a UDI_CALLBACKTABLE.
    /// The same as Raster.
    RasterImage = 21,
};

/// What UDIGetPortType answers: the kind of output behind a port.
namespace UdiPortType {
inline constexpr int32_t kDisplay = 1;
/// Inline graphics show as placeholders on these.
inline constexpr int32_t kPlaceholder = 3;
inline constexpr int32_t kSecondary = 4;
inline constexpr int32_t kBlockWriter = 7;
inline constexpr int32_t kRaster = 9;
inline constexpr int32_t kPlaceholderPrint = 12;
inline constexpr int32_t kCallback = 13;
inline constexpr int32_t kSecondaryPreview = 14;
inline constexpr int32_t kSecondaryExport = 15;
inline constexpr int32_t kSecondaryProof = 16;
} // namespace UdiPortType

/// What UDIRequest can ask.
namespace UdiRequest {
/// Nonzero when the port takes rasters as a display does.
inline constexpr int32_t kTakesRasters = 26;
/// Writes a pointer to the port's image colour context into the data, or leaves null there.
inline constexpr int32_t kImageColorContext = 31;
/// Writes nonzero into the int32 data when the port manages image colours itself.
inline constexpr int32_t kManagesImageColors = 32;
} // namespace UdiRequest

/// What UDICanDoEffect can ask.
namespace UdiEffect {
/// Draws the outline behind the fill within one group.
inline constexpr int32_t kBackOutlines = 49;
/// Draws fill and both outlines within one group.
inline constexpr int32_t kAllOutlines = 50;
/// Draws underlines itself.
inline constexpr int32_t kUnderlines = 62;
/// Draws character backgrounds itself.
inline constexpr int32_t kBackgrounds = 64;
} // namespace UdiEffect

/// The messages of UDIObjectConductor.
enum class UDIMSG_TYPE : int32_t
{
    /// A text frame: the record is a PLMTXTFrameRecord of the text engine.
    TextFrame = 62,
    /// The font of the glyphs that follow: the record is a UDIFontStyleMessage.
    FontStyle = 113,
};

/// How light passes through what is drawn. A new one lets everything through as it is.
struct PLM_LENS
{
    /// 0 opaque to 100 invisible.
    uint8_t transparency = 0;
};

/// What is drawn is cut to this shape. A new one cuts nothing.
struct PLM_CONTAINER
{
    QmkCrv::Polycurve shape;
};

/// A hot link that the host resolved for the glyphs of one font-style message.
struct UDILINKRECORD
{
    uint64_t link = 0;
    uint64_t reserved1 = 0;
    uint64_t reserved2 = 0;
    uint64_t reserved3 = 0;
    uint64_t reserved4 = 0;
    /// What the host handed back with the link.
    uint64_t extra = 0;
    uint64_t reserved6 = 0;
};

/// How the next things drawn look. It keeps pointers, not copies: what they point to must outlive the call that the
/// attributes go with.
struct DISPATTRIB
{
    const PLM_FILL* simpleFill = nullptr;
    const PLM_OUTLINE* simpleOutline = nullptr;
    const PLM_LENS* simpleLens = nullptr;
    const PLM_CONTAINER* container = nullptr;
    /// Places a fill of several colours; null is the identity.
    const MATRIX* fillTransform = nullptr;
    const UDILINKRECORD* link = nullptr;

    void Clear() { *this = {}; }
    void SetSimpleFill(const PLM_FILL* fill) { simpleFill = fill; }
    void SetSimpleOutline(const PLM_OUTLINE* outline) { simpleOutline = outline; }
    void SetSimpleLens(const PLM_LENS* lens) { simpleLens = lens; }
};

/// Opens a text object.
struct UDITEXTINFO
{
    int32_t reserved = 0;
    /// The text's raster anti-aliasing override.
    int32_t rasterOverride = 0;
    /// 1 when the text does not fit in its frames.
    int32_t overflow = 0;
};

/// A clip polygon. Kind 4 is a polygon of `count` points with their node types.
struct UDIRGN
{
    static constexpr int32_t kPolygon = 4;

    int32_t kind = kPolygon;
    int32_t count = 0;
    const POINT* points = nullptr;
    const QmkCrv::NodeType* types = nullptr;
};

/// The font of the glyphs that follow it, up to the next one or the end of the group.
struct UDIFontStyleMessage
{
    const DISPATTRIB* attributes = nullptr;
    uint32_t typeNum = 0;
    uint32_t style = 0; ///< A FONTSTYLE word.
    int32_t size = 0;
    /// Each glyph turns about its position by this, in millionths of a degree.
    int32_t angle = 0;
    /// Maps the glyphs and their positions, before the group's transform does.
    MATRIX characterTransform;
    std::vector<opentype_feature_record> features;
    uint8_t version = 1;
    std::vector<std::pair<uint32_t, VariableAxisValue>> axes;
};

/// A device context as a display port paints on it.
struct PLM_GRAPHICSTATE
{
    __DVXDC* display = nullptr;
};

/// The graphics-engine functions of a host, with which a port may resolve the paint it is handed. The stand-in's
/// ports resolve nothing: they keep the paint as given.
struct PLM_CALLBACK_DATA
{
    void* context = nullptr;
    std::array<void*, 8> functions{};
};

/// How a block-writer port stores what it is given. Its block is complete once the port is destroyed.
struct UDI_BLOCKWRITER
{
    /// The 64-bit form, which holds counts and lengths in 64 bits.
    static constexpr int32_t k64Bit = 2;
    /// The 32-bit form.
    static constexpr int32_t k32Bit = 1;

    /// Receives the whole block, from its position on, when the port is destroyed.
    BvnUtils::Stream output;
    /// May be null.
    const PLM_CALLBACK_DATA* callbacks = nullptr;
    int32_t reserved = 0;
    int32_t form = k64Bit;
};

/// The caller's function of a callback port: the context, the opcode and its record. Refused stops a player.
using UDICallbackFunction = UDI_RC (*)(void* context, int32_t opcode, const void* record);

/// A callback port's table of 30 entries, the last of which is the caller's context. The port calls the drawing
/// entry for every drawing call, and the closing entry, when there is one, once as the port is destroyed (with opcode
/// 0 and no record), so that the caller can free its context. The other entries are the caller's own.
struct UDI_CALLBACKTABLE
{
    static constexpr int kEntries = 30;
    static constexpr int kClose = 1;
    static constexpr int kDrawing = 26;

    UDICallbackFunction functions[kEntries - 1]{};
    /// The last entry.
    void* context = nullptr;
};

/// The opcodes with which a callback port hands on the text stream.
namespace UdiOpcode {
/// The record is a UDISimpleTextRecord.
inline constexpr int32_t kSimpleText = 115;
inline constexpr int32_t kBeginTextStream = 116;
inline constexpr int32_t kEndTextStream = 117;
inline constexpr int32_t kBeginParagraph = 118;
inline constexpr int32_t kEndParagraph = 119;
inline constexpr int32_t kCharInfo = 120;
inline constexpr int32_t kCharacters = 121;
/// The record of UDIObjectConductor; the record handed on is a UDIConductorRecord.
inline constexpr int32_t kObjectConductor = 130;
} // namespace UdiOpcode

/// What a callback port hands on for a conductor message.
struct UDIConductorRecord
{
    UDIMSG_TYPE message{};
    const void* record = nullptr;
};

/// How the colours that a port is given are to be understood.
namespace udi {
struct PortColorContext
{
    ColorSystem::ColorContext document;
    ColorSystem::ColorContext display;
};
} // namespace udi

// ---- Making ports

/// Null when the kind is unknown or its record missing or unusable.
QMKHOST_API UDIPort* UDICreatePort(UdiPortKind kind, const void* record, const udi::PortColorContext& colors = {});
QMKHOST_API void UDIDestroyPort(UDIPort* port);
/// A graphics state for a display port on the device context.
QMKHOST_API PLM_GRAPHICSTATE PLMInitGraphicState(__DVXDC* display);

// ---- Questions. A null port answers 0, false or an empty rectangle.

QMKHOST_API int32_t UDIGetPortType(UDIPort* port);
/// Nonzero when the port served the request; `data` and `extra` are the request's own.
QMKHOST_API int64_t UDIRequest(UDIPort* port, int32_t request, void* data, void* extra);
QMKHOST_API bool UDICanDoEffect(UDIPort* port, int32_t effect, const void* data);
/// The clip's box in page units. Empty when no clip is known.
QMKHOST_API UDI_RC UDIGetClipBox(UDIPort* port, RECT& box);
/// Whether any of the page rectangle shows.
QMKHOST_API bool UDIQueryRectVisible(UDIPort* port, const RECT& rect);
/// The size in device pixels that the page rectangle covers.
QMKHOST_API SIZE UDIGetBitmapDevSize(UDIPort* port, const RECT& rect);
QMKHOST_API void UDILogToDev(UDIPort* port, int count, const POINT* in, POINT* out);
QMKHOST_API void UDIDevToLog(UDIPort* port, int count, const POINT* in, POINT* out);
QMKHOST_API void UDIDevToLog(UDIPort* port, int count, const BvnMath::Vector* in, BvnMath::Vector* out);

// ---- Settings

QMKHOST_API UDI_RC UDISetColorContexts(UDIPort* port, const ColorSystem::ColorContext& document,
                                       const ColorSystem::ColorContext& display);
/// Has the port show colours as the proofed output device would print them.
QMKHOST_API UDI_RC UDISetProofColorSettings(UDIPort* port, const ColorSystem::ProofSettings& settings);
/// Cuts what follows to the region as well, until it is removed. Mode 1 is the only mode; the flag says that the
/// points are page units.
QMKHOST_API UDI_RC UDIAddClippingRegion(UDIPort* port, const UDIRGN& region, int32_t mode, int32_t pageUnits);
QMKHOST_API UDI_RC UDIRemoveLastClippingRegion(UDIPort* port);
/// Maps what is drawn next into the space of the transforms pushed before, until it is popped.
QMKHOST_API UDI_RC UDIAddGlobalTransfo(UDIPort* port, const MATRIX& transform);
QMKHOST_API UDI_RC UDIRemoveLastGlobalTransfo(UDIPort* port);
/// Maps the `from` rectangle onto the `to` rectangle, until it is popped.
QMKHOST_API UDI_RC UDIPushMappingMode(UDIPort* port, const RECT& from, const RECT& to);
QMKHOST_API UDI_RC UDIPopMappingMode(UDIPort* port);

// ---- Text. A text object holds groups; a group holds font-style messages, each followed by glyphs.

QMKHOST_API UDI_RC UDIBeginTextObject(UDIPort* port, const UDITEXTINFO& info);
QMKHOST_API UDI_RC UDIEndTextObject(UDIPort* port);
/// The attributes are copied: the caller may change what they point to afterwards.
QMKHOST_API UDI_RC UDIBeginTextGroup(UDIPort* port, const DISPATTRIB& attributes, const MATRIX& transform,
                                     const RECT& extent);
QMKHOST_API UDI_RC UDIEndTextGroup(UDIPort* port);
QMKHOST_API UDI_RC UDIObjectConductor(UDIPort* port, UDIMSG_TYPE message, const void* record);
/// Glyph-index characters at their baseline positions, in the space of the last font-style message. `clusters` is
/// the caller's and is not read.
QMKHOST_API UDI_RC UDIDrawChars(UDIPort* port, int32_t count, const CGlbChar* glyphs, const POINT* positions,
                                const void* clusters);
/// Glyphs of one font in their own attributes, outside any text object.
QMKHOST_API UDI_RC UDISimpleGlyphs(UDIPort* port, const DISPATTRIB& attributes, int typeNum, FONTSTYLE style,
                                   int32_t size, int32_t angle, const MATRIX& transform, const POINT* positions,
                                   const uint16_t* glyphs, int32_t count, const RECT& bounds);

// ---- Shapes and images

/// Points in page units, already transformed. Both rectangles bound the curve.
QMKHOST_API UDI_RC UDIPolyCurve(UDIPort* port, const DISPATTRIB& attributes, int32_t count, const POINT* points,
                                const QmkCrv::NodeType* types, const RECT& bounds, const RECT& drawnBounds);
/// The image lying on the page rectangle `imageRect`, drawn where it falls in the page rectangle `drawingRect`.
/// Either may be null and then stands for the other.
QMKHOST_API UDI_RC UDIUTLDrawImageFromUDIIMG(UDIPort* port, UDIIMG* image, const RECT* imageRect,
                                             const RECT* drawingRect);
/// The image onto the page rectangle mapped by the matrix.
QMKHOST_API UDI_RC UDIDrawImage(UDIPort* port, const DISPATTRIB& attributes, int32_t mode, UDIIMG* image,
                                const RECT& destination, const MATRIX& matrix);

// ---- Paint records

/// A copy that the caller owns.
QMKHOST_API void PLMCopyFill(PLM_FILL& target, const PLM_FILL& source);
