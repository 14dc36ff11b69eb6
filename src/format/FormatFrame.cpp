// Lays out what is owed up to a frame, and then does what depends on whole frames.

#include <algorithm>

#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "format/FormatPassMemo.h"
#include "format/FormatCursor.h"
#include "format/LineArray.h"
#include "format/LineFit.h"
#include "format/ThreadFormatFlag.h"
#include "format/UnplacedLine.h"
#include "format/VerticalLayout.h"
#include "format/fitpath/FitToPathImp.h"

using namespace QmkTxt;

namespace {

/// A justified line of artistic text that is no more than this short of the widest is left as it is.
constexpr int32_t kJustifiedWidthTolerance = 1000;

FormatLineOptions LineOptions(const FormatFrameOptions& options)
{
    return {.stopAtFrameEnd = options.stopAtFrameEnd, .fitToCurve = options.fitToCurve};
}

bool LayOutOwedLines(TextImp& text, int32_t frame, const FormatFrameOptions& options)
{
    std::optional<FORMATDATA> cursor = text.StartFormat();
    return cursor && text.FormatUpTo(*cursor, frame, LineOptions(options));
}

/// No line can come to a frame after the last valid one, which has nothing to finish then.
bool NoLineCanFollow(TextImp& text, int32_t frame, const FormatFrameOptions& options)
{
    if (!text.KnownUnplacedLine() || (text.NumLines() > 0 && text._Line(text.NumLines() - 1).frameIndex >= frame))
        return false;
    const std::optional<FORMATDATA> cursor = text.StartFormat();
    return cursor && !cursor->done && KnownWalk(text, *cursor, LineOptions(options));
}

/// Each frame is finished before the next is begun, since finishing it may change what it holds.
bool LayOutFrames(TextImp& text, FrameRange frames, const FormatFrameOptions& options)
{
    for (int32_t index = frames.first; index <= frames.last && !text.IsArtisticText(); ++index) {
        if (NoLineCanFollow(text, index, options))
            return true;
        const WFrame& frame = text.Frame(index);
        const bool followsText = index == text.NumFrames() - 1 && frame.IsAutoFrameHeight() && frame.IsRectangular();
        const bool justified = frame.GetVJustify() != TXT_VJustify::Top && !frame.IsFittedToPath();
        if (!followsText && !justified)
            continue;
        if (!LayOutOwedLines(text, index, options) || (followsText && !FitFrameHeightToText(text, index)) ||
            (justified && !JustifyFrameVertically(text, index)))
            return false;
        if (index == frames.last)
            return true;
    }
    return LayOutOwedLines(text, frames.last, options);
}

/// The width that justified artistic text fills is that of its widest line, which is known only after a pass.
bool MarkShortJustifiedLines(TextImp& text, TXT_Justify justify)
{
    const LINEARRAY& lines = text._Lines();
    int64_t widest = 0;
    for (const WLine& line : lines)
        widest = std::max<int64_t>(widest, line.brokenWidth);

    bool marked = false;
    const int32_t end = lines.Count() - (justify == TXT_Justify::Full ? 1 : 0);
    for (int32_t line = 0; line < end; ++line) {
        if (lines.GetLine(line).brokenWidth < widest - kJustifiedWidthTolerance) {
            text.SetRebreak(line, REBREAKTYPE::Rebreak);
            marked = true;
        }
    }
    return marked;
}

/// True when it has left lines owed.
bool PrepareSecondArtisticPass(TextImp& text)
{
    if (!text.GetSharedData().IsUnwrappedArtistic() || text._Lines().Count() == 0 || text.NumParagraphs() == 0 ||
        text.IsFrameFittedToACurve(kNoIndex))
        return false;

    const TXT_Justify justify = text._Paragraph(0).GetAttributes().GetJustify();
    if (justify == TXT_Justify::Full || justify == TXT_Justify::ForcedFull)
        return MarkShortJustifiedLines(text, justify);

    const REBREAKTYPE request = text._Line(0).GetRebreakType();
    if (justify == TXT_Justify::None || request == REBREAKTYPE::Valid)
        return false;
    text.SetRebreak(0, request);
    return true;
}

void Refit(TextImp& text, int32_t frame)
{
    const FITTED_TEXT_PARAMETERS& fitted = *text.Frame(frame).GetFittedTextParamters();
    text.ImpFitToPath().FitTextToPath(fitted.path, fitted.data, fitted.reversed, text.GetFrameID(frame), nullptr);
}

/// Puts the straight lines from `firstNewLine` on back onto their curves. Empty frames after the last go with it.
void RefitNewLines(TextImp& text, int32_t lastFrame, int32_t firstNewLine, bool stopAtFrameEnd)
{
    if (!stopAtFrameEnd && text.IsFrameFittedToACurve(lastFrame + 1))
        ++lastFrame;

    for (int32_t frame = 0; frame <= lastFrame; ++frame) {
        const bool fitted = text.IsFrameFittedToACurve(frame);
        if (!fitted && frame < lastFrame)
            continue;
        const std::optional<LineRange> lines = text._Lines().GetFirstAndLastLinesInFrame(frame, LineScope::Valid);
        if (!lines && frame == lastFrame && !stopAtFrameEnd && frame + 1 < text.NumFrames())
            ++lastFrame;
        if (fitted && (!lines || lines->first >= firstNewLine))
            Refit(text, frame);
    }
}

} // namespace

bool TextImp::FormatFrame(int32_t frame, const FormatFrameOptions& options)
{
    if (GetThreadFormatFlag() || m_stream->formattingSuspended)
        return false;
    const std::optional<FORMATDATA> start = StartFormat();
    if (!start)
        return false;

    frame = std::min(frame, NumFrames() - 1);
    const int32_t firstNewLine = NumLines();
    const bool owed = !start->done && start->frame <= frame;
    if (owed || options.stopAtFrameEnd) {
        const int32_t firstFrame = firstNewLine > 0 ? _Line(firstNewLine - 1).frameIndex : 0;
        if (!LayOutFrames(*this, {firstFrame, frame}, options))
            return false;
    }
    if (PrepareSecondArtisticPass(*this) && !LayOutOwedLines(*this, frame, {}))
        return false;

    if (owed && !options.fitToCurve && NumLines() > 0)
        RefitNewLines(*this, frame, firstNewLine, options.stopAtFrameEnd);
    else if (options.refitFrame && frame >= 0 && IsFrameFittedToACurve(frame) && IsRTLControlsEnabled())
        Refit(*this, frame);

    m_overflows = !TextIsFullyContained(false);
    return true;
}

bool TextImp::FormatUpTo(FORMATDATA& cursor, int32_t frame, const FormatLineOptions& options)
{
    const FormatPassScope pass(*this);
    while (!cursor.done && cursor.frame <= frame) {
        if (!FormatLine(cursor, options))
            return false;

        // A line that has spilled over is placed again with its own frame.
        const int32_t last = NumLines() - 1;
        if (last >= 0 && _Line(last).frameIndex > frame)
            SetRebreak(CurLine(last), REBREAKTYPE::Reposition);
    }
    return true;
}

REBREAKTYPE TextImp::GetAndUpdateLineDoWhat(int32_t index, int32_t width)
{
    if (index >= m_lines->Count())
        return REBREAKTYPE::Rebreak;
    WLine& line = _Line(index);
    if (line.brokenWidth != width || line.GetRebreakType() == REBREAKTYPE::RebreakAll)
        line.SetRebreakType(REBREAKTYPE::Rebreak);
    return line.GetRebreakType();
}

std::optional<LineRange> TextImp::GetFirstAndLastLinesInColumn(int32_t column, LineRange lines) const
{
    while (lines.first <= lines.last && _Line(lines.first).columnIndex != column)
        ++lines.first;
    while (lines.first <= lines.last && _Line(lines.last).columnIndex != column)
        --lines.last;
    return lines.first <= lines.last ? std::optional(lines) : std::nullopt;
}

bool TextImp::CanFormatOnBackgroundThread() const
{
    return std::ranges::none_of(
        m_paragraphs->All(), [](const PARAGRAPH& paragraph) { return paragraph.GetAttributes().GetAutoHyphenate(); });
}
