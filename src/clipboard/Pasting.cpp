/*
 * Puts clipboard or dropped content into a text. InsertTextFromClipboard picks one format together
 * with its memory block, opens an undo group when local undo is on, and hands the block to the
 * insert method for that format, whose nonzero answer means success. RTF, Tessary items and
 * text-only BUDI blocks are played into an import port, while plain text and pictures go through
 * ImportImp. A process-wide plain-text switch narrows the formats considered. Only after a
 * successful insert is the stream marked changed and the text validated.
 */
#include <BvnPlatform/ScopeGuard.h>
#include <BvnUtl/Progress.h>
#include <QmkGfx/Budi.h>
#include <QmkGfx/Rtf.h>
#include <QmkTxt/HostCallback.h>

#include "clipboard/ClipBoardImp.h"
#include "clipboard/ClipboardBlocks.h"
#include "clipboard/ImportImp.h"
#include "clipboard/ImportPort.h"
#include "core/SharedData.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "edit/UndoImp.h"

#include <array>
#include <atomic>
#include <string>

namespace {

namespace formats = BvnClip::formats;

// Shared by the whole process, not kept per text; ChooseContent reads it anew for each paste.
std::atomic<bool> g_editingPlainText = false;

// InsertTextFromClipboard tells formats apart by the address of these objects. A format added here
// needs a branch there as well, or choosing it makes the paste answer false.
constexpr std::array<const BvnClip::format*, 8> kRichFormats{
    &formats::BavinGlyph, &formats::TessaryItem, &formats::BUDI64,      &formats::BUDI32,
    &formats::RTF,        &formats::UnicodeText, &formats::Text,        &formats::DIB};
constexpr std::array<const BvnClip::format*, 2> kPlainFormats{&formats::UnicodeText, &formats::Text};
constexpr std::array<const BvnClip::format*, 1> kLastResort{&formats::Text};

struct Content
{
    const BvnClip::format* format = nullptr;
    HGLOBAL data = nullptr;

    explicit operator bool() const { return format && data; }
};

// Without a data object in the drop the system clipboard is read; otherwise the drop's own view
// answers. When no format matches, the drop branch leaves both members null, which Content reports
// as false.
Content FirstOf(BvnClip::DataPtr& drop, std::span<const BvnClip::format* const> list)
{
    if (!drop.GetDataObject()) {
        const auto [format, data] = BvnClip::GetClipboardContent(list);
        return {format, data};
    }
    const BvnClip::MimeDataView& view = drop.GetView();
    const BvnClip::format* format = view.GetFirstFormatSupported(list);
    return {format, format ? view.GetHGlobalForFormat(format) : nullptr};
}

Content ChooseContent(BvnClip::DataPtr& drop)
{
    const std::span<const BvnClip::format* const> list =
        TXTCBDIsEditingPlainText() ? std::span<const BvnClip::format* const>(kPlainFormats) : kRichFormats;
    // A format that is offered but yields no block counts as not found, so the search goes on to
    // kLastResort.
    if (Content content = FirstOf(drop, list))
        return content;
    return FirstOf(drop, kLastResort);
}

/// The text of a block as far as its terminator, or its end when another program left the terminator out.
template <typename Unit>
std::basic_string<Unit> TerminatedText(std::span<const uint8_t> bytes)
{
    std::basic_string<Unit> text;
    // The division drops an incomplete last unit: 5 bytes of UTF-16 give 2 units. The loop never
    // reads past the block, with or without a terminator.
    const size_t units = bytes.size() / sizeof(Unit);
    for (size_t i = 0; i < units; ++i) {
        Unit unit{};
        // Units are put together low byte first, so the bytes 0x42 0x30 become 0x3042. Reading
        // single bytes also asks no alignment of the block.
        for (size_t b = 0; b < sizeof(Unit); ++b)
            unit = static_cast<Unit>(unit | (static_cast<Unit>(bytes[i * sizeof(Unit) + b]) << (8 * b)));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

} // namespace

bool TXTCBDIsPasteTextAvailable()
{
    for (const BvnClip::format* format : kRichFormats)
        if (BvnClip::IsClipboardFormatAvailable(format))
            return true;
    return false;
}

bool TXTCBDIsEditingPlainText()
{
    return g_editingPlainText;
}

void TXTCBDSetEditingPlainText(bool on)
{
    g_editingPlainText = on;
}

// ---- Pasting

bool ClipBoardImp::InsertTextFromClipboard(BvnClip::DataPtr data)
{
    const Content content = ChooseContent(data);
    if (!content)
        return false;

    UndoImp& undo = m_text.ImpUndo();
    std::unique_ptr<UndoImp::TEXTLOCALUNDO> group;
    // The group must be open before the first insertion so that the paste is recorded inside it.
    // If it cannot be opened, nothing is inserted.
    if (undo.LocalUndoEnabled()) {
        group = undo.BeginGroupUndoRecord();
        if (!group)
            return false;
    }

    int inserted = 0;
    const HGLOBAL handle = content.data;
    if (content.format == &formats::BavinGlyph)
        inserted = InsertGlyph(handle);
    else if (content.format == &formats::BUDI32 || content.format == &formats::BUDI64)
        inserted = InsertBUDI(handle, 0);
    else if (content.format == &formats::TessaryItem)
        inserted = InsertTessaryItem(handle);
    else if (content.format == &formats::RTF)
        inserted = InsertRichText(handle);
    else if (content.format == &formats::UnicodeText)
        inserted = InsertPlainTxt(handle, 1);
    else if (content.format == &formats::Text)
        inserted = InsertPlainTxt(handle, 0);
    else if (content.format == &formats::DIB)
        inserted = InsertDib(handle);

    // Comes before the result is checked, so that a paste that inserted nothing still closes the
    // group it opened.
    if (group)
        undo.EndGroupUndoRecord(std::move(group), UndoAPI::UNDOOPERATION::Paste);
    if (!inserted)
        return false;
    Stream().MarkChanged();
    // An artistic text keeps one paragraph; what a paste added beyond it is cut off, which cannot fail.
    m_text.Validate();
    return true;
}

int ClipBoardImp::InsertRichText(HGLOBAL rtf)
{
    const WaitCursor wait;
    bool cancelled = false;
    WTXTImpFormatData options;
    UDIPort* port = ImportPortCreate(m_text, true, &cancelled, &options);
    if (!port)
        return 0;
    // Stays 0 when the block cannot be locked. The inner scope ends the progress task and the lock
    // before the port is destroyed, and the port is destroyed whether or not playing succeeded.
    int result = 0;
    {
        const ProgressTask progress(StartProgressMeter());
        const LockedBlock bytes(rtf);
        if (bytes.IsLocked()) {
            RTF2UDI_MEMRECORD record;
            record.port = port;
            record.progress = progress.get();
            record.bytes = bytes.Bytes().data();
            record.count = bytes.Bytes().size();
            record.option = options.playerOption != 0;
            result = RTF2UDI_PlayRTFFromGlobalMem(record) == UDI_RC::Ok ? 1 : 0;
        }
    }
    UDIDestroyPort(port);
    return result;
}

int ClipBoardImp::InsertPlainTxt(HGLOBAL text, int unicode)
{
    const LockedBlock bytes(text);
    if (!bytes.IsLocked())
        return 0;
    m_text.SetLanguageOfInsertAttributes(CGlbLang().SetFromUserLocale());
    const WaitCursor wait;
    // The temporary string lives until the end of the full expression, so the pointer from c_str()
    // is valid for the whole import. Keeping only the pointer in a variable would leave it
    // dangling.
    if (unicode)
        return m_text.ImpImport().ImportTXT(TerminatedText<char16_t>(bytes.Bytes()).c_str(), CGlbLang());
    return m_text.ImpImport().ImportTXT(TerminatedText<char>(bytes.Bytes()).c_str(), CGlbLang());
}

// Plays nothing yet: a player is started just to see what the block holds, and is ended before the
// block is handed on by handle. The method chosen then opens the block for itself.
int ClipBoardImp::InsertBUDI(HGLOBAL block, int askFormat)
{
    bool textOnly = false;
    {
        const LockedBlock bytes(block);
        if (!bytes.IsLocked())
            return 0;
        BUDIPLAYER* player = BUDI_StartPlayer(BvnUtils::MemStream::Open(bytes.Bytes()));
        if (!player)
            return 0;
        // Text mixed with anything else is kept together as one graphic, and so is a block without
        // text. Only pure text flows into the paragraphs.
        textOnly = BUDI_HoldsText(player) && !BUDI_HoldsOther(player);
        BUDI_TermPlayer(player);
    }
    return textOnly ? InsertBUDIImp(block, askFormat != 0, true) : InsertBUDIGraphic(block);
}

int ClipBoardImp::InsertBUDIImp(HGLOBAL block, bool askFormat, bool mapFonts)
{
    const WaitCursor wait;
    const LockedBlock bytes(block);
    if (!bytes.IsLocked())
        return 0;
    UDIPort* port = ImportPortCreate(m_text, askFormat);
    if (!port)
        return 0;
    UDI_FONTMAPPING mapping;
    mapping.hostObject = m_text.GetDocument();
    // The document's mapping needs both the caller's wish and a document that maps fonts.
    // InsertTessaryItem passes false and therefore gets kByName whatever the document says.
    mapping.mode = mapFonts && UDIDocumentMapsFonts(mapping.hostObject) ? UDI_FONTMAPPING::kByDocument
                                                                        : UDI_FONTMAPPING::kByName;
    const UDI_RC played = UDIPlayBUDIFile(BvnUtils::MemStream::Open(bytes.Bytes()), port, &mapping);
    UDIDestroyPort(port);
    return played == UDI_RC::Ok ? 1 : 0;
}

int ClipBoardImp::InsertTessaryItem(HGLOBAL block)
{
    // The flag lies in shared data, not in an argument, so this object has to stay in scope for
    // the whole of InsertBUDIImp.
    const BvnPlatform::ScopedValue sameCategories(Shared().sameLanguageCategories, true);
    return InsertBUDIImp(block, false, false);
}

int ClipBoardImp::InsertBUDIGraphic(HGLOBAL block)
{
    const WaitCursor wait;
    return m_text.ImpImport().ImportBUDIGraphic(block);
}

int ClipBoardImp::InsertDib(HGLOBAL dib)
{
    const WaitCursor wait;
    return m_text.ImpImport().ImportDib(dib);
}

int ClipBoardImp::InsertBUDIGraphic_ChangeOwner(unsigned int temporaryFile)
{
    const WaitCursor wait;
    return m_text.ImpImport().ImportBUDIGraphic_ChangeOwner(temporaryFile);
}

std::shared_ptr<BvnUtl::ITaskProgress> ClipBoardImp::StartProgressMeter()
{
    return BvnUtl::ITaskProgressMgr::GetInst().Start(m_text.GetDocument(), 0, 0);
}

int ClipBoardImp::CBDGetTextFormatAmt(PXRV_TE_GetFormatAmtData* request)
{
    // A null request answers 0 without asking the host; any nonzero answer from the host becomes
    // 1.
    return request && Info().AskHost(TXT_HostRequest::GetImportFormat, request) != 0 ? 1 : 0;
}
