#pragma once

#include <QmkTxt/Style.h>
#include <QmkTxt/StyleList.h>

#include "support/TextStreamHost.h"

/// A reader's styles: each a new handle onto the style that was written. Like one read from an archive it holds no
/// use of its own: the load gives it one when it ends.
inline TextStreamReaderHost::StyleReader HandlesOfTheirOwn()
{
    return [](const void* written) -> void* {
        const auto* style = static_cast<const WStyle*>(written);
        if (!style)
            return nullptr;
        if (style->IsType(StyleType::ArtisticText))
            return new WArtisticTextStyle(static_cast<const WArtisticTextStyle&>(*style));
        return new WParagraphTextStyle(static_cast<const WParagraphTextStyle&>(*style));
    };
}
