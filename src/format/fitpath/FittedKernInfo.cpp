// What a path has added to the places of its characters, as the layout of other frames clears it.

#include "format/fitpath/FitToPathImp.h"

#include <algorithm>

#include "core/Paragraph.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"

int32_t FitToPathImp::ClearFittedTextKernInfo(int32_t paragraph, int32_t first, int32_t last)
{
    Stream().insertAttributesStale = true;
    if (paragraph < 0 || paragraph >= m_text.NumParagraphs())
        return 0;
    CHARACTERARRAY& chars = m_text._Paragraph(paragraph).Characters();
    if (!chars.HasFittedKernInfo())
        return 0;

    if (first < 0 && last < 0) {
        chars.FreeFittedKernInfo();
        return chars.GetCount();
    }
    first = std::max(first, 0);
    last = last < 0 ? chars.GetCount() - 1 : std::min(last, chars.GetCount() - 1);
    for (int32_t index = first; index <= last; ++index) {
        if (CHARACTERARRAY::KernInfo* record = chars.GetFittedKernInfo(chars.GetAt(index)))
            *record = {};
    }
    return std::max(last - first + 1, 0);
}
