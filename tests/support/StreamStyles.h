#pragma once

#include <QmkTxt/Style.h>
#include <QmkTxt/StyleList.h>

#include "support/TextStreamHost.h"

/// A reader's styles: each a new handle onto the style that was written, with a use of its own, as an archive makes
/// them.
inline TextStreamReaderHost::StyleReader HandlesOfTheirOwn(WStyleList& list)
{
    return [&list](const void* written) -> void* {
        const auto* style = static_cast<const WStyle*>(written);
        if (!style)
            return nullptr;
        WStyle* copy = style->IsType(StyleType::ArtisticText)
                           ? static_cast<WStyle*>(new WArtisticTextStyle(static_cast<const WArtisticTextStyle&>(*style)))
                           : new WParagraphTextStyle(static_cast<const WParagraphTextStyle&>(*style));
        list.Add(copy);
        return copy;
    };
}
