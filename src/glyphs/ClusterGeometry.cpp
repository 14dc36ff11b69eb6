// What a cluster covers, where a point falls in it, and the caret beside it.

#include <BvnMath/Matrix.h>
#include <BvnMath/Rect.h>
#include <QmkTxt/FormattedLine.h>

#include <algorithm>
#include <cmath>

#include "chars/Character.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"

using BvnMath::Vector;

namespace {

// In pixels, the heights from which a caret's bar and its flag are drawn larger.
constexpr int kTallBar = 25;
constexpr int kTallFlag = 30;

/// A length in pixels, for a caret below those heights and for one at or above them.
struct ShortOrTall
{
    int shortCaret;
    int tallCaret;

    int For(bool tall) const { return tall ? tallCaret : shortCaret; }
};

constexpr ShortOrTall kBarWidth{1, 2};
constexpr ShortOrTall kFlagLength{2, 3};
/// How far below the flag's top its tip and its bottom lie.
constexpr ShortOrTall kFlagTipDrop{1, 2};
constexpr ShortOrTall kFlagBottomDrop{2, 4};

// Finds the size of a device pixel before the transform is applied, by dividing it by the length
// the transform gives each axis. A pixel of 12.3 under a scale of 2 is rounded up to 13 and gives
// 6.5; sizes below 1 count as 1.
Vector PixelBefore(const MATRIX& transform, Vector pixel)
{
    // An axis that the transform squashes to nothing counts as length 1, so the division stays
    // finite.
    const auto length = [](double x, double y) { return x == 0 && y == 0 ? 1 : std::hypot(x, y); };
    return {std::max(1.0, std::ceil(std::abs(pixel.x))) / length(transform.xx, transform.yx),
            std::max(1.0, std::ceil(std::abs(pixel.y))) / length(transform.xy, transform.yy)};
}

// The measures of a caret that stands on y = 0 with its bar between x = 0 and its width.
struct CaretBar
{
    // Members are initialised in the order of their declaration, and later ones read height and
    // flagTop, so that order must be kept. With a pixel of 10 by 10, a height of 240 gives width
    // 10, flagLength 20, flagTop 230, flagTip 220 and flagBottom 210; a height of 300 gives 20,
    // 30, 290, 270 and 250.
    CaretBar(double barHeight, Vector pixel)
        : height(barHeight),
          width(std::round(pixel.x * kBarWidth.For(height >= kTallBar * pixel.x))),
          flagLength(std::round(pixel.x * kFlagLength.For(height >= kTallFlag * pixel.x))),
          flagTop(height - std::round(pixel.y)),
          flagTip(flagTop - std::round(pixel.y * kFlagTipDrop.For(height >= kTallFlag * pixel.y))),
          flagBottom(flagTop - std::round(pixel.y * kFlagBottomDrop.For(height >= kTallFlag * pixel.y)))
    {}

    // Every caret has the same nodes, whichever marks it shows.
    QmkCrv::Polycurve Outline(CaretFoot foot, GlyphDirection flag) const
    {
        // A mark that is not shown is folded onto the bar's edge rather than left out. With width
        // 10, rightFoot is 20 when the foot is shown and otherwise 10, where its corners fall on
        // the bar's own.
        const double rightFoot = foot == CaretFoot::Right ? 2 * width : width;
        const double leftFoot = foot == CaretFoot::Left ? -width : 0;
        const double rightTip = flag == GlyphDirection::LeftToRight ? width + flagLength : width;
        const double leftTip = flag == GlyphDirection::RightToLeft ? -flagLength : 0;
        const Vector corners[] = {
            {width, 0},          {rightFoot, 0},   {rightFoot, width}, {width, width},    {width, flagBottom},
            {rightTip, flagTip}, {width, flagTop}, {width, height},    {0, height},       {0, flagTop},
            {leftTip, flagTip},  {0, flagBottom},  {0, width},         {leftFoot, width}, {leftFoot, 0},
        };

        QmkCrv::Polycurve outline;
        // The curve starts and closes at the origin, the bar's lower left corner, which is why the
        // corners leave that point out.
        outline.PushBack({}, QmkCrv::Node::kClosedStart);
        for (const Vector corner : corners)
            outline.LineTo(BvnMath::RoundToPoint(corner));
        outline.PushBack({}, QmkCrv::Node::kClosingLine);
        return outline;
    }

    double height;
    double width;
    double flagLength;
    double flagTop;
    double flagTip;
    double flagBottom;
};

} // namespace

RECT WGlyphCluster::GetGlyphBBox() const
{
    RECT box;
    if (m_firstCharacter && m_firstCharacter->IsEmbeddedGraphic()) {
        const SIZE size = m_firstCharacter->GetExactExtents(LookMode::Shown);
        // A graphic stands on the baseline, so its whole height lies above zero.
        box = {0, size.cy, size.cx, 0};
    } else if (m_firstCharacter || m_data->Shape().symbol == CGlbChar{}) {
        box = m_data->GetBox([this] {
            const std::shared_ptr<WGlyphCluster> symbol = ClusterInOwnFont(m_data->Shape().symbol, CGlbLang("ENU"));
            symbol->SetFontInfo(GetFontInfo());
            return symbol->GetBBox();
        });
    } else {
        return BvnMath::kEmptyRect;
    }
    // Most glyphs sit where the pen puts them, and the box then needs no moving.
    if (const POINT offset{GetGlyphOffsetX(), GetGlyphOffsetY()}; offset != POINT{})
        BvnMath::TranslateValidRect(box, offset.x, offset.y);
    return box;
}

RECT WGlyphCluster::GetBBox() const
{
    RECT box = GetGlyphBBox();
    BvnMath::TranslateValidRect(box, GetX(), GetY());
    return box;
}

QmkCrv::Polycurve WGlyphCluster::GetOutline() const
{
    QmkCrv::Polycurve outline = m_data->GetOutline([this] { return GetKashidaGlyphIndex(); });
    outline.TranslatePoints(BvnMath::ToVector({GetLeadingSpacing(), 0}));
    return outline;
}

void WGlyphCluster::GetAscentDescent(int32_t& ascent, int32_t& descent) const
{
    ascent = descent = 0;
    if (m_firstCharacter && m_firstCharacter->IsDropCap()) {
        if (const RECT ink = GetBBox(); BvnMath::IsValidRect(ink)) {
            // The glyph offset is already in the box and is taken out again. With GetY at 0 and an
            // offset of 50, ink from -150 to 750 gives an ascent of 700 and a descent of 200. An
            // invalid box leaves both at zero.
            ascent = BvnMath::ClampToInt32(int64_t{ink.top} - GetGlyphOffsetY());
            descent = BvnMath::ClampToInt32(int64_t{GetGlyphOffsetY()} - ink.bottom);
        }
    } else if (const Font& font = GetFontInfo()) {
        ascent = font->GetAscent();
        descent = font->GetDescent();
    }
}

// Finds the caret place in this cluster closest to the point and replaces the nearest hit unless
// that one is strictly closer, so on a tie the later cluster tested wins. Distances are squared,
// and the caller carries the same hit from cluster to cluster.
bool WGlyphCluster::HitTest(POINT origin, POINT point, bool reversed, QmkTxt::CharHit& nearest) const
{
    const int32_t count = GetCharacterCount();
    if (count == 0)
        return false;

    Vector start = BvnMath::ToVector(origin);
    Vector end = start + BvnMath::ToVector(TurnedWidth());
    if (reversed)
        std::swap(start, end);

    const Vector along = end - start;
    const Vector target = BvnMath::ToVector(point);
    const double share = along == Vector{} ? 0 : std::clamp(Dot(target - start, along) / Dot(along, along), 0.0, 1.0);
    // The width is shared equally among the characters. With three characters over 300 units, a
    // point at 160 gives 1.6 and so slot 2, whose edge is at 200; a point at 270 gives 3, which is
    // held to slot 2.
    const int32_t slot = std::min(BvnMath::RoundToInt32(count * share), count - 1);
    const Vector miss = target - start - BvnMath::ToVector(BvnMath::RoundToPoint(along * slot * (1.0 / count)));
    if (nearest.distance < Dot(miss, miss))
        return false;

    // When slots run against character order, both the index and the side flip: slot 0 of three is
    // then character 2, and a point near its outer edge falls after that character.
    const bool backwards = reversed != IsRightToLeft();
    nearest = {.character = Characters()[backwards ? count - 1 - slot : slot]->GetIndex(),
               .after = (share > (slot + 0.5) / count) != backwards,
               .distance = Dot(miss, miss)};
    return true;
}

POINT WGlyphCluster::TurnedWidth() const
{
    POINT end{GetWidth(), 0};
    if (const int32_t angle = GetAngle())
        BvnMath::Radians::RotatePoints({&end, 1}, BvnMath::QUILLANGLE::ToRadians(angle));
    return end;
}

CaretCurve WGlyphCluster::GetCaretCurve(CaretFoot foot, Vector pixel, const MATRIX& transform) const
{
    int32_t ascent = 0;
    int32_t descent = 0;
    GetAscentDescent(ascent, descent);
    // The caret is built in the cluster's own units and transformed at the end, so the pixel has
    // to be converted back first.
    const Vector ownPixel = PixelBefore(transform, pixel);
    const CaretBar bar(static_cast<double>(ascent) + descent, ownPixel);

    GlyphDirection flag = GlyphDirection::Unknown;
    // With the flag left Unknown, both of its tips stay on the bar and no direction shows.
    if (m_firstCharacter->_Paragraph()._GetText().IsRTLControlsEnabled())
        flag = IsRightToLeft() ? GlyphDirection::RightToLeft : GlyphDirection::LeftToRight;

    // The hot spot lies mid-bar at the baseline, with the descent cut to whole pixels: 205 with a
    // pixel of 10 becomes 200.
    CaretCurve caret{bar.Outline(foot, flag),
                     {BvnMath::TruncateToInt32(bar.width / 2),
                      BvnMath::TruncateToInt32(std::trunc(descent / ownPixel.y) * ownPixel.y)}};
    caret.outline.TransformPoints(transform);
    caret.hotSpot = transform.Transform(caret.hotSpot);
    return caret;
}
