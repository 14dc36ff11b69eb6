/*
 * Collects the text of a played drawing in a global memory block. TXTCBD_UDI2PlainTxt_GetPort
 * makes the block and a callback port; Draw then appends characters and paragraph ends, and Close
 * trims the result and frees the context. After each successful append the block holds a complete,
 * terminated text, and the next append writes over that terminator. The caller's handle variable
 * is updated whenever the block moves.
 */
#include <QmkGfx/TextStream.h>

#include "clipboard/CallbackPortTable.h"
#include "clipboard/PlainTextPort.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <span>
#include <string>

namespace {

constexpr uint32_t kSystemCodePage = 0;
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kCarriageReturn = u'\r';
constexpr char kGlyphStandIn = '?';
/// Per character at most: two UTF-16 units, or two bytes of the code page.
constexpr size_t kUnitsPerChar = 2;

/// The text written so far, in a block that grows as characters come.
struct PlainTextContext
{
    // Points at the caller's variable, which must outlive the port, since both growing and closing
    // may store a new handle in it.
    HGLOBAL* target = nullptr;
    /// Bytes of text, without the terminator.
    uint32_t length = 0;
    int32_t unicode = 0;

    size_t Unit() const { return unicode ? sizeof(char16_t) : sizeof(char); }
};

/// Makes room for `bytes` bytes in the target block, growing it by at least half each time so that many small
/// batches stay cheap.
bool Reserve(PlainTextContext& context, size_t bytes)
{
    HGLOBAL block = *context.target;
    const size_t size = GlobalSize(block);
    if (bytes <= size)
        return true;
    // For a block of 100 bytes, a need of 110 gives 150, while a need of 400 gives 400.
    const size_t wanted = std::max(bytes, size + size / 2);
    if (HGLOBAL grown = GlobalReAlloc(block, wanted, GMEM_MOVEABLE)) {
        *context.target = grown;
        return true;
    }
    // When resizing fails, the text is copied to a new block. The old one is freed only after the
    // copy, so a failure here leaves the target and its text as they were.
    HGLOBAL fresh = GlobalAlloc(GMEM_MOVEABLE, wanted);
    void* to = GlobalLock(fresh);
    const void* from = GlobalLock(block);
    if (!to || !from) {
        if (from)
            GlobalUnlock(block);
        GlobalFree(fresh);
        return false;
    }
    std::memcpy(to, from, size);
    GlobalUnlock(block);
    GlobalUnlock(fresh);
    GlobalFree(block);
    *context.target = fresh;
    return true;
}

void WriteUnit(uint8_t* bytes, uint32_t& at, char16_t unit, bool unicode)
{
    if (unicode) {
        bytes[at] = static_cast<uint8_t>(unit & 0xFF);
        bytes[at + 1] = static_cast<uint8_t>(unit >> 8);
        at += 2;
    } else {
        bytes[at] = static_cast<uint8_t>(unit);
        at += 1;
    }
}

void WriteChar(uint8_t* bytes, uint32_t& at, CGlbChar ch, bool unicode)
{
    // A glyph index stands for a shape in a font and not for a character, so it has no text form.
    if (ch.IsGlyphIndex()) {
        WriteUnit(bytes, at, kGlyphStandIn, unicode);
        return;
    }
    if (unicode) {
        const CGlbChar::Utf16 utf16 = ch.GetUnicode();
        for (const char16_t unit : utf16.View())
            WriteUnit(bytes, at, unit, true);
        return;
    }
    // The cut to two bytes keeps the writing within what Append reserved for each character.
    for (const char byte : ch.GetMultiByte(kSystemCodePage).substr(0, kUnitsPerChar))
        bytes[at++] = static_cast<uint8_t>(byte);
}

UDI_RC Append(PlainTextContext& context, std::span<const CGlbChar> chars)
{
    const size_t returns = std::count(chars.begin(), chars.end(), CRETURN);
    const size_t unit = context.Unit();
    // Room for the worst case: three characters, one of them a return, need 2 * (2 * 3 + 1 + 1) =
    // 16 bytes in UTF-16. The extra units are the line feed after the return and the terminator.
    if (!Reserve(context, context.length + unit * (kUnitsPerChar * chars.size() + returns + 1)))
        return UDI_RC::OutOfMemory;
    auto* bytes = static_cast<uint8_t*>(GlobalLock(*context.target));
    if (!bytes)
        return UDI_RC::OutOfMemory;
    uint32_t at = context.length;
    for (const CGlbChar ch : chars) {
        WriteChar(bytes, at, ch, context.unicode != 0);
        if (ch == CRETURN)
            WriteUnit(bytes, at, kLineFeed, context.unicode != 0);
    }
    // Taken before the terminator is written, because the length leaves it out.
    context.length = at;
    WriteUnit(bytes, at, 0, context.unicode != 0);
    GlobalUnlock(*context.target);
    return UDI_RC::Ok;
}

UDI_RC Draw(void* data, int32_t opcode, const void* record)
{
    auto& context = *static_cast<PlainTextContext*>(data);
    switch (opcode) {
    case UdiOpcode::kSimpleText: {
        const auto* text = static_cast<const UDISimpleTextRecord*>(record);
        if (!text || !text->chars)
            return UDI_RC::Ok;
        // This record gives its size in bytes, whereas kCharacters below gives a number of
        // characters.
        return Append(context, {text->chars, text->charBytes / sizeof(CGlbChar)});
    }
    case UdiOpcode::kCharacters: {
        const auto* text = static_cast<const UDITXTCharacters*>(record);
        if (!text || !text->chars || text->count <= 0)
            return UDI_RC::Ok;
        return Append(context, {text->chars, static_cast<size_t>(text->count)});
    }
    case UdiOpcode::kEndParagraph: {
        const CGlbChar end = CRETURN;
        return Append(context, {&end, 1});
    }
    default:
        return UDI_RC::Ok;
    }
}

bool EndsInLineBreak(std::span<const uint8_t> text, bool unicode)
{
    // A return and a line feed, as bytes or as 16-bit units with their low byte first.
    constexpr std::array<uint8_t, 2> kNarrowBreak{kCarriageReturn, kLineFeed};
    constexpr std::array<uint8_t, 4> kWideBreak{kCarriageReturn, 0, kLineFeed, 0};
    const std::span<const uint8_t> lineBreak = unicode ? std::span<const uint8_t>(kWideBreak) : kNarrowBreak;
    // The size is compared first, as last() requires at least that many bytes.
    return text.size() >= lineBreak.size() && std::ranges::equal(text.last(lineBreak.size()), lineBreak);
}

/// Ends the text: the break after the last paragraph goes, and the block keeps just the text and its terminator.
UDI_RC Close(void* data, int32_t, const void*)
{
    // Takes ownership, so the context is gone on return and Draw must not run after this.
    std::unique_ptr<PlainTextContext> context(static_cast<PlainTextContext*>(data));
    const bool unicode = context->unicode != 0;
    if (auto* bytes = static_cast<uint8_t*>(GlobalLock(*context->target))) {
        // Removes one break only: a text ending in two keeps the first. Two units are 4 bytes in
        // UTF-16 and 2 in the code page.
        if (EndsInLineBreak({bytes, context->length}, unicode))
            context->length -= static_cast<uint32_t>(2 * context->Unit());
        uint32_t at = context->length;
        WriteUnit(bytes, at, 0, unicode);
        GlobalUnlock(*context->target);
    }
    const size_t used = context->length + context->Unit();
    // If shrinking fails, the larger block stays, and the terminator still marks the end of the
    // text.
    if (GlobalSize(*context->target) > used)
        if (HGLOBAL fitted = GlobalReAlloc(*context->target, used, GMEM_MOVEABLE))
            *context->target = fitted;
    return UDI_RC::Ok;
}

} // namespace

UDIPort* TXTCBD_UDI2PlainTxt_GetPort(HGLOBAL* target, int unicode)
{
    if (!target)
        return nullptr;
    // An empty text: one zero unit of two bytes, which ends a text of either width.
    *target = GlobalAlloc(GHND, sizeof(char16_t));
    if (!*target)
        return nullptr;
    auto* context = new (std::nothrow) PlainTextContext{target, 0, unicode};
    if (!context) {
        *target = GlobalFree(*target);
        return nullptr;
    }
    const UDI_CALLBACKTABLE table = CallbackPortTable(Close, Draw, context);
    UDIPort* port = UDICreatePort(UdiPortKind::Callback, &table);
    // Once the port exists, Close frees the context; until then it must be freed here. GlobalFree
    // answers null on success, which also clears the caller's handle.
    if (!port) {
        delete context;
        *target = GlobalFree(*target);
    }
    return port;
}
