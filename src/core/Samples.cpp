#include <algorithm>

#include "core/Paragraph.h"
#include "core/TextImp.h"

using namespace QmkTxt;

namespace {

/// A sample at a caret reaches back until it has this many characters.
constexpr int32_t kCaretSampleLength = 5;

/// Fills a caller's buffer, and keeps what it holds terminated.
class SampleWriter
{
public:
    explicit SampleWriter(std::span<CGlbChar> buffer) : m_buffer(buffer) { Restart(); }

    int32_t Written() const { return static_cast<int32_t>(m_written); }
    bool IsFull() const { return m_written + 1 >= m_buffer.size(); }
    void LimitTo(size_t count) { m_buffer = m_buffer.first(std::min(m_buffer.size(), count + 1)); }

    void Restart()
    {
        m_written = 0;
        if (!m_buffer.empty())
            m_buffer[0] = {};
    }

    void Put(CGlbChar code)
    {
        if (IsFull())
            return;
        m_buffer[m_written] = code;
        m_buffer[++m_written] = {};
    }

private:
    std::span<CGlbChar> m_buffer;
    size_t m_written = 0;
};

bool IsKnown(TEXT_TYPE type)
{
    return type >= TEXT_TYPE::Text && type <= TEXT_TYPE::All;
}

bool IsOfType(const CHARACTER& character, TEXT_TYPE type)
{
    if (type == TEXT_TYPE::Text)
        return character.IsKind(CharKind::Plain) && !(character.GetGlbChar() < SPACE);
    return type == TEXT_TYPE::All || character.IsMarked();
}

// Segments

CGlbChar Normalized(const CHARACTER& character)
{
    const CGlbChar code = character.GetGlbChar();
    if (code == GLBCHAR_NONBREAKHYPHEN && !character.IsKind3())
        return GLBCHAR_NORM_DASH;
    return code.IsSpecialSpaceChar(character.IsKind3()) ? SPACE : code;
}

bool EndsSegment(const CHARACTER& character, const CHARACTER& first, const TXT_SegmentRequest& request)
{
    const auto isIgnored = [](const CHARACTER& each) { return each.GetSpellState() == SpellState::Ignored; };
    return (request.stopAtIgnoredWords && isIgnored(character) != isIgnored(first)) ||
           (request.stopAtLanguageChange && character.GetGlbLang() != first.GetGlbLang());
}

TXT_CopyResult CopySegment(const PARAGRAPH& paragraph, const TXT_SegmentRequest& request, SampleWriter& out)
{
    const int32_t first = std::max(request.characters.first, 0);
    int32_t index = first;
    for (; index <= request.characters.last && paragraph.HasCharacter(index) && !out.IsFull(); ++index) {
        const CHARACTER& character = paragraph.GetCharacter(index);
        if (character.IsBullet() || character.IsEmbeddedGraphic() || !IsOfType(character, request.type))
            continue;
        if (EndsSegment(character, paragraph.GetCharacter(first), request))
            break;
        out.Put(request.normalize ? Normalized(character) : character.GetGlbChar());
    }

    TXT_CopyResult copied{.scanned = index - first, .written = out.Written()};
    if (out.IsFull())
        copied.result = TXT_RESULT::BufferFull;
    else if (index <= request.characters.last && !paragraph.HasCharacter(index))
        copied.result = TXT_RESULT::NotSupported;
    if (request.stopAtLanguageChange && paragraph.HasCharacter(first))
        copied.language = paragraph.GetCharacter(first).GetGlbLang();
    return copied;
}

// Samples by unit

int32_t LastOfUnit(const PARAGRAPH& paragraph, CharIndex start, TEXT_RANGE unit, const CharRange& range)
{
    if (unit == TEXT_RANGE::Word)
        return paragraph.GetWordBounds(start.character).last;
    if (unit == TEXT_RANGE::Sentence)
        return std::max(paragraph.GetSentenceBounds(start.character).end - 1, start.character);
    if (unit == TEXT_RANGE::Selection && start.paragraph == range.end.paragraph)
        return range.end.character;
    return paragraph.NumCharacters() - 1;
}

// Samples of the marked characters

void CopyMarked(const PARAGRAPH& paragraph, int32_t first, const TXT_SampleOptions& options, SampleWriter& out)
{
    for (int32_t index = first; paragraph.HasCharacter(index) && !out.IsFull(); ++index) {
        const CHARACTER& character = paragraph.GetCharacter(index);
        const CGlbChar code = character.GetGlbChar();
        if (!character.IsMarked() || character.IsBullet() || character.IsFieldMarker() || code.IsGlyphIndex() ||
            (options.printableOnly && code < SPACE))
            continue;
        if (options.stopAtLanguageChange && character.GetGlbLang() != paragraph.GetCharacter(first).GetGlbLang())
            return;
        if (!options.simplifyFormatting)
            out.Put(code);
        else if (!code.IsNonPrintableFomattingCode(character.IsKind3()))
            out.Put(code.GetSimpleFormatingChar(character.IsKind3()).value_or(code));
    }
}

bool WritesBreaks(const TXT_SampleOptions& options)
{
    return options.paragraphBreaks && !options.printableOnly;
}

void CopyMarked(const TextImp& text, const CharRange& range, const TXT_SampleOptions& options, SampleWriter& out)
{
    for (int32_t index = range.start.paragraph; index <= range.end.paragraph; ++index) {
        CopyMarked(text._Paragraph(index), index == range.start.paragraph ? range.start.character : 0, options, out);
        if (WritesBreaks(options) && index < text.NumParagraphs() - 1)
            out.Put(CRETURN);
    }
}

void Mark(const TextImp& text, const CharRange& range)
{
    for (int32_t index = range.start.paragraph; index <= range.end.paragraph; ++index) {
        text.SelectAppropriateChars(index, range, text.GetEditMode());
        text._Paragraph(index).UnmarkBulletOrDropCap();
    }
}

size_t CountSelected(const TextImp& text, const OperatingRange& range, const TXT_SampleOptions& options)
{
    size_t count = 0;
    for (int32_t index = range.start.paragraph; index <= range.end.paragraph; ++index) {
        const PARAGRAPH& paragraph = text._Paragraph(index);
        count += options.printableOnly ? paragraph.CountMarkedPrintableChars(true) : paragraph.CountMarkedChars();
    }
    if (!WritesBreaks(options))
        return count;
    const CharIndex selectionEnd = text.GetStreamInfo().selection.GetSelectionEnd();
    const bool takesLastBreak = range.fromSelection && selectionEnd == CharIndex(range.end.paragraph + 1, 0);
    return count + (range.end.paragraph - range.start.paragraph) + takesLastBreak;
}

/// Nothing at the start of the text.
std::optional<CharIndex> ReachBack(const TextImp& text, CharIndex start, int32_t missing)
{
    if (start == CharIndex(0, 0))
        return std::nullopt;
    while (start.character == 0 && start.paragraph > 0)
        start = {start.paragraph - 1, text.NumCharacters(start.paragraph - 1)};
    return CharIndex(start.paragraph, std::max(start.character - missing, 0));
}

} // namespace

TXT_CopyResult TextImp::GetTextSegment(std::span<CGlbChar> buffer, const TXT_SegmentRequest& request) const
{
    if (!IsKnown(request.type))
        return {TXT_RESULT::NotSupported};
    SampleWriter out(buffer);
    if (out.IsFull() || request.paragraph < 0 || request.paragraph >= NumParagraphs())
        return {};
    for (int32_t index = request.paragraph; index < NumParagraphs(); ++index) {
        if (!_Paragraph(index).IsEmpty())
            return CopySegment(_Paragraph(index), request, out);
    }
    return {TXT_RESULT::NothingDone};
}

TXT_CopyResult TextImp::GetTextSample(std::span<CGlbChar> buffer, const TXT_SampleRequest& request)
{
    return GetTextSample(buffer, request, std::nullopt);
}

TXT_CopyResult TextImp::GetTextSample(std::span<CGlbChar> buffer, const TXT_SampleRequest& request,
                                      const FrameScope& frames)
{
    // A request that is refused leaves the buffer as it was, terminator and all.
    if (!IsKnown(request.type) || request.unit < TEXT_RANGE::Word || request.unit > TEXT_RANGE::Selection ||
        (request.joinParagraphs && request.type == TEXT_TYPE::Text))
        return {TXT_RESULT::NotSupported};
    const std::optional<OperatingRange> range = GetOperatingCharacterRange(frames);
    if (!range)
        return {TXT_RESULT::NothingDone};
    SampleWriter out(buffer);

    TXT_CopyResult copied;
    CharIndex at = std::max(request.start, range->start);
    at.character = std::max(at.character, 0);
    for (; at.paragraph <= range->end.paragraph && !out.IsFull(); at = {at.paragraph + 1, 0}) {
        const PARAGRAPH& paragraph = _Paragraph(at.paragraph);
        const int32_t last = std::min(LastOfUnit(paragraph, at, request.unit, *range), paragraph.NumCharacters() - 1);
        for (; at.character <= last && !out.IsFull(); ++at.character, ++copied.scanned) {
            if (const CHARACTER& character = paragraph.GetCharacter(at.character); IsOfType(character, request.type))
                out.Put(character.GetGlbChar());
        }
        if (at.character <= last)
            break;
        if (request.joinParagraphs && at.paragraph < range->end.paragraph)
            out.Put(CRETURN);
    }
    copied.written = out.Written();
    copied.nextParagraph = at.paragraph;
    if (copied.written > 0 && out.IsFull())
        copied.result = TXT_RESULT::BufferFull;
    return copied;
}

int32_t TextImp::GetTextSample(std::span<CGlbChar> buffer, const TXT_SampleOptions& options)
{
    return GetTextSample(buffer, options, std::nullopt);
}

int32_t TextImp::GetTextSample(std::span<CGlbChar> buffer, FrameID frame, const TXT_SampleOptions& options)
{
    return GetTextSample(buffer, options, FrameRange(m_frames.GetIndex(frame)));
}

int32_t TextImp::GetTextSample(std::span<CGlbChar> buffer, const TXT_SampleOptions& options, const FrameScope& frames)
{
    std::optional<OperatingRange> range = GetOperatingCharacterRange(frames);
    if (!range)
        return 0;
    SampleWriter out(buffer);
    const bool atCaret = range->fromSelection && m_stream->selection.IsSelectionEmpty();

    if (options.exactSelection && GetEditMode() != EditMode::None) {
        Mark(*this, *range);
        out.LimitTo(atCaret ? 0 : CountSelected(*this, *range, options));
        CopyMarked(*this, *range, options, out);
        return out.Written();
    }

    range->end.character = NumCharacters(range->end.paragraph);
    for (std::optional<CharIndex> start = range->start; start;) {
        range->start = *start;
        out.Restart();
        Mark(*this, *range);
        CopyMarked(*this, *range, options, out);
        const int32_t missing = atCaret && !out.IsFull() ? kCaretSampleLength - out.Written() : 0;
        start = missing > 0 ? ReachBack(*this, *start, missing) : std::nullopt;
    }
    return out.Written();
}
