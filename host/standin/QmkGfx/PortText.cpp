/*
 * Keeps a port's text state and paints glyphs as filled outlines. A text object encloses groups,
 * and drawing characters needs an open group and a font style; a call out of order is logged and
 * refused. State changes once the answer, including that of a block writer, is Ok, so a refused
 * call leaves the port as it was. UDISimpleGlyphs stands apart: it brings its own paint, font and
 * transform and needs neither object nor group.
 */
#include "PortObject.h"
#include "PortPath.h"

#include <BvnMath/Angle.h>
#include <QmkFnt/GlyphOutline.h>

#include <SkPath.h>

using HostControl::PortCall;
using HostControl::PortEvent;
using namespace StandIn::Block;

namespace {

HostControl::PortPaint CopyOf(const UDIPort::OwnedPaint& paint, const UDILINKRECORD* link)
{
    return {paint.fill, paint.outline, paint.lens, paint.fillTransform, link ? std::optional(*link) : std::nullopt};
}

/// Glyph outlines of one font, each turned about its position, moved there, and mapped to the device.
SkPath GlyphsPath(const FontRequest& request, const MATRIX& toDevice, int32_t angle, int32_t count,
                  const uint16_t* glyphs, const POINT* positions)
{
    SkPath all;
    const ScopedFont font(request);
    // A font that cannot be opened gives an empty path, not an error.
    if (!font)
        return all;
    for (int32_t i = 0; i < count; ++i) {
        SGlyphOutlineData data;
        // A glyph without an outline, such as a space, is passed over; the rest do not shift, as
        // each has its own position.
        if (!NVKGetGlyphOutlineData(font, glyphs[i], data) || data.outline.IsEmpty())
            continue;
        // Fresh for each glyph, or the moves would add up. Turning comes before moving, so the
        // glyph turns about its own origin and its position stays put.
        MATRIX place;
        if (angle != 0)
            UTLRotateMatrix(place, angle);
        UTLTranslateMatrix(place, positions[i].x, positions[i].y);
        all.addPath(StandIn::DevicePath(data.outline.GetPoints(), data.outline.GetNodeTypes(), toDevice * place));
    }
    // Even-odd would punch holes where glyphs or contours overlap; winding keeps them filled.
    all.setFillType(SkPath::kWinding_FillType);
    return all;
}

} // namespace

UDI_RC UDIBeginTextObject(UDIPort* port, const UDITEXTINFO& info)
{
    if (!port)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::BeginTextObject);
    event.textInfo = info;
    // Text objects do not nest. The test stands before Keep, which hands a refusal back without
    // recording the call, so a block does not hold what the port refused.
    if (event.answer == UDI_RC::Ok && port->inTextObject)
        event.answer = UDI_RC::Refused;
    event.answer = port->Keep(event.answer, Call::BeginTextObject, info);
    // Set after Keep: if the block could not hold the call, the port stays outside the object.
    if (event.answer == UDI_RC::Ok)
        port->inTextObject = true;
    return event.answer;
}

UDI_RC UDIEndTextObject(UDIPort* port)
{
    if (!port)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::EndTextObject);
    if (event.answer == UDI_RC::Ok && !port->inTextObject)
        event.answer = UDI_RC::Refused;
    event.answer = port->Keep(event.answer, Call::EndTextObject, NoFields{});
    if (event.answer == UDI_RC::Ok) {
        port->inTextObject = false;
        // A group still open ends with its object, and the font goes too, so the next object
        // starts without either.
        port->group.reset();
        port->font.reset();
    }
    return event.answer;
}

UDI_RC UDIBeginTextGroup(UDIPort* port, const DISPATTRIB& attributes, const MATRIX& transform, const RECT& extent)
{
    if (!port)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::BeginTextGroup);
    const UDIPort::OwnedPaint paint = UDIPort::OwnedPaint::From(attributes);
    event.paint = CopyOf(paint, attributes.link);
    event.transform = transform;
    event.rect = extent;
    // A group needs an open object, and a second group must wait for the end of the first.
    if (event.answer == UDI_RC::Ok && (!port->inTextObject || port->group))
        event.answer = UDI_RC::Refused;
    event.answer = port->Keep(event.answer, Call::BeginTextGroup, TextGroup{attributes, transform, extent}, &extent);
    if (event.answer == UDI_RC::Ok)
        port->group = UDIPort::Group{paint, transform, extent};
    return event.answer;
}

UDI_RC UDIEndTextGroup(UDIPort* port)
{
    if (!port)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::EndTextGroup);
    if (event.answer == UDI_RC::Ok && !port->group)
        event.answer = UDI_RC::Refused;
    event.answer = port->Keep(event.answer, Call::EndTextGroup, NoFields{});
    if (event.answer == UDI_RC::Ok) {
        port->group.reset();
        // The font does not outlast its group: the next one needs a new style message before its
        // characters.
        port->font.reset();
    }
    return event.answer;
}

namespace {

// Fills the log entry first, so a refused style can still be read there, and replaces the port's
// font at the very end.
UDI_RC TakeFontStyle(UDIPort& port, PortEvent& event, const UDIFontStyleMessage& message)
{
    event.typeNum = message.typeNum;
    event.style = message.style;
    event.size = message.size;
    event.angle = message.angle;
    event.transform = message.characterTransform;
    event.features = message.features;
    event.axes = message.axes;
    // Built from nothing, so no axis or paint of the previous style carries over.
    UDIPort::FontStyle font;
    if (message.attributes) {
        font.paint = UDIPort::OwnedPaint::From(*message.attributes);
        event.paint = CopyOf(*font.paint, message.attributes->link);
    }
    event.answer = port.Keep(event.answer, Call::FontStyle, message);
    if (event.answer != UDI_RC::Ok)
        return event.answer;
    // Collected by tag: if a tag comes twice, the later value holds.
    for (const auto& [tag, value] : message.axes)
        font.axes[tag] = value;
    font.request = {static_cast<int>(message.typeNum), FONTSTYLE::FromWord(message.style), message.size};
    font.angle = message.angle;
    font.characterTransform = message.characterTransform;
    port.font = std::move(font);
    return UDI_RC::Ok;
}

} // namespace

// The type of `record` follows from `message`, and the casts rely on the two matching.
UDI_RC UDIObjectConductor(UDIPort* port, UDIMSG_TYPE message, const void* record)
{
    if (!port || !record)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::ObjectConductor);
    event.number = static_cast<int32_t>(message);
    // Font styles end here and are not forwarded to a callback port.
    if (message == UDIMSG_TYPE::FontStyle)
        return TakeFontStyle(*port, event, *static_cast<const UDIFontStyleMessage*>(record));
    // A block writer stores just font styles and text frames. Other messages get Tolerated,
    // whatever answer the setup had prepared.
    if (port->recorder && message != UDIMSG_TYPE::TextFrame)
        return event.answer = UDI_RC::Tolerated;
    if (message == UDIMSG_TYPE::TextFrame)
        event.answer = port->Keep(event.answer, Call::TextFrame, *static_cast<const PLMTXTFrameRecord*>(record));
    if (event.answer != UDI_RC::Ok)
        return event.answer;
    const UDIConductorRecord forwarded{message, record};
    // The callback's answer replaces the one in the log; ports of other kinds get Ok from Forward.
    return event.answer = port->Forward(UdiOpcode::kObjectConductor, &forwarded);
}

UDI_RC UDIDrawChars(UDIPort* port, int32_t count, const CGlbChar* glyphs, const POINT* positions, const void*)
{
    if (!port || count < 1 || !glyphs || !positions)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::DrawChars);
    event.number = count;
    event.glyphs.assign(glyphs, glyphs + count);
    event.points.assign(positions, positions + count);
    if (event.answer == UDI_RC::Ok && (!port->group || !port->font))
        event.answer = UDI_RC::Refused;
    event.answer = port->Keep(event.answer, Call::DrawChars, Glyphs{event.glyphs, event.points});
    // Without a canvas the call is complete once logged and kept.
    if (event.answer != UDI_RC::Ok || !port->canvas)
        return event.answer;
    std::vector<uint16_t> indexes;
    // A character that is not a glyph index becomes glyph 0, so indexes and positions stay paired.
    for (const CGlbChar glyph : event.glyphs)
        indexes.push_back(glyph.IsGlyphIndex() ? glyph.Code() : 0);
    FontRequest request = port->font->request;
    // Set at drawing time because it is a pointer: it must aim at the map in the port, not at the
    // local style from which that map was moved.
    request.axes = &port->font->axes;
    // Read from right to left: the character transform acts first, then the group's, then the
    // page's.
    const MATRIX toDevice = port->DeviceTransform() * port->group->transform * port->font->characterTransform;
    const SkPath path = GlyphsPath(request, toDevice, port->font->angle, count, indexes.data(), positions);
    port->Paint(path, port->group->paint, port->group->extent);
    return UDI_RC::Ok;
}

UDI_RC UDISimpleGlyphs(UDIPort* port, const DISPATTRIB& attributes, int typeNum, FONTSTYLE style, int32_t size,
                       int32_t angle, const MATRIX& transform, const POINT* positions, const uint16_t* glyphs,
                       int32_t count, const RECT& bounds)
{
    if (!port || count < 1 || !glyphs || !positions)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::SimpleGlyphs);
    const UDIPort::OwnedPaint paint = UDIPort::OwnedPaint::From(attributes);
    event.paint = CopyOf(paint, attributes.link);
    event.number = count;
    event.typeNum = static_cast<uint32_t>(typeNum);
    event.style = style.ToWord();
    event.size = size;
    event.angle = angle;
    event.transform = transform;
    event.rect = bounds;
    event.points.assign(positions, positions + count);
    for (int32_t i = 0; i < count; ++i)
        event.glyphs.push_back(CGlbChar::FromGlyphIndex(glyphs[i]));
    // Holds its own copy of the glyph indexes, as the log stores them in another type.
    const SimpleGlyphRun kept{attributes, typeNum, style, size, angle, transform, event.points,
                              std::vector(glyphs, glyphs + count), bounds};
    // The caller's bounds widen the block's extents and, in Paint, serve a fountain without a box.
    event.answer = port->Keep(event.answer, Call::SimpleGlyphs, kept, &bounds);
    if (event.answer != UDI_RC::Ok || !port->canvas)
        return event.answer;
    // With no group open, the call's own transform takes the place of the group and character
    // transforms.
    const SkPath path =
        GlyphsPath({typeNum, style, size}, port->DeviceTransform() * transform, angle, count, glyphs, positions);
    port->Paint(path, paint, bounds);
    return UDI_RC::Ok;
}
