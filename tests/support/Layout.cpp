/*
 * Supplies frames and filler text for layout tests and reads the result back in comparable form. A
 * test appends frames to a text, has it formatted, and then asks for its lines, their baselines or
 * a full description. The readers walk the text's current lines and format nothing themselves, so
 * Formatted has to come first.
 */
#include "support/Layout.h"

#include <BvnMath/Rect.h>

#include "support/Geometry.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <stdexcept>

FRAMEDATA ColumnsFrame(int32_t count, int32_t width, int32_t gutter, int32_t height, uint64_t id)
{
    FRAMEDATA frame = RectangleFrame(width, height, id);
    TXT_Columns columns{.count = count, .equalWidth = true};
    // Every column in use gets the same width and gutter, so the count must already be in place
    // when Used() is asked for.
    std::ranges::fill(columns.Used(), TXT_Column{width, gutter});
    frame.SetColumns(columns);
    return frame;
}

FRAMEDATA ShapedFrame(const QmkCrv::Polycurve& outline, uint64_t id)
{
    // An empty outline has no box, and the frame then no width.
    const RECT box = outline.GetTightBBox();
    // The subtraction is done in 64 bits: a box from -2000000000 to 2000000000 is 4000000000 wide,
    // more than int32_t holds. The next line caps such a width at INT32_MAX.
    const int64_t width = BvnMath::IsValidRect(box) ? int64_t{box.right} - box.left : 0;
    FRAMEDATA frame = RectangleFrame(static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX)), 0, id);
    frame.SetIsRectangular(false);
    frame.GetPolygon().SetCurve(outline);
    return frame;
}

FRAMEDATA RingFrame()
{
    // With a radius of 2 inches the disc touches both axes, running from 0 to 4 inches across and
    // from 0 to -4 inches down.
    const POINT centre{2 * kInch, -2 * kInch};
    return ShapedFrame(Combined({Circle(centre, 2 * kInch), Circle(centre, kInch / 2)}));
}

void AppendFrame(TextImp& text, const FRAMEDATA& frame)
{
    text.InsertFrame(frame, QmkTxt::FrameID::Null, true);
}

std::u16string Words(int count)
{
    constexpr std::u16string_view kWords[] = {u"one", u"summer", u"a", u"heron", u"stood", u"by", u"watermills"};
    std::u16string words;
    // The seven words repeat in order, so the result is the same on every run: Words(3) is "one
    // summer a", and the eighth word is "one" again. Zero gives an empty string.
    for (int i = 0; i < count; ++i)
        words.append(i > 0 ? u" " : u"").append(kWords[i % std::size(kWords)]);
    return words;
}

TextImp& Formatted(TextImp& text)
{
    if (!text.FormatFrame(text.NumFrames() - 1))
        throw std::runtime_error("the text was not formatted");
    return text;
}

std::vector<std::u16string> LinesOf(const TextImp& text)
{
    std::vector<std::u16string> lines;
    for (int32_t index = 0; index < text.NumLines(); ++index) {
        const WLine& line = text._Line(index);
        std::u16string& chars = lines.emplace_back();
        // lastChar is included, so a line from 3 to 5 yields three characters.
        for (int32_t i = line.GetFirstCharIndex(); i <= line.lastChar; ++i)
            chars += CGlbChar::GlbStrToWStr(GlbString{line._Paragraph().GetGlbCharAt(i).value()});
    }
    return lines;
}

std::vector<int32_t> BaselinesOf(const TextImp& text)
{
    std::vector<int32_t> baselines;
    for (int32_t index = 0; index < text.NumLines(); ++index)
        baselines.push_back(text._Line(index).GetPosition().y);
    return baselines;
}

std::vector<std::string> LayoutOf(const TextImp& text)
{
    std::vector<std::string> layout;
    for (const std::u16string& chars : LinesOf(text)) {
        // One entry is added per round, so the size reached so far is the index of the current
        // line.
        const WLine& line = text._Line(static_cast<int32_t>(layout.size()));
        std::ostringstream out;
        out << line.frameIndex << '.' << line.columnIndex << " (" << line.GetPosition().x << ", "
            << line.GetPosition().y << ") " << BvnPlatform::ToUtf8(chars);
        layout.push_back(out.str());
    }
    return layout;
}
