#include <algorithm>

#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "format/Line.h"
#include "format/LineArray.h"

using namespace QmkTxt;

namespace {

struct ApplyFrameOptions
{
    /// Artistic text has no other shape.
    bool makeRectangular = false;
    bool keepVJustify = false;
};

bool CanGrow(const FRAMEDATA& frame, bool keepVJustify)
{
    return frame.IsRectangular() && (frame.GetNumberOfColumns() <= 1 || frame.GetColumnsEqualWidth()) &&
           (keepVJustify || frame.GetVJustify() == TXT_VJustify::Top);
}

/// The one way by which a host's record gets into a frame. The frame keeps its path.
void ApplyFrameData(const FRAMEDATA& source, FRAMEDATA& target, const ApplyFrameOptions& options)
{
    target.ShallowCopy(source, FRAMEDATA::FittedPath::KeepOwn);
    if (options.makeRectangular) {
        target.GetPolygon() = {};
        target.SetIsRectangular(true);
        target.SetRectangleSkew(0);
    }
    if (!CanGrow(target, options.keepVJustify))
        target.SetIsAutoFrameHeight(false);
    if (!options.makeRectangular && target.GetColumnsEqualWidth())
        target.SetColumnsEqual();
}

bool HaveSameGeometry(const FRAMEDATA& a, const FRAMEDATA& b, bool comparePolygons)
{
    if (!a.IsColumnsEqual(b))
        return false;
    if (a.IsRectangular())
        return a.GetRectangleHeight() == b.GetRectangleHeight() && a.GetRectangleSkew() == b.GetRectangleSkew();
    return !comparePolygons || a.GetPolygon().GetCurve() == b.GetPolygon().GetCurve();
}

/// Whether text on a path from this frame on has been reached by the layout, which is then worth keeping.
bool LeadsToFittedText(const TextImp& text, int32_t frame)
{
    while (frame < text.NumFrames() && !text.Frame(frame).IsFittedToPath())
        ++frame;
    return frame < text.NumFrames() &&
           (frame == 0 || text._Lines().GetFirstAndLastLinesInFrame(frame - 1, LineScope::All));
}

/// Ordinary paragraph text is always laid out again; only artistic and fitted text are spared.
bool KeepsLayout(const TextImp& text, int32_t index, const FRAMEDATA& data, bool checkShape)
{
    const WFrame& frame = text.Frame(index);
    if (frame.IsRectangular() != data.IsRectangular() || frame.GetID() != data.GetID())
        return false;
    return text.GetSharedData().IsUnwrappedArtistic() ||
           (LeadsToFittedText(text, index) && HaveSameGeometry(frame, data, checkShape));
}

void FitColumnToLines(TextImp& text)
{
    int32_t widest = 0;
    for (int32_t line = 0; line < text.NumLines(); ++line)
        widest = std::max(widest, text._Line(line).GetWidth());
    text._Frame(0).SetColumnWidth(0, widest);
    text._Frame(0).SetNumberOfColumns(1);
}

/// The line after them is marked too, since text may now flow across the frame's end.
void MarkLines(TextImp& text, LineRange lines, REBREAKTYPE type)
{
    const int32_t last = std::min(lines.last + 1, text._Lines().Count() - 1);
    for (int32_t line = lines.first; line <= last; ++line) {
        text.SetRebreak(line, type);
        if (type == REBREAKTYPE::RebreakAll)
            break;
    }
}

void MarkFrameForLayout(TextImp& text, int32_t index, REBREAKTYPE type)
{
    std::optional<LineRange> lines;
    for (int32_t frame = index; frame < text.NumFrames() && !lines; ++frame)
        lines = text._Lines().GetFirstAndLastLinesInFrame(frame, LineScope::Valid);
    if (!lines)
        lines = text._Lines().GetFirstAndLastLinesInFrame(index, LineScope::All);
    if (lines)
        MarkLines(text, *lines, type);
}

/// Follows the insertion or removal of a frame in the lines from that frame on.
void ShiftLineFrames(TextImp& text, int32_t frame, int32_t shift)
{
    const int32_t count = text._Lines().Count();
    int32_t line = 0;
    while (line < count && text._Line(line).GetFrameIndex() < frame)
        ++line;
    text.SetRebreak(line, REBREAKTYPE::RebreakAll);
    for (; line < count; ++line)
        text._Line(line).frameIndex = std::max(text._Line(line).frameIndex + shift, 0);
}

} // namespace

FrameScope TextImp::ScopeOf(FrameID from, FrameID to) const
{
    const auto indexOf = [&](FrameID id) { return id == FrameID::NotGiven ? kNoIndex : m_frames.GetIndex(id); };
    return FrameRange(indexOf(from), indexOf(to));
}

void TextImp::InsertFrame(const FRAMEDATA& data, FrameID id, bool after)
{
    const int32_t index = id == FrameID::Null ? NumFrames() : m_frames.GetIndex(id) + after;
    FRAMEDATA record;
    ApplyFrameData(data, record, {});
    InsertFrame(record, std::min(index, NumFrames()));
}

void TextImp::InsertFrame(FRAMEDATA& data, int32_t index)
{
    ShiftLineFrames(*this, index, 1);
    m_frames.BasicInsert(index, data);
}

void TextImp::DeleteFrame(FrameID id)
{
    if (NumFrames() == 0)
        return;
    const int32_t index = m_frames.GetIndex(id);
    m_frames.RemoveAndFree(index);
    ShiftLineFrames(*this, index, -1);
}

bool TextImp::GetFrameData(FrameID id, FRAMEDATA& data) const
{
    const WFrame* frame = FrameFromID(id);
    if (!frame)
        return false;
    data.ShallowCopy(*frame, FRAMEDATA::FittedPath::KeepOwn);
    data.SetFittedTextParamters(nullptr);
    return true;
}

bool TextImp::SetFrameData(FrameID id, const FRAMEDATA& data, const SetFrameOptions& options)
{
    if (NumFrames() == 0)
        return false;
    const int32_t index = m_frames.GetIndex(id);
    WFrame& frame = m_frames[index];
    const bool artistic = m_shared->IsUnwrappedArtistic();
    const bool keepsLayout = !options.force && KeepsLayout(*this, index, data, options.checkShape);
    const bool changesKind = options.checkShape && frame.IsRectangular() != data.IsRectangular();
    ForgetUnplacedLine();

    ApplyFrameData(data, frame, {.makeRectangular = artistic, .keepVJustify = options.keepVJustify});
    frame.UpdateOrientation();
    if (artistic)
        FitColumnToLines(*this);
    if (!keepsLayout)
        MarkFrameForLayout(*this, index, changesKind ? REBREAKTYPE::RebreakAll : REBREAKTYPE::Reposition);
    return true;
}

bool TextImp::FrameBackgroundHasFill() const
{
    return std::ranges::any_of(m_frames, &WFrame::UseFrameFill);
}

void TextImp::SetFrameFountainFillLogicalBox(FrameID id, const std::optional<RECT>& box)
{
    if (WFrame* frame = m_frames.FrameFromID(id))
        frame->SetFountainFillLogicalBox(box);
}

bool TextImp::FormatFrame(FrameID id, bool invalidate)
{
    return FormatFrameAt(m_frames.GetIndex(id), invalidate);
}

bool TextImp::FormatFrameAt(int32_t index, bool invalidate)
{
    // The host may answer differently now for the frames that no line reached.
    if (invalidate)
        ForgetUnplacedLine();
    for (int32_t frame = index; invalidate && frame < NumFrames(); ++frame) {
        if (const auto lines = m_lines->GetFirstAndLastLinesInFrame(frame, LineScope::Valid)) {
            SetRebreak(lines->first, REBREAKTYPE::RebreakAll);
            break;
        }
    }
    return FormatFrame(index);
}

bool TextImp::IsFrameVisible(int32_t frame) const
{
    if (frame < 0 || frame >= NumFrames())
        return false;
    TXT_FrameVisibleRequest request{GetDocument(), GetFrameID(frame)};
    if (GetEditMode() != EditMode::Uniform && request.frame != FrameID::NotGiven)
        m_info->AskHost(TXT_HostRequest::IsFrameVisible, &request);
    return request.visible;
}

int32_t TextImp::LastVisibleFrame() const
{
    for (int32_t frame = NumFrames() - 1; frame >= 0; --frame) {
        if (IsFrameVisible(frame))
            return frame;
    }
    return kNoIndex;
}

bool TextImp::IsFrameFittedToACurve(int32_t frame, bool* openPath) const
{
    if (openPath)
        *openPath = false;
    if (frame >= 0)
        return frame < NumFrames() && Frame(frame).IsFittedToPath(openPath);
    return std::ranges::any_of(m_frames, [&](const auto& each) { return each->IsFittedToPath(openPath); });
}
