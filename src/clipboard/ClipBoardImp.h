#pragma once

#include <BvnUtl/Progress.h>
#include <QmkTxt/ClipBoardAPI.h>
#include <QmkTxt/ImportFormat.h>
#include <Windows/GlobalMemory.h>

#include "core/BaseImp.h"

#include <memory>

class ClipBoardImp final : public ClipBoardAPI, private BaseImp
{
public:
    /// Holds the stored 64-bit block of a copy and renders the other formats from it. A copy to the clipboard or a
    /// drag moves the block into what the clipboard keeps, whether the copy succeeds or not, so that the block is
    /// freed once, and this object then holds none.
    class CIntermClipBUDI final : public IIntermClipBUDI
    {
    public:
        /// Takes the block over; it may be null.
        explicit CIntermClipBUDI(HGLOBAL budi);
        ~CIntermClipBUDI() override;

        int CopyToClipboardAs(std::span<const BvnClip::format* const> formats) override;
        int CopyToClipboardWith(const BvnClip::format* extraFormat, HGLOBAL extraData) override;
        int CopyToClipboard() override;
        std::shared_ptr<BvnClip::DataObject> CreateClipboardObject() override;

        HGLOBAL GetBUDI() const override { return m_budi; }
        HGLOBAL GetBUDI32() const override;
        HGLOBAL GetText() const override;
        HGLOBAL GetUnicodeText() const override;

    private:
        HGLOBAL m_budi = nullptr;
    };

    explicit ClipBoardImp(TextImp& text) : BaseImp(text) {}

    int CopySelectedTextToClipboard() override;
    int CopyTextToClipboard() override;
    HGLOBAL RenderTextToBUDI(bool selectionOnly) override;
    std::unique_ptr<IIntermClipBUDI> RenderTextToIntermediateBUDI(bool selectionOnly) override;

    bool InsertTextFromClipboard(BvnClip::DataPtr data) override;
    int InsertPlainTxt(HGLOBAL text, int unicode) override;
    int InsertBUDI(HGLOBAL block, int askFormat) override;
    int InsertBUDIGraphic(HGLOBAL block) override;
    int InsertDib(HGLOBAL dib) override;
    /// 0 when the record cannot be read or nothing was inserted.
    int InsertGlyph(HGLOBAL record) override;
    int InsertBUDIGraphic_ChangeOwner(unsigned int temporaryFile) override;
    /// A drawing item of the host: its attributes apply alike to every language category while it goes in.
    int InsertTessaryItem(HGLOBAL block);

    /// A task of the host's progress manager for the text's document; null when none can be shown.
    std::shared_ptr<BvnUtl::ITaskProgress> StartProgressMeter();
    /// Asks the host for the format options (TXT_HostRequest::GetImportFormat). 1 when it answered.
    int CBDGetTextFormatAmt(PXRV_TE_GetFormatAmtData* request);

protected:
    /// Plays a block of text into an import port. `askFormat` asks the host for the format options first; `mapFonts`
    /// lets the host's document find the block's fonts among its own.
    int InsertBUDIImp(HGLOBAL block, bool askFormat, bool mapFonts);

private:
    /// Rich text, played through an import port with the options the host gives.
    int InsertRichText(HGLOBAL rtf);
};
