/*
 * Splits a line's measured width into leading, core and trailing parts, and derives from them the
 * horizontal offset at which the line is placed. The offsets work from the visible part, so that
 * clusters outside it do not shift the alignment. The left and right offsets may also correct for
 * glyphs whose extent differs from their advance, and then report in refitLess by how much the
 * line is too wide.
 */
#include <BvnMath/Rounding.h>

#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "format/LineFit.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterList.h"

using BvnMath::ClampToInt32;

namespace QmkTxt {
namespace {

bool CorrectsOverhang(const PARAGRAPH& paragraph)
{
    return paragraph.GetSharedData().editMode != EditMode::Uniform;
}

// Artistic text ignores the first line's indent here, but an indent of the remaining lines counts
// for it too.
bool IsIndented(const WFormatter& formatter, const PARAGRAPH& paragraph)
{
    return (!paragraph.GetSharedData().artistic && formatter.GetFirstLineIndent(paragraph) != 0) ||
           StyleInForce(paragraph, ParagraphUse::LeftMargin).GetRestOfLinesIndent() != 0;
}

} // namespace

// Clusters past lastVisible that lie between visible ones stay in the core, because coreEnd moves
// only at a visible cluster. With six clusters of 10 for the characters 0 to 5 and lastVisible 4,
// total is 60, core 50 and trailing 10.
LineWidths WFormatter::MeasureLineClusters(const WGlyphClusterList& clusters, int32_t, int32_t lastVisible) const
{
    int64_t pen = 0;
    std::optional<int64_t> coreStart;
    int64_t coreEnd = 0;
    for (const std::shared_ptr<WGlyphCluster>& cluster : clusters.All()) {
        if (!cluster)
            continue;
        // A generated character has the index -1, so an added hyphen belongs to the core.
        const CHARACTER* character = cluster->GetFirstCharacter();
        const bool visible = character && character->GetIndex() <= lastVisible;
        if (visible && !coreStart)
            coreStart = pen;
        pen += cluster->GetAdvance();
        if (visible)
            coreEnd = pen;
    }
    // Without a visible cluster the whole advance counts as leading.
    if (!coreStart)
        return {.total = CapLineWidth(pen), .leading = CapLineWidth(pen)};
    return {.total = CapLineWidth(pen),
            .core = CapLineWidth(coreEnd - *coreStart),
            .leading = CapLineWidth(*coreStart),
            .trailing = CapLineWidth(pen - coreEnd)};
}

// Only full justification changes on the last line: it falls back to the side where reading
// starts.
TXT_Justify WFormatter::GetJustify(const PARAGRAPH& paragraph, bool lastLine) const
{
    const TXT_Justify justify = StyleInForce(paragraph, ParagraphUse::Justify).GetJustify();
    if (lastLine && justify == TXT_Justify::Full)
        return paragraph.IsRTL() ? TXT_Justify::Right : TXT_Justify::Left;
    return justify;
}

// A line wider than the space gives a negative offset: 500 available and a total of 620 give -120.
int32_t WFormatter::GetRTLOffset(const PARAGRAPH& paragraph, const MeasuredLine& line) const
{
    if (!paragraph.IsRTL())
        return 0;
    const int64_t rightEdge = paragraph.GetSharedData().IsUnwrappedArtistic() ? 0 : line.available;
    return ClampToInt32(rightEdge - line.widths.total);
}

AlignOffset WFormatter::GetLeftOffset(const PARAGRAPH& paragraph, const LINEFITDATA& fit,
                                      const MeasuredLine& line) const
{
    const int32_t base = -line.widths.leading;
    return paragraph.IsRTL() ? AlignOffset{base} : CorrectLeftOverhang(paragraph, fit, line, base);
}

// With 101 free and 20 leading the offset is 50 - 20 = 30; with -3 free the shift gives -2, not
// -1.
int32_t WFormatter::GetCentreOffset(const PARAGRAPH&, const MeasuredLine& line) const
{
    // The shift rounds down on both sides of the anchor, which a division would not.
    return (line.free >> 1) - line.widths.leading;
}

// Trailing width is left to stick out past the edge: 500 available, a total of 460 and 10 trailing
// give 500 - 450 = 50. Unwrapped artistic text has no such edge and ends its visible part at 0.
AlignOffset WFormatter::GetRightOffset(const PARAGRAPH& paragraph, const LINEFITDATA& fit,
                                       const MeasuredLine& line) const
{
    const int32_t visibleEnd = line.widths.total - line.widths.trailing;
    if (paragraph.GetSharedData().IsUnwrappedArtistic())
        return {-visibleEnd};
    const int32_t base = ClampToInt32(int64_t{line.available} - visibleEnd);
    return paragraph.IsRTL() ? CorrectRightOverhang(paragraph, fit, line, base) : AlignOffset{base};
}

AlignOffset WFormatter::CorrectLeftOverhang(const PARAGRAPH& paragraph, const LINEFITDATA& fit,
                                            const MeasuredLine& line, int32_t base) const
{
    if (!CorrectsOverhang(paragraph))
        return {base};

    // An extent of -3 is an overhang of 3 and moves the line by 3. If the core is 498 of a full
    // width of 500, it exceeds 497, so refitLess becomes 3.
    const int64_t overhang = -int64_t{GetClusterListExtent(*fit.clusters, /*rightEdge=*/false)};
    const bool refit =
        !paragraph.GetSharedData().artistic && overhang > 0 && line.widths.core > line.fullWidth - overhang;
    return {.offset = ClampToInt32(base + overhang), .refitLess = refit ? ClampToInt32(overhang) : 0};
}

AlignOffset WFormatter::CorrectRightOverhang(const PARAGRAPH& paragraph, const LINEFITDATA& fit,
                                             const MeasuredLine& line, int32_t base) const
{
    if (!CorrectsOverhang(paragraph) || IsIndented(*this, paragraph))
        return {base};

    const int64_t slack = int64_t{line.widths.total} - GetClusterListExtent(*fit.clusters, /*rightEdge=*/true);
    const bool refit = !paragraph.GetSharedData().artistic && slack > 0 && fit.coreWidth > line.fullWidth - slack;
    // An empty paragraph or a line beside a cap keeps its base offset, yet can still ask for a
    // refit.
    return {.offset = paragraph.IsEmpty() || fit.besideCap ? base : ClampToInt32(base + slack),
            .refitLess = refit ? ClampToInt32(slack) : 0};
}

} // namespace QmkTxt
