/*
 * Works out how much of its segment a line leaves free at the left and at the right.
 * FindLineIndents builds an IndentFinder, which settles at construction whether the line counts as
 * the paragraph's first, and then asks it for the paragraph's direction. Both directions start
 * from the drop cap offsets in the fit record and add paragraph indents according to the segment
 * edges that the line touches. The hanging bullet indent builds on the first-line indent, which
 * itself takes in the outer list levels.
 */
#include "format/Indents.h"

#include <BvnMath/Rounding.h>

#include "core/Paragraph.h"
#include "core/SharedData.h"

namespace QmkTxt {
namespace {

/// The paragraph's first-line and rest-of-lines indents lie on the side where it is read from, and its "right margin"
/// on the other. A drop cap that is read against the paragraph's direction stands on that other side.
class IndentFinder
{
public:
    IndentFinder(const WFormatter& formatter, const PARAGRAPH& paragraph, int32_t first, const LineSegment& segment,
                 const LINEFITDATA& fit)
        : m_formatter(formatter),
          m_paragraph(paragraph),
          m_segment(segment),
          m_fit(fit),
          m_startsParagraph(first == 0),
          m_firstLine(m_startsParagraph || FollowsLoneDropCap(first)),
          m_artistic(paragraph.GetSharedData().artistic),
          m_firstCharRTL(paragraph.IsFirstCharRTL())
    {}

    LineIndents ForLeftToRight() const
    {
        LineIndents indents{.left = int64_t{m_fit.leftOffset} + m_fit.rightOffset};
        if (m_segment.leftEdge)
            indents.left += m_firstLine || m_fit.besideCap ? OpeningLeftIndent() : LaterLeftIndent();
        // A cap on the right already keeps the line away from that edge, so the margin is not
        // added to it.
        if (m_segment.rightEdge && !HasCapOnItsRight())
            indents.right = Style(ParagraphUse::RightMargin).GetRightMargin();
        return indents;
    }

    LineIndents ForRightToLeft() const
    {
        LineIndents indents{.left = int64_t{m_fit.leftOffset} + m_fit.rightOffset};
        if (m_segment.leftEdge && (m_firstLine || m_fit.besideCap)) {
            // A cap that starts with a left-to-right character stands at the left here and takes
            // the place of the far margin.
            if (m_firstCharRTL || !m_fit.besideCap)
                indents.left += FarMargin();
        } else if (m_segment.rightEdge && !m_firstLine) {
            indents.right = HangingBulletIndent();
            if (indents.right == 0)
                indents.left += FarMargin();
        }

        if (!m_segment.rightEdge)
            return indents;
        // After a lone drop cap, the first-line indent is used only if the cap is read from left
        // to right. Other lines add the rest-of-lines indent to a hanging bullet indent found
        // above.
        if (m_startsParagraph || (m_firstLine && !m_firstCharRTL))
            indents.right += FirstLineIndent();
        else if (!HasCapOnItsRight())
            indents.right += Style(ParagraphUse::LeftMargin).GetRestOfLinesIndent();
        return indents;
    }

private:
    const TXT_Attributes& Style(ParagraphUseFlags settings) const { return StyleInForce(m_paragraph, settings); }

    /// In a shaped frame the drop cap is a line of its own, and the text after it still counts as the first line.
    bool FollowsLoneDropCap(int32_t first) const
    {
        return m_paragraph.HasDropCap() && first == m_paragraph.GetDropCapCharCount() &&
               m_formatter.IsDropCapOn(m_paragraph) && !m_paragraph.IsInRectangularFrame();
    }

    bool HasCapOnItsRight() const { return m_firstCharRTL && m_fit.besideCap; }
    int32_t FirstLineIndent() const { return m_artistic ? 0 : m_formatter.GetFirstLineIndent(m_paragraph); }
    int32_t FarMargin() const { return m_artistic ? 0 : Style(ParagraphUse::RestOfLinesIndent).GetRightMargin(); }

    int32_t OpeningLeftIndent() const
    {
        // A left-to-right cap stands at the left, and its offset already moves the lines beside
        // it, so they get no indent of their own.
        if (!m_firstCharRTL)
            return m_startsParagraph ? FirstLineIndent() : 0;
        return m_firstLine ? FirstLineIndent() : Style(ParagraphUse::LeftMargin).GetRestOfLinesIndent();
    }

    int64_t LaterLeftIndent() const
    {
        // The offset of a cap at the left already places the line.
        if (m_fit.rightOffset != 0 || (m_fit.leftOffset != 0 && !m_firstCharRTL))
            return 0;
        if (const int64_t bullet = HangingBulletIndent(); bullet != 0)
            return bullet;
        return m_artistic ? 0 : Style(ParagraphUse::RestOfLinesIndent).GetRestOfLinesIndent();
    }

    int64_t HangingBulletIndent() const { return FindHangingBulletIndent(m_formatter, m_paragraph, FirstLineIndent()); }

    const WFormatter& m_formatter;
    const PARAGRAPH& m_paragraph;
    const LineSegment& m_segment;
    const LINEFITDATA& m_fit;
    const bool m_startsParagraph;
    // Its initializer calls FollowsLoneDropCap, which reads the formatter and the paragraph, so
    // both must stay declared before it.
    const bool m_firstLine;
    const bool m_artistic;
    const bool m_firstCharRTL;
};

} // namespace

LineIndents FindLineIndents(const WFormatter& formatter, const PARAGRAPH& paragraph, int32_t first,
                            const LineSegment& segment, const LINEFITDATA& fit)
{
    const IndentFinder finder(formatter, paragraph, first, segment, fit);
    return paragraph.IsRTL() ? finder.ForRightToLeft() : finder.ForLeftToRight();
}

// With a first-line indent of 200 and a bullet indent of 150, the later lines start at 350. If
// that indent leaves out a bullet 60 wide, they start at 410. A width that cannot be measured
// counts as 0.
int64_t FindHangingBulletIndent(const WFormatter& formatter, const PARAGRAPH& paragraph, int32_t firstLineIndent)
{
    if (!paragraph.GetBulletHanging())
        return 0;
    const int32_t level = formatter.GetLevelIndent(paragraph);
    const ParagraphStyle& style =
        StyleInForce(paragraph, ParagraphUseFlags(ParagraphUse::LevelOn) | ParagraphUse::LevelListStyle);
    const int64_t indent = int64_t{firstLineIndent} + style.GetBulletFirstCharIndent(level);
    if (formatter.BulletFirstCharIndentIncludesBullet(style, level))
        return indent;
    const ScopedFont font(
        {style.GetBulletTypeNum(level), style.GetBulletTypeStyle(level), style.GetBulletTypeSize(level)});
    return indent + NVKGetCharWidths(font, style.GetBulletChar(level)).value_or(0);
}

int32_t WFormatter::GetFirstLineIndent(const PARAGRAPH& paragraph) const
{
    const TXT_Attributes& style = StyleInForce(paragraph, ParagraphUse::FirstLineIndent);
    // The style that supplies the first-line indent decides on list membership if it sets the
    // level itself; otherwise the paragraph's own attributes do.
    const bool inList = (style.UseLevelOn() ? style : paragraph.GetAttributes()).GetLevelOn();
    const int64_t outerLevels = inList ? style.GetBulletFirstCharIndentCummulative(GetLevelIndent(paragraph)) : 0;
    // The sum is made in 64 bits and then clamped, so deep levels cannot wrap it round.
    return BvnMath::ClampToInt32(style.GetFirstLineIndent() + outerLevels);
}

} // namespace QmkTxt
