#include <BvnMath/Rect.h>
#include <QmkTxt/FittedText.h>

#include "core/TextImp.h"
#include "format/LineArray.h"

using namespace QmkTxt;

WFrame::WFrame(TextImp& text, FRAMEDATA& data) : m_text(&text)
{
    ShallowCopy(data, FittedPath::Take);
    data.Clear();
    UpdateOrientation();
}

Text& WFrame::GetText() const
{
    return *m_text;
}

int32_t WFrame::Index() const
{
    return m_text->Frames().IndexOf(*this);
}

void WFrame::UpdateOrientation()
{
    const MATRIX& matrix = GetTransfo();
    m_upright = !matrix.IsSkewedOrRotated();
    m_angle = BvnMath::QUILLANGLE::VectorToAngle({matrix.xx, matrix.yx});
}

bool WFrame::IsFittedToPath(bool* openPath) const
{
    const FITTED_TEXT_PARAMETERS* fitted = GetFittedTextParamters();
    if (openPath)
        *openPath = fitted && !fitted->closed;
    return fitted != nullptr;
}

bool WFrame::GetRectangle(SIZE& size, int32_t& skew) const
{
    if (!IsRectangular())
        return false;
    size = {GetFrameWidth(), GetRectangleHeight()};
    skew = GetRectangleSkew();
    return true;
}

RECT WFrame::UntransformedBox(const FrameBoxOptions& options) const
{
    const bool artistic = m_text->IsArtisticText();
    const STREAMINFO& stream = m_text->GetStreamInfo();
    if (artistic && stream.outlineBoxValid && !options.ignoreCache && m_text->GetEditMode() == EditMode::None)
        return stream.outlineBox;

    RECT box = BvnMath::kEmptyRect;
    if (artistic || options.withText) {
        if (RECT text;
            m_text->GetTextBBox(Index(), text, {.asItLies = options.asItLies, .extent = TextExtent::RotatedCells})) {
            BvnMath::InflateRect(text, 1, 1);
            box = text;
        }
    }
    if (artistic)
        return box;

    RECT shape = IsRectangular()
                     ? RECT{0, 0, GetFrameWidth(), BvnMath::ClampToInt32(-std::abs(int64_t{GetRectangleHeight()}))}
                     : GetPolygon().GetCurve().GetLooseBBox();
    if (BvnMath::IsValidRect(box))
        BvnMath::UnionRect(shape, box);
    return shape;
}

FrameBox WFrame::GetBoundingBox(const FrameBoxOptions& options) const
{
    RECT box = UntransformedBox(options);
    std::array<POINT, 4> corners = BvnMath::GetRectCorners(box);
    if (options.transformed && BvnMath::IsValidRect(box)) {
        if (IsRectangular()) {
            for (POINT& bottomCorner : std::span(corners).last<2>())
                bottomCorner.x = BvnMath::ClampToInt32(int64_t{bottomCorner.x} + GetRectangleSkew());
        }
        GetTransfo().TransformPoints(corners);
        box = BvnMath::GetPointsBBox(corners);
    }
    return {box, {corners[0], corners[1], corners[2], corners[3], corners[0]}};
}

bool WFrame::Format(bool invalidate) const
{
    return m_text->FormatFrameAt(Index(), invalidate);
}

bool WFrame::HasText() const
{
    const std::optional<FrameContent> content = Format() ? GetRanges(LineScope::All) : std::nullopt;
    return content && content->characters.end >= CharIndex(0, 0);
}

std::optional<FrameContent> WFrame::GetRanges(LineScope scope) const
{
    return m_text->_Lines().GetCharRangeOfFrame(Index(), scope);
}

CharRange WFrame::GetRangeWithOverflow() const
{
    CharRange range = GetRanges(LineScope::All).value_or(FrameContent()).characters;
    if (Index() == m_text->NumFrames() - 1)
        range.end.Invalidate();
    return range;
}

std::unique_ptr<Text> WFrame::DuplicateText(IDuplicationContext& context) const
{
    std::unique_ptr<Text> copy = m_text->DuplicateTextRange(GetRangeWithOverflow(), context);
    if (copy) {
        FRAMEARRAY& frames = TextImp::From(*copy)._Frames();
        frames.RemoveAndFree(0);
        frames.InsertDuplicate(0, *this, context);
    }
    return copy;
}

void WFrame::Tokenize(const std::vector<std::u16string>& tokens, std::vector<TokenPos>& out) const
{
    out.clear();
    // A range without a start would stand for the whole text.
    if (const CharRange range = GetRangeWithOverflow(); !range.start.IsInvalid())
        m_text->Tokenize(range, tokens, out);
}
