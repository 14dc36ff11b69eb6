/*
 * Creates a callback port that feeds a played text stream into a text's import facet, opcode by
 * opcode. One heap context links the three functions: creation fills it with the text, the host's
 * format options and the attributes at the caret, dispatch reads it for each record, and closing
 * frees it. Dispatch keeps no stream state itself; the import facet refuses records that come out
 * of order.
 */
#include <QmkGfx/TextStream.h>
#include <QmkTxt/HostCallback.h>
#include <QmkTxt/TextStreamRecords.h>

#include "clipboard/CallbackPortTable.h"
#include "clipboard/ImportImp.h"
#include "clipboard/ImportPort.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"

#include <memory>
#include <new>

namespace {

/// Called once as the port goes: a stream that the player left open is finished, then the context goes too.
UDI_RC ClosePort(void* context, int32_t, const void*)
{
    std::unique_ptr<ImportPortContext> owned(static_cast<ImportPortContext*>(context));
    if (owned && owned->text)
        FinishOpenImportStream(*owned->text);
    return UDI_RC::Ok;
}

} // namespace

UDIPort* ImportPortCreate(TextImp& text, bool askHost, bool* cancelled, WTXTImpFormatData* options)
{
    std::unique_ptr<ImportPortContext> context(new (std::nothrow) ImportPortContext);
    if (!context)
        return nullptr;
    context->text = &text;
    context->artistic = text.IsArtisticText();
    // Taken before any record arrives, so the stream's own edits cannot shift the base that later
    // records are converted against.
    text.GetTextAttributes(context->base, false);

    // A request the host does not answer (result 0) is no cancel: the port is still made, with the
    // format as it stands. `cancelled` is written only here, so a caller that presets it to false
    // can tell a cancel from a failed allocation.
    if (askHost && text.GetThreadInfo().AskHost(TXT_HostRequest::GetImportFormat, &context->format) != 0 &&
        context->format.cancel != 0) {
        if (cancelled)
            *cancelled = true;
        return nullptr;
    }

    const UDI_CALLBACKTABLE table = CallbackPortTable(ClosePort, ImportPortDispatch, context.get());

    // What arrives was drawn elsewhere: its colours are read in the default context, not the receiving text's.
    const ColorSystem::ColorContext neutral;
    UDIPort* port = UDICreatePort(UdiPortKind::Callback, &table, udi::PortColorContext{neutral, neutral});
    if (!port)
        return nullptr;
    if (options)
        *options = context->format.options;
    // From here on the port's closing entry frees it.
    context.release();
    return port;
}

UDI_RC ImportPortDispatch(void* context, int32_t opcode, const void* record)
{
    auto* port = static_cast<ImportPortContext*>(context);
    // Relies on the text opcodes being numbered without foreign ones between these two. The test
    // comes before the context check, so other opcodes succeed even with a null context.
    if (opcode < UdiOpcode::kSimpleText || opcode > UdiOpcode::kCharacters)
        return UDI_RC::Ok;
    if (!port || !port->text)
        return UDI_RC::Refused;
    ImportImp& import = port->text->ImpImport();
    WTXTImpFormatData& options = port->format.options;
    switch (opcode) {
    case UdiOpcode::kSimpleText: {
        const auto* simple = static_cast<const UDISimpleTextRecord*>(record);
        if (!simple)
            return UDI_RC::Refused;
        // The record gives bytes, not characters, and a trailing partial character is dropped:
        // were a character 4 bytes, 10 bytes would give 2.
        const size_t count = simple->chars ? simple->charBytes / sizeof(CGlbChar) : 0;
        return import.InsertUDI_SimpleText(simple->attributes, simple->typeNum, simple->style, simple->size,
                                           simple->angle, {simple->chars, count});
    }
    case UdiOpcode::kBeginTextStream:
        return import.InsertUDI_BeginTextStream(static_cast<const UDITXTStreamBounds*>(record));
    case UdiOpcode::kEndTextStream:
        return import.InsertUDI_EndTextStream(static_cast<const UDITXTStreamBounds*>(record));
    case UdiOpcode::kBeginParagraph: {
        // A paragraph that comes through a port never turns the text vertical. The port hands on a copy.
        auto* paragraph = const_cast<PLM_TXT_Attributes*>(static_cast<const PLM_TXT_Attributes*>(record));
        if (paragraph)
            paragraph->verticalText = 0;
        return import.InsertUDI_BeginParagraph(paragraph, port, options, port->base);
    }
    case UdiOpcode::kEndParagraph:
        return import.InsertUDI_EndParagraph();
    case UdiOpcode::kCharInfo:
        return import.InsertUDI_CharInfo(static_cast<const PLM_TXT_CharInfo*>(record), port, options, port->base);
    case UdiOpcode::kCharacters: {
        const auto* batch = static_cast<const UDITXTCharacters*>(record);
        if (!batch)
            return UDI_RC::Refused;
        // Styles index the kCharInfo records sent since the paragraph began: 1 is the second, and
        // an index beyond them takes the paragraph's own look.
        return import.InsertUDI_CharactersEx(batch->count, batch->chars, batch->styles, batch->shifts, 0);
    }
    default:
        return UDI_RC::Ok;
    }
}
