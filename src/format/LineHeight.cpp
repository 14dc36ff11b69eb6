// From one baseline to the next.

#include <algorithm>

#include <BvnMath/Rounding.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/LineArray.h"
#include "format/LineFit.h"

using namespace QmkTxt;
using BvnMath::ClampToInt32;

namespace {

TXT_SpacingMethod MethodOf(const PARAGRAPH& paragraph)
{
    return StyleInForce(paragraph, ParagraphUse::SpacingMethod).GetSpacingMethod();
}

int32_t LineSpacingOf(const PARAGRAPH& paragraph)
{
    return StyleInForce(paragraph, ParagraphUse::InterLineSpacing).GetInterLineSpacing();
}

/// What the spacings above a line are proportions of.
struct SpacingBase
{
    /// The upper line's descent and the lower one's ascent.
    int64_t extents = 0;
    const PARAGRAPH& paragraph;
    CharSpan chars;

    // Absolute spacing comes back unchanged. Other methods scale a base, so a spacing of twice
    // `kWhole` on a base of 300 gives 600. The product is formed in double, where it cannot
    // overflow as an integer product could.
    int32_t Length(int32_t spacing, TXT_SpacingMethod method) const
    {
        if (method == TXT_SpacingMethod::Absolute)
            return spacing;
        const int64_t base =
            method == TXT_SpacingMethod::PointSize ? paragraph.GetCharTypeSize(chars.first, chars.last) : extents;
        return BvnMath::RoundToInt32(static_cast<double>(base) * spacing / TXT_Spacing::kWhole);
    }
};

// A column's first line has no line above to measure from, so its height is its ascent or the
// paragraph's line spacing, depending on justification and method.
int32_t FirstLineHeight(const TextImp& text, const WLine& line, bool legacyFirstLine)
{
    if (text.GetSharedData().IsUnwrappedArtistic() && text.GetStreamInfo().originOnBaseline)
        return 0;

    const PARAGRAPH& paragraph = text._Paragraph(line.paragraphIndex);
    const TXT_VJustify justify = text.Frame(line.frameIndex).GetVJustify();
    const TXT_SpacingMethod method = MethodOf(paragraph);
    if ((justify == TXT_VJustify::Top && !legacyFirstLine) || method == TXT_SpacingMethod::CharacterHeight)
        return line.ascent;

    // `extents` can stay 0 here, since CharacterHeight has already returned.
    const SpacingBase base{.paragraph = paragraph, .chars = {0, line.lastChar}};
    const int64_t height = base.Length(LineSpacingOf(paragraph), method);
    // Text set to the bottom has the descent taken off: a spacing of 400 with a descent of 80
    // gives 320.
    return ClampToInt32(justify == TXT_VJustify::Bottom ? height - line.descent : height);
}

/// How far a paragraph's drop cap stands below its last line.
int64_t DropCapOverhang(const TextImp& text, const WLine& lastLine)
{
    if (!StyleInForce(lastLine._Paragraph(), ParagraphUse::DropCapOn).GetDropCapOn())
        return 0;
    const std::optional<LineRange> lines = text._Lines().GetParagraphLines(lastLine.GetIndex());
    // A cap that stands in another column cannot push down what follows this line.
    if (!lines || !text._Line(lines->first).IsInSameColumn(lastLine))
        return 0;
    // Y grows upwards: a last line at 500 with the cap's baseline at 380 gives 120, and a cap that
    // ends higher gives 0.
    return std::max<int64_t>(int64_t{lastLine.GetPosition().y} - text.GetDropcapBaseline(lines->first), 0);
}

} // namespace

int32_t TextImp::GetLineHeight(const WLine* previous, const WLine& line, bool legacyFirstLine) const
{
    if (!previous || !previous->IsInSameColumn(line))
        return FirstLineHeight(*this, line, legacyFirstLine);

    const PARAGRAPH& paragraph = _Paragraph(line.paragraphIndex);
    SpacingBase base{int64_t{previous->descent} + line.ascent, paragraph, {0, line.lastChar}};
    if (previous->paragraphIndex == line.paragraphIndex) {
        // Within a paragraph, the type size is taken from this line's own characters, which start
        // after the previous line's last.
        base.chars.first = previous->lastChar + 1;
        return base.Length(LineSpacingOf(paragraph), MethodOf(paragraph));
    }

    const PARAGRAPH& above = _Paragraph(previous->paragraphIndex);
    const int32_t after = StyleInForce(above, ParagraphUse::AfterParaSpacing).GetAfterParaSpacing();
    const int32_t before = StyleInForce(paragraph, ParagraphUse::BeforeParaSpacing).GetBeforeParaSpacing();
    // The two paragraph spacings do not add up; the larger wins. With 200 after and 120 before the
    // distance is 200, and an overhang of 50 makes it 250.
    const int32_t distance = std::max(base.Length(after, MethodOf(above)), base.Length(before, MethodOf(paragraph)));
    return ClampToInt32(distance + DropCapOverhang(*this, *previous));
}

int32_t TextImp::GetDropcapBaseline(int32_t line) const
{
    // The index may be that of any line in the paragraph. One out of range gives 0, as does an
    // empty paragraph or one without lines.
    if (line < 0 || line >= m_lines->Count())
        return 0;
    const PARAGRAPH& paragraph = _Line(line)._Paragraph();
    LineRange lines;
    if (paragraph.IsEmpty() || !paragraph.GetLineRange(lines))
        return 0;

    const WLine& first = _Line(lines.first);
    return paragraph.HasDropCap() ? m_formatter->GetCharPosition(paragraph, first, 0, {.rotate = true}).y
                                  : first.GetPosition().y;
}

RECT TextImp::GetDropcapRect(int32_t line, bool toLineEdge) const
{
    return line >= 0 && line < m_lines->Count() ? _Line(line)._Paragraph().GetFirstLineRect(toLineEdge) : RECT{};
}
