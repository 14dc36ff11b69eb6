#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>

#include <BvnMath/Rect.h>
#include <QmkTxt/FormattedLine.h>

#include "core/SlotPtr.h"
#include "glyphs/RunArray.h"
#include "glyphs/RunDecorator.h"

class LINEARRAY;
class PARAGRAPH;
class TextImp;
class WFrame;
class WGlyphClusterList;
class WLine;
struct AscentDescent;

/// What full justification has added to a line.
struct LineJustification
{
    /// The line's last tab or line break: nothing before it is stretched.
    int32_t lastFixedChar = std::numeric_limits<int32_t>::max();
    /// Only the oldest formatter keeps these.
    int32_t perSpace = 0;
    int32_t perLetter = 0;
    int32_t perRTLSpace = 0;
    int32_t perRTLLetter = 0;
};

/// The passes of the renderer that have something to draw for a line.
struct LinePasses
{
    bool fill = false;
    bool outlineBehindFill = false;
    bool outlineOverFill = false;
    bool characterBackground = false;
    bool decorators = false;
};

struct LineExtents
{
    /// All that is drawn.
    RECT ink = BvnMath::kEmptyRect;
    /// The characters' cells, from ascent to descent.
    RECT cells = BvnMath::kEmptyRect;
    /// The cells, turned and shifted with their characters.
    RECT rotatedCells = BvnMath::kEmptyRect;
};

/// Where a line stands in its text and how it was fitted.
struct LineInfo
{
    bool IsInSameColumn(const LineInfo& other) const
    {
        return frameIndex == other.frameIndex && columnIndex == other.columnIndex;
    }
    /// Where it stands and how it was broken, but for its origin.
    bool HasSameLayout(const LineInfo& other) const;

    /// A shaped frame may cut a row into several lines. This is not the first of its row.
    bool continuesRow = false;
    int32_t frameIndex = 0;
    int32_t paragraphIndex = 0;
    int32_t columnIndex = 0;
    /// The first follows from the line before.
    int32_t lastChar = 0;

    /// The width it was broken for or, where it does not wrap, the width it needs.
    int32_t brokenWidth = 0;
    /// From the start of its segment to its origin.
    int32_t leftOffset = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    /// How far ink reaches out of the line.
    int32_t leadingOverhang = 0;
    int32_t trailingOverhang = 0;
    LineJustification justification;

    LinePasses passes;
    LineExtents extents;
};

/// Whether a line's extents are measured when they are not known.
enum class Measure
{
    No,
    IfNeeded,
};

class WLine final : public QmkTxt::IFormattedLine, public LineInfo
{
public:
    WLine() = default;
    WLine(const WLine&) = delete;
    WLine& operator=(const WLine&) = delete;
    ~WLine() override;

    WLine* Duplicate(BvnUtl::IDuplicationContext* context) const override;
    /// With `stateOnly` the copy has no clusters, runs or decorators.
    std::unique_ptr<WLine> DuplicateInto(BvnUtl::IDuplicationContext& context, bool stateOnly) const;

    // ---- format/: where it belongs

    /// These throw std::runtime_error for a line in no container, or in one without a text.
    LINEARRAY& GetContainer() const;
    TextImp& GetOwnerText() const;
    const QmkTxt::IText& Text() const override;
    const QmkTxt::IParagraph& Paragraph() const override;
    PARAGRAPH& _Paragraph() const;
    const QmkTxt::IFrame& Frame() const override;
    WFrame& _Frame() const;
    TXT_Column GetColumn() const override;

    bool HasText() const;
    /// -1 in no container.
    int32_t GetIndex() const;
    int32_t GetParagraphIndex() const override { return paragraphIndex; }
    int32_t GetFrameIndex() const override { return frameIndex; }
    int32_t GetColumnIndex() const override { return columnIndex; }

    // ---- format/: its characters

    int32_t GetFirstCharIndex() const override;
    int32_t GetLastCharIndex() const override { return lastChar; }
    QmkTxt::CharRange GetCharIndexRange() const { return {paragraphIndex, GetCharRange()}; }
    bool IsEmptyParagraphLine() const override;
    bool EndsWithHyphen() const override;
    QmkTxt::LineMetrics GetMaxAscentDescent(bool withDropCap) const override;

    // ---- format/: its layout

    const LineInfo& GetLineInfo() const { return *this; }
    /// Whether the two hold the same characters in the same place, as far as a redraw can tell.
    bool IsSameLayout(const WLine& other) const;

    REBREAKTYPE GetRebreakType() const { return m_rebreak; }
    /// A request to break the line again throws its layout and its clusters away at once.
    void SetRebreakType(REBREAKTYPE type);
    /// Drops runs, decorators and extents. What they covered stays in the area that is to be erased.
    void ClearLayout();

    /// Takes the layout state, the origin and the request, but nothing that draws.
    void CopyLineState(const WLine& other);
    void InitFromPrevious(const WLine& other);
    /// Shares the other's runs and decorators, and takes its cluster list from it.
    void AssignFrom(WLine& other, bool keepState = false);

    /// Null until the line is given one.
    const std::shared_ptr<WGlyphClusterList>& GetGlyphClusterList() const { return m_clusters; }
    void SetGlyphClusterList(std::shared_ptr<WGlyphClusterList> clusters);
    static std::shared_ptr<WGlyphClusterList> MakeGlyphClusterList(WLine* owner);

    void SetAscentDescent(const AscentDescent& extent);

    POINT GetPosition() const override { return m_origin; }
    void SetOrigin(POINT origin);
    void SetBaselineY(int32_t y);

    // ---- glyphs/: runs and decorators

    const WRunArray& GetRuns() const override { return m_runs; }
    const WRunDecoratorArray& GetBackgroundDecorators() const override { return m_decorators[kBackground]; }
    const WRunDecoratorArray& GetSelectionDecorators() const override { return PerRunDecorators(kSelection); }
    const WRunDecoratorArray& GetSquiggleDecorators() const { return PerRunDecorators(kSquiggles); }
    const WRunDecoratorArray& GetStrokeDecorators() const override { return m_decorators[kStrokes]; }
    const WRunDecoratorArray& GetOpenTypePromptDecorators() const { return PerRunDecorators(kOpenTypePrompts); }
    bool HasCharacterBackground() const { return passes.characterBackground; }

    /// Builds what the line lacks of the two, and has the decorators follow the line. For a line in a text.
    void BuildRunsAndDecorators();
    void RebuildRuns();
    bool HitTest(POINT point, bool reversed, QmkTxt::CharHit& nearest) const override;

    // ---- glyphs/: extents. The three getters answer an empty rectangle while the line awaits layout.

    /// Of its ink and, when it may measure, of its selection.
    RECT GetExtents(Measure measure);
    RECT GetExtent2(Measure measure) { return Extent(extents.cells, measure); }
    RECT GetExtent3(Measure measure) { return Extent(extents.rotatedCells, measure); }
    /// 0 until the line is measured.
    int32_t GetWidth() const override;
    /// All that the line and its runs have covered since ResetRunExtents.
    RECT GetFullExtents() const;
    /// Of all its runs, when any of its characters is selected.
    RECT GetSelectionRect() const;

    void ComputeExtents();
    /// Measures the runs again too.
    void RecalculateExtents();
    void ResetRunExtents(bool withSelection);
    /// Marks for drawing what the runs have in the rectangle, and tells whether they have anything.
    bool InvalidateRunsIn(const RECT& rect);

    // For the container.
    void SetSlot(const WSlotPtr<WLine>* slot) { m_slot = slot; }
    void SetContainer(LINEARRAY* container) { m_container = container; }

private:
    enum DecoratorList
    {
        kBackground,
        kSelection,
        kSquiggles,
        kStrokes,
        kOpenTypePrompts,
        kDecoratorListCount,
    };

    void DropRuns();
    void HandRunsTo(WLine* heir);
    void MoveOrigin(POINT origin);
    void AddExtentsToArea();
    void BuildGlyphRuns();
    void BuildRunDecorators();
    /// Every run has a selection, a squiggle and a prompt decorator, and most of them never draw anything: they are
    /// made when the line is first asked for one of these lists.
    const WRunDecoratorArray& PerRunDecorators(DecoratorList list) const;
    bool HasDecorators() const;
    RECT Extent(const RECT& stored, Measure measure);

    // ---- render/

    /// What the renderer draws for this line alone.
    LineExtents MeasureDrawing() const;

    LINEARRAY* m_container = nullptr;
    const WSlotPtr<WLine>* m_slot = nullptr;
    POINT m_origin;
    REBREAKTYPE m_rebreak = REBREAKTYPE::Valid;
    /// Every extent it has had since it was last drawn, so that a redraw can erase them.
    RECT m_area = BvnMath::kEmptyRect;

    std::shared_ptr<WGlyphClusterList> m_clusters;
    WRunArray m_runs;
    // Mutable for the decorators that are made on request.
    mutable std::array<WRunDecoratorArray, kDecoratorListCount> m_decorators;
    mutable bool m_perRunDecoratorsMade = false;
    /// Those that the runs' styles ask for.
    bool m_runDecoratorsBuilt = false;
};
