/*
 * Moves data through the clipboard in both directions. Pasting puts one format there, inserts it
 * into a two-paragraph text under edit, and then has the text laid out, drawn and saved. Copying
 * lets the engine write the sample texts to the clipboard and collects the bytes.
 */
#include "support/Paste.h"

#include <QmkTxt/ClipBoardAPI.h>
#include <QmkTxt/EditMode.h>
#include <control/Clipboard.h>

#include "core/TextImp.h"
#include "edit/UndoImp.h"
#include "support/Engine.h"
#include "support/Samples.h"

namespace fuzzing {

namespace {

/// Empties the clipboard when it goes, so that one paste never sees the data of another.
struct ClipboardScope
{
    ClipboardScope() { HostControl::EmptyClipboard(); }
    ~ClipboardScope() { HostControl::EmptyClipboard(); }
};

} // namespace

void PasteAndUse(const BvnClip::format& format, std::span<const uint8_t> bytes)
{
    const ClipboardScope scope;
    HostControl::SetClipboardData({{&format, Bytes(bytes.begin(), bytes.end())}});
    const std::u16string_view paragraphs[] = {u"Before", u"AB"};
    const std::unique_ptr<TextImp> text = NewText(paragraphs);
    if (!text || !text->BeginEdit(EditMode::TextTool, nullptr, false))
        return;
    text->ImpUndo().EnableLocalUndo(true);
    // An empty range at paragraph 1, character 1 sets the insertion point between A and B, so the
    // paste has text on both sides.
    text->GetStreamInfo().selection.SetSelection(QmkTxt::CharRange({1, 1}, {1, 1}));
    if (text->APIClipBoard().InsertTextFromClipboard(BvnClip::DataPtr())) {
        UndoAPI::UNDOOPERATION operation{};
        text->ImpUndo().LocalUndo(operation);
        text->ImpUndo().LocalRedo(operation);
    }
    // Editing ends whether or not the paste was taken, and before the text is formatted and saved.
    text->EndEdit(nullptr, nullptr, false);
    FormatDrawAndSave(*text);
}

std::vector<Bytes> CopiedAs(const BvnClip::format& format)
{
    std::vector<Bytes> copies;
    for (const std::unique_ptr<TextImp>& text : SampleTexts()) {
        // Made anew for each text, so a copy without this format cannot hand back the previous
        // text's bytes.
        const ClipboardScope scope;
        if (text->APIClipBoard().CopyTextToClipboard() != 1)
            continue;
        if (std::optional<Bytes> bytes = HostControl::ClipboardBytes(&format))
            copies.push_back(std::move(*bytes));
    }
    return copies;
}

} // namespace fuzzing
