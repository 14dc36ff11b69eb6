#include <BvnInternationalization/Keyboard.h>
#include <BvnInternationalization/Locale.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"

bool TextImp::IsRTLControlsEnabled() const
{
    if (m_rightToLeft || WGlbKeyBoard::Instance().IsMiddleEastKeyBoardInstalled() || BavIsRTLWindow())
        return true;
    for (int32_t i = 0; i < NumParagraphs(); ++i) {
        if (_Paragraph(i).IsDefaultRTL())
            return true;
    }
    return false;
}

bool TextImp::IsFrameRTL(bool* rightToLeftEnabled) const
{
    const PARAGRAPH* first = NumParagraphs() > 0 ? &_Paragraph(0) : nullptr;
    if (rightToLeftEnabled)
        *rightToLeftEnabled = first && first->IsDefaultRTL();
    return first && first->IsRTL();
}
