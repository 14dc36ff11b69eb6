// The size of a drop cap, the room it takes, and what that leaves for the lines beside it.

#include <cstdlib>

#include <BvnMath/Matrix.h>
#include <BvnMath/Rect.h>
#include <BvnMath/Rounding.h>

#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "core/TextImp.h"
#include "format/GCPHelper.h"
#include "format/LineFit.h"
#include "glyphs/GlyphCluster.h"

namespace QmkTxt {
namespace {

using BvnMath::ClampToInt32;
using BvnMath::RoundToInt32;

/// A letter that reaches further below the baseline than this part of its ascent has a descender.
constexpr double kDescenderRatio = 0.05;

const TXT_Attributes& DropCapSwitchOf(const PARAGRAPH& paragraph)
{
    return StyleInForce(paragraph, ParagraphUseFlags(ParagraphUse::DropCap) | ParagraphUse::DropCapOn);
}

AscentDescent CellOf(const CHARACTER& character)
{
    // The first metric serves as the ascent and the second as the descent.
    return {character.GetFontMetric0(), character.GetFontMetric1()};
}

AscentDescent InkOf(const CHARACTER& character)
{
    constexpr LookMode kShown = LookMode::Shown;
    const ScopedFont font({character.GetTypeNum(kShown), character.GetFontStyle(kShown), character.GetTypeSize(kShown),
                           &character.GetVariableAxes(kShown)});
    // The box of the drawn shape is preferred, because a cap is fitted by what is seen. The cell
    // of the font stands in when no such box is available.
    const std::optional<CharExtents> ink = NVKGetExactCharExtents(font, character.GetGlbChar());
    return ink ? AscentDescent{ink->top, ink->bottom} : CellOf(character);
}

double LineSpacingOf(const PARAGRAPH& paragraph, double textHeight)
{
    const double spacing = StyleInForce(paragraph, ParagraphUse::InterLineSpacing).GetInterLineSpacing();
    // The first two methods read the spacing as a part of kWhole, so one and a half times kWhole
    // with a text height of 240 gives 360. Otherwise it is a length already.
    switch (StyleInForce(paragraph, ParagraphUse::SpacingMethod).GetSpacingMethod()) {
    case TXT_SpacingMethod::CharacterHeight: return RoundToInt32(spacing / TXT_Spacing::kWhole * textHeight);
    case TXT_SpacingMethod::PointSize: return RoundToInt32(spacing / TXT_Spacing::kWhole * paragraph.GetCharTypeSize());
    default: return spacing;
    }
}

/// Its glyphs' box, or a point for a cap that shows nothing.
RECT BoxOfDropCap(const PARAGRAPH& paragraph)
{
    const auto& cluster = paragraph.GetCharacter(0).GetGlyphCluster();
    const RECT box = cluster ? cluster->GetBBox() : RECT{};
    return BvnMath::IsValidRect(box) ? box : RECT{};
}

/// What a drop cap does to a segment of a later line.
struct CapRoom
{
    // All four members start as no room and no cap, so an empty result means that nothing fits.
    // The values are 64-bit because they come from differences of coordinates; GetLineIndents
    // clamps them.
    int64_t width = 0;
    int64_t leftOffset = 0;
    int64_t rightOffset = 0;
    bool besideCap = false;
};

/// In later columns only a hanging indent is left of the cap.
CapRoom RoomInLaterColumn(const PARAGRAPH& paragraph, const RECT& cap, int32_t width, bool shaped)
{
    if (!paragraph.GetDropCapHangingIndent())
        return {width};

    const int64_t capWidth = int64_t{cap.right} - cap.left;
    const bool capOnRight = paragraph.IsFirstCharRTL();
    // A cap on the left leaves the width alone and pushes the text: a cap of 400 in a column of
    // 2000 gives a width of 2000 and an offset of 400. In a rectangular column of a right-to-left
    // paragraph, a cap on the right gives a width of 1600 and no offset.
    return {.width = capOnRight && (shaped || paragraph.IsRTL()) ? width - capWidth : width,
            .leftOffset = shaped || !capOnRight ? capWidth : 0,
            .besideCap = shaped};
}

CapRoom RoomInShapedColumn(const PARAGRAPH& paragraph, const WLine& capLine, const RECT& cap,
                           const SegmentPlace& segment)
{
    // The depth to which the cap reaches. With its line at -300 and a height of 600 it is 900, so
    // a segment at -850 is in reach and one at -900 is not. A hanging indent keeps every segment
    // in reach.
    const int64_t capDepth = std::abs(int64_t{capLine.GetPosition().y}) + cap.top - cap.bottom;
    const bool inReach = std::abs(int64_t{segment.y}) < capDepth || paragraph.GetDropCapHangingIndent();

    if (!paragraph.IsFirstCharRTL()) {
        // Only the part of the cap that lies over the segment pushes the text: a cap that ends at
        // 700 shifts a segment starting at 500 by 200.
        const int64_t overlap = int64_t{cap.right} - segment.x;
        if (overlap <= 0)
            return {.width = segment.width, .besideCap = true};
        return {.width = segment.width, .leftOffset = inReach ? overlap : 0, .besideCap = inReach};
    }

    // With the cap on the right, the text gets the part of the segment before it. A segment from 0
    // to 2000 and a cap starting at 1500 leave 1500, and a segment that starts at or beyond 1500
    // gets nothing.
    const int64_t beforeCap = int64_t{cap.left} - segment.x;
    if (inReach && beforeCap <= 0)
        return {};
    if (inReach && beforeCap < segment.width)
        return {.width = beforeCap, .besideCap = true};
    return {segment.width};
}

CapRoom RoomInRectangularColumn(const WFormatter& formatter, const WLine& capLine, const SegmentPlace& segment,
                                int32_t lineNumber)
{
    const PARAGRAPH& paragraph = capLine._Paragraph();
    const bool inReach = lineNumber < paragraph.GetLinesToDrop() ||
                         paragraph.GetDropCapHangingIndent();
    if (!inReach || !formatter.IsDropCapOn(paragraph))
        return {segment.width};

    const RECT cap = formatter.GetDropCapRect(paragraph, capLine, /*toLineEdge=*/false);
    if (paragraph.IsFirstCharRTL())
        return {.width = int64_t{cap.left} - segment.x, .besideCap = true};

    // A cap that alignment has moved takes only its own width from the lines below.
    const TXT_Justify justify = formatter.GetJustify(paragraph, /*lastLine=*/false);
    const bool moved = justify == TXT_Justify::Centre || justify == TXT_Justify::Right;
    // With a cap that ends at 800, a segment starting at 100 gets an offset of 700. If alignment
    // has moved the cap to start at 400, the offset is 400.
    const int32_t start = moved ? formatter.GetCharPosition(paragraph, capLine, 0, {.rotate = true}).x : segment.x;
    return {.width = segment.width, .rightOffset = int64_t{cap.right} - start, .besideCap = true};
}

} // namespace

bool WFormatter::IsDropCapOn(const PARAGRAPH& paragraph) const
{
    return !paragraph.GetSharedData().artistic && DropCapSwitchOf(paragraph).GetDropCapOn();
}

// Counts the characters that form the cap together, such as a letter and the marks on it. The
// result is 0 without a cap, and 1 when there is nothing more to examine or the text cannot be
// placed.
int32_t WFormatter::GetDropCapCharCount(const CHARACTERARRAY& chars, int32_t last) const
{
    if (chars.IsEmpty() || !chars.GetAt(0).IsDropCap())
        return 0;
    if (last < 0 || chars.GetCount() < 2)
        return 1;

    const std::unique_ptr<GCPHelper> helper = CreateGCPHelper();
    const PlacementFlow flow{chars.GetParagraph().IsRTL(), m_text.IsVerticalText()};
    // The upper bound is at least 1 because shorter arrays have returned above; std::clamp
    // requires bounds in order.
    if (!helper->PlaceRangeInCharacterFont(chars, {0, std::clamp(last, 1, chars.GetCount() - 1)}, flow))
        return 1;

    const std::span<const SCRIPT_LOGATTR> attributes = helper->GetLogicalAttributes();
    // The cap ends before the next character at which the caret may stop: stops of yes, no, no,
    // yes give 3.
    size_t count = 1;
    while (count < attributes.size() && !attributes[count].charStop)
        ++count;
    return static_cast<int32_t>(count);
}

// Works out the type size at which the cap spans its lines, and adds to the shift the move that
// brings it down to them. Both outputs stay untouched when the result is false.
bool WFormatter::GetDropCapMetrics(const CHARACTER& character, int32_t& size, POINT& shift) const
{
    if (!character.IsDropCap())
        return false;
    const PARAGRAPH& paragraph = character._Paragraph();
    if (!DropCapSwitchOf(paragraph).GetDropCapOn())
        return false;

    const CHARACTERARRAY& chars = paragraph.Characters();
    size = (chars.GetCount() < 2 ? chars.GetSentinel() : character).GetTypeSize(LookMode::Shown);

    const AscentDescent ink = InkOf(character);
    // A character without visible height, such as a space, keeps its size and is not moved, which
    // also avoids dividing by zero.
    if (const double inkHeight = static_cast<double>(ink.ascent) + ink.descent; inkHeight > 0) {
        const AscentDescent text = CellOf(chars.GetCount() > 2 ? chars.GetAt(1) : chars.GetSentinel());
        const double textHeight = static_cast<double>(text.ascent) + text.descent;
        const int32_t lines = std::max(paragraph.GetLinesToDrop(), 1);
        // Only the steps between lines count: three lines spaced 240 apart drop 480, and a text
        // height of 200 makes the full height 680.
        const double drop = (lines - 1) * LineSpacingOf(paragraph, textHeight);
        const double height = drop + textHeight;

        // A cap with a descender fills the lines from top to bottom; any other stands on the last baseline.
        const bool descends = ink.descent > ink.ascent * kDescenderRatio;
        // Take that height of 680 with a text ascent of 160 and descent of 40. A shape 100 high
        // without descender is scaled by 640 / 100 = 6.4 and lowered by 480. One with 80 above and
        // 20 below the baseline is scaled by 6.8, and its rise is 136 - 680 + 160 = -384, so its
        // top meets the first line's ascent and its bottom the last line's descent.
        const double scale = (descends ? height : height - text.descent) / inkHeight;
        const int32_t rise = RoundToInt32(descends ? ink.descent * scale - height + text.ascent : -drop);
        size = RoundToInt32(size * scale);
        shift.y = ClampToInt32(int64_t{shift.y} + rise);
    }

    if (const auto* placement = chars.HasFittedKernInfo() ? chars.GetFittedKernInfo(chars.GetAtClamped(0)) : nullptr) {
        MATRIX turn;
        // For text fitted to a path, the shift has to follow the direction of the first character
        // instead of the page.
        UTLRotateMatrix(turn, placement->angle);
        shift = turn.Transform(shift);
    }
    return true;
}

RECT WFormatter::GetDropCapRect(const PARAGRAPH& paragraph, const WLine& line, bool toLineEdge) const
{
    if (paragraph.IsEmpty())
        return {};

    const bool rightToLeft = paragraph.IsFirstCharRTL();
    // In right-to-left text the last character of the cap stands leftmost. Should the count be 0,
    // GetCharPosition clamps the resulting -1 to 0.
    const int32_t leftmost = rightToLeft ? paragraph.GetDropCapCharCount() - 1 : 0;
    const int64_t x = GetCharPosition(paragraph, line, leftmost, {.rotate = true}).x;
    const POINT origin = line.GetPosition();
    RECT rect = BoxOfDropCap(paragraph);
    // The box is moved first, since the edges set below replace its left or right side with
    // positions in the line.
    BvnMath::TranslateValidRect(rect, ClampToInt32(x - rect.left), origin.y);

    const int32_t gap =
        paragraph.HasDropCap() ? StyleInForce(paragraph, ParagraphUse::DropCap).GetDropCapSpacingFromText() : 0;
    if (rightToLeft) {
        // The spacing belongs on the side that faces the text, which is the left one here. On
        // request the other side reaches to the edge of the line.
        rect.left = ClampToInt32(x - gap);
        if (toLineEdge)
            rect.right = ClampToInt32(int64_t{origin.x} + line.brokenWidth);
    } else {
        // Uses the advance of the cluster and not the width of its drawn shape, so the space
        // around the letter is kept.
        rect.right = ClampToInt32(x + paragraph.GetCharClusterWidth(0) + gap);
        if (toLineEdge)
            rect.left = ClampToInt32(int64_t{origin.x} - line.leftOffset);
    }
    return rect;
}

RECT WFormatter::GetParagraphDropCapRect(const PARAGRAPH& paragraph, bool toLineEdge) const
{
    if (paragraph.IsEmpty())
        return {};
    // Without lines there is no position yet, and the box is returned where the cluster has it.
    LineRange lines;
    return paragraph.GetLineRange(lines)
               ? GetDropCapRect(paragraph, paragraph._GetText()._Line(lines.first), toLineEdge)
               : BoxOfDropCap(paragraph);
}

// Returns the width left for a segment and passes the offsets through the fit data. The line of
// the cap itself, and paragraphs without one, get the full width and leave those fields as they
// were.
int32_t WFormatter::GetLineIndents(const WLine& capLine, const SegmentPlace& segment, LINEFITDATA& fit) const
{
    const PARAGRAPH& paragraph = capLine._Paragraph();
    if (!paragraph.HasDropCap() || fit.lineNumber < 1)
        return segment.width;

    const bool shaped = !capLine._Frame().IsRectangular();
    // Called only in the branches that need it, because finding the rectangle means measuring the
    // line.
    const auto cap = [&] { return GetDropCapRect(paragraph, capLine, /*toLineEdge=*/false); };
    const CapRoom room = !segment.sameColumn ? RoomInLaterColumn(paragraph, cap(), segment.width, shaped)
                         : shaped            ? RoomInShapedColumn(paragraph, capLine, cap(), segment)
                                             : RoomInRectangularColumn(*this, capLine, segment, fit.lineNumber);
    fit.leftOffset = ClampToInt32(room.leftOffset);
    fit.rightOffset = ClampToInt32(room.rightOffset);
    fit.besideCap = room.besideCap;
    return ClampToInt32(room.width);
}

} // namespace QmkTxt
