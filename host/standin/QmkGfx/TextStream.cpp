/*
 * Takes text calls on a port through the same steps: refuse bad arguments, log an event, keep a
 * copy of the data on the port, then forward a record under the matching opcode. The event's
 * answer threads through these steps, so Keep receives what Log left there and Pass acts on what
 * Keep returned. The events and kept data hold values, while forwarded records mostly point at the
 * caller's own memory and so hold only during the call.
 */
#include <QmkGfx/TextStream.h>

#include "PortObject.h"

using HostControl::PortCall;
using HostControl::PortEvent;
using namespace StandIn::Block;

namespace {

std::u16string Copied(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string();
}

/// Logs the call and, when the port takes it, hands it to a callback port's function.
UDI_RC Pass(UDIPort& port, PortEvent& event, int32_t opcode, const void* record)
{
    // An answer other than Ok from logging or keeping is final: Forward is then not called.
    // Otherwise its result replaces the answer in the logged event too.
    if (event.answer != UDI_RC::Ok)
        return event.answer;
    return event.answer = port.Forward(opcode, record);
}

} // namespace

UDI_RC UDITXTBeginTextStream(UDIPort* port, int artistic, const PLMTXTFrameInfo* frame)
{
    if (!port)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::BeginTextStream);
    event.number = artistic;
    const UDITXTStreamBounds record{artistic, frame};
    // Only the artistic number is kept; the frame pointer travels in the forwarded record alone.
    event.answer = port->Keep(event.answer, Call::BeginTextStream, StreamBounds{artistic});
    return Pass(*port, event, UdiOpcode::kBeginTextStream, &record);
}

UDI_RC UDITXTEndTextStream(UDIPort* port, const PLMTXTFrameInfo* frame)
{
    if (!port)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::EndTextStream);
    // Ending shares the record type of beginning, so the artistic field is filled with 0.
    const UDITXTStreamBounds record{0, frame};
    event.answer = port->Keep(event.answer, Call::EndTextStream, NoFields{});
    return Pass(*port, event, UdiOpcode::kEndTextStream, &record);
}

UDI_RC UDITXTBeginParagraph(UDIPort* port, const PLM_TXT_Attributes* attributes)
{
    if (!port || !attributes)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::BeginParagraph);
    event.answer = port->Keep(event.answer, Call::BeginParagraph, *attributes);
    // The receiver gets a pointer to this local copy, so anything it writes there leaves the
    // caller's attributes as they were.
    PLM_TXT_Attributes writable = *attributes;
    return Pass(*port, event, UdiOpcode::kBeginParagraph, &writable);
}

UDI_RC UDITXTCharInfo(UDIPort* port, const PLM_TXT_CharInfo* info)
{
    if (!port || !info)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::CharInfo);
    event.answer = port->Keep(event.answer, Call::CharInfo, *info);
    // This refers to the structure inside the event, so clearing its pointers below changes the
    // log and not the caller's info.
    PLM_TXT_CharInfo& copy = event.charInfo.emplace(*info);
    // The values behind the pointers must be copied before those are cleared. A null pointer
    // leaves the event's paint untouched.
    if (info->fill)
        event.paint.fill = *info->fill;
    if (info->outline)
        event.paint.outline = *info->outline;
    // A null string is logged as an empty one, so the log does not tell the two apart.
    event.anchor = Copied(info->anchor);
    event.hotLink = Copied(info->hotLink);
    event.fieldName = Copied(info->fieldName);
    event.fieldValue = Copied(info->fieldValue);
    // What the pointers lead to lives only during the call.
    copy.fill = nullptr;
    copy.outline = nullptr;
    copy.backFill = nullptr;
    copy.anchor = copy.hotLink = copy.fieldName = copy.fieldValue = nullptr;
    // The caller's own info goes on, not the cleared copy, because its pointers still hold while
    // the call runs.
    return Pass(*port, event, UdiOpcode::kCharInfo, info);
}

UDI_RC UDITXTCharactersEx(UDIPort* port, int count, const CGlbChar* chars, const int32_t* styles,
                          const PLM_TXT_FITTEXTSHIFT* shifts)
{
    // Both chars and styles must hold count entries; shifts may be null, but otherwise needs as
    // many.
    if (!port || count < 1 || !chars || !styles)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::Characters);
    event.number = count;
    event.glyphs.assign(chars, chars + count);
    event.styles.assign(styles, styles + count);
    if (shifts)
        event.shifts.assign(shifts, shifts + count);
    const UDITXTCharacters record{count, chars, styles, shifts};
    // Without shifts the kept record says nullopt, whereas the event just has an empty list.
    event.answer = port->Keep(event.answer, Call::Characters,
                              Characters{event.glyphs, event.styles,
                                         shifts ? std::optional(event.shifts) : std::nullopt});
    return Pass(*port, event, UdiOpcode::kCharacters, &record);
}

UDI_RC UDITXTEndParagraph(UDIPort* port)
{
    if (!port)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::EndParagraph);
    event.answer = port->Keep(event.answer, Call::EndParagraph, NoFields{});
    // There is nothing to describe at the end of a paragraph, so the record is null.
    return Pass(*port, event, UdiOpcode::kEndParagraph, nullptr);
}

UDI_RC UDITXTSimpleText(UDIPort* port, const DISPATTRIB& attributes, int typeNum, FONTSTYLE style, int32_t size,
                        int32_t angle, const CGlbChar* chars, int32_t count)
{
    // Keeps the byte length computed below within INT32_MAX, so it also fits the 32-bit field.
    constexpr int32_t kMostChars = INT32_MAX / sizeof(CGlbChar);
    if (!port || count < 1 || count > kMostChars || !chars)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::SimpleText);
    event.number = count;
    // The cast keeps the bits, so a typeNum of -1 is logged as 4294967295.
    event.typeNum = static_cast<uint32_t>(typeNum);
    event.style = style.ToWord();
    event.size = size;
    event.angle = angle;
    event.glyphs.assign(chars, chars + count);
    event.answer = port->Keep(event.answer, Call::SimpleText,
                              SimpleTextRun{attributes, typeNum, style, size, angle, event.glyphs});
    // The record carries a length in bytes, not characters; the product is formed in 64 bits
    // before narrowing.
    const auto bytes = static_cast<uint32_t>(static_cast<uint64_t>(count) * sizeof(CGlbChar));
    const UDISimpleTextRecord record{&attributes, typeNum, style, size, angle, chars, bytes};
    return Pass(*port, event, UdiOpcode::kSimpleText, &record);
}
