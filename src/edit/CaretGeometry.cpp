// Where the caret is shown, what it looks like, and whether it can be seen.

#include <BvnInternationalization/InputMethod.h>
#include <BvnInternationalization/Keyboard.h>
#include <BvnInternationalization/Locale.h>
#include <BvnMath/Rect.h>
#include <Bvn2D/DeviceContext.h>
#include <Bvn2D/Region.h>
#include <QmkFnt/Font.h>
#include <QmkFnt/FontManager.h>
#include <QmkTxt/EditingBitmap.h>
#include <QmkTxt/RenderDev.h>

#include "core/Paragraph.h"
#include "core/Preferences.h"
#include "core/TextImp.h"
#include "format/FormatCursor.h"
#include "format/Formatter.h"
#include "format/LineArray.h"
#include "glyphs/Decorators.h"
#include "glyphs/GlyphCluster.h"

using QmkTxt::CharIndex;
using QmkTxt::LineScope;

namespace {

constexpr CGlbLang kJapanese{"JPN"};
constexpr CGlbChar kMeasuredLetter{U'M'};
/// The Korean candidate window opens below the caret.
constexpr int32_t kCandidateWindowDrop = 16;

/// The device length of a logical length upwards from the origin.
int32_t DeviceLength(__DVXDC* dc, int32_t length)
{
    // Both ends are converted and subtracted, so the context's origin drops out; the absolute
    // value allows for a device whose y runs downwards.
    const POINT logical[2] = {{0, 0}, {0, length}};
    POINT device[2];
    if (!DvxLPtoDP(dc, 2, logical, device))
        return 0;
    return std::abs(device[1].y - device[0].y);
}

/// How big the composition font is, in device pixels, and how far its letters reach above the baseline.
struct CompositionFontSize
{
    int32_t size = 0;
    int32_t ascent = 0;
};

CompositionFontSize MeasureCompositionFont(__DVXDC* dc, int typeNum, FONTSTYLE style, int32_t size)
{
    const ScopedFont font({.typeNum = typeNum, .style = style, .size = size});
    const std::optional<CharExtents> extents = font ? NVKGetCharExtents(font, kMeasuredLetter) : std::nullopt;
    // Zero sizes tell the caller that nothing could be measured, be it for want of a font, of
    // extents or of a letter that rises above the baseline.
    if (!extents || extents->top <= 0)
        return {};
    const int64_t height = int64_t{extents->top} + extents->bottom;
    return {DeviceLength(dc, BvnMath::ClampToInt32(height)), DeviceLength(dc, extents->top)};
}

int32_t LastValidLine(const TextImp& text)
{
    // Bounded by the line count, as the recorded line may lie past the end of the array. Without
    // lines the result is negative.
    return std::min(text.GetStreamInfo().lastValidLine, text._Lines().Count() - 1);
}

/// The laid-out line of the caret, where the frames after the last laid-out line are laid out for it when that is
/// allowed; nothing where no further line can be laid out.
std::optional<int32_t> LaidOutLineOf(TextImp& text, CharIndex caret, bool formatIfNeeded)
{
    int32_t line = text.CurrentLine(caret, LineScope::Valid);
    // Each round lays out one frame and looks for the caret again. If the last laid-out line
    // stands in frame 2, frame 3 is next; without such a line it starts at frame 0.
    while (line < 0 || line > LastValidLine(text)) {
        const int32_t laidOut = LastValidLine(text);
        const int32_t next = laidOut >= 0 ? text._Line(laidOut).frameIndex + 1 : 0;
        if (next >= text.NumFrames() || !formatIfNeeded)
            return std::nullopt;
        // A pass that lays out nothing more, as while formatting is suspended, would be tried for ever.
        if (!text.FormatFrame(next) || LastValidLine(text) <= laidOut)
            return std::nullopt;
        line = text.CurrentLine(caret, LineScope::Valid);
    }
    return line;
}

} // namespace

// Each of the three outputs may be null. With `formatIfNeeded` the call can lay out further
// frames; without it, a caret beyond the laid-out lines gets the fallback position. In a text
// without frames that fallback leaves the outputs untouched.
void TextImp::GetCaretPosition(FrameID* frame, int32_t* column, POINT* point, bool formatIfNeeded)
{
    const auto answer = [&](const WFrame& shown, int32_t columnIndex, POINT at) {
        if (frame)
            *frame = shown.GetID();
        if (column)
            *column = columnIndex;
        if (point)
            *point = at;
    };
    CharIndex caret = m_stream->selection.GetMovableSelectionPoint();
    const std::optional<int32_t> laidOut = LaidOutLineOf(*this, caret, formatIfNeeded);
    if (!laidOut) {
        // The frame of the last laid-out line, at its bottom, where the text of a frame ends when no line of it says.
        const int32_t last = LastValidLine(*this);
        // The last laid-out line can belong to overflowing text, whose frame index lies past the
        // frames, so it is held to the last frame. Without any frame this gives -1 and there is no
        // answer.
        const int32_t shown = std::min(last >= 0 ? _Line(last).frameIndex : 0, NumFrames() - 1);
        if (shown >= 0)
            answer(Frame(shown), 0, POINT{0, QmkTxt::BottomOf(Frame(shown))});
        return;
    }

    int32_t line = *laidOut;
    if (line > 0 && caret.character == _Line(line).GetFirstCharIndex() &&
        _Paragraph(caret.paragraph).IsCReturnAt(caret.character))
        --line;
    // Text that overflows the frames shows its caret at the end of the last one.
    if (_Line(line).frameIndex >= NumFrames()) {
        const std::optional<QmkTxt::LineRange> lines =
            m_lines->GetFirstAndLastLinesInFrame(NumFrames() - 1, LineScope::Valid);
        line = lines ? lines->last : std::max(LastValidLine(*this), 0);
        caret = {_Line(line).paragraphIndex, _Line(line).lastChar};
    }

    const WLine& found = _Line(line);
    // The point is in the frame's own space; callers that need it on the page apply the frame's
    // transform.
    answer(Frame(found.frameIndex), found.columnIndex,
           m_formatter->GetCharPosition(_Paragraph(caret.paragraph), found, caret.character));
}

bool TextImp::GetCaretCurve(int32_t frame, int32_t paragraph, int32_t character, QmkTxt::IRenderDev& device,
                            std::vector<POINT>& points, std::vector<QmkCrv::NodeType>& types, POINT& origin)
{
    if (paragraph < 0 || paragraph >= NumParagraphs() || character < 0)
        return false;
    const PARAGRAPH& owner = _Paragraph(paragraph);
    // The position after the last character has no glyph of its own, so it borrows that
    // character's: in a paragraph of 5 characters, position 5 uses index 4, and being greater than
    // the index it gets the left foot. An empty paragraph gives -1 and fails.
    const int32_t index = std::min(character, owner.NumCharacters() - 1);
    if (index < 0)
        return false;
    const std::shared_ptr<WGlyphCluster>& cluster = owner.GetCharacter(index).GetGlyphCluster();
    if (!cluster)
        return false;

    // The enhanced caret points at the character it stands before, or back at the last one after it.
    CaretFoot foot = CaretFoot::None;
    if (TXTGetEnhancedTextCursorPref().GetValue())
        foot = character > index ? CaretFoot::Left : CaretFoot::Right;
    const CaretCurve caret = cluster->GetCaretCurve(foot, LogicalPixelOf(device), UTLGetIdentityMatrix());
    // Handed back in the outline's own space; only the points are transformed below.
    origin = caret.hotSpot;

    // The caret point of the position, found as the caret's own would be.
    POINT at;
    FrameID shownIn;
    {
        SELECTION& selection = m_stream->selection;
        // GetCaretPosition reads the position from the selection, so the selection is lent to it
        // and put back at once. It is called without formatting, so asking for a curve lays out no
        // frames.
        const SELECTION kept = selection;
        selection.SetSelection({paragraph, character});
        GetCaretPosition(&shownIn, nullptr, &at, false);
        selection = kept;
    }

    // A valid frame from the caller wins over the one where the caret was found; -1, for instance,
    // falls back to the latter.
    const WFrame* placed = frame >= 0 && frame < NumFrames() ? &Frame(frame) : FrameFromID(shownIn);
    MATRIX transform;
    // Brings the hot spot onto the caret point: a hot spot at (10, 0) and a caret at (200, 50)
    // give a shift of (190, 50). The differences are taken in double, so they cannot overflow.
    UTLTranslateMatrix(transform, double(at.x) - origin.x, double(at.y) - origin.y);
    if (placed)
        MatrixPreMultiply(transform, placed->GetTransfo());
    points.assign(caret.outline.GetPoints().begin(), caret.outline.GetPoints().end());
    types.assign(caret.outline.GetNodeTypes().begin(), caret.outline.GetNodeTypes().end());
    transform.TransformPoints(points);
    return true;
}

bool TextImp::GetCaretCurve(FrameID frame, const POINT& point, QmkTxt::IRenderDev& device, std::vector<POINT>& points,
                            std::vector<QmkCrv::NodeType>& types, POINT& origin)
{
    return GetCaretCurve(m_frames.GetIndex(frame), point, device, points, types, origin);
}

bool TextImp::GetCaretCurve(int32_t frame, const POINT& point, QmkTxt::IRenderDev& device, std::vector<POINT>& points,
                            std::vector<QmkCrv::NodeType>& types, POINT& origin)
{
    CharIndex hit;
    // The point is first turned into the closest paragraph and character, and the overload for
    // positions does the rest. It gets the same frame, so the curve is placed where the point was
    // looked up.
    if (!GetClosestParaAndChar(frame, point, hit.paragraph, hit.character, false, nullptr))
        return false;
    return GetCaretCurve(frame, hit.paragraph, hit.character, device, points, types, origin);
}

int TextImp::IsCharacterVisible(__DVXDC* dc, const CharIndex& index)
{
    // A negative line means that the position is not laid out, and it counts as not visible;
    // nothing is formatted to find out.
    const int32_t line = CurrentLine(index, LineScope::Valid);
    if (line < 0)
        return 0;
    const WLine& found = _Line(line);
    // Lines of overflowing text carry a frame index past the last frame. This test must come
    // before the index is used to reach a frame.
    if (found.frameIndex >= NumFrames() || !IsFrameVisible(found.frameIndex))
        return 0;
    // In this mode a laid-out character in a visible frame counts as visible without a look at the
    // clip.
    if (GetEditMode() == EditMode::Uniform)
        return 1;

    RECT clip;
    if (DvxGetClipBox(TXT_DCAndSolidRenderingModeBitmap::GetVisibleAreaDC(dc), clip) == Bvn2D::kErrorRegion)
        return 0;
    // The frame's matrix takes the position onto the page, the space of the clip box. Only this
    // one point is tested, not the height of the caret.
    const POINT caret = m_formatter->GetCharPosition(_Paragraph(index.paragraph), found, index.character,
                                                     {.matrix = &Frame(found.frameIndex).GetTransfo()});
    return BvnMath::IsPointInRect(caret, clip) ? 1 : 0;
}

int TextImp::IsCaretVisible(__DVXDC* dc)
{
    // Reported as visible without a test, so NeedsToPan does not ask for panning in this mode.
    if (GetEditMode() == EditMode::CharacterNodes)
        return 1;
    return IsCharacterVisible(dc, m_stream->selection.GetMovableSelectionPoint());
}

int TextImp::NeedsToPan(__DVXDC* dc)
{
    return NumLines() > 0 && !IsCaretVisible(dc) ? 1 : 0;
}

int TextImp::SetIMECompositionWindowPos(__DVXDC* dc)
{
    if (!FarEastSupportEnabled() || !dc)
        return 0;

    FrameID frameID;
    POINT caret;
    GetCaretPosition(&frameID, nullptr, &caret, false);
    if (const WFrame* frame = FrameFromID(frameID))
        caret = frame->GetTransfo().Transform(caret);
    // Converted in place: from here on the caret is in device pixels, like the measured font and
    // the window positions.
    DvxLPtoDP(dc, 1, &caret, &caret);

    TXT_Attributes attributes;
    GetTextAttributes(attributes, false);
    const int typeNum = NVKGetAlternateFarEastFont(attributes.GetTypeNum(CharacterStyle::FarEast), IsVerticalText());
    int32_t size = attributes.GetTypeSize(kJapanese);
    // A size set in the shared attributes takes precedence over the one from the text attributes.
    if (const TXT_Attributes* override = m_shared->SharedAttributes(); override && override->UseTypeSize(kJapanese))
        size = override->GetTypeSize(kJapanese);
    const CompositionFontSize font = MeasureCompositionFont(dc, typeNum, attributes.GetTypeStyle(kJapanese), size);

    const std::optional<NVKFACE> face = NVKGetFace(typeNum);
    const bool faceIsVertical = face && face->isVertical;
    BavSetIMEFontSize(font.size);
    if (face)
        BavIMESetFontFaceName(face->name);
    // A face that is itself vertical needs no turning, so vertical text with such a face is
    // treated like horizontal text here and in the window's position.
    const bool verticalText = IsVerticalText() && !faceIsVertical;
    BavSetFontToVertical(verticalText, NVKIsVerticalFont(typeNum) && !faceIsVertical);

    // The window starts one ascent away from the caret. With a caret at (100, 200) and an ascent
    // of 12 it stands at (100, 188), or at (112, 200) for vertical text.
    POINT window = verticalText ? POINT{caret.x + font.ascent, caret.y} : POINT{caret.x, caret.y - font.ascent};
    // Close to the top edge the ascent can lead above the device: a caret at y 5 with an ascent of
    // 12 gives -7, which becomes 0.
    window.y = std::max(window.y, 0);
    GAPISetFarEastIMECompositionWindow(window);
    // Measured from the caret and not from the composition window, so neither the ascent nor the
    // limit at the top moves it: a caret at y 200 puts it at 216.
    if (BavIsUserLocaleKorean())
        GAPISetFarEastIMECandidateWindowPos({caret.x, caret.y + kCandidateWindowDrop});
    return 1;
}
