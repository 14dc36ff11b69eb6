#include <BvnMath/Rounding.h>
#include <Windows/Locale.h>

#include <span>
#include <vector>

#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "format/BreakRules.h"
#include "format/LineFit.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterList.h"

using BvnMath::ClampToInt32;

namespace QmkTxt {
namespace {

constexpr CGlbLang kTabLanguage("ENU");

/// Read once, so that a text keeps its layout for as long as the process runs.
CGlbChar DecimalSeparator()
{
    static const CGlbChar kSeparator = [] {
        CGlbChar separator;
        separator.SetFromUnicode(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL));
        return separator;
    }();
    return kSeparator;
}

CGlbChar FirstCodeOf(const WGlyphCluster& cluster)
{
    const CHARACTER* character = cluster.GetFirstCharacter();
    return character ? character->GetGlbChar() : GLBCHAR_NULL;
}

/// A cluster's edges while no tab has any width, as distances from where the paragraph counts its stops.
struct Cell
{
    WGlyphCluster* cluster = nullptr;
    CGlbChar code;
    /// In reading order.
    int64_t start = 0;
    int64_t end = 0;
};

struct TabbedLine
{
    /// In reading order.
    std::vector<Cell> cells;
    int64_t rightEnd = 0;
};

TabbedLine CollapseTabs(const WFormatter& formatter, const WGlyphClusterList& clusters, int64_t pen, bool rightToLeft)
{
    TabbedLine line;
    line.cells.reserve(clusters.GetCount());
    for (int32_t position = 0; position < clusters.GetCount(); ++position) {
        const auto cluster = clusters.GetAt(position);
        if (!cluster)
            continue;
        const CGlbChar code = FirstCodeOf(*cluster);
        if (code == HTABCHAR)
            formatter.ResetTabCluster(*cluster, 0);
        const int64_t left = pen + cluster->GetAbsoluteX();
        line.rightEnd = left + cluster->GetAdvance();
        line.cells.push_back({cluster.get(), code, left, line.rightEnd});
        pen += cluster->GetAdvance();
    }

    if (rightToLeft) {
        std::ranges::reverse(line.cells);
        for (Cell& cell : line.cells)
            cell = {cell.cluster, cell.code, line.rightEnd - cell.end, line.rightEnd - cell.start};
    }
    return line;
}

/// The tab that starts the cells and what it aligns: all before the next tab, less the blanks at the end.
std::span<const Cell> SegmentOf(std::span<const Cell> cells)
{
    size_t size = 1;
    for (size_t i = 1; i < cells.size() && cells[i].code != HTABCHAR; ++i) {
        if (!IsBlank(cells[i].code))
            size = i + 1;
    }
    return cells.first(size);
}

/// The point of the segment that is to meet the stop. Left and right mean the same in both directions.
int64_t AlignedPoint(std::span<const Cell> segment, TXT_TabAlign alignment, bool rightToLeft)
{
    const int64_t start = segment.front().start;
    const int64_t end = segment.back().end;
    switch (alignment) {
    case TXT_TabAlign::Right: return rightToLeft ? start : end;
    case TXT_TabAlign::Centre: return end - (end - start) / 2;
    case TXT_TabAlign::Decimal: {
        const auto separator = std::ranges::find(segment, DecimalSeparator(), &Cell::code);
        return separator == segment.end() ? end : separator->start;
    }
    default: return rightToLeft ? end : start;
    }
}

/// `count` copies of the leader's glyphs, with `gap` between them and, if asked, after the last.
std::vector<ShapedGlyph> RepeatLeader(std::span<const ShapedGlyph> leader, int64_t count, int64_t gap, bool gapAtEnd)
{
    std::vector<ShapedGlyph> glyphs;
    glyphs.reserve(count * leader.size());
    for (int64_t i = 1; i <= count; ++i) {
        glyphs.insert(glyphs.end(), leader.begin(), leader.end());
        if (i < count || gapAtEnd)
            glyphs.back().advance = ClampToInt32(glyphs.back().advance + gap);
    }
    return glyphs;
}

} // namespace

void WFormatter::PositionTabs(PARAGRAPH& paragraph, CharSpan, LINEFITDATA& fit, int32_t tabOrigin,
                              bool fixedWidth) const
{
    const bool rightToLeft = paragraph.IsRTL();
    const TabbedLine line = CollapseTabs(*this, *fit.clusters, int64_t{tabOrigin} + fit.leftOffset, rightToLeft);

    // What the tabs so far have been given moves all that is read after them.
    int64_t widened = 0;
    const auto widthFor = [&](std::span<const Cell> segment) -> int64_t {
        const Cell& tab = segment.front();
        if (fixedWidth)
            return tab.cluster->GetFirstCharacter()->GetFontMetric3();

        const int32_t rightEnd = ClampToInt32(line.rightEnd + widened);
        if (paragraph.GetSharedData().editMode == EditMode::Uniform)
            return GetNextTabStop(paragraph, 0, rightEnd).position;

        const int64_t x = rightToLeft ? line.rightEnd - tab.start : tab.start + widened;
        const TabStop stop = GetNextTabStop(paragraph, ClampToInt32(x), rightEnd);
        return std::max<int64_t>(0, stop.position - widened - AlignedPoint(segment, stop.alignment, rightToLeft));
    };

    for (size_t i = 0; i < line.cells.size(); ++i) {
        if (line.cells[i].code != HTABCHAR)
            continue;
        const int32_t width = ClampToInt32(widthFor(SegmentOf(std::span(line.cells).subspan(i))));
        ResetTabCluster(*line.cells[i].cluster, width);
        widened += width;
    }
}

void WFormatter::PlaceCluster(PARAGRAPH& paragraph, WGlyphCluster& cluster, const ClusterPlace& place) const
{
    if (FirstCodeOf(cluster) == HTABCHAR) {
        // The stop was chosen while the tab had no width, so the line's end was that much nearer.
        const int32_t width = cluster.GetAdvance();
        const TabStop stop = GetNextTabStop(paragraph, place.pen, ClampToInt32(int64_t{place.rightEnd} - width));
        SetTabLeader(paragraph, cluster, width, stop.leader);
    }
    ApplyClusterEffectShift(cluster, place.typeSize, place.fontStyle);
    CentreVerticalCluster(paragraph, cluster, place.lineExtent);
}

TabStop WFormatter::GetNextTabStop(const PARAGRAPH& paragraph, int32_t x, int32_t mirrorWidth) const
{
    return paragraph.GetTab(paragraph.IsRTL() ? ClampToInt32(int64_t{mirrorWidth} - x) : x);
}

bool WFormatter::IsParagraphRTL(const PARAGRAPH& paragraph) const
{
    return paragraph.IsRTL();
}

void WFormatter::ResetTabCluster(WGlyphCluster& tab, int32_t width) const
{
    ShapedGlyph blank = tab.ClusterInOwnFont(GLBCHAR_HTABCHAR, kTabLanguage)->GetGlyph(0).Shaped();
    blank.advance = width;
    tab.ResetLayout();
    tab.RemoveOwnGlyphs();
    tab.InsertGlyph(blank);
}

void WFormatter::SetTabLeader(const PARAGRAPH& paragraph, WGlyphCluster& tab, int32_t width, bool leader) const
{
    if (!leader) {
        ResetTabCluster(tab, width);
        return;
    }

    const ParagraphStyle& style = paragraph.GetAttributes();
    const auto pattern = tab.ClusterInOwnFont(style.GetTabsLeaderChar(), kTabLanguage);
    const int64_t gap = int64_t{style.GetTabsLeaderSpacing()} * pattern->GetAdvance();
    const int64_t pitch = pattern->GetAdvance() + gap;
    const int64_t most = kMaxAddedGlyphs / std::max<int64_t>(pattern->GetGlyphCount(), 1);
    const int64_t count = pitch > 0 && width > pitch ? std::min((width - 1) / pitch, most) : 0;
    const int32_t rest = ClampToInt32(width - count * pitch);

    // The leaders are counted from the stop, so that those of successive lines stand below one another.
    const bool rightToLeft = IsParagraphRTL(paragraph);
    tab.ResetLayout();
    tab.RemoveOwnGlyphs();
    SetClusterSpacing(tab, rightToLeft ? ClusterSide::Trailing : ClusterSide::Leading, rest);
    if (count == 0)
        return;

    const auto glyphs = RepeatLeader(pattern->GetData().Shape().glyphs, count, gap, /*gapAtEnd=*/!rightToLeft);
    if (rightToLeft) {
        tab.AddLeadingGlyphs(glyphs);
        tab.SetLeadingSpacing(ClampToInt32(tab.GetLeadingSpacing() + gap));
    } else {
        tab.AddTrailingGlyphs(glyphs);
    }
}

} // namespace QmkTxt
