/*
 * Hands the single reference that a new EG_BUDI starts with to an EmbeddedGraphic, and deletes
 * duplicated temporary files, skipping handle 0.
 */
#include <BvnUtils/TempFiles.h>

#include "clipboard/GraphicData.h"
#include "clipboard/GraphicFiles.h"

EmbeddedGraphic LoadMetafileGraphic(uint32_t file, TEXTINFO& info)
{
    return EmbeddedGraphic::Adopt(new EG_BUDI(file, info));
}

EmbeddedGraphic LoadMetafileGraphic(const BvnUtils::Stream& block, TEXTINFO& info)
{
    return EmbeddedGraphic::Adopt(new EG_BUDI(block, info));
}

void ReleaseGraphicFile(uint32_t file)
{
    if (file)
        TMPDeleteFile(file);
}
