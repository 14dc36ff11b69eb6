// Fitting a frame's text to a path and releasing it, the settings and records that a fitted frame keeps, and the
// refit that runs while fitted text is edited.

#include "format/fitpath/FitToPathImp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <BvnCharacter/GlbChar.h>
#include <BvnMath/Rounding.h>
#include <QmkGfx/Weld.h>
#include <QmkTxt/Attributes.h>

#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"
#include "format/FormatCursor.h"
#include "format/Formatter.h"
#include "format/LineArray.h"
#include "format/fitpath/FitPathGeometry.h"
#include "format/ThreadFormatFlag.h"
#include "format/fitpath/FitToPathAlgorithm.h"
#include "glyphs/GlyphCluster.h"

using QmkCrv::NodeType;
using QmkCrv::Polycurve;
using QmkTxt::FrameContent;
using QmkTxt::FrameID;
using QmkTxt::LineScope;

namespace {

/// Node types from here up belong to points within a subpath; those below start one.
constexpr NodeType kFirstInnerNode = 64;

bool StartsSubpath(NodeType type)
{
    return type < kFirstInnerNode;
}

/// What the node types say of a path: how many points count, whether every subpath among them is closed, and how
/// many subpath starts were looked at before the answer was known.
struct PathShape
{
    size_t counted = 0;
    bool closed = false;
    size_t subpaths = 0;
};

/// Points after the last inner node are not looked at; a path of starts alone is one subpath and counts as closed.
PathShape ShapeOf(std::span<const NodeType> types)
{
    PathShape shape;
    for (size_t i = types.size(); i > 0; --i) {
        if (!StartsSubpath(types[i - 1])) {
            shape.counted = i;
            break;
        }
    }
    shape.closed = shape.counted > 0;
    for (size_t i = 0; i < shape.counted && shape.closed; ++i) {
        if (!StartsSubpath(types[i]))
            continue;
        ++shape.subpaths;
        shape.closed = QmkCrv::Node::IsClosed(types[i]);
    }
    return shape;
}

/// Where a frame's text starts, from its own lines or from the frames before it.
struct FrameStart
{
    bool hasLines = false;
    int32_t paragraph = 0;
    int32_t firstLine = 0;
    int32_t firstChar = 0;
    int32_t lastChar = 0;
};

void TakeContent(FrameStart& start, const FrameContent& content)
{
    start.hasLines = true;
    start.paragraph = content.characters.start.paragraph;
    start.firstLine = content.lines.first;
    start.firstChar = content.characters.start.character;
    start.lastChar = content.characters.end.character;
}

/// A frame without lines yet starts where the nearest earlier frame with lines ends.
FrameStart StartOfFrame(const TextImp& text, int32_t frame)
{
    FrameStart start;
    if (const std::optional<FrameContent> content = text._Lines().GetCharRangeOfFrame(frame, LineScope::Valid)) {
        TakeContent(start, *content);
        return start;
    }
    for (int32_t before = frame - 1; before >= 0; --before) {
        if (const std::optional<FrameContent> content = text._Lines().GetCharRangeOfFrame(before, LineScope::Valid)) {
            start.paragraph = content->characters.end.paragraph;
            start.firstLine = content->lines.last;
            return start;
        }
    }
    return start;
}

/// The frame's own lines, over all lines, whatever their layout state.
FrameStart ContentOfFrame(const TextImp& text, int32_t frame)
{
    FrameStart start;
    if (const std::optional<FrameContent> content = text._Lines().GetCharRangeOfFrame(frame, LineScope::All))
        TakeContent(start, *content);
    return start;
}

/// A fitted frame shows its paragraph as one line, so the paragraph's own line ends go.
void RemoveParagraphEnds(PARAGRAPH& paragraph)
{
    CHARACTERARRAY& chars = paragraph.Characters();
    for (int32_t i = chars.GetCount() - 1; i >= 0; --i) {
        if (chars.GetAt(i).GetGlbChar() == CRETURN)
            chars.RemoveAndFree(i);
    }
}

bool Mirrored(const FITTEXTDATA& data)
{
    return data.mirrorVertically || data.mirrorHorizontally;
}

/// How wide the placed clusters are along the path, through the characters' own transform.
int32_t PlacedWidth(const FitToPathAlgorithm& algorithm, const FitToPathAPI::FitTxtScaleData& scale)
{
    int64_t width = 0;
    for (const LineOrderCluster& placed : algorithm.GetLineClusters())
        width += placed.cluster->GetAdvance();
    MATRIX base;
    FitToPathImp::TransformCharacterMatrix(base, 0, {}, scale, false);
    // A mirrored text runs the other way along x, but its column is as wide as ever.
    const POINT mapped = UTLTransformPoint(base, {BvnMath::ClampToInt32(width), 0});
    return BvnMath::ClampToInt32(std::abs(int64_t{mapped.x}));
}

/// Bends the frame's line onto the path that the algorithm has built.
void PlaceOnPath(TextImp& text, FitToPathAlgorithm& algorithm, int32_t frame, const FrameStart& start, bool legacy)
{
    PARAGRAPH& paragraph = text._Paragraph(start.paragraph);
    const FITTED_TEXT_PARAMETERS& parameters = *text.Frame(frame).GetFittedTextParamters();

    if (legacy)
        algorithm.ConvertLegacyParameters();
    paragraph.GetFitTxtScaleData() = FitToPathImp::ScaleDataOf(parameters);
    algorithm.ResetKernInfo();
    algorithm.LayOut();
    algorithm.StoreKernInfo();

    LINEARRAY& lines = text._Lines();
    text.GetStreamInfo().lastValidLine = start.firstLine;
    if (start.firstLine >= lines.Count())
        return;
    WLine& line = lines.GetLine(start.firstLine);
    line.SetRebreakType(REBREAKTYPE::Valid);
    lines.RebuildLinesOfParagraph(start.paragraph, text.GetStreamInfo().lastValidLine);
    line.BuildRunsAndDecorators();

    // Paragraph text that did not all find room on the path flows on into the next frame.
    const int32_t lastKept = algorithm.GetLastCharIndex();
    if (lastKept >= start.lastChar)
        return;
    // With nothing kept the line is empty, and the next frame goes on from this one's first character.
    line.lastChar = lastKept >= 0 ? lastKept : start.firstChar - 1;
    text._Frame(frame).SetColumnWidth(0, PlacedWidth(algorithm, paragraph.GetFitTxtScaleData()));
    if (frame + 1 < text.NumFrames()) {
        text.SetRebreak(start.firstLine + 1, REBREAKTYPE::Rebreak);
        text.FormatFrame(frame + 1);
    }
}

/// What a frame was fitted with before a fit replaces its settings.
struct FitHistory
{
    /// The replaced settings came from an older stream form.
    bool legacy = false;
};

/// Gives the frame a new, empty record and lays its text out as one straight line for the path, taking `start` from
/// the lines that this makes. Nothing when the frame cannot be laid out; it then keeps the record it had, so that a
/// later refit still knows its path and settings.
std::optional<FitHistory> LayOutUnbent(TextImp& text, int32_t frame, FrameStart& start)
{
    WFrame& target = text._Frame(frame);
    PARAGRAPH& paragraph = text._Paragraph(std::clamp(start.paragraph, 0, text.NumParagraphs() - 1));
    const std::shared_ptr<FITTED_TEXT_PARAMETERS> previous = target.GetSharedFittedTextParamters();
    const FitHistory history{.legacy = previous && previous->legacy};
    if (!previous) {
        RemoveParagraphEnds(paragraph);
        paragraph.Characters().CreateFittedKernInfo();
    }

    target.SetFittedTextParamters(std::make_shared<FITTED_TEXT_PARAMETERS>());
    text.SetRebreak(start.firstLine, REBREAKTYPE::Rebreak);
    if (!text.FormatFrame(frame, {.fitToCurve = true})) {
        target.SetFittedTextParamters(previous);
        return std::nullopt;
    }
    if (const std::optional<FrameContent> content = text._Lines().GetCharRangeOfFrame(frame, LineScope::Valid))
        TakeContent(start, *content);
    else
        start.hasLines = false;
    return history;
}

/// Places the frame's straight line along the path of its record. False when that path cannot be built.
bool BendOntoPath(TextImp& text, int32_t frame, const FrameStart& start, const POINT* point, bool legacy)
{
    WFrame& target = text._Frame(frame);
    // Laid out, the frame may begin in a later paragraph than the frames before it end in.
    PARAGRAPH& shown = text._Paragraph(start.paragraph);
    std::unique_ptr<FitToPathAlgorithm> algorithm = text._Formatter().CreateFitToPathAlgorithm();
    const bool built =
        algorithm &&
        algorithm->Initialize(target, shown, start.firstChar, start.lastChar, *target.GetEditableFittedTextParamters()) &&
        algorithm->BuildPath(point);
    if (built)
        PlaceOnPath(text, *algorithm, frame, start, legacy);
    return built;
}

/// Editing fetches the characters' outlines for every vertical placement but the two that never depend on them.
bool PlacedByInk(FitPlacement placement)
{
    return placement != FitPlacement::AtDistance && placement != FitPlacement::Baseline;
}

/// The placements that stand the text off the path by its lowest point, its highest point or its middle.
bool MeasuredFromInk(FitPlacement placement)
{
    return placement == FitPlacement::OnPath || placement == FitPlacement::UnderPath ||
           placement == FitPlacement::Centred;
}

/// The outlines of the frame's characters when `wanted`; otherwise none.
Polycurve InkOfFrame(TextImp& text, int32_t frame, const FrameStart& start, bool wanted)
{
    Polycurve outlines;
    const std::optional<QmkTxt::LineRange> lines = text._Lines().GetFirstAndLastLinesInFrame(frame, LineScope::All);
    if (!wanted || !start.hasLines || !lines)
        return outlines;
    PARAGRAPH& paragraph = text._Paragraph(start.paragraph);
    paragraph.ClearCharMarks();
    paragraph.MarkCharsInRange(start.firstChar, start.lastChar);
    text.GetOutlines(outlines, nullptr, nullptr,
                     OutlineRequest{.lines = *lines, .selectedOnly = true, .noHandles = true}, nullptr);
    paragraph.ClearCharMarks();
    return outlines;
}

/// Measures the path anew for the characters as they now are, and fits them to it again.
bool RefitWhileEditing(TextImp& text, int32_t frame, const FrameStart& start)
{
    FITTED_TEXT_PARAMETERS& parameters = *text._Frame(frame).GetEditableFittedTextParamters();
    const MATRIX& transform = text.Frame(frame).GetTransfo();

    const Polycurve outlines = InkOfFrame(text, frame, start, PlacedByInk(parameters.data.verticalPlacement));
    auto geometry = std::make_shared<FitPathGeometry>();
    parameters.cachedGeometry = geometry;
    const int32_t offset = GetFittedTextVerticalOffset(outlines, parameters.data, transform);
    if (!geometry->Build(parameters, transform, offset))
        return false;
    // Fitting replaces the record, so nothing of this one is used after the call.
    return text.ImpFitToPath().FitTextToPath(parameters.path, parameters.data, parameters.reversed,
                                             text.GetFrameID(frame), nullptr);
}

} // namespace

// ---- Free functions

int FitToPathAPI::FTIsOpenPath(std::span<const NodeType> nodeTypes, int count)
{
    const size_t usable = std::min(nodeTypes.size(), static_cast<size_t>(std::max(count, 0)));
    return ShapeOf(nodeTypes.first(usable)).closed ? 0 : 1;
}

bool FitToPathAPI::PreprocessPath(Polycurve path, Polycurve& out)
{
    const PathShape shape = ShapeOf(path.GetNodeTypes());
    out = path;
    if (!shape.closed)
        return true;
    if (shape.subpaths < 2)
        return false;

    const Polycurve counted(path.GetPoints().first(shape.counted), path.GetNodeTypes().first(shape.counted));
    std::optional<Polycurve> welded = CLPWeld2(counted);
    if (!welded || welded->IsEmpty())
        return true;
    out = std::move(*welded);
    return false;
}

FitToPathAPI::FitTxtScaleData FitToPathImp::ScaleDataOf(const FITTED_TEXT_PARAMETERS& parameters)
{
    return {parameters.data.orientation, parameters.pathMatrix, parameters.data.mirrorVertically,
            parameters.data.mirrorHorizontally};
}

// ---- The host's interface

int FitToPathImp::IsFittedToAPath(int* open, FrameID frame) const
{
    if (m_text.NumFrames() == 0) {
        if (open)
            *open = 0;
        return 0;
    }
    const FITTED_TEXT_PARAMETERS* parameters = m_text.Frame(m_text.Frames().GetIndex(frame)).GetFittedTextParamters();
    if (open)
        *open = parameters && !parameters->closed ? 1 : 0;
    return parameters ? 1 : 0;
}

bool FitToPathImp::FitTextToPath(Polycurve path, FITTEXTDATA data, bool reversed, FrameID id, const POINT* point)
{
    TextImp& text = m_text;
    if (text.NumFrames() == 0 || text.NumParagraphs() == 0)
        return false;
    // The frame cannot be laid out for the path now: its text and settings stay as they are.
    if (GetThreadFormatFlag() || Stream().formattingSuspended)
        return false;
    const int32_t frame = text.Frames().GetIndex(id);
    WFrame& target = text._Frame(frame);

    FrameStart start = StartOfFrame(text, frame);
    const std::optional<FitHistory> history = LayOutUnbent(text, frame, start);
    if (!history)
        return false;
    if (!LoadFittedTextParams(path, id)) {
        target.SetFittedTextParamters(nullptr);
        return false;
    }
    FITTED_TEXT_PARAMETERS& parameters = *target.GetEditableFittedTextParamters();
    parameters.reversed = reversed;
    parameters.data = data;
    if (parameters.path.IsEmpty() || !start.hasLines)
        return true;

    const bool built = BendOntoPath(text, frame, start, point, history->legacy);
    Stream().MarkChanged();
    if (!built && start.firstChar <= start.lastChar)
        target.SetFittedTextParamters(nullptr);
    return built;
}

bool FitToPathImp::RefitTextToPath(FrameID frame)
{
    if (!IsFittedToAPath(nullptr, frame))
        return false;
    const FITTED_TEXT_PARAMETERS& parameters = *m_text.Frame(m_text.Frames().GetIndex(frame)).GetFittedTextParamters();
    if (parameters.path.IsEmpty())
        return false;
    return FitTextToPath(parameters.path, parameters.data, parameters.reversed, frame, nullptr);
}

bool FitToPathImp::RemoveTextFromPath(bool keepShape, FrameID id)
{
    TextImp& text = m_text;
    Stream().insertAttributesStale = true;
    if (!IsFittedToAPath(nullptr, id))
        return true;
    const int32_t frame = text.Frames().GetIndex(id);

    bool result = true;
    const std::optional<FrameContent> content =
        text.FormatFrame(frame) ? text._Lines().GetCharRangeOfFrame(frame, LineScope::Valid) : std::nullopt;
    if (content) {
        PARAGRAPH& paragraph = text._Paragraph(content->characters.start.paragraph);
        CHARACTERARRAY& chars = paragraph.Characters();
        if (keepShape) {
            // Right-to-left artistic text ends where its line ended, so its characters keep their distance from it.
            const int32_t indent =
                text.IsArtisticText() && paragraph.IsRTL() ? text._Line(content->lines.first).brokenWidth : 0;
            result = chars.BakeFittedKernInfo(paragraph.GetAttributes(), indent);
        } else {
            paragraph.GetFitTxtScaleData() = {};
            paragraph.SetShaped(false);
            chars.ClearRunEnds();
            chars.FreeFittedKernInfo();
        }
        if (text.IsArtisticText()) {
            TXT_Attributes justify;
            justify.SetUseJustify(true);
            justify.SetJustify(TXT_Justify::None);
            text.SetTextAttributesEx(justify, QmkTxt::FrameRange(frame, frame), true);
        }
        // The line was laid out for the path, unwrapped and bent: it is laid out again as plain text.
        text.SetRebreak(content->lines.first, REBREAKTYPE::Rebreak);
    }
    text._Frame(frame).SetFittedTextParamters(nullptr);
    return result;
}

bool FitToPathImp::LoadFittedTextParams(const Polycurve& path, FrameID id)
{
    if (!IsFittedToAPath(nullptr, id))
        return false;
    WFrame& frame = m_text._Frame(m_text.Frames().GetIndex(id));
    FITTED_TEXT_PARAMETERS& parameters = *frame.GetEditableFittedTextParamters();
    Polycurve prepared;
    parameters.closed = !FitToPathAPI::PreprocessPath(path, prepared);
    parameters.path = std::move(prepared);
    parameters.pathMatrix = frame.GetTransfo();
    return true;
}

bool FitToPathImp::LoadFittedTextParams(const Polycurve& path, bool reversed, FrameID id)
{
    if (!LoadFittedTextParams(path, id))
        return false;
    m_text._Frame(m_text.Frames().GetIndex(id)).GetEditableFittedTextParamters()->reversed = reversed;
    return true;
}

std::optional<FITTEXTDATA> FitToPathImp::GetFittedTextParameters(FrameID id) const
{
    if (!IsFittedToAPath(nullptr, id))
        return std::nullopt;
    return m_text.Frame(m_text.Frames().GetIndex(id)).GetFittedTextParamters()->data;
}

bool FitToPathImp::SetFittedTextParameters(const FITTEXTDATA* data, FrameID id)
{
    Stream().insertAttributesStale = true;
    if (m_text.NumFrames() == 0)
        return false;
    WFrame& frame = m_text._Frame(m_text.Frames().GetIndex(id));
    if (!data) {
        frame.SetFittedTextParamters(nullptr);
        return true;
    }
    if (!frame.GetFittedTextParamters())
        frame.SetFittedTextParamters(std::make_shared<FITTED_TEXT_PARAMETERS>());
    frame.GetEditableFittedTextParamters()->data = *data;
    return true;
}

double FitToPathImp::GetStartPosition(const Polycurve& path, const FITTEXTDATA* data, bool closed, bool reversed) const
{
    FITTED_TEXT_PARAMETERS parameters;
    parameters.reversed = reversed;
    parameters.closed = closed;
    parameters.path = path;
    parameters.data = data ? *data : FITTEXTDATA{};
    if (m_text.NumFrames() > 0)
        parameters.pathMatrix = m_text.Frame(0).GetTransfo();

    FitPathGeometry geometry;
    if (!geometry.Build(parameters, parameters.pathMatrix, 0))
        return 0.0;
    return geometry.GetStartPosition(0, 0, parameters, false, QmkCrv::PathWalk::StopAtEnds);
}

bool FitToPathImp::SwapFittedTextParameters(FrameID frame, QmkTxt::Text& other, FrameID otherFrame)
{
    TextImp* otherText = dynamic_cast<TextImp*>(&other);
    if (!otherText || m_text.NumFrames() == 0 || otherText->NumFrames() == 0)
        return false;
    m_text.SetRebreak(0, REBREAKTYPE::RebreakAll);
    otherText->SetRebreak(0, REBREAKTYPE::RebreakAll);

    WFrame& mine = m_text._Frame(m_text.Frames().GetIndex(frame));
    WFrame& theirs = otherText->_Frame(otherText->Frames().GetIndex(otherFrame));
    std::shared_ptr<FITTED_TEXT_PARAMETERS> taken = mine.GetSharedFittedTextParamters();
    mine.SetFittedTextParamters(theirs.GetSharedFittedTextParamters());
    theirs.SetFittedTextParamters(std::move(taken));
    return true;
}

// ---- Older stream forms

bool FitToPathImp::CanSaveFittedDataToTextEngineV7(FrameID id) const
{
    if (!IsFittedToAPath(nullptr, id))
        return true;
    const FITTED_TEXT_PARAMETERS& parameters = *m_text.Frame(m_text.Frames().GetIndex(id)).GetFittedTextParamters();
    if (Mirrored(parameters.data))
        return false;
    if (parameters.data.orientation == FitOrientation::UprightInPathSpace)
        return parameters.pathMatrix.IsUniformOrthogonal(MATRIX::kEpsilon);
    return true;
}

bool FitToPathImp::HasFakeFittedParams() const
{
    return m_text.IsArtisticText() && m_text.NumParagraphs() > 0 && !IsFittedToAPath(nullptr, FrameID::NotGiven) &&
           !m_text._Paragraph(0).AreFakeFittedParamsDefault();
}

void FitToPathImp::ClearFakeFittedParams()
{
    if (HasFakeFittedParams())
        m_text._Paragraph(0).GetFitTxtScaleData() = {};
}

bool FitToPathImp::CanSaveFakeFittedDataToTextEngineV7() const
{
    if (!HasFakeFittedParams())
        return true;
    const FitToPathAPI::FitTxtScaleData& scale = m_text._Paragraph(0).GetFitTxtScaleData();
    if (scale.mirrorVertically || scale.mirrorHorizontally)
        return false;
    switch (scale.orientation) {
    case FitOrientation::VerticalSkew:
    case FitOrientation::HorizontalSkew: return false;
    case FitOrientation::UprightInPathSpace: return scale.matrix.IsUniformOrthogonal(MATRIX::kEpsilon);
    default: return true;
    }
}

int32_t FitToPathImp::LegacyDistance(int32_t frameIndex, const FITTED_TEXT_PARAMETERS& parameters,
                                     FitOrientation written) const
{
    FITTED_TEXT_PARAMETERS measured(parameters);
    measured.data.orientation = written;
    const Polycurve outlines = InkOfFrame(m_text, frameIndex, ContentOfFrame(m_text, frameIndex),
                                          MeasuredFromInk(measured.data.verticalPlacement));
    FitPathGeometry geometry;
    if (!geometry.Build(measured, measured.pathMatrix,
                        GetFittedTextVerticalOffset(outlines, measured.data, measured.pathMatrix)))
        return parameters.data.distance;

    // The start with the distance and the start without it, both measured along the path in the frame's space.
    const int32_t moved = geometry.GetStartPosition(0, 0, measured, true, QmkCrv::PathWalk::WrapAround);
    measured.data.distance = 0;
    const int32_t unmoved = geometry.GetStartPosition(0, 0, measured, true, QmkCrv::PathWalk::StopAtEnds);
    const int64_t along = int64_t{moved} - unmoved;
    const bool forwards = measured.data.OnOtherSide() == measured.reversed;
    return BvnMath::ClampToInt32(forwards ? along : -along);
}

// ---- The same for the first frame

bool FitToPathImp::RemoveTextFromPath(bool keepShape)
{
    return RemoveTextFromPath(keepShape, m_text.GetFrameID(0));
}

bool FitToPathImp::LoadFittedTextParams(const Polycurve& path)
{
    return LoadFittedTextParams(path, m_text.GetFrameID(0));
}

bool FitToPathImp::LoadFittedTextParams(const Polycurve& path, bool reversed)
{
    return LoadFittedTextParams(path, reversed, m_text.GetFrameID(0));
}

std::optional<FITTEXTDATA> FitToPathImp::GetFittedTextParameters() const
{
    return GetFittedTextParameters(m_text.GetFrameID(0));
}

bool FitToPathImp::SetFittedTextParameters(const FITTEXTDATA* data)
{
    return SetFittedTextParameters(data, m_text.GetFrameID(0));
}

// ---- Editing fitted text

// The fitted line is erased and drawn whole, so where the change began does not matter to it.
TXT_RESULT TextImp::EditFittedText(__DVXDC* dc, int32_t, const _IParagraphBackup* oldParagraph,
                                   const _IFormattedLineBackup* oldLine, int32_t frame, FORMATDATA* cursor)
{
    if (frame < 0 || frame >= NumFrames() || !IsFrameFittedToACurve(frame))
        return TXT_RESULT::Failed;
    ImpFitToPath().ClearPreviewCache();

    const FrameStart start = ContentOfFrame(*this, frame);
    const bool refitted = RefitWhileEditing(*this, frame, start);
    if (cursor && !IsArtisticText()) {
        // The fitted line may have given characters to the next frame: the pass goes on from the lines as they are.
        cursor->recalc = true;
    } else if (start.firstLine < m_lines->Count()) {
        _Line(start.firstLine).RebuildRuns();
        if (cursor && cursor->next.paragraph >= NumParagraphs()) {
            for (int32_t line = m_lines->Count() - 1; line > start.firstLine; --line)
                m_lines->RemoveLine(line);
        }
    }
    if (dc)
        EraseAndRenderFittedLine(dc, frame, oldParagraph, oldLine);
    return refitted ? TXT_RESULT::Done : TXT_RESULT::Failed;
}

TXT_RESULT TextImp::EditFittedText(__DVXDC* dc, const _IParagraphBackup* oldParagraph,
                                   const _IFormattedLineBackup* oldLine, int32_t frame, FORMATDATA* cursor)
{
    if (frame < 0 || frame >= NumFrames() || !IsFrameFittedToACurve(frame))
        return TXT_RESULT::Failed;
    _Frame(frame).GetEditableFittedTextParamters()->cachedGeometry.reset();
    return EditFittedText(dc, ContentOfFrame(*this, frame).firstChar, oldParagraph, oldLine, frame, cursor);
}

void TextImp::EndEditFittedText(__DVXDC*, int32_t frame)
{
    if (frame >= 0 && frame < NumFrames() && IsFrameFittedToACurve(frame))
        _Frame(frame).GetEditableFittedTextParamters()->cachedGeometry.reset();
}
