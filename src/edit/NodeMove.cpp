// Dragging the node-selected characters of a text to new places, which become their shifts.

#include <QmkTxt/Attributes.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "chars/Character.h"
#include "chars/Kerning.h"
#include "core/Paragraph.h"
#include "core/StreamInfo.h"
#include "edit/CharacterNodes.h"
#include "format/Formatter.h"
#include "format/Line.h"
#include "format/LineArray.h"
#include "format/fitpath/FitPathGeometry.h"
#include "format/fitpath/FitToPathAlgorithm.h"
#include "glyphs/GlyphCluster.h"

using BvnMath::ClampToInt32;
using QmkTxt::LineScope;

namespace {

constexpr double kPercent = 100;

/// A shift in percent of `size` as the length a dragged character shows at; halves upward, also below zero.
int32_t DraggedLengthOfShift(int32_t percent, int32_t size)
{
    return RoundHalfUp(static_cast<double>(percent) * size / kPercent);
}

POINT InverseTransformPoint(POINT point, const MATRIX& matrix)
{
    MATRIX inverse = matrix;
    return inverse.Invert() ? inverse.Transform(point) : point;
}

/// The pointer in the space where the drag is measured: the frame's own, unless the frame's characters follow its
/// path in the document's space, where the pointer already is.
POINT PointInMoveSpace(const TextImp& text, int32_t frameIndex, POINT point)
{
    const WFrame& frame = text._Frame(frameIndex);
    const FITTED_TEXT_PARAMETERS* fitting = frame.GetFittedTextParamters();
    if (fitting && text.IsFrameFittedToACurve(frameIndex) && !FitPathGeometry::UsesFrameSpace(fitting->data))
        return point;
    return InverseTransformPoint(point, frame.GetTransfo());
}

/// Where shaping puts a character's cluster: at its own shifts, which a drop cap does not take.
POINT RestingOrigin(const CHARACTER& character)
{
    if (character.IsDropCap())
        return {};
    const int32_t size = character.GetTypeSize(LookMode::Shown);
    return {LengthOfShift(character.GetCharHShift(ShiftPart::Style, LookMode::Shown), size),
            LengthOfShift(character.GetCharVShift(ShiftPart::Style, LookMode::Shown), size)};
}

/// The characters of the edit frame, with the frame.
struct EditFrame
{
    int32_t index;
    QmkTxt::CharRange characters;
};

std::optional<EditFrame> EditFrameContent(const TextImp& text)
{
    const int32_t index = text.GetStreamInfo().EditedFrame();
    const std::optional<QmkTxt::FrameContent> content = text._Lines().GetCharRangeOfFrame(index, LineScope::Valid);
    if (!content)
        return std::nullopt;
    return EditFrame{index, content->characters};
}

/// A move of the paragraph's characters starts where they stand.
void StartMoving(PARAGRAPH& paragraph)
{
    paragraph.GetNodeMove() = {.moving = true};
}

/// Shows every node-selected character of the paragraph at its shifts plus the paragraph's offset, or on the
/// baseline after a horizontal-only move.
void PlaceMovedChars(PARAGRAPH& paragraph)
{
    const NodeMove& move = paragraph.GetNodeMove();
    for (int32_t i = 0; i < paragraph.NumCharacters(); ++i) {
        const CHARACTER& character = paragraph.GetCharacter(i);
        WGlyphCluster* cluster = character.GetGlyphCluster().get();
        if (!cluster || !character.IsNodeSelected())
            continue;
        const int32_t size = character.GetTypeSize(LookMode::Shown);
        const int32_t hShift = character.GetCharHShift(ShiftPart::Style, LookMode::Shown);
        const int32_t vShift = character.GetCharVShift(ShiftPart::Style, LookMode::Shown);
        cluster->SetX(ClampToInt32(int64_t{DraggedLengthOfShift(hShift, size)} + move.offset.x));
        cluster->SetY(move.horizontalOnly ? 0
                                          : ClampToInt32(int64_t{DraggedLengthOfShift(vShift, size)} + move.offset.y));
    }
}

/// The drag's feedback: the first selected character's shifts and angle, and where the drag shifts characters, the
/// shifts that it would leave.
void ReportKern(const TextImp& text, std::optional<POINT> shiftedBy, bool horizontalOnly, TXT_KernInfo& kern)
{
    kern = {};
    const QmkTxt::CharIndex first = text.GetFirstValidChar(TextImp::EFindCharType::NodeSelected);
    if (first.IsInvalid())
        return;
    const CHARACTER& character = text._Character(first);
    constexpr ShiftPart kTotal = ShiftPart::Total;
    kern = {.vShift = character.GetCharVShift(kTotal, LookMode::Stored),
            .hShift = character.GetCharHShift(kTotal, LookMode::Stored),
            .angle = character.GetCharAngle(kTotal, LookMode::Stored)};
    if (!shiftedBy)
        return;
    const int32_t size = character.GetTypeSize(LookMode::Stored);
    kern.hShift = ClampToInt32(int64_t{kern.hShift} + ShiftOfLength(shiftedBy->x, size));
    kern.vShift = horizontalOnly ? 0 : ClampToInt32(int64_t{kern.vShift} + ShiftOfLength(shiftedBy->y, size));
}

/// The marked characters' shifts grow by the move, in percent of each one's own size.
bool AddMoveToShifts(PARAGRAPH& paragraph, const NodeMove& move)
{
    TXT_Attributes shift;
    shift.SetUseCharHShift(true);
    shift.SetCharHShift(move.offset.x);
    if (!move.horizontalOnly) {
        shift.SetUseCharVShift(true);
        shift.SetCharVShift(move.offset.y);
    }
    shift.SetKernIsAbsolute(true);
    shift.SetAddKern(true);
    if (!paragraph.SetCharacterAttributes(shift))
        return false;
    if (!move.horizontalOnly)
        return true;
    TXT_Attributes onBaseline;
    onBaseline.SetUseCharVShift(true);
    onBaseline.SetCharVShift(0);
    return paragraph.SetCharacterAttributes(onBaseline);
}

/// The clusters of a cancelled drag still show where it left them; they go back to where the shifts place them.
void ShowMarkedCharsAtTheirShifts(const PARAGRAPH& paragraph)
{
    for (int32_t i = 0; i < paragraph.NumCharacters(); ++i) {
        const CHARACTER& character = paragraph.GetCharacter(i);
        if (WGlyphCluster* cluster = character.GetGlyphCluster().get(); cluster && character.IsMarked()) {
            const POINT origin = RestingOrigin(character);
            cluster->SetX(origin.x);
            cluster->SetY(origin.y);
        }
    }
}

/// Whether letting go of the characters may change where the lines break.
bool NeedsRebreak(const TextImp& text, int32_t firstParagraph)
{
    const bool mirrored = text.IsRTLControlsEnabled() && text.IsFrameRTL();
    for (int32_t p = firstParagraph; p < text.NumParagraphs(); ++p) {
        const TXT_Justify justify = text._Paragraph(p).GetAttributes().GetJustify();
        if (justify == TXT_Justify::Left || (mirrored && justify == TXT_Justify::Right))
            return true;
    }
    return false;
}

} // namespace

TextImp::NodeMoveRecord::NodeMoveRecord() = default;
TextImp::NodeMoveRecord::~NodeMoveRecord() = default;

void TextImp::CreateNodeMoveRecord()
{
    m_nodeMove = std::make_unique<NodeMoveRecord>();
}

void TextImp::DestroyNodeMoveRecord()
{
    m_nodeMove.reset();
}

int TextImp::StartMove(POINT start, POINT& mapped)
{
    if (!m_nodeMove)
        return 0;
    const std::optional<EditFrame> frame = EditFrameContent(*this);
    mapped = PointInMoveSpace(*this, GetStreamInfo().EditedFrame(), start);
    m_nodeMove->start = mapped;
    if (!frame)
        return 0;

    m_nodeMove->algorithm.reset();
    const int32_t first = frame->characters.start.paragraph;
    if (IsFrameFittedToACurve(frame->index)) {
        WFrame& fitted = m_frames[frame->index];
        std::unique_ptr<FitToPathAlgorithm> algorithm = m_formatter->CreateFitToPathAlgorithm();
        if (!algorithm ||
            !algorithm->Initialize(fitted, _Paragraph(first), frame->characters.start.character,
                                   frame->characters.end.character, *fitted.GetEditableFittedTextParamters()) ||
            !algorithm->BuildPath(nullptr) || !algorithm->StartMove(mapped))
            return 0;
        m_nodeMove->algorithm = std::move(algorithm);
        StartMoving(_Paragraph(first));
    } else {
        for (int32_t p = first; p < NumParagraphs(); ++p)
            StartMoving(_Paragraph(p));
    }
    m_nodeMove->started = m_nodeMove->moved = false;
    return 1;
}

int TextImp::Move(__DVXDC*, POINT point, bool horizontalOnly, bool moved, TXT_KernInfo* kern,
                  QmkCrv::Polycurve& outlines, TXT_CharColors** colours, TXT_CharOrigins** origins)
{
    if (!m_nodeMove)
        return 0;
    const std::optional<EditFrame> frame = EditFrameContent(*this);
    const POINT mapped = PointInMoveSpace(*this, GetStreamInfo().EditedFrame(), point);
    const POINT offset{ClampToInt32(int64_t{mapped.x} - m_nodeMove->start.x),
                       ClampToInt32(int64_t{mapped.y} - m_nodeMove->start.y)};
    const bool fitted = frame && IsFrameFittedToACurve(frame->index);
    // Along a path the characters are placed by the path, not by their shifts.
    if (kern)
        ReportKern(*this, frame && !fitted ? std::optional(offset) : std::nullopt, horizontalOnly, *kern);
    if (!frame)
        return 0;

    m_nodeMove->started = true;
    if (!fitted) {
        for (int32_t p = frame->characters.start.paragraph; p <= frame->characters.end.paragraph; ++p) {
            PARAGRAPH& paragraph = _Paragraph(p);
            NodeMove& move = paragraph.GetNodeMove();
            move.offset = offset;
            move.horizontalOnly = horizontalOnly;
            PlaceMovedChars(paragraph);
        }
    } else if (m_nodeMove->algorithm) {
        m_nodeMove->algorithm->Move(mapped);
    }
    m_nodeMove->moved = moved;
    m_stream->MarkChanged();

    const std::optional<QmkTxt::LineRange> lines = m_lines->GetFirstAndLastLinesInFrame(frame->index, LineScope::Valid);
    if (lines)
        GetOutlines(outlines, colours, origins, OutlineRequest{.lines = *lines, .transformed = true}, nullptr);
    return 1;
}

bool PARAGRAPH::ApplyCharacterMove(bool commit)
{
    const NodeMove move = std::exchange(GetNodeMove(), {});
    if (!commit) {
        ShowMarkedCharsAtTheirShifts(*this);
        return true;
    }
    const bool stayed = move.offset == POINT{} && !move.horizontalOnly;
    return stayed || AddMoveToShifts(*this, move);
}

int TextImp::EndMove(__DVXDC* dc, bool commit)
{
    if (!m_nodeMove)
        return 0;
    const int32_t editFrame = GetStreamInfo().EditedFrame();
    const bool applied = ApplyNodeMove(editFrame, commit);
    // What is drawn shows the characters where the move leaves them, and every node beside them again. Letting go
    // may have sent lines to be broken anew, so they are laid out before their nodes are placed.
    if (dc && m_nodeMove->moved)
        RenderForEditing(dc, editFrame, EditingRender{});
    if (dc)
        FormatFrame(editFrame);
    RenderGlyphClusterNodes(dc, QmkTxt::kNoIndex, false, true);
    return applied ? 1 : 0;
}

bool TextImp::ApplyNodeMove(int32_t editFrame, bool commit)
{
    const std::optional<QmkTxt::FrameContent> content = m_lines->GetCharRangeOfFrame(editFrame, LineScope::Valid);
    if (!content)
        return true;
    const int32_t first = content->characters.start.paragraph;

    if (IsFrameFittedToACurve(editFrame)) {
        _Paragraph(first).GetNodeMove() = {};
        // Each step of the drag has already written where the characters went; a drag let go without being kept
        // puts back where they stood.
        if (!commit && m_nodeMove->algorithm)
            m_nodeMove->algorithm->CancelMove();
        // The characters now stand elsewhere on the path, so the frame's line is placed along it anew.
        SetRebreak(content->lines, REBREAKTYPE::Rebreak);
        m_nodeMove->algorithm.reset();
        m_nodeMove->started = false;
        return true;
    }

    bool applied = true;
    for (int32_t p = first; p < NumParagraphs(); ++p) {
        PARAGRAPH& paragraph = _Paragraph(p);
        paragraph.MarkCharsInRange(0, paragraph.NumCharacters(), EditMode::CharacterNodes);
        applied = paragraph.ApplyCharacterMove(commit) && applied;
    }
    if (NeedsRebreak(*this, first))
        SetRebreak(content->lines, REBREAKTYPE::Rebreak);
    SetTextAttributesStale(true);
    m_nodeMove->started = false;
    for (int32_t line = content->lines.first; line <= content->lines.last && line < NumLines(); ++line)
        _Line(line).RecalculateExtents();
    return applied;
}
