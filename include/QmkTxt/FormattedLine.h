#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include <QmkTxt/Frame.h>
#include <QmkTxt/IBase.h>
#include <QmkTxt/Ranges.h>
#include <Windows/Types.h>

class IBvnGlyphRun;
class WRunDecorator;

/// What the next formatting pass owes a line.
enum class REBREAKTYPE : int32_t
{
    Valid = 0,
    Reposition = 1, ///< It keeps its characters.
    Rebreak = 2,
    RebreakAll = 3, ///< Every later line is broken again too.
};

namespace QmkTxt {

class IParagraph;
class IText;

/// The character nearest to a point, of those tried so far.
struct CharHit
{
    int32_t character = kNoIndex;
    /// The point lies on its trailing side.
    bool after = false;
    double distance = std::numeric_limits<double>::max();

    /// The caret position on that side of the character; -1 without a hit.
    int32_t CaretIndex() const { return character < 0 ? kNoIndex : character + after; }
};

struct LineMetrics
{
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t typeSize = 0;
};

/// The glyph runs of a line, from left to right.
class QMKTXT_API IRunContainer
{
public:
    virtual int32_t GetCount() const = 0;
    virtual const IBvnGlyphRun& GetRun(int32_t index) const = 0;
    /// The index of the next run in the same style, or -1.
    virtual int32_t GetRunValue(int32_t index) const = 0;

protected:
    ~IRunContainer() = default;
};

/// What is drawn with the runs of a line besides their glyphs.
class QMKTXT_API IRunDecoratorContainer
{
public:
    virtual int32_t GetCount() const = 0;
    virtual WRunDecorator& GetAt(int32_t index) const = 0;

protected:
    ~IRunDecoratorContainer() = default;
};

/// A laid-out line of one paragraph in one column. Coordinates are its frame's.
class QMKTXT_API IFormattedLine : public IBase
{
public:
    /// These throw std::runtime_error for a line that belongs to no text.
    virtual const IText& Text() const = 0;
    virtual const IParagraph& Paragraph() const = 0;
    virtual const IFrame& Frame() const = 0;
    virtual TXT_Column GetColumn() const = 0;

    virtual int32_t GetParagraphIndex() const = 0;
    virtual int32_t GetFrameIndex() const = 0;
    virtual int32_t GetColumnIndex() const = 0;

    /// -1 for a line in no container.
    virtual int32_t GetFirstCharIndex() const = 0;
    virtual int32_t GetLastCharIndex() const = 0;
    SimpleCharRange GetCharRange() const { return {GetFirstCharIndex(), GetLastCharIndex()}; }
    /// It holds a line break and nothing else.
    virtual bool IsEmptyParagraphLine() const = 0;
    /// With a hyphen that the formatter added.
    virtual bool EndsWithHyphen() const = 0;

    /// Where the baseline starts.
    virtual POINT GetPosition() const = 0;
    /// Of its characters' cells.
    virtual int32_t GetWidth() const = 0;
    /// The largest of each over its characters; all 0 when only a drop cap that is left out stands on it.
    virtual LineMetrics GetMaxAscentDescent(bool withDropCap) const = 0;
    /// Replaces `nearest` when one of the line's characters is at least as near, and tells whether one is. `reversed`
    /// is for a mirrored line.
    virtual bool HitTest(POINT point, bool reversed, CharHit& nearest) const = 0;

    virtual const IRunContainer& GetRuns() const = 0;
    virtual const IRunDecoratorContainer& GetBackgroundDecorators() const = 0;
    virtual const IRunDecoratorContainer& GetSelectionDecorators() const = 0;
    virtual const IRunDecoratorContainer& GetStrokeDecorators() const = 0;
};

/// The lines of a text in reading order, those that await layout included.
class QMKTXT_API IFormattedLineContainer
{
public:
    virtual ~IFormattedLineContainer() = default;

    virtual int32_t NumLines() const = 0;
    virtual const IFormattedLine& GetLine(int32_t index) const = 0;
    /// Throws std::runtime_error when the lines belong to no text.
    virtual const IText& GetText() const = 0;

    /// A position past what is laid out of its paragraph lies on the paragraph's last line.
    virtual std::optional<int32_t> FindLineOfChar(CharIndex index) const = 0;
    /// Invalid unless both ends have a line, and in that order.
    virtual LineRange GetLineRange(const CharRange& range) const = 0;
    virtual std::optional<FrameContent> GetCharRangeOfFrame(int32_t frame, LineScope scope) const = 0;
    /// These two count valid lines only.
    virtual std::optional<LineRange> GetLineRangeOfParagraph(int32_t paragraph) const = 0;
    virtual std::optional<LineRange> GetParagraphLines(int32_t line) const = 0;
};

} // namespace QmkTxt
