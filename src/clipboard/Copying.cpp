#include <QmkGfx/Budi.h>
#include <QmkOle/ClipboardObject.h>
#include <QmkTxt/EmbeddedGraphic.h>

#include "clipboard/ClipBoardImp.h"
#include "clipboard/ClipboardBlocks.h"
#include "clipboard/PlainTextPort.h"
#include "core/TextImp.h"

#include <array>

namespace {

using Intermediate = ClipBoardImp::CIntermClipBUDI;

constexpr std::array<const BvnClip::format*, 4> kStandardFormats{
    &BvnClip::formats::BUDI64, &BvnClip::formats::BUDI32, &BvnClip::formats::UnicodeText, &BvnClip::formats::Text};

/// What the clipboard keeps of a copy: the intermediate object, shared by every copy of the render function and
/// deleted with the last of them.
struct RenderState
{
    std::unique_ptr<Intermediate> copy;
};

BvnClip::HGlobalWithOwnership RenderFormat(const Intermediate& copy, const BvnClip::format* wanted)
{
    HGLOBAL made = nullptr;
    bool owned = true;
    if (wanted == &BvnClip::formats::UnicodeText)
        made = copy.GetUnicodeText();
    else if (wanted == &BvnClip::formats::Text)
        made = copy.GetText();
    else if (wanted == &BvnClip::formats::BUDI32)
        made = copy.GetBUDI32();
    else if (wanted == &BvnClip::formats::BUDI64 || wanted == &BvnClip::formats::TessaryItem) {
        made = copy.GetBUDI();
        owned = false;
    }
    if (!made)
        return {};
    return {made, owned};
}

/// Moves the block out of the object into a new render state, and the function that renders from it.
BvnClip::RenderFunction HandOver(HGLOBAL& budi)
{
    auto state = std::make_shared<RenderState>();
    state->copy = std::make_unique<Intermediate>(std::exchange(budi, nullptr));
    return [state](const BvnClip::format* wanted) { return RenderFormat(*state->copy, wanted); };
}

/// Writes into a new block through a block-writer port of the given form; `draw` draws into the port.
template <typename Draw>
HGLOBAL WriteBlock(int32_t form, const PLM_CALLBACK_DATA* callbacks, const ColorSystem::ColorContext& colors,
                   Draw&& draw)
{
    std::vector<uint8_t> bytes;
    UDI_BLOCKWRITER writer;
    writer.output = BvnUtils::MemStream::Create(bytes);
    if (!writer.output)
        return nullptr;
    writer.callbacks = callbacks;
    writer.form = form;
    UDIPort* port = UDICreatePort(UdiPortKind::BlockWriter, &writer, udi::PortColorContext{colors, colors});
    if (!port)
        return nullptr;
    const bool drawn = draw(port);
    UDIDestroyPort(port);
    return drawn ? CopyToGlobalBlock(bytes) : nullptr;
}

} // namespace

// ---- The intermediate object

ClipBoardImp::CIntermClipBUDI::CIntermClipBUDI(HGLOBAL budi) : m_budi(budi) {}

ClipBoardImp::CIntermClipBUDI::~CIntermClipBUDI()
{
    GlobalFree(m_budi);
}

int ClipBoardImp::CIntermClipBUDI::CopyToClipboardAs(std::span<const BvnClip::format* const> formats)
{
    if (!m_budi || formats.empty())
        return 0;
    return CreateGenericClipboardObjectAndCopyToClipboard(formats, HandOver(m_budi)) ? 1 : 0;
}

int ClipBoardImp::CIntermClipBUDI::CopyToClipboardWith(const BvnClip::format* extraFormat, HGLOBAL extraData)
{
    if (!m_budi) {
        GlobalFree(extraData);
        return 0;
    }
    return CreateGenericClipboardObjectAndCopyToClipboard(kStandardFormats, HandOver(m_budi), extraFormat, extraData)
               ? 1
               : 0;
}

int ClipBoardImp::CIntermClipBUDI::CopyToClipboard()
{
    return CopyToClipboardAs(kStandardFormats);
}

std::shared_ptr<BvnClip::DataObject> ClipBoardImp::CIntermClipBUDI::CreateClipboardObject()
{
    if (!m_budi)
        return nullptr;
    return CreateGenericClipboardObject(kStandardFormats, HandOver(m_budi));
}

HGLOBAL ClipBoardImp::CIntermClipBUDI::GetBUDI32() const
{
    const WaitCursor wait;
    const LockedBlock stored(m_budi);
    if (!stored.IsLocked())
        return nullptr;
    return WriteBlock(UDI_BLOCKWRITER::k32Bit, nullptr, ColorSystem::ColorContext(), [&](UDIPort* port) {
        return UDIPlayBUDIFile(BvnUtils::MemStream::Open(stored.Bytes()), port) == UDI_RC::Ok;
    });
}

namespace {

HGLOBAL PlainText(HGLOBAL budi, int unicode)
{
    const WaitCursor wait;
    const LockedBlock stored(budi);
    if (!stored.IsLocked())
        return nullptr;
    HGLOBAL text = nullptr;
    UDIPort* port = TXTCBD_UDI2PlainTxt_GetPort(&text, unicode);
    if (!port)
        return nullptr;
    const UDI_RC played = UDIPlayBUDIFile(BvnUtils::MemStream::Open(stored.Bytes()), port);
    // Closing the port ends the text, and may move its block.
    UDIDestroyPort(port);
    if (played != UDI_RC::Ok) {
        GlobalFree(text);
        return nullptr;
    }
    return text;
}

} // namespace

HGLOBAL ClipBoardImp::CIntermClipBUDI::GetText() const
{
    return PlainText(m_budi, 0);
}

HGLOBAL ClipBoardImp::CIntermClipBUDI::GetUnicodeText() const
{
    return PlainText(m_budi, 1);
}

// ---- Copying the text

int ClipBoardImp::CopySelectedTextToClipboard()
{
    // A copy that the clipboard takes owns its block from then on; whatever stays here is freed once, with `copy`.
    const std::unique_ptr<IIntermClipBUDI> copy = RenderTextToIntermediateBUDI(true);
    return copy ? copy->CopyToClipboard() : 0;
}

int ClipBoardImp::CopyTextToClipboard()
{
    const std::unique_ptr<IIntermClipBUDI> copy = RenderTextToIntermediateBUDI(false);
    return copy ? copy->CopyToClipboard() : 0;
}

namespace {

bool HasTextToDraw(const TextImp& text, bool selectionOnly)
{
    if (text.NumParagraphs() == 0)
        return false;
    if (!selectionOnly)
        return true;
    const auto& selection = text.GetStreamInfo().selection;
    return selection.GetSelectionStart() < selection.GetSelectionEnd();
}

/// The selection's one inline graphic, drawn as itself; false when the selection is not one graphic or it cannot
/// be drawn.
bool PlaySelectedGraphic(const TextImp& text, UDIPort* port)
{
    if (!text.IsSingleCharSelGraphic())
        return false;
    EmbeddedGraphic graphic = text.GetSingleCharSelEG_Data();
    return graphic && graphic->PlayToPort(port);
}

} // namespace

HGLOBAL ClipBoardImp::RenderTextToBUDI(bool selectionOnly)
{
    if (!HasTextToDraw(m_text, selectionOnly))
        return nullptr;
    PLM_CALLBACK_DATA callbacks;
    m_text.GetPLMCallbackFunctions(&callbacks);
    return WriteBlock(UDI_BLOCKWRITER::k64Bit, &callbacks, m_text.GetColorContext(), [&](UDIPort* port) {
        if (selectionOnly && PlaySelectedGraphic(m_text, port))
            return true;
        return m_text.RenderAsEditableText(port, selectionOnly) == 1;
    });
}

std::unique_ptr<IIntermClipBUDI> ClipBoardImp::RenderTextToIntermediateBUDI(bool selectionOnly)
{
    return std::make_unique<CIntermClipBUDI>(RenderTextToBUDI(selectionOnly));
}
