#include "clipboard/FieldImp.h"
#include "clipboard/GraphicFiles.h"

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
