#pragma once

#include <BvnClip/Clipboard.h>
#include <QmkTxt/Export.h>
#include <Windows/GlobalMemory.h>

#include <memory>
#include <span>

/// A copy of a text drawn once into a stored block, from which every other clipboard format is made when a reader asks
/// for it. Once a copy has been handed to the clipboard or to a drag, the block is theirs and this object holds none.
class QMKTXT_API IIntermClipBUDI
{
public:
    /// Frees the block it still holds.
    virtual ~IIntermClipBUDI() = default;

    /// Offers the formats of the list, in that order. Nothing happens, and the answer is 0, for an empty list or when
    /// the object holds no block. 1 when the clipboard took the copy.
    virtual int CopyToClipboardAs(std::span<const BvnClip::format* const> formats) = 0;
    /// The four standard formats and one more whose block is given now. The clipboard takes that block over in every
    /// case: it is freed when the copy cannot be made.
    virtual int CopyToClipboardWith(const BvnClip::format* extraFormat, HGLOBAL extraData) = 0;
    /// The four standard formats: the 64-bit and the 32-bit block, UTF-16 text and ANSI text.
    virtual int CopyToClipboard() = 0;
    /// The data of a drag, with the four standard formats; null when the object holds no block.
    virtual std::shared_ptr<BvnClip::DataObject> CreateClipboardObject() = 0;

    /// The stored 64-bit block, which stays the object's; may be null.
    virtual HGLOBAL GetBUDI() const = 0;
    /// New blocks that the caller owns; null when they cannot be made.
    virtual HGLOBAL GetBUDI32() const = 0;
    virtual HGLOBAL GetText() const = 0;
    virtual HGLOBAL GetUnicodeText() const = 0;
};

/// Copies from a text and pastes into it.
class QMKTXT_API ClipBoardAPI
{
public:
    /// 1 when the clipboard now holds the text, or its selection.
    virtual int CopySelectedTextToClipboard() = 0;
    virtual int CopyTextToClipboard() = 0;
    /// The text or its selection as a new 64-bit block that the caller owns; null when nothing can be drawn.
    virtual HGLOBAL RenderTextToBUDI(bool selectionOnly) = 0;
    /// Null only when memory runs out; the object may hold no block.
    virtual std::unique_ptr<IIntermClipBUDI> RenderTextToIntermediateBUDI(bool selectionOnly) = 0;

    /// Inserts at the caret, as one step of undo, the richest format that the drop's data offers, or without data the
    /// clipboard. True when something was inserted.
    virtual bool InsertTextFromClipboard(BvnClip::DataPtr data) = 0;
    // Each format on its own. The blocks stay the caller's. Nonzero on success.
    virtual int InsertPlainTxt(HGLOBAL text, int unicode) = 0;
    /// A block that holds text and nothing else is inserted as text, any other as one inline graphic.
    virtual int InsertBUDI(HGLOBAL block, int askFormat) = 0;
    virtual int InsertBUDIGraphic(HGLOBAL block) = 0;
    virtual int InsertDib(HGLOBAL dib) = 0;
    virtual int InsertGlyph(HGLOBAL record) = 0;
    /// The graphic takes the temporary file over, and deletes it with itself.
    virtual int InsertBUDIGraphic_ChangeOwner(unsigned int temporaryFile) = 0;

protected:
    ~ClipBoardAPI() = default;
};

/// Whether the clipboard offers any format that a text can paste, whatever TXTCBDIsEditingPlainText says.
QMKTXT_API bool TXTCBDIsPasteTextAvailable();
/// While the user edits plain text, pasting takes plain text only. Off at the start.
QMKTXT_API bool TXTCBDIsEditingPlainText();
QMKTXT_API void TXTCBDSetEditingPlainText(bool on);
