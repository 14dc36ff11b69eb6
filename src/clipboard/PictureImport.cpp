/*
 * Turns a bitmap or a BUDI drawing, given as a memory block or a temporary file number, into an
 * embedded graphic and inserts it at the caret as a single character. The three import methods
 * differ in how they load the graphic and share InsertGraphic for the rest; a graphic data
 * exception becomes the answer 0.
 */
#include <QmkTxt/CharacterProperties.h>

#include "clipboard/GraphicData.h"
#include "clipboard/GraphicFiles.h"
#include "clipboard/ImportImp.h"
#include "core/CharConstants.h"
#include "core/TextImp.h"

#include <span>

namespace {

/// Inserts the inline-graphic character with the graphic at the caret, formatted at once. 1 when it went in.
int InsertGraphic(TextImp& text, EmbeddedGraphic graphic)
{
    TXT_Attributes attributes;
    attributes.SetUseEmbeddedGraphic(true);
    attributes.SetGraphic(&graphic);
    graphic = {};

    InsertCharOptions options;
    options.attributes = &attributes;
    options.languageSwitch = true;
    options.keepAttributes = false;
    options.formatNow = true;
    const TXT_RESULT result = text.InsertChar(InsertCharType::InlineGraphic, TXTCHAR_NONBREAKSPACE, nullptr, options);
    // Every result other than these two counts as inserted, not just Done.
    return result == TXT_RESULT::Failed || result == TXT_RESULT::NothingDone ? 0 : 1;
}

} // namespace

int ImportImp::ImportDib(HGLOBAL dib)
{
    try {
        return InsertGraphic(m_text, EmbeddedGraphic::Adopt(new EG_UDIIMG(dib, Info(), m_text.GetColorContext())));
    } catch (const EG_Data_Exception&) {
        return 0;
    }
}

int ImportImp::ImportBUDIGraphic(HGLOBAL block)
{
    // The stream reads straight from the locked memory, so the lock has to last until
    // InsertGraphic returns. The exception is caught in between so that control still reaches
    // GlobalUnlock.
    const size_t size = GlobalSize(block);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    if (!bytes)
        return 0;
    int inserted = 0;
    try {
        const BvnUtils::Stream stream = BvnUtils::MemStream::Open(std::span(bytes, size));
        inserted = InsertGraphic(m_text, LoadMetafileGraphic(stream, Info()));
    } catch (const EG_Data_Exception&) {
        inserted = 0;
    }
    GlobalUnlock(block);
    return inserted;
}

int ImportImp::ImportBUDIGraphic_ChangeOwner(unsigned int temporaryFile)
{
    try {
        return InsertGraphic(m_text, LoadMetafileGraphic(temporaryFile, Info()));
    } catch (const EG_Data_Exception&) {
        return 0;
    }
}

