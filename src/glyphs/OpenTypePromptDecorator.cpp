/*
 * Finds the characters that a run's prompt stands for, places an arrow at them and draws it. Each
 * draw lays the prompt out afresh: the selection or the character before the caret gives an anchor
 * box, a point in the middle of its width decides whether this run shows the prompt, and the font
 * decides whether it offers anything. The boxes and range kept from that layout then serve hit
 * tests, and the visibility check compares them with a new placing to learn whether the prompt has
 * changed.
 */
#include "glyphs/OpenTypePromptDecorator.h"

#include <cmath>

#include <Bvn2D/DeviceContext.h>
#include <BvnMath/Matrix.h>
#include <BvnMath/Rect.h>
#include <BvnMath/Rounding.h>
#include <QmkCrv/Polycurve.h>
#include <QmkGfx/Paint.h>
#include <QmkTxt/RenderDev.h>

#include "core/Paragraph.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"
#include "format/Formatter.h"
#include "format/Line.h"
#include "glyphs/Decorators.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "glyphs/GlyphRun.h"
#include "language/OpenTypeSuggestions.h"

namespace {

const PLM_FILL kArrowFill = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(0, 0, 0));
const CLR_COLORSPEC kArrowEdge = CLR_COLORSPEC::MakeRGB(255, 255, 255);
/// The arrow is at most this many pixels wide and tall on a screen of the usual density, and grows with it.
constexpr int32_t kArrowPixels = 8;
constexpr int32_t kUsualDpi = 96;
/// The prompt's point stands this part of the anchor's height above its bottom.
constexpr double kPointRise = 0.1;

const QmkTxt::CharRange kNoRange(-1, -1, -1, -1);

/// Rectangles here have y upward; one without area holds no prompt.
bool IsEmpty(const RECT& rect)
{
    return !BvnMath::HasArea(rect);
}

bool IsValid(const QmkTxt::SimpleCharRange& range)
{
    return range.first >= 0 && range.last >= 0 && range.first <= range.last;
}

/// The window's density of the device context; that of the usual screen when it does not say.
int32_t DpiOf(__DVXDC* dc)
{
    const int dpi = dc ? DvxGetDeviceCaps(dc, Bvn2D::kLogPixelsX) : 0;
    return dpi > 0 ? dpi : kUsualDpi;
}

} // namespace

std::shared_ptr<WRunDecorator> MakeOpenTypePromptDecorator(const std::shared_ptr<WGlyphRun>& run)
{
    return run ? std::make_shared<WOpenTypePromptDecorator>(run) : nullptr;
}

WOpenTypePromptDecorator::WOpenTypePromptDecorator(std::shared_ptr<WGlyphRun> run)
    : WRunDecorator(std::move(run)), m_arrowBox(BvnMath::kEmptyRect),
      m_placedArrowBox(BvnMath::kEmptyRect), m_anchorBox(BvnMath::kEmptyRect), m_range(kNoRange)
{}

WOpenTypePromptDecorator* WOpenTypePromptDecorator::Duplicate(BvnUtl::IDuplicationContext* context) const
{
    WOpenTypePromptDecorator* copy = CopyOf(*this, context);
    copy->m_shown = false;
    copy->m_offered = false;
    copy->m_arrowBox = copy->m_placedArrowBox = copy->m_anchorBox = BvnMath::kEmptyRect;
    copy->m_range = kNoRange;
    return copy;
}

QmkTxt::RenderLayer WOpenTypePromptDecorator::GetLayer() const
{
    return QmkTxt::RenderLayer::OpenTypePrompt;
}

bool WOpenTypePromptDecorator::FindSuggestionRange()
{
    m_range = kNoRange;
    m_anchorBox = BvnMath::kEmptyRect;
    const TextImp& text = Run().GetParagraph()._GetText();
    // The answer is true with an empty anchor box here: a text that cannot show suggestions needs
    // no prompt.
    if (!text.CanShowOpenTypeFeatureSuggestions())
        return true;
    const QmkTxt::CharRange selection = text.GetSelectionRange();
    if (selection.start != selection.end)
        return AnchorOnSelection();
    // The enabling switch counts only for the caret; a selection is handled without asking it.
    return IsOpenTypePromptEnabled() && AnchorBeforeCaret();
}

bool WOpenTypePromptDecorator::AnchorOnSelection()
{
    QmkTxt::SimpleCharRange chars = Run().GetCharRange();
    m_anchorBox = Run().GetTransformedBBox();
    const auto widen = [&](std::shared_ptr<WGlyphRun> (WGlyphRun::*next)() const) {
        // The walk ends at the first neighbour of another style or without a box. Taking the least
        // and greatest index works whichever side has the lower ones: characters 5 to 8 joined by
        // 2 to 4 give 2 to 8.
        for (auto neighbour = (Run().*next)(); neighbour && Run().HasSameCharacterStyle(neighbour.get());
             neighbour = ((*neighbour).*next)()) {
            const RECT box = neighbour->GetTransformedBBox();
            if (IsEmpty(box))
                break;
            BvnMath::UnionRect(m_anchorBox, box);
            const QmkTxt::SimpleCharRange theirs = neighbour->GetCharRange();
            chars.first = std::min(chars.first, theirs.first);
            chars.last = std::max(chars.last, theirs.last);
        }
    };
    widen(&WGlyphRun::GetNeighbourBefore);
    widen(&WGlyphRun::GetNeighbourAfter);
    m_range = QmkTxt::CharRange(Run().GetParagraph().Index(true), chars);
    return !IsEmpty(m_anchorBox);
}

bool WOpenTypePromptDecorator::AnchorBeforeCaret()
{
    PARAGRAPH& paragraph = Run().GetParagraph();
    const TextImp& text = paragraph._GetText();
    const QmkTxt::CharIndex caret = text.GetStreamInfo().selection.GetMovableSelectionPoint();
    // A caret at character 5 asks about character 4; at 0 there is nothing before it in the
    // paragraph.
    const int32_t before = caret.character - 1;
    const QmkTxt::SimpleCharRange chars = Run().GetCharRange();
    const int32_t paragraphIndex = paragraph.Index(true);
    if (before < 0 || caret.paragraph != paragraphIndex || !IsValid(chars) || before < chars.first ||
        before > chars.last || !Run().GetLine())
        return false;

    const POINT point = text._Formatter().GetCharPosition(paragraph, *Run().GetLine(), before);
    const WGlyphCluster* cluster = paragraph.Characters().GetAt(before).GetGlyphCluster().get();
    if (!cluster || !BvnMath::IsPointInRect(point, Run().GetExtent2()))
        return false;
    int32_t ascent = 0;
    int32_t descent = 0;
    cluster->GetAscentDescent(ascent, descent);
    // Each character of a cluster takes an equal part of its advance.
    const int32_t count = std::max(cluster->GetCharacterCount(), 1);
    // An advance of 900 over three characters gives each 300. The count is at least 1, so there is
    // no division by zero.
    const auto advance =
        static_cast<int32_t>(static_cast<uint32_t>(cluster->GetAdvance()) / static_cast<uint32_t>(count));
    m_anchorBox = {point.x, point.y + ascent, point.x + advance, point.y - descent};
    m_range = QmkTxt::CharRange(paragraphIndex, before, paragraphIndex, before);
    return !IsEmpty(m_anchorBox);
}

// The result does not tell whether the prompt is shown; m_shown does, by whether the point lies on
// this run. When it does not, m_offered keeps its earlier value.
bool WOpenTypePromptDecorator::PlacePrompt(POINT& point)
{
    m_shown = false;
    if (!FindSuggestionRange())
        return false;

    point.x = m_anchorBox.left + (m_anchorBox.right - m_anchorBox.left) / 2;
    // The factor is negative, so subtracting the rise moves the point up. An anchor from -200 to
    // 1000 has a rise of -120, which puts the point at -80.
    const auto rise = static_cast<int32_t>((m_anchorBox.top - m_anchorBox.bottom) * -kPointRise);
    point.y = m_anchorBox.bottom - rise;

    const TextImp& text = Run().GetParagraph()._GetText();
    const bool caret = text.GetStreamInfo().selection.IsSelectionEmpty();
    // Neighbouring runs of one style can share an anchor, and this test keeps the prompt to a run
    // that holds the point. With a caret, the run's Extent2 box counts as well.
    m_shown = BvnMath::IsPointInRect(point, Run().GetTransformedBBox()) ||
              (caret && BvnMath::IsPointInRect(point, Run().GetExtent2()));
    if (m_shown) {
        const WGlyphCluster* first = Run().GetFirstCluster();
        m_offered = first && first->GetFontInfo() &&
                    first->GetFontInfo()->HasOpenTypeSuggestions(Run().GetParagraph(), m_range.start.character,
                                                                 m_range.end.character, caret);
    }
    return true;
}

bool WOpenTypePromptDecorator::UpdateLayout(QmkTxt::IRenderDev& device, int32_t dpi)
{
    // These are cleared first, so that each early return leaves no arrow to draw or hit.
    m_shown = m_offered = false;
    m_arrowBox = m_placedArrowBox = m_anchorBox = BvnMath::kEmptyRect;
    m_range = kNoRange;
    if (device.GetRenderDevType() != IBvnGlyphRun::DisplayDevice || !device.GetDVXDC() ||
        !Run().GetParagraph()._GetText().CanShowOpenTypeFeatureSuggestions())
        return true;

    POINT point{};
    if (!PlacePrompt(point) || !m_shown)
        return false;

    double pixelX = 0;
    double pixelY = 0;
    device.GetLogicalPixelSize(pixelX, pixelY);
    if (pixelX <= 0 || pixelY <= 0)
        return false;
    const auto anchorPixels = static_cast<int32_t>((m_anchorBox.right - m_anchorBox.left) / pixelX);
    // At 144 dots per inch the cap is 8 * 144 / 96 = 12 pixels; an anchor only 5 pixels wide makes
    // the arrow 5.
    const int32_t cap = std::max(kArrowPixels * dpi / kUsualDpi, 1);
    const int32_t size = std::min(anchorPixels, cap);

    const int32_t height = BvnMath::RoundToInt32(size * pixelY);
    // The arrow hangs down from the point by its height, so the point is raised until the tip is
    // at least one unit above the anchor's bottom.
    point.y = std::max(point.y, m_anchorBox.bottom + 1 + height);
    const POINT placed = UTLTransformPoint(GetRunTransform(WithFrame::Yes), point);
    if (!m_offered)
        return true;

    const int32_t halfWidth = BvnMath::RoundToInt32(size * pixelX * 0.5);
    m_arrowBox = {point.x - halfWidth, point.y, point.x + halfWidth, point.y - height};
    m_placedArrowBox = {placed.x - halfWidth, placed.y, placed.x + halfWidth, placed.y - height};
    return !IsEmpty(m_arrowBox);
}

bool WOpenTypePromptDecorator::Draw(QmkTxt::IRenderDev& device)
{
    UpdateLayout(device, DpiOf(device.GetDVXDC()));
    if (IsEmpty(m_placedArrowBox))
        return true;

    const RECT& box = m_placedArrowBox;
    const int32_t mid = box.left + (box.right - box.left) / 2;
    // With y upward, both top corners and the middle of the bottom edge make an arrow that points
    // down; the fourth point closes it on the first.
    POINT points[] = {{box.left, box.top}, {mid, box.bottom}, {box.right, box.top}, {box.left, box.top}};
    const WLine* line = Run().GetLine();
    if (const int32_t angle = line ? line->_Frame().GetAngle() : 0; angle != 0) {
        MATRIX turn;
        // Only the arrow's point went through the run's transform, so the box is still upright,
        // and the frame's angle is applied here about its middle.
        UTLRotateMatrixAround(turn, angle, {mid, box.bottom + (box.top - box.bottom) / 2});
        for (POINT& p : points)
            p = UTLTransformPoint(turn, p);
    }
    using namespace QmkCrv::Node;
    const QmkCrv::NodeType types[] = {kClosedStart, kLineTo, kLineTo, kClosingLine};
    const QmkCrv::PolycurveT<POINT> arrow(points, types);

    PLM_OUTLINE pen = OUTGetDefaultOutline(true);
    pen.color = kArrowEdge;
    pen.width /= 2;
    return device.DrawPolygon(arrow, &kArrowFill, &pen, nullptr, false);
}

std::optional<QmkTxt::CharRange> WOpenTypePromptDecorator::HitTest(POINT point, int32_t tolerance) const
{
    if (IsEmpty(m_placedArrowBox))
        return std::nullopt;
    RECT box = m_placedArrowBox;
    if (tolerance > 0)
        BvnMath::InflateRect(box, tolerance, tolerance);
    if (!BvnMath::IsPointInRect(point, box))
        return std::nullopt;
    return m_range;
}

// Also answers true when the base class says no but the prompt has changed since its last layout.
// The decorator's own state stays as it is, while the run is handed the anchor boxes.
bool WOpenTypePromptDecorator::IsVisibleIn(const RECT& redrawn) const
{
    const bool visible = WRunDecorator::IsVisibleIn(redrawn);
    // Placing works on the decorator's own fields; a copy keeps the stored state as it is.
    WOpenTypePromptDecorator scratch(*this);
    const bool showsNow = Run().GetParagraph()._GetText().CanShowOpenTypeFeatureSuggestions();
    if (!visible) {
        bool changed = false;
        // An arrow left from the last layout has to be wiped once the text no longer shows
        // suggestions.
        if (!IsEmpty(m_arrowBox) && !showsNow) {
            changed = true;
        } else if (showsNow) {
            POINT point{};
            if (scratch.PlacePrompt(point)) {
                // A prompt that offers nothing draws nothing, so its coming, going or moving
                // counts only where forms are or were offered.
                if (scratch.m_shown == m_shown)
                    changed = m_shown && (scratch.m_offered != m_offered ||
                                          (m_offered && !BvnMath::EqualRect(scratch.m_anchorBox, m_anchorBox)));
                else
                    changed = m_shown ? m_offered : scratch.m_offered;
            }
        }
        if (!changed)
            return false;
    }

    // Both the new anchor and the stored one are handed over, to take in where the prompt will be
    // and where it was.
    WOpenTypePromptDecorator found(*this);
    if (found.FindSuggestionRange())
        Run().UnionBBox(found.m_anchorBox);
    Run().UnionBBox(m_anchorBox);
    return true;
}
