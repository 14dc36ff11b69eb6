#include <BvnInternationalization/Keyboard.h>

#include "core/Paragraph.h"
#include "core/SharedData.h"

namespace {

/// The shared attributes, when they decide the direction of every paragraph.
TXT_Attributes* SharedDirection(const SHAREDDATA& data)
{
    TXT_Attributes* shared = data.SharedAttributes();
    return shared && shared->UseDirection() ? shared : nullptr;
}

} // namespace

bool PARAGRAPH::IsRTL() const
{
    if (!IsDefaultRTL())
        return false;
    const TXT_Attributes* shared = SharedDirection(*m_shared);
    return (shared ? *shared : m_attributes).GetRTL();
}

bool PARAGRAPH::IsRTLCharAt(int32_t index) const
{
    if (!IsDefaultRTL())
        return false;
    if (IsEmpty() || (index == 0 && HasBullet()))
        return WGlbKeyBoard::Instance().GetCurrentKeyBoardLanguage().IsRTL();
    return index >= 0 && m_chars.GetAtClamped(index).IsRTL();
}

void PARAGRAPH::SetParaRTL(bool rightToLeft)
{
    if (!IsDefaultRTL())
        return;
    if (TXT_Attributes* shared = SharedDirection(*m_shared)) {
        shared->SetRTL(rightToLeft);
        return;
    }
    TXT_Attributes record;
    record.SetUseDirection(true);
    record.SetRTL(rightToLeft);
    SetParagraphAttributes(record);
}
