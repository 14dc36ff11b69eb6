/*
 * Finds what a line belongs to, derives its character range, and moves, clears and copies its
 * layout state. Text, paragraph, frame and first character are not stored but looked up through
 * the container on each call. Glyph runs and the cluster list point back to a line and can pass to
 * another one, so a line that gives them up cuts that link only while it still names this line.
 * Clearing the layout first folds the extents into the area a redraw must erase.
 */
#include "format/Line.h"

#include <algorithm>
#include <stdexcept>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/LineArray.h"
#include "glyphs/GlyphClusterList.h"
#include "glyphs/GlyphRun.h"

using namespace QmkTxt;

// Runs and clusters are held by shared pointers and may live on, so their links to this line are
// cut before it goes.
WLine::~WLine()
{
    SetGlyphClusterList(nullptr);
    HandRunsTo(nullptr);
}

// Where it belongs

LINEARRAY& WLine::GetContainer() const
{
    if (!m_container)
        throw std::runtime_error("");
    return *m_container;
}

TextImp& WLine::GetOwnerText() const
{
    return GetContainer()._GetText();
}

const IText& WLine::Text() const
{
    return GetOwnerText();
}

const IParagraph& WLine::Paragraph() const
{
    return _Paragraph();
}

PARAGRAPH& WLine::_Paragraph() const
{
    return GetOwnerText()._Paragraph(paragraphIndex);
}

const IFrame& WLine::Frame() const
{
    return _Frame();
}

WFrame& WLine::_Frame() const
{
    return GetOwnerText()._Frame(frameIndex);
}

TXT_Column WLine::GetColumn() const
{
    return _Frame().GetColumn(columnIndex);
}

bool WLine::HasText() const
{
    return m_container && m_container->HasText();
}

int32_t WLine::GetIndex() const
{
    return m_container ? m_container->IndexOfSlot(m_slot) : kNoIndex;
}

// Its characters

int32_t WLine::GetFirstCharIndex() const
{
    return m_container ? m_container->GetLineStartChar(GetIndex()) : kNoIndex;
}

bool WLine::IsEmptyParagraphLine() const
{
    // The index test comes first: in no container the first index is -1, which matches no lastChar
    // of 0 or more, so _Paragraph(), which would throw, is not reached.
    return GetFirstCharIndex() == lastChar && _Paragraph().IsCReturnAt(lastChar);
}

LineMetrics WLine::GetMaxAscentDescent(bool withDropCap) const
{
    PARAGRAPH& paragraph = _Paragraph();
    int32_t first = GetFirstCharIndex();
    const bool keepsDropCap = withDropCap || GetOwnerText().GetEditMode() == EditMode::CharacterNodes;
    // Only the line that starts the paragraph can hold the drop cap. With a drop cap of 3
    // characters measuring starts at index 3; if lastChar is 2, nothing else stands on the line
    // and the result is empty.
    if (!keepsDropCap && first == 0 && paragraph.HasDropCap()) {
        first = paragraph.GetDropCapCharCount();
        if (first > lastChar)
            return {};
    }

    const AscentDescent extremes = paragraph.GetMaxAscentDescent(first, lastChar, keepsDropCap);
    const CHARACTERARRAY& chars = paragraph.Characters();
    const auto sizeAt = [&](int32_t index) {
        return chars.GetAtClamped(index).GetTypeSize(LookMode::Shown, CharacterStyle::Latin);
    };
    int32_t size = sizeAt(first);
    // Neighbours of the same style share a size, so it is looked up only where the style changes.
    // The count check ends the loop if lastChar lies past the paragraph's characters.
    for (int32_t index = first + 1; index <= lastChar && index < chars.GetCount(); ++index) {
        if (!chars.GetAt(index).HasSameStyle(chars.GetAt(index - 1)))
            size = std::max(size, sizeAt(index));
    }
    return {extremes.ascent, extremes.descent, size};
}

// Its layout

bool LineInfo::HasSameLayout(const LineInfo& other) const
{
    // Overhangs, justification, passes and extents are left out: lines that differ only in those
    // count as the same.
    const auto layout = [](const LineInfo& line) {
        return std::tie(line.continuesRow, line.frameIndex, line.paragraphIndex, line.columnIndex, line.lastChar,
                        line.brokenWidth, line.ascent, line.descent, line.leftOffset);
    };
    return layout(*this) == layout(other);
}

bool WLine::IsSameLayout(const WLine& other) const
{
    return m_origin == other.m_origin && LineInfo::HasSameLayout(other);
}

void WLine::AddExtentsToArea()
{
    for (const RECT& extent : {extents.ink, extents.cells, extents.rotatedCells})
        BvnMath::UnionRect(m_area, extent);
}

// A run may outlive the line that made it: in another line, or in a decorator that someone has kept.
void WLine::HandRunsTo(WLine* heir)
{
    for (const std::shared_ptr<WGlyphRun>& run : m_runs.All()) {
        // After AssignFrom two lines list the same runs, which name the newer one. Without this
        // test the older line would cut links that are no longer its own.
        if (run->GetLine() == this)
            run->SetLine(heir);
    }
}

void WLine::DropRuns()
{
    // Must precede Clear(), after which runs that others still hold could not be reached from
    // here.
    HandRunsTo(nullptr);
    m_runs.Clear();
    std::ranges::for_each(m_decorators, &WRunDecoratorArray::Clear);
    m_perRunDecoratorsMade = false;
    m_runDecoratorsBuilt = false;
}

void WLine::ClearLayout()
{
    AddExtentsToArea();
    leadingOverhang = trailingOverhang = 0;
    passes = {};
    extents = {};
    DropRuns();
}

// Other requests are only recorded and keep the layout. The cluster list is emptied, not released,
// so the line stays its owner.
void WLine::SetRebreakType(REBREAKTYPE type)
{
    if (type == REBREAKTYPE::Rebreak || type == REBREAKTYPE::RebreakAll) {
        ClearLayout();
        if (m_clusters)
            m_clusters->Clear(false);
    }
    m_rebreak = type;
}

void WLine::SetGlyphClusterList(std::shared_ptr<WGlyphClusterList> clusters)
{
    // A list that has already passed to another owner keeps that owner.
    if (m_clusters && m_clusters->GetOwner() == this)
        m_clusters->SetOwner(nullptr);
    m_clusters = std::move(clusters);
    if (m_clusters)
        m_clusters->SetOwner(this);
}

void WLine::CopyLineState(const WLine& other)
{
    // The base assignment brings extents and passes along. m_area is not copied, as it tells what
    // this line itself has covered.
    LineInfo::operator=(other);
    m_origin = other.m_origin;
    m_rebreak = other.m_rebreak;
}

void WLine::InitFromPrevious(const WLine& other)
{
    // Comes first so that this line's own extents reach m_area before the other's overwrite them.
    ClearLayout();
    CopyLineState(other);
}

void WLine::AssignFrom(WLine& other, bool keepState)
{
    if (&other == this)
        return;
    if (!keepState)
        CopyLineState(other);
    // The old runs are let go while m_runs still lists them; the shared ones are then pointed at
    // this line, though the other still lists them too.
    HandRunsTo(nullptr);
    m_runs = other.m_runs;
    for (const std::shared_ptr<WGlyphRun>& run : m_runs.All())
        run->SetLine(this);
    m_decorators = other.m_decorators;
    m_perRunDecoratorsMade = other.m_perRunDecoratorsMade;
    m_runDecoratorsBuilt = other.m_runDecoratorsBuilt;
    SetGlyphClusterList(std::move(other.m_clusters));
}

void WLine::SetAscentDescent(const AscentDescent& extent)
{
    ascent = extent.ascent;
    descent = extent.descent;
}

void WLine::MoveOrigin(POINT origin)
{
    // Subtracts in 64 bits, since the difference of two 32-bit values may not fit: 2,000,000,000 -
    // (-2,000,000,000) is clamped to 2,147,483,647.
    const int32_t dx = BvnMath::ClampToInt32(int64_t{origin.x} - m_origin.x);
    const int32_t dy = BvnMath::ClampToInt32(int64_t{origin.y} - m_origin.y);
    // The extents shift with the origin and need no new measuring: from x 100 to 130 they move by
    // 30. The runs are not touched here, so callers tell them separately.
    for (RECT* extent : {&extents.ink, &extents.cells, &extents.rotatedCells})
        BvnMath::TranslateValidRect(*extent, dx, dy);
    m_origin = origin;
}

void WLine::SetOrigin(POINT origin)
{
    MoveOrigin(origin);
    m_runs.SetPendingOrigin(origin);
}

void WLine::SetBaselineY(int32_t y)
{
    MoveOrigin({m_origin.x, y});
    m_runs.SetPendingY(y);
}

// Copying

WLine* WLine::Duplicate(BvnUtl::IDuplicationContext* context) const
{
    // The caller owns the result. The context must not be null.
    return DuplicateInto(*context, false).release();
}

std::unique_ptr<WLine> WLine::DuplicateInto(BvnUtl::IDuplicationContext& context, bool stateOnly) const
{
    auto copy = std::make_unique<WLine>();
    // Registered first, so that the context already knows the copy while runs, clusters and
    // decorators are duplicated through it.
    context.MapInstance(this, copy.get());
    if (!stateOnly) {
        copy->m_runs = m_runs.Duplicate(context);
        copy->SetGlyphClusterList(context.FindOrDuplicateMappedPtrInstance(m_clusters));
        std::ranges::transform(m_decorators, copy->m_decorators.begin(),
                               [&](const WRunDecoratorArray& decorators) { return decorators.Duplicate(context); });
        copy->m_perRunDecoratorsMade = m_perRunDecoratorsMade;
        copy->m_runDecoratorsBuilt = m_runDecoratorsBuilt;
    }
    // The copy has no container yet, so until it is put in one the lookups of text, paragraph and
    // frame throw.
    copy->CopyLineState(*this);
    return copy;
}
