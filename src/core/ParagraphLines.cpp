#include <algorithm>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/Formatter.h"
#include "format/Line.h"
#include "format/LineArray.h"

using QmkTxt::LineRange;

bool PARAGRAPH::GetLineRange(LineRange& lines) const
{
    lines = _GetText()._Lines().GetLineRangeOfParagraph(Index(/*mustExist=*/false)).value_or(LineRange());
    return !lines.IsEmpty();
}

int32_t PARAGRAPH::GetLastLaidOutChar() const
{
    LineRange lines;
    return GetLineRange(lines) ? m_text->_Line(lines.last).GetLastCharIndex() : QmkTxt::kNoIndex;
}

int32_t PARAGRAPH::GetFirstLineY() const
{
    LineRange lines;
    if (IsEmpty() || !GetLineRange(lines))
        return 0;
    return HasDropCap() ? m_text->GetDropcapBaseline(lines.first) : m_text->_Line(lines.first).GetPosition().y;
}

RECT PARAGRAPH::GetFirstLineRect(bool toLineEdge) const
{
    return _GetText()._Formatter().GetParagraphDropCapRect(*this, toLineEdge);
}

bool PARAGRAPH::IsInRectangularFrame() const
{
    LineRange lines;
    return !GetLineRange(lines) || m_text->_Line(lines.first)._Frame().IsRectangular();
}

int32_t PARAGRAPH::GetLastDropCapLine() const
{
    LineRange lines;
    if (!HasDropCap() || !GetLineRange(lines))
        return QmkTxt::kNoIndex;

    // In a shaped frame the drop cap is a line of its own.
    const bool ownLine = !IsInRectangularFrame();
    const int64_t candidate = int64_t{lines.first} + m_attributes.GetLinesToDrop() - (ownLine ? 0 : 1);
    const int32_t last = static_cast<int32_t>(std::clamp<int64_t>(candidate, lines.first, lines.last));
    return ownLine && last == lines.first ? QmkTxt::kNoIndex : last;
}
