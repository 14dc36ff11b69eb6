#pragma once

#include <optional>

#include "format/FormatCursor.h"
#include "format/LineFit.h"

namespace QmkTxt {

/// Lays out the line at a cursor, or in a shaped frame the row, and moves the cursor past it.
class LinePlacer
{
public:
    /// The cursor is up to date and not done, and its paragraph is shaped.
    LinePlacer(TextImp& text, FORMATDATA& cursor, const FormatLineOptions& options);

    /// False for a shaped frame without an outline.
    bool Place();
    /// Whether the frames came out of it other than they went in, beyond what a line placed there leaves.
    bool ChangedAFrame() const { return m_changedFrame; }

private:
    friend class ShapedRow;

    /// What the next line depends on.
    struct LineEnd
    {
        explicit LineEnd(const WLine& line);

        CharIndex lastChar;
        int32_t frame;
        int32_t column;
        POINT origin;
        int32_t descent;

        bool operator==(const LineEnd&) const = default;
    };

    // LinePlacer.cpp
    WFrame& Frame() const;
    WLine* Existing() const;
    bool StartsColumn() const;
    bool FollowsColumnBreak() const;
    void EnterColumn();
    void LeaveForNextFrame();
    void FinishAfter(const std::optional<LineEnd>& old);

    void Address(WLine& line) const;
    int32_t HeightOf(const WLine& line, bool legacyFirstLine = false) const;
    int32_t Snapped(int64_t y) const;
    const WLine* DropCapLine() const;
    LINEFITDATA PrepareFit(SegmentPlace& place) const;
    bool Break(WLine& line, int32_t first, const LineSegment& segment, LINEFITDATA& fit) const;
    void Store(WLine& line);

    // RectangularLine.cpp
    bool PlaceInRectangle();
    REBREAKTYPE WorkOwed(int32_t width) const;
    bool BreakAcrossColumn(int32_t width);
    void WidenColumn(int32_t offered, int32_t needed);
    void DescendToBaseline();
    bool MakeRoom();

    TextImp& m_text;
    const WFormatter& m_formatter;
    FORMATDATA& m_cursor;
    FormatLineOptions m_options;
    PARAGRAPH& m_paragraph;
    /// Where the line goes among the text's, and the one before it, or null.
    const int32_t m_index;
    const WLine* const m_previous;

    BaselineGrid m_grid;
    WLine m_line;
    /// What the last try did or had to do, and whether `m_line` holds its result.
    REBREAKTYPE m_work = REBREAKTYPE::Rebreak;
    bool m_broken = false;
    bool m_changedFrame = false;
};

/// Whether a stored line starts there and ends where it says. An edit before it moves its characters, not its index.
bool StillShowsCharsFrom(const TextImp& text, const WLine& line, CharIndex start);

} // namespace QmkTxt
