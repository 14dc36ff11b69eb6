#include <algorithm>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/LineArray.h"

using namespace QmkTxt;

namespace {

std::optional<CharRange> ShownIn(const TextImp& text, int32_t frame, LineScope scope = LineScope::Valid)
{
    const std::optional<FrameContent> content = text._Lines().GetCharRangeOfFrame(frame, scope);
    return content ? std::optional(content->characters) : std::nullopt;
}

std::optional<CharIndex> StartOfFrames(TextImp& text, int32_t first)
{
    if (first <= 0)
        return CharIndex(0, 0);
    if (!text.FormatFrame(first))
        return std::nullopt;
    if (const std::optional<CharRange> shown = ShownIn(text, first))
        return shown->start;

    const std::optional<CharRange> before = ShownIn(text, first - 1);
    if (!before)
        return std::nullopt;
    const auto [paragraph, last] = before->end;
    if (last < text.NumCharacters(paragraph))
        return CharIndex(paragraph, last + 1);
    return paragraph + 1 < text.NumParagraphs() ? std::optional(CharIndex(paragraph + 1, 0)) : std::nullopt;
}

std::optional<CharIndex> EndOfFrames(TextImp& text, FrameRange frames, bool lastFrameIsEnd)
{
    const CharIndex endOfText(text.NumParagraphs() - 1, text.NumCharacters(text.NumParagraphs() - 1));
    if (frames.last < 0 || (lastFrameIsEnd && frames.last == text.NumFrames() - 1))
        return endOfText;
    if (!text.FormatFrame(frames.last))
        return std::nullopt;
    if (const std::optional<CharRange> shown = ShownIn(text, frames.last))
        return shown->end;
    return frames.last != frames.first ? std::optional(endOfText) : std::nullopt;
}

std::optional<CharRange> RangeOfFrames(TextImp& text, FrameRange frames, bool lastFrameIsEnd)
{
    const std::optional<CharIndex> start = StartOfFrames(text, frames.first);
    const std::optional<CharIndex> end = start ? EndOfFrames(text, frames, lastFrameIsEnd) : std::nullopt;
    return end ? std::optional(CharRange(*start, *end)) : std::nullopt;
}

CharRange RangeOfSelection(const TextImp& text)
{
    const SELECTION& selection = text.GetStreamInfo().selection;
    if (!selection.IsSelectionEmpty())
        return text.GetInclusiveSelection();
    CharIndex caret = selection.GetSelectionPoint();
    if (selection.IsSelectedNext() && caret.character > 0)
        --caret.character;
    return {caret, caret};
}

} // namespace

std::optional<OperatingRange> TextImp::GetOperatingCharacterRange(const FrameScope& frames,
                                                                  OperatingRangeOptions options)
{
    if (NumParagraphs() == 0)
        return std::nullopt;

    std::optional<CharRange> range;
    if (frames || GetEditMode() == EditMode::None)
        range = RangeOfFrames(*this, frames.value_or(FrameRange()), options.lastFrameIsEnd);
    else if (GetEditMode() != EditMode::CharacterNodes)
        return OperatingRange{RangeOfSelection(*this), true};
    else if (const int32_t edited = GetStreamInfo().EditedFrame(); FormatFrame(edited))
        range = ShownIn(*this, edited, LineScope::All);

    if (!range && options.fallBack)
        range = InvalidRangeUseLastCharacter(frames ? frames->first : kNoIndex);
    return range ? std::optional(OperatingRange{*range}) : std::nullopt;
}

CharRange TextImp::InvalidRangeUseLastCharacter(int32_t frame) const
{
    std::optional<CharRange> shown;
    while (!shown && --frame >= 0)
        shown = ShownIn(*this, frame);
    const CharIndex last = shown ? shown->end : CharIndex(0, 0);
    return {last, {last.paragraph, last.character + 1}};
}

void TextImp::SelectAppropriateChars(int32_t paragraph, const CharRange& range, EditMode mode) const
{
    PARAGRAPH& marked = _Paragraph(paragraph);
    marked.ClearCharMarks();
    marked.MarkCharsInRange(paragraph == range.start.paragraph ? range.start.character : 0,
                            paragraph == range.end.paragraph ? range.end.character : marked.NumCharacters(), mode);
}
