#include "support/TextRecords.h"

#include <QmkTxt/Attributes.h>
#include <QmkTxt/Style.h>

void* CopyOfWrittenStyle(const void* written)
{
    const auto& style = *static_cast<const WStyle*>(written);
    const TXT_Attributes* none = nullptr;
    if (STY2IsArtisticTextStyle(&style))
        return new WArtisticTextStyle(style, none);
    return new WParagraphTextStyle(style, none);
}

int KeepStoredFont(FONTREMAPDATA*, void*)
{
    return 0;
}
