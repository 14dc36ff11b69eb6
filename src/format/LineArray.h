#pragma once

#include <optional>

#include "core/GapArray.h"
#include "format/Line.h"

/// Owns the lines of a text, or of a snapshot of one, ordered by paragraph. Indexes are not checked unless it says so.
///
/// A line learns its index from its slot, so storing or removing one costs the later lines nothing.
class LINEARRAY final : public QmkTxt::IFormattedLineContainer
{
public:
    using LineRange = QmkTxt::LineRange;
    using LineScope = QmkTxt::LineScope;

    /// The text may be null.
    explicit LINEARRAY(TextImp* text) : m_text(text) {}
    /// With `stateOnly` the copies have no clusters, runs or decorators.
    LINEARRAY(TextImp* text, const LINEARRAY& source, BvnUtl::IDuplicationContext& context, bool stateOnly);
    LINEARRAY(const LINEARRAY&) = delete;
    LINEARRAY& operator=(const LINEARRAY&) = delete;

    /// Replaces the lines by whole copies.
    void AssignFrom(const LINEARRAY& source, TextImp* text, BvnUtl::IDuplicationContext& context);
    /// Exchanges the lines and the texts.
    void SwapContents(LINEARRAY& other);

    bool HasText() const { return m_text != nullptr; }
    /// For lines that have left their text, as in a snapshot of it.
    void SetText(TextImp* text) { m_text = text; }
    const QmkTxt::IText& GetText() const override;
    TextImp& _GetText() const;

    int32_t Count() const { return m_lines.Size(); }
    int32_t NumLines() const override { return Count(); }
    WLine& GetLine(int32_t index) const override { return *m_lines.GetAt(index); }
    auto begin() const { return m_lines.begin(); }
    auto end() const { return m_lines.end(); }
    int32_t IndexOfSlot(const WSlotPtr<WLine>* slot) const { return m_lines.IndexOfSlot(slot); }

    /// Puts what `built` holds at the index: in place of the line there when that is of the same paragraph, else before
    /// it. Lines of earlier paragraphs that stand in the way are removed.
    WLine& StoreLine(int32_t index, WLine& built);
    void RemoveLine(int32_t index) { m_lines.EraseAt(index); }
    /// Puts a line in before the index; the later lines move up one.
    WLine& InsertLine(int32_t index, std::unique_ptr<WLine> line)
    {
        return *m_lines.InsertAt(index, this, std::move(line));
    }

    /// -1 for an index that names no line.
    int32_t GetLineStartChar(int32_t line) const;
    std::optional<int32_t> FindLineOfChar(QmkTxt::CharIndex index) const override;
    LineRange GetLineRange(const QmkTxt::CharRange& range) const override;
    std::optional<LineRange> GetLineRangeOfParagraph(int32_t paragraph) const override;
    std::optional<LineRange> GetParagraphLines(int32_t line) const override;
    /// Stops at a line from which all are to be broken again.
    std::optional<LineRange> GetFirstAndLastLinesInFrame(int32_t frame, LineScope scope) const;
    std::optional<QmkTxt::FrameContent> GetCharRangeOfFrame(int32_t frame, LineScope scope) const override;
    QmkTxt::FrameContent ContentOf(LineRange lines) const;

    /// Rebuilds the runs of the paragraph's lines as far as `lastLine`.
    void RebuildLinesOfParagraph(int32_t paragraph, int32_t lastLine);
    /// Of the frame's valid lines, or of those among them with a marked character. False when it has no valid line.
    bool RebuildLinesOfFrame(int32_t frame, bool onlyMarked);

private:
    void AppendCopies(const LINEARRAY& source, BvnUtl::IDuplicationContext& context, bool stateOnly);
    int32_t CountValid() const;
    /// Of the first line that is not of an earlier paragraph.
    int32_t LowerBound(int32_t paragraph) const;

    WSlotGapArray<WLine> m_lines;
    TextImp* m_text;
};
