#include "clipboard/ClipBoardImp.h"
#include "clipboard/FieldImp.h"
#include "clipboard/GraphicData.h"
#include "clipboard/GraphicFiles.h"
#include "clipboard/ImportImp.h"

bool FieldImp::HasField() const
{
    return false;
}

void FieldImp::FixEmptyPlaceholders() {}

bool FieldImp::IsEditFieldIndex(const QmkTxt::CharIndex&, bool&) const
{
    return false;
}

bool FieldImp::GetFieldCharRange(const QmkTxt::CharIndex&, QmkTxt::CharRange&) const
{
    return false;
}

EmbeddedGraphic LoadMetafileGraphic(uint32_t, TEXTINFO&)
{
    return {};
}

void ReleaseGraphicFile(uint32_t) {}

bool ImportImp::AssignParagraphEmbeddedFontsDoc(PARAGRAPH&)
{
    return false;
}

bool FieldImp::HandleFieldSelection(__DVXDC*, MOVEMENTTYPE, QmkTxt::CharIndex, bool)
{
    return false;
}

int ClipBoardImp::CopySelectedTextToClipboard()
{
    return 0;
}

bool ClipBoardImp::InsertTextFromClipboard()
{
    return false;
}

bool ClipBoardImp::InsertGlyph(WPARAM)
{
    return false;
}

EG_Data_Interface* EG_Data_Base::LoadNoThrow(void*, TEXTIO_Reader, int*, TEXTINFO&)
{
    return nullptr;
}

int ImportImp::ImportTXT(const CGlbChar*, const CGlbLang&)
{
    return 0;
}
