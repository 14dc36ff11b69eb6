#include "clipboard/FieldImp.h"
#include "clipboard/GraphicFiles.h"

bool FieldImp::HasField() const
{
    return false;
}

void FieldImp::FixEmptyPlaceholders() {}

EmbeddedGraphic LoadMetafileGraphic(uint32_t, TEXTINFO&)
{
    return {};
}

void ReleaseGraphicFile(uint32_t) {}
