// Rewriting a text into what the stream of an older document version can hold. The host runs these on a copy of the
// text, or restores it afterwards: every one of them changes the text in place.

#include <algorithm>
#include <optional>
#include <vector>

#include <BvnPlatform/ScopeGuard.h>
#include <QmkTxt/Outlines.h>

#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "format/Line.h"
#include "format/LineArray.h"
#include "render/OutlineDevice.h"
#include "render/RenderMgr.h"

using QmkTxt::LineRange;
using QmkTxt::LineScope;

namespace {

/// What ConvertColumnBreakInfo adds to its answer when a frame had breaks to convert.
constexpr int kColumnBreaksConverted = 1 << 1;

bool IsColumnBreak(const CHARACTER& character)
{
    return character.GetGlbChar() == GLBCHAR_COLUMNBREAK;
}

/// A symbol character that shows the hyphen's glyph is text, not a hyphenation point.
bool IsOptionalHyphen(const CHARACTER& character)
{
    return character.GetGlbChar() == GLBCHAR_OPTIONALHYPHEN && !character.IsKind3();
}

bool IsColumnBreakAt(const PARAGRAPH& paragraph, int32_t index)
{
    return paragraph.HasCharacter(index) && IsColumnBreak(paragraph.GetCharacter(index));
}

bool IsOptionalHyphenAt(const PARAGRAPH& paragraph, int32_t index)
{
    return paragraph.HasCharacter(index) && IsOptionalHyphen(paragraph.GetCharacter(index));
}

/// A text that is one empty paragraph holds nothing to convert.
bool IsOneEmptyParagraph(const TextImp& text)
{
    return text.NumParagraphs() == 1 && text._Paragraph(0).IsEmpty();
}

bool AnyCharacter(const TextImp& text, bool (*test)(const CHARACTER&))
{
    if (IsOneEmptyParagraph(text))
        return false;
    for (const PARAGRAPH& paragraph : text._Paragraphs().All()) {
        for (int32_t i = 0; i < paragraph.NumCharacters(); ++i) {
            if (test(paragraph.GetCharacter(i)))
                return true;
        }
    }
    return false;
}

bool HoldsRTLText(const PARAGRAPH& paragraph)
{
    for (int32_t i = 0; i < paragraph.NumCharacters(); ++i) {
        if (paragraph.IsCharRTL(i))
            return true;
    }
    return false;
}

/// A right-to-left paragraph whose settings the older stream would store for left-to-right text only.
bool LosesBidiFormatting(const PARAGRAPH& paragraph)
{
    const TXT_Attributes& attributes = paragraph.GetAttributes();
    if (attributes.GetDropCapOn())
        return true;
    if (!paragraph.IsRTL())
        return false;
    if (attributes.GetFirstLineIndent() != 0 || attributes.GetRestOfLinesIndent() != 0 ||
        attributes.GetRightMargin() != 0)
        return true;
    return attributes.GetLevelOn() &&
           (attributes.GetBulletHanging(attributes.GetLevelIndent()) || attributes.GetFirstLineIndent() != 0);
}

/// Two positions agree when the lines start at the same x on the same baseline.
bool SamePlaces(const std::vector<TXT_LinePosData>& before, const std::vector<TXT_LinePosData>& after)
{
    return std::ranges::equal(before, after, [](const TXT_LinePosData& a, const TXT_LinePosData& b) {
        return a.left == b.left && a.baseline == b.baseline;
    });
}

/// The first and last lines that a column of a frame shows, as the frame was last formatted.
std::optional<LineRange> ColumnLines(const TextImp& text, int32_t frame, int32_t column)
{
    const std::optional<LineRange> lines = text._Lines().GetFirstAndLastLinesInFrame(frame, LineScope::Valid);
    return lines ? text.GetFirstAndLastLinesInColumn(column, *lines) : std::nullopt;
}

/// Lays the text out again, to the end of every frame.
void Reformat(TextImp& text)
{
    text.SetRebreak(0, REBREAKTYPE::RebreakAll);
    for (int32_t frame = 0; frame < text.NumFrames(); ++frame)
        text.FormatFrame(frame);
}

/// The hyphen that a line of the frame shows at its end becomes a character: the optional one that it stands for
/// comes right after the line. A frame that shows nothing, as one after the end of the text, has no such line.
bool MakeShownHyphensDashes(TextImp& text, int32_t frame)
{
    text.SetRebreak(0, REBREAKTYPE::RebreakAll);
    text.FormatFrame(frame);
    const std::optional<LineRange> lines = text._Lines().GetFirstAndLastLinesInFrame(frame, LineScope::Valid);
    if (!lines)
        return false;
    bool changed = false;
    for (int32_t line = lines->first; line <= lines->last; ++line) {
        const WLine& shown = text._Line(line);
        PARAGRAPH& paragraph = text._Paragraph(shown.paragraphIndex);
        const int32_t at = shown.lastChar + 1;
        if (!shown.EndsWithHyphen() || !IsOptionalHyphenAt(paragraph, at))
            continue;
        paragraph.DeleteChars(at, at + 1);
        paragraph.InsertChar(at, {.code = GLBCHAR_NORM_DASH});
        changed = true;
    }
    text.SetRebreak(0, REBREAKTYPE::RebreakAll);
    text.FormatFrame(frame);
    return changed;
}

bool RemoveOptionalHyphens(TextImp& text)
{
    bool removed = false;
    for (PARAGRAPH& paragraph : text._Paragraphs().All()) {
        for (int32_t i = paragraph.NumCharacters() - 1; i >= 0; --i) {
            if (IsOptionalHyphenAt(paragraph, i)) {
                paragraph.DeleteChars(i, i + 1);
                removed = true;
            }
        }
    }
    Reformat(text);
    return removed;
}

} // namespace

// ---- Column breaks

int TextImp::DoesContainColumnBreakCharacter() const
{
    return AnyCharacter(*this, IsColumnBreak) ? 1 : 0;
}

int TextImp::ConvertColumnBreakInfo()
{
    int result = 1;
    for (int32_t frame = 0; frame < NumFrames(); ++frame) {
        int converted = 0;
        if (!ConvertColumnBreakInfoInFrame(frame, converted))
            return 0;
        result |= converted;
        FormatFrame(frame);
    }
    RemoveInvisibleColumnBreak();
    return result;
}

int TextImp::ConvertColumnBreakInfoInFrame(int32_t frame, int& converted)
{
    if (frame < 0 || frame >= NumFrames()) {
        converted = 0;
        return 0;
    }
    return ConvertColumnBreakInfoforAllColumn(frame, converted);
}

int TextImp::ConvertColumnBreakInfoforAllColumn(int32_t frame, int& converted)
{
    converted = 0;
    if (frame < 0 || frame >= NumFrames())
        return 0;
    BeginEdit(EditMode::TextTool, frame, nullptr, false);
    const BvnPlatform::ScopeExit endEdit([this] { EndEdit(nullptr, nullptr, false); });

    // Every step changes the text, and with it what the frame shows.
    for (int32_t column = 0; column < _Frame(frame).GetNumberOfColumns(); ++column) {
        FormatFrame(frame);
        if (RemoveColumnBreakfromCurrentFrameColumn(frame, column)) {
            if (!PadColumnBreakWithSoftReturn(column, frame))
                return 0;
            converted = kColumnBreaksConverted;
        }
    }
    return 1;
}

int TextImp::RemoveColumnBreakfromCurrentFrameColumn(int32_t frame, int32_t column)
{
    const std::optional<LineRange> inColumn = ColumnLines(*this, frame, column);
    if (!inColumn)
        return 0;
    const WLine& last = _Line(inColumn->last);
    const int32_t paragraphIndex = last.paragraphIndex;
    int32_t position = last.lastChar;
    PARAGRAPH& paragraph = _Paragraph(paragraphIndex);
    if (!IsColumnBreakAt(paragraph, position))
        return 0;

    paragraph.DeleteChars(position, position + 1);
    SetRebreak(inColumn->first, REBREAKTYPE::RebreakAll);
    // A paragraph cannot begin with a line break, so it gets a space to follow.
    if (paragraph.IsEmpty() || position == 0) {
        MoveCaret(nullptr, paragraphIndex, position);
        if (InsertChar(InsertCharType::Plain, GLBCHAR_LatinSpace, nullptr, {}) != TXT_RESULT::Done)
            return 0;
        ++position;
    }
    FormatFrame(frame);
    return BreakLineatColumnBreakPositionInColumn(frame, paragraphIndex, position) ? 1 : 0;
}

int TextImp::BreakLineatColumnBreakPositionInColumn(int32_t frame, int32_t paragraph, int32_t character)
{
    if (paragraph < 0 || character < 0 || paragraph >= NumParagraphs())
        return 0;
    MoveCaret(nullptr, paragraph, character);
    const bool inserted = InsertChar(InsertCharType::Plain, CRETURN, nullptr, {}) == TXT_RESULT::Done;
    FormatFrame(frame);
    return inserted ? 1 : 0;
}

int TextImp::PadColumnBreakWithSoftReturn(int32_t column, int32_t frame)
{
    const auto formatBoth = [&] {
        FormatFrame(frame);
        if (frame + 1 < NumFrames())
            FormatFrame(frame + 1);
    };
    // The line of the text that the returns push on: the character at the caret, or the start of the next paragraph
    // when the caret ends its own, since the returns then only lengthen the paragraph before it.
    const auto pushedLine = [&]() -> std::optional<int32_t> {
        CharIndex pushed = m_stream->selection.GetMovableSelectionPoint();
        if (pushed.paragraph >= 0 && pushed.paragraph + 1 < NumParagraphs() &&
            pushed.character >= _Paragraph(pushed.paragraph).NumCharacters())
            pushed = {pushed.paragraph + 1, 0};
        const std::optional<int32_t> line = m_lines->FindLineOfChar(pushed);
        return line && *line <= m_stream->lastValidLine ? line : std::nullopt;
    };
    const auto placeOf = [&](std::optional<int32_t> line) {
        return line ? std::pair(_Line(*line).frameIndex, _Line(*line).columnIndex) : std::pair(-1, -1);
    };
    // Only the last column of the last frame has nowhere to push the text on to: returns there would only hide it.
    const bool lastPlace = column == _Frame(frame).GetNumberOfColumns() - 1 && frame + 1 >= NumFrames();

    formatBoth();
    for (std::optional<int32_t> line = pushedLine(); placeOf(line) == std::pair(frame, column); line = pushedLine()) {
        if (lastPlace) {
            const std::optional<LineRange> inColumn = ColumnLines(*this, frame, column);
            if (!inColumn || *line >= inColumn->last)
                break;
        }
        // A return that is refused, or that leaves the caret where it was, would be tried for ever.
        const CharIndex before = m_stream->selection.GetMovableSelectionPoint();
        if (InsertChar(InsertCharType::Plain, CRETURN, nullptr, {}) != TXT_RESULT::Done ||
            m_stream->selection.GetMovableSelectionPoint() == before)
            break;
        formatBoth();
    }
    return 1;
}

int TextImp::RemoveInvisibleColumnBreak()
{
    const int32_t lastFrame = NumFrames() - 1;
    if (lastFrame < 0)
        return 1;
    FormatFrame(lastFrame);
    const std::optional<LineRange> lines = m_lines->GetFirstAndLastLinesInFrame(lastFrame, LineScope::Valid);
    if (!lines)
        return 1;

    const int32_t first = _Line(lines->last).paragraphIndex;
    for (int32_t index = first; index < NumParagraphs(); ++index) {
        PARAGRAPH& paragraph = _Paragraph(index);
        for (int32_t i = paragraph.NumCharacters() - 1; i >= 0; --i) {
            if (IsColumnBreakAt(paragraph, i))
                paragraph.DeleteChars(i, i + 1);
        }
    }
    SetRebreak(lines->first, REBREAKTYPE::RebreakAll);
    FormatFrame(lastFrame);
    return 1;
}

// ---- Optional hyphens

int TextImp::DoesContainOptionalHyphen() const
{
    return AnyCharacter(*this, IsOptionalHyphen) ? 1 : 0;
}

int TextImp::ConvertOptionalHyphen()
{
    bool changed = false;
    for (int32_t frame = 0; frame < NumFrames(); ++frame)
        changed |= MakeShownHyphensDashes(*this, frame);
    if (IsOneEmptyParagraph(*this))
        return 0;
    changed |= RemoveOptionalHyphens(*this);
    return changed ? 1 : 0;
}

// ---- The first line's place in a frame

bool TextImp::CanSaveFirstLinePosToV8(FrameID id)
{
    if (NumFrames() == 0)
        return true;
    const int32_t frame = m_frames.GetIndex(id);
    FormatFrame(frame);
    return _Frame(frame).GetLegacyFirstLinePose() != FRAMEDATA::LegacyFirstLinePose::Converted;
}

bool TextImp::ConvertFirstLinePosSpacingForV8(FrameID id)
{
    if (NumFrames() == 0)
        return true;
    const int32_t index = m_frames.GetIndex(id);
    WFrame& frame = _Frame(index);
    FormatFrame(index);
    if (frame.GetLegacyFirstLinePose() != FRAMEDATA::LegacyFirstLinePose::Converted)
        return true;
    if (!frame.IsRectangular())
        return false;

    const auto positions = [&] {
        std::vector<TXT_LinePosData> places;
        if (const std::optional<LineRange> lines = m_lines->GetFirstAndLastLinesInFrame(index, LineScope::Valid))
            GetLinePosData(*lines, places);
        return places;
    };
    const std::vector<TXT_LinePosData> before = positions();
    ForceParaBreaksForV8Columns(frame);
    ConvertFirstParaSpacingInV8Columns(frame);
    frame.SetLegacyFirstLinePose(FRAMEDATA::LegacyFirstLinePose::None);
    SetRebreak(0, REBREAKTYPE::RebreakAll);
    FormatFrame(index);
    return SamePlaces(before, positions());
}

void TextImp::ForceParaBreaksForV8Columns(WFrame& frame)
{
    const int32_t index = frame.Index();
    const auto columnLines = [&](int32_t column) { return ColumnLines(*this, index, column); };

    for (int32_t column = 0; column + 1 < frame.GetNumberOfColumns(); ++column) {
        const std::optional<LineRange> here = columnLines(column);
        const std::optional<LineRange> next = columnLines(column + 1);
        if (!here || !next)
            continue;
        const int32_t lastLine = here->last;
        const WLine& last = _Line(lastLine);
        const int32_t paragraphIndex = last.paragraphIndex;
        if (paragraphIndex != _Line(next->first).paragraphIndex)
            continue;
        PARAGRAPH& paragraph = _Paragraph(paragraphIndex);
        if (IsColumnBreakAt(paragraph, last.lastChar))
            continue;

        std::unique_ptr<PARAGRAPH> tail =
            paragraph.Split(last.lastChar + 1, {.asItStands = true, .continueList = false});
        if (!tail)
            continue;
        PARAGRAPH& added = _Paragraphs().InsertAt(paragraphIndex + 1, std::move(tail));
        SetRebreak(lastLine, REBREAKTYPE::RebreakAll);
        // The piece that starts the next column is no list item and has no drop cap of its own.
        TXT_Attributes plain;
        plain.SetLevelOn(false);
        plain.SetUseLevelOn(true);
        plain.SetDropCapOn(false);
        plain.SetUseDropCapOn(true);
        added.SetParagraphAttributes(plain);
        FormatFrame(index);

        // Where the split moved the column's end, a column break keeps the new paragraph in the next column.
        const std::optional<LineRange> after = columnLines(column);
        if (after && after->last != lastLine) {
            added.InsertChar(0, {.code = GLBCHAR_COLUMNBREAK});
            SetRebreak(lastLine, REBREAKTYPE::RebreakAll);
            FormatFrame(index);
        }
    }
}

void TextImp::ConvertFirstParaSpacingInV8Columns(WFrame& frame)
{
    const int32_t index = frame.Index();
    for (int32_t column = 0; column < frame.GetNumberOfColumns(); ++column) {
        const std::optional<LineRange> inColumn = ColumnLines(*this, index, column);
        if (!inColumn)
            continue;
        PARAGRAPH& paragraph = _Paragraph(_Line(inColumn->first).paragraphIndex);
        if (paragraph.GetAttributes().GetSpacingMethod() == TXT_SpacingMethod::CharacterHeight)
            continue;
        // Setting the method restates the paragraph's spacings in its unit, which the older formatter measures.
        TXT_Attributes method;
        method.SetSpacingMethod(TXT_SpacingMethod::CharacterHeight);
        method.SetUseSpacingMethod(true);
        paragraph.SetParagraphAttributes(method);
        SetRebreak(inColumn->first, REBREAKTYPE::RebreakAll);
        FormatFrame(index);
    }
}

// ---- Right-to-left paragraphs and character backgrounds

bool TextImp::CanSaveParaBidiFormattingForV8(FrameID id)
{
    if (NumFrames() == 0)
        return true;
    const int32_t frame = m_frames.GetIndex(id);
    FormatFrame(frame);
    const std::optional<LineRange> lines = m_lines->GetFirstAndLastLinesInFrame(frame, LineScope::Valid);
    if (!lines)
        return true;
    for (int32_t index = _Line(lines->first).paragraphIndex; index <= _Line(lines->last).paragraphIndex; ++index) {
        const PARAGRAPH& paragraph = _Paragraph(index);
        if ((paragraph.IsRTL() || HoldsRTLText(paragraph)) && LosesBidiFormatting(paragraph))
            return false;
    }
    return true;
}

int TextImp::IOGetV9FrameBackgrounds(FrameID id, std::vector<QmkTxt::CharOutlineInfo>& backgrounds)
{
    if (NumFrames() == 0)
        return 0;
    const int32_t frame = m_frames.GetIndex(id);
    if (!FormatFrame(frame))
        return 0;
    std::optional<LineRange> lines = m_lines->GetFirstAndLastLinesInFrame(frame, LineScope::Valid);
    if (!lines)
        return 1;

    QmkTxt::WRenderDevOutlines device(false, false);
    RenderMgr manager(device, nullptr);
    manager.SetCollectOnly(true);
    manager.SetAllLayersEnabled(false);
    manager.SetLayerEnabled(QmkTxt::RenderLayer::CharacterBackground, true);
    manager.SetLayerEnabled(QmkTxt::RenderLayer::FrameFill, true);
    manager.RenderFrame(_Frame(frame), *lines, false);
    std::ranges::copy(device.GetRecords(), std::back_inserter(backgrounds));
    return 1;
}
