/*
 * Marks lines for a new layout by lowering the stream's last valid line and setting a request on
 * the lines themselves.
 */
#include <algorithm>

#include "core/TextImp.h"
#include "format/LineArray.h"

void TextImp::SetRebreak(int32_t line, REBREAKTYPE type)
{
    ForgetUnplacedLine();
    const int32_t count = m_lines->Count();
    int32_t& lastValid = m_stream->lastValidLine;
    lastValid = std::min(lastValid, std::clamp(line, 0, count) - 1);

    if (type == REBREAKTYPE::RebreakAll) {
        for (int32_t i = std::max(line, 0); i < count; ++i)
            _Line(i).SetRebreakType(REBREAKTYPE::Rebreak);
    } else if (line >= 0 && line < count) {
        // The pieces of a row are laid out together.
        const REBREAKTYPE request = std::max(_Line(line).GetRebreakType(), type);
        for (int32_t i = line, end = NextLine(line); i < end; ++i)
            _Line(i).SetRebreakType(request);
    }
}

void TextImp::SetRebreak(QmkTxt::LineRange lines, REBREAKTYPE type)
{
    for (int32_t line = std::max(lines.first, 0); line <= lines.last; ++line)
        SetRebreak(line, type);
}
