// Underlines, overlines and strike-throughs: filled rectangles built once in the run's coordinates, one per stretch of
// clusters that share a shift and an angle, and drawn as one polygon in the run's paint.

#include <BvnMath/Matrix.h>
#include <BvnMath/Rounding.h>
#include <QmkCrv/Polycurve.h>
#include <QmkTxt/RenderDev.h>

#include <cmath>
#include <optional>

#include "chars/Character.h"
#include "core/Paragraph.h"
#include "core/Rounding.h"
#include "core/TextImp.h"
#include "format/Formatter.h"
#include "glyphs/Decorators.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphRun.h"
#include "glyphs/GlyphRunAttributes.h"
#include "glyphs/RunDecorator.h"

using BvnMath::ClampToInt32;
using QmkTxt::RenderLayer;

namespace {

/// The lines that one decorator draws, as the paragraph's metrics give them.
struct StrokeLines
{
    TXT_Underline a;
    /// The second line of a double kind.
    TXT_Underline b;
    // `b` holds metrics only when this is 2; otherwise AddRectangles stops before it.
    int32_t count = 1;
};

/// Where each kind finds its metrics, and on which layer it is drawn.
struct StrokeLayout
{
    TXT_UnderlineKind single;
    TXT_UnderlineKind thick;
    TXT_UnderlineKind doubleA;
    TXT_UnderlineKind doubleB;
    RenderLayer layer;
};

// Strike-throughs leave the switch and take the final return, so a value outside the enumeration
// is treated as one too. Underlines have a layer to themselves, while the other two positions
// share one.
StrokeLayout LayoutOf(StrokePosition position)
{
    using enum TXT_UnderlineKind;
    switch (position) {
    case StrokePosition::Underline:
        return {ThinUnderline, ThickUnderline, DblUnderline1, DblUnderline2, RenderLayer::Underlines};
    case StrokePosition::Overline:
        return {ThinOverline, ThickOverline, DblOverline1, DblOverline2, RenderLayer::Strokes};
    case StrokePosition::Strikeline: break;
    }
    return {ThinStrikeout, ThickStrikeout, DblStrikeout1, DblStrikeout2, RenderLayer::Strokes};
}

bool IsWordsOnly(StrokeKind kind)
{
    return kind == StrokeKind::ThinWords || kind == StrokeKind::ThickWords || kind == StrokeKind::DoubleThinWords;
}

StrokeLines LinesOf(const TXT_Underlines& metrics, const StrokeLayout& layout, StrokeKind kind)
{
    // The words-only kinds take the same metrics as their plain twins; the difference lies in the
    // class that MakeStrokeDecorator picks through IsWordsOnly.
    switch (kind) {
    case StrokeKind::Thin:
    case StrokeKind::ThinWords: return {metrics[layout.single]};
    case StrokeKind::Thick:
    case StrokeKind::ThickWords: return {metrics[layout.thick]};
    case StrokeKind::DoubleThin:
    case StrokeKind::DoubleThinWords: break;
    }
    return {metrics[layout.doubleA], metrics[layout.doubleB], 2};
}

/// Line metrics that are not absolute are given in these parts of the em.
constexpr double kPartsPerEm = 1000000;

// Scales a metric to the type size: 50000 parts at an em of 240000 give 12000. The product,
// 12000000000 here, does not fit 32 bits, hence the double.
int32_t InEm(int32_t parts, int32_t em)
{
    return RoundHalfUp(parts * double(em) / kPartsPerEm);
}

/// The rectangles' node bytes, as the host's curves store a closed polygon.
constexpr QmkCrv::NodeType kRectangleStart = QmkCrv::Node::kClosedStart;
constexpr QmkCrv::NodeType kRectangleSide = QmkCrv::Node::kLineTo;
constexpr QmkCrv::NodeType kRectangleEnd = QmkCrv::Node::kClosingLine;

// Construction leaves the outline empty; BuildGeometry must follow before the decorator is drawn
// or moved, as it also gives m_reference its first value. The outline already contains the run's
// transform and each stretch's shift, but not the frame's transform, which Draw passes along.
class WStrokeRunDecorator : public WRunDecorator
{
public:
    WStrokeRunDecorator(std::shared_ptr<WGlyphRun> run, StrokeLines lines, RenderLayer layer)
        : WRunDecorator(std::move(run)), m_lines(lines), m_layer(layer)
    {}

    WStrokeRunDecorator* Duplicate(BvnUtl::IDuplicationContext* context) const override
    {
        return CopyOf(*this, context);
    }

    RenderLayer GetLayer() const override { return m_layer; }

    bool Draw(QmkTxt::IRenderDev& device) override
    {
        if (m_outline.IsEmpty())
            return true;
        // The paint is fetched at each draw, unlike the shapes, so a new fill or outline needs no
        // rebuild.
        const std::shared_ptr<IBvnGlyphRunAttributes> attributes = GetGlyphRun()->GetAttributes();
        device.DrawPolygon(m_outline, attributes ? attributes->GetFill() : nullptr,
                           attributes ? attributes->GetOutline() : nullptr, &GetFrameTransform(), true);
        return true;
    }

    void OnRunMoved() override
    {
        const POINT start = GetRunStartPoint();
        if (start == m_reference)
            return;
        // Subtracting in double keeps points that lie far apart from overflowing the integer
        // coordinates.
        m_outline.TranslatePoints({double(start.x) - m_reference.x, double(start.y) - m_reference.y});
        // Without this, the next move would add the same offset again.
        m_reference = start;
        UnionBBox();
    }

    /// Made once, when the decorator is.
    void BuildGeometry()
    {
        const ClusterSpan range = GetDecoratedClusterRange();
        const EmAndOrigin measure = GetEmSizeAndOrigin();
        const WGlyphRun& run = Run();
        // Later formatters and right-to-left paragraphs keep the last cluster's spacing under the
        // line.
        const bool trimsLastSpacing =
            run.GetParagraph()._GetText()._Formatter().GetFormatterID() <= QmkTxt::EFormatterID::Version15 &&
            !run.GetParagraph().IsRTL();
        // Sum of the advances before the current stretch. It counts from cluster 0, not from
        // range.first, so undecorated clusters at the front still push the line along. With
        // advances 500, 600, 250 and 700 and stretches 0 to 1 and 3, the rectangles run from 0 to
        // 1100 and from 1350 to 2050 past the origin.
        int64_t passed = 0;
        int32_t next = 0;
        int32_t searchFrom = range.first;
        for (std::optional<ClusterSpan> segment = NextSegment(range.first, range.last); segment;
             segment = NextSegment(segment->last + 1, range.last)) {
            for (; next < segment->first; ++next)
                passed += run.GetCluster(next)->GetAdvance();
            const WGlyphCluster& shifted = *run.GetCluster(searchFrom);

            int64_t width = 0;
            for (; next <= segment->last; ++next)
                width += run.GetCluster(next)->GetAdvance();
            // Only a stretch that reaches the end of the decorated range is shortened: a width of
            // 5000 with 200 of trailing spacing becomes 4800.
            if (trimsLastSpacing && segment->last == range.last)
                width -= run.GetCluster(segment->last)->GetTrailingSpacing();
            const int64_t x0 = measure.origin.x + passed;
            passed += width;

            // Taken afresh for each stretch, because the translation changes it and the shifts
            // would otherwise pile up. The frame is left out, since Draw applies it.
            MATRIX placement = GetRunTransform(WithFrame::No);
            UTLTranslateMatrix(placement, shifted.GetX(), shifted.GetY());
            AddRectangles(placement, x0, x0 + width, measure);
            searchFrom = segment->last + 1;
        }
        m_reference = GetRunGlyphOrigin();
    }

protected:
    /// The next stretch from `start` up to `last` that one rectangle may cover: it ends before a character that is
    /// turned or shifted otherwise than its first, and, for words only, before a space.
    std::optional<ClusterSpan> FindSegment(int32_t start, int32_t last, bool wordsOnly) const
    {
        const std::optional<ClusterSpan> bounds = SegmentBounds(start, last, wordsOnly);
        if (!bounds)
            return std::nullopt;
        const CHARACTER& first = FirstOf(bounds->first);
        const int32_t hShift = first.GetCharHShift(ShiftPart::Total, LookMode::Shown);
        const int32_t vShift = first.GetCharVShift(ShiftPart::Total, LookMode::Shown);
        // Any turned character after the first ends the stretch, even one turned just like the
        // first, so neighbours with equal angles are not joined. As j starts one past the first
        // cluster, the stretch returned here holds at least one.
        for (int32_t j = bounds->first + 1; j <= bounds->last; ++j) {
            const CHARACTER& c = FirstOf(j);
            if (c.GetCharAngle(ShiftPart::Total, LookMode::Shown) != 0 ||
                c.GetCharVShift(ShiftPart::Total, LookMode::Shown) != vShift ||
                c.GetCharHShift(ShiftPart::Total, LookMode::Shown) != hShift || (wordsOnly && IsSpace(c)))
                return ClusterSpan{bounds->first, j - 1};
        }
        return bounds;
    }

    // BuildGeometry walks the run through this hook, so a subclass can change which clusters are
    // covered without touching the geometry.
    virtual std::optional<ClusterSpan> NextSegment(int32_t start, int32_t last) const
    {
        return FindSegment(start, last, false);
    }

private:
    /// Every cluster of a run shows a character.
    const CHARACTER& FirstOf(int32_t index) const { return *Run().GetCluster(index)->GetFirstCharacter(); }

    // In these coordinates y grows upward: with the baseline at 0, a distance of -1200 and a
    // thickness of 600, the rectangle reaches from -1200 down to -1800. Sums are made in 64 bits
    // and clamped afterwards, so extreme positions stop at the limit instead of wrapping.
    void AddRectangles(const MATRIX& placement, int64_t x0, int64_t x1, const EmAndOrigin& measure)
    {
        for (const TXT_Underline* line : {&m_lines.a, &m_lines.b}) {
            if (line == &m_lines.b && m_lines.count < 2)
                break;
            const int32_t distance = line->absolute ? line->distance : InEm(line->distance, measure.em);
            const int32_t thickness = line->absolute ? line->thickness : InEm(line->thickness, measure.em);
            const int32_t top = ClampToInt32(int64_t{measure.origin.y} + distance);
            const int32_t bottom = ClampToInt32(int64_t{top} - thickness);
            const int32_t left = ClampToInt32(x0);
            const int32_t right = ClampToInt32(x1);

            // The start is repeated as a fifth point for the closing node, and `types` must keep
            // the same length as this array.
            const POINT corners[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
            static constexpr QmkCrv::NodeType types[] = {kRectangleStart, kRectangleSide, kRectangleSide,
                                                         kRectangleSide, kRectangleEnd};
            QmkCrv::Polycurve rectangle(corners, types);
            rectangle.TransformPoints(placement);
            // Appends only; BuildGeometry does not empty the outline first, so a second call would
            // lay each rectangle down twice.
            m_outline.PushBack(rectangle);
        }
    }

    StrokeLines m_lines;
    RenderLayer m_layer;
    /// In the coordinates that the frame's transform puts on the page.
    QmkCrv::Polycurve m_outline;
    /// The run's point for which the outline was built or last moved.
    POINT m_reference;
};

/// Leaves out the blanks between words.
class WWordsStrokeRunDecorator final : public WStrokeRunDecorator
{
public:
    using WStrokeRunDecorator::WStrokeRunDecorator;

    // In the base's version *this has the base's type, so this class must hand itself to CopyOf.
    WWordsStrokeRunDecorator* Duplicate(BvnUtl::IDuplicationContext* context) const override
    {
        return CopyOf(*this, context);
    }

protected:
    std::optional<ClusterSpan> NextSegment(int32_t start, int32_t last) const override
    {
        return FindSegment(start, last, true);
    }
};

} // namespace

std::shared_ptr<WRunDecorator> MakeStrokeDecorator(const std::shared_ptr<WGlyphRun>& run, StrokePosition position,
                                                   StrokeKind kind)
{
    const std::shared_ptr<WBvnGlyphRunAttributes>& attributes = run->MakeAttributes();
    // The metrics come from the attributes, so without them there is no decorator and callers must
    // expect null.
    if (!attributes)
        return nullptr;
    const StrokeLayout layout = LayoutOf(position);
    const StrokeLines lines = LinesOf(attributes->GetUnderlines(), layout, kind);
    std::shared_ptr<WStrokeRunDecorator> stroke =
        IsWordsOnly(kind) ? std::make_shared<WWordsStrokeRunDecorator>(run, lines, layout.layer)
                          : std::make_shared<WStrokeRunDecorator>(run, lines, layout.layer);
    // Must wait until the object is complete: called from the base's constructor, the virtual
    // NextSegment would resolve to the base's version and the blanks would be covered too.
    stroke->BuildGeometry();
    return stroke;
}
