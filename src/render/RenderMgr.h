#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <BvnMath/Rect.h>
#include <QmkTxt/Ranges.h>
#include <QmkTxt/RenderDev.h>
#include <QmkTxt/RenderLayer.h>
#include <QmkTxt/Results.h>

class PARAGRAPH;
class TextImp;
class WCaretHider;
struct STRETCHINFO;
class WFrame;
class WGlyphRun;
class WLine;
class WRunDecorator;
class WRunDecoratorArray;

/// Draws the frames of a text on one device: which lines, in which order, in how many passes, clipped where.
///
/// By default it draws whole frames for the host. Two flags turn it into the other renders: without `fullRender` it
/// redraws what edits have left to draw, and with `collectOnly` it culls nothing, for a device that only gathers
/// boxes or outlines.
class RenderMgr
{
public:
    using RenderLayer = QmkTxt::RenderLayer;

    /// The device may switch layers off and set the flags here. The frame information may be null.
    RenderMgr(QmkTxt::IRenderDev& device, QmkTxt::IRenderDev::FrameInfo* frameInfo);
    RenderMgr(const RenderMgr&) = delete;
    RenderMgr& operator=(const RenderMgr&) = delete;
    ~RenderMgr();

    void SetLayerEnabled(RenderLayer layer, bool on) { m_layers.set(static_cast<size_t>(layer), on); }
    void SetAllLayersEnabled(bool on) { on ? m_layers.set() : m_layers.reset(); }
    bool IsLayerEnabled(RenderLayer layer) const { return m_layers.test(static_cast<size_t>(layer)); }

    bool IsFullRender() const { return m_fullRender; }
    void SetFullRender(bool on) { m_fullRender = on; }
    bool IsCollectOnly() const { return m_collectOnly; }
    void SetCollectOnly(bool on) { m_collectOnly = on; }
    /// Off, the lines are drawn as they lie, and the frame is never laid out anew: for measuring a line while the
    /// text is being laid out.
    void SetLaysOutFirst(bool on) { m_laysOutFirst = on; }

    QmkTxt::IRenderDev& GetDevice() const { return *m_device; }

    /// Draws the lines of the range, which is narrowed or widened to what was drawn. -1 is an open end. Failed when the
    /// drawing of a glyph group, a chain or a stroke failed.
    TXT_RESULT RenderFrame(const WFrame& frame, QmkTxt::LineRange& lines, bool borderPoints);
    /// On the frame's own clip, or within the four corners on the page when they are given.
    bool RenderFrameFill(const WFrame& frame, const POINT* clipCorners);
    /// Shows the frame's outline and column guides, in place of those it showed. Nothing is shown unless a display
    /// device edits paragraph text whose stream asks for borders; false without a view to show them in, or when a
    /// shaped frame's outline cannot be cut for its guides.
    bool RenderFrameBorders(const WFrame& frame, bool borderPoints);
    /// The same while a frame edge or guide is dragged, when `stretching` and a `stretch` are both given.
    bool RenderFrameBorders(const WFrame& frame, bool stretching, const STRETCHINFO* stretch, bool hideCaret,
                            bool borderPoints);

private:
    /// A pass over runs: the lines that take part in it, and which of their runs have been drawn.
    struct RunCursor
    {
        struct Entry
        {
            int32_t line = 0;
            int32_t run = 0;
            bool drawn = false;
        };

        /// The first entry that is not drawn.
        int32_t index = 0;
        std::vector<Entry> entries;
        /// The run that the current group started with.
        const WGlyphRun* groupRun = nullptr;
        /// The entries of each style, in order, so that a group need not look at the others.
        std::vector<std::vector<int32_t>> styles;
        std::vector<int32_t> styleOf;

        void AppendLine(const WLine& line, int32_t lineIndex);
        void MarkDrawn(int32_t entry);
    };

    /// The lines of the range, sorted by what is drawn for them.
    struct LineLists
    {
        std::vector<int32_t> selection;
        std::vector<int32_t> passA;
        std::vector<int32_t> middlePass;
        std::vector<int32_t> passC;
        std::vector<int32_t> background;
        std::vector<int32_t> squiggles;
        std::vector<int32_t> strokes;
        std::vector<int32_t> prompts;
    };

    /// What of the decorators that help the user edit is drawn.
    struct Wanted
    {
        bool editingOnScreen = false;
        bool selection = false;
        bool prompts = false;
        bool squiggles = false;
    };

    bool PrepareLineRange(const WFrame& frame, QmkTxt::LineRange& lines);
    void WidenToNeighbours(const WFrame& frame, QmkTxt::LineRange& lines);
    RECT FillFrameInfo(const WFrame& frame);
    RECT LogicalBoxOf(const WFrame& frame, const RECT& frameBox);
    void UnitePendingAreas(const QmkTxt::LineRange& lines);
    /// Also finds, in a partial redraw, the area to draw, and widens the range to the lines in it.
    Wanted FindWhatToDraw(const WFrame& frame, QmkTxt::LineRange& lines);
    void LookAhead(const QmkTxt::LineRange& lines, bool partial, Wanted& wanted);
    void WidenToInvalidatedLines(const WFrame& frame, QmkTxt::LineRange& lines);
    LineLists SortLines(const WFrame& frame, const QmkTxt::LineRange& lines, QmkTxt::IRenderDev::RenderPassType passes,
                        bool invisible);
    bool PushRedrawClip();
    /// True when a glyph group, a chain or a stroke failed.
    bool DrawLists(const WFrame& frame, const LineLists& lists, const Wanted& wanted,
                   QmkTxt::IRenderDev::RenderPassType passes);
    void RenderFrameBackground(const WFrame& frame);

    // Glyph runs
    bool RenderRuns(const std::vector<int32_t>& lines, QmkTxt::IRenderDev::RenderType type);
    bool RenderRunPassByParagraph(const std::vector<int32_t>& lines, QmkTxt::IRenderDev::RenderType type);
    bool RenderRunPass(RunCursor& cursor, QmkTxt::IRenderDev::RenderType type);
    void SortByStyle(RunCursor& cursor) const;
    bool RenderRunGroup(RunCursor& cursor);
    bool RenderRunChain(RunCursor& cursor, int32_t start);
    /// Marks the whole run for drawing in a full render, and tells whether it is to be drawn at all.
    bool PrepareRun(WGlyphRun& run) const;
    WGlyphRun& RunOf(const RunCursor::Entry& entry) const;
    void AskWhetherInterrupted();

    // Decorators
    /// As PrepareRun, for a decorator.
    bool PrepareDecorator(WRunDecorator& decorator) const;
    /// True when some Draw failed.
    bool RenderDecorators(const std::vector<int32_t>& lines, const WRunDecoratorArray& (WLine::*list)() const);
    bool RenderDecorators(const WRunDecoratorArray& list);
    bool HasDrawableDecorator(const WRunDecoratorArray& list);

    void HideCaret();
    WLine& Line(int32_t index) const;

    QmkTxt::IRenderDev* m_device;
    QmkTxt::IRenderDev::FrameInfo* m_frameInfo;
    bool m_fullRender = true;
    bool m_collectOnly = false;
    bool m_laysOutFirst = true;
    /// In a partial redraw, what is to be drawn, in the frame's own space.
    RECT m_redraw = BvnMath::kEmptyRect;
    static constexpr size_t kLayerCount = static_cast<size_t>(RenderLayer::BoundingBoxes) + 1;
    std::bitset<kLayerCount> m_layers;
    std::shared_ptr<WCaretHider> m_caretHider;

    /// Of the frame being drawn.
    TextImp* m_text = nullptr;
};
