#include <BvnInternationalization/Keyboard.h>
#include <BvnInternationalization/Locale.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "glyphs/GlyphCluster.h"

bool TextImp::IsRTLControlsEnabled() const
{
    if (m_rightToLeft || WGlbKeyBoard::Instance().IsMiddleEastKeyBoardInstalled() || BavIsRTLWindow())
        return true;
    return AnyParagraphRTLEnabled();
}

bool TextImp::AnyParagraphRTLEnabled() const
{
    constexpr uint64_t kAnswerBit = 1;
    const uint64_t stamp = (m_directionChanges.load(std::memory_order_acquire) + 1) << 1;
    const uint64_t last = m_paragraphDirections.load(std::memory_order_acquire);
    if ((last & ~kAnswerBit) == stamp)
        return (last & kAnswerBit) != 0;

    bool any = false;
    for (int32_t i = 0; i < NumParagraphs() && !any; ++i)
        any = _Paragraph(i).IsDefaultRTL();
    m_paragraphDirections.store(stamp | (any ? kAnswerBit : 0), std::memory_order_release);
    return any;
}

bool TextImp::IsFrameRTL(bool* rightToLeftEnabled) const
{
    const PARAGRAPH* first = NumParagraphs() > 0 ? &_Paragraph(0) : nullptr;
    if (rightToLeftEnabled)
        *rightToLeftEnabled = first && first->IsDefaultRTL();
    return first && first->IsRTL();
}

void TextImp::EnableRTLText(int32_t paragraph)
{
    m_rightToLeft = true;
    if (paragraph >= 0 && paragraph < NumParagraphs())
        _Paragraph(paragraph).Characters().SetRTLEnabled(true);
}

bool TextImp::IsRTLEnabled(int32_t paragraph) const
{
    return paragraph >= 0 && paragraph < NumParagraphs() && IsRTLEnabled(_Paragraph(paragraph));
}

bool TextImp::IsRTLEnabled(const PARAGRAPH& paragraph)
{
    return paragraph.IsDefaultRTL();
}

bool TextImp::HasRTLCharInfo(int32_t paragraph, int32_t character) const
{
    return character >= 0 && IsRTLEnabled(paragraph) && _Paragraph(paragraph).IsRTLCharAt(character);
}

bool TextImp::IsParaRTL() const
{
    const int32_t paragraph = m_stream->selection.GetSelectionPoint().paragraph;
    return IsRTLEnabled(paragraph) && _Paragraph(paragraph).IsRTL();
}

bool TextImp::IsSelNext() const
{
    return m_stream->selection.IsSelectedNext();
}

bool TextImp::IsAmbiguous(int32_t paragraph, int32_t position) const
{
    if (paragraph < 0 || paragraph >= NumParagraphs() || position <= 0 || position >= NumCharacters(paragraph))
        return false;
    const PARAGRAPH& where = _Paragraph(paragraph);
    const std::shared_ptr<WGlyphCluster>& before = where.GetCharacter(position - 1).GetGlyphCluster();
    const std::shared_ptr<WGlyphCluster>& after = where.GetCharacter(position).GetGlyphCluster();
    return before && after && before->GetDirection() != after->GetDirection();
}
