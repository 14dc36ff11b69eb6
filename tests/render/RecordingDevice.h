/*
 * Stands in for an output device in the render tests: requests are appended to logs, and the
 * answers come from public fields that a test sets before it renders. The order of `calls` is the
 * order of the requests, so a test can compare it like a script, while characters, clip corners
 * and points go into lists of their own. The frame info is held from BeginFrame until EndFrame,
 * and an embedded graphic met in between waits in a queue that EndFrame draws. Nothing here clears
 * the logs, so a device used for two renders holds the calls of both.
 */
#pragma once

#include <QmkCrv/Polycurve.h>
#include <QmkTxt/RenderDev.h>

#include <string>
#include <vector>

#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphRun.h"
#include "support/TextTest.h"
#include "render/RenderMgr.h"

/// A device that draws nothing and writes down what it was asked, with answers that a test chooses.
class RecordingDevice : public WRenderDevBase
{
public:
    // The answers
    RenderPassType passes = RenderPassType::ThreePasses;
    // With true, a paragraph wrapped over several lines arrives as one chain instead of one per
    // line.
    bool combinesLines = false;
    // Also decides what SetInterrupted stores, so with false `interrupted` stays false.
    bool interruptible = false;
    // A refused group is still logged, so a test can see the attempt.
    bool refusesGroups = false;
    // A refused chain is still logged, and a graphic in it is still queued.
    bool refusesChars = false;
    RECT clipBox = BvnMath::kEmptyRect;
    IBvnGlyphRun::ERenderDevType type = IBvnGlyphRun::OtherDevice;
    /// Only handed on, never used.
    __DVXDC* dc = nullptr;

    // What it was asked
    std::vector<std::string> calls;
    /// The characters of each chain it was handed, a string per chain.
    std::vector<std::u16string> chains;
    // The four corners of each AddClipRect call; four zero points mean that nothing may show.
    std::vector<std::array<POINT, 4>> clips;
    /// The points drawn, as they were given.
    std::vector<POINT> points;
    bool interrupted = false;

    void SetRenderMgr(RenderMgr* manager) override { m_manager = manager; }
    RenderMgr* GetRenderMgr() override { return m_manager; }
    RenderPassType GetRenderPassType() override { return passes; }
    bool GetRenderInvisibleObject(EditMode) const override { return false; }
    void SetRenderAsWireframe(bool) override {}
    void SetRenderAsMask(bool) override {}
    void SetMaskColor(const CLR_COLORSPEC&) override {}

    bool AddClipRect(const POINT corners[4]) override
    {
        // The corners are copied, so the log does not depend on the caller's array after the call.
        clips.push_back({corners[0], corners[1], corners[2], corners[3]});
        calls.push_back("clip");
        return true;
    }
    bool RemoveClipRegion() override
    {
        calls.push_back("unclip");
        return true;
    }
    RECT GetClipBox() override { return clipBox; }

    bool BeginFrame(const FrameInfo* frame, const RECT&) override
    {
        // Only the pointer is kept, so the info must live until EndFrame.
        m_frame = frame;
        calls.push_back("begin frame");
        return true;
    }
    bool BeginFillOutlGroup(const IBvnGlyphRun*, RenderType render) override
    {
        // The number is the value of the render type, which makes "group 1" and "group 2"
        // different entries for Count.
        calls.push_back("group " + std::to_string(static_cast<int>(render)));
        return !refusesGroups;
    }
    bool SetFontStyle(const IBvnGlyphRun*) override { return true; }
    bool DrawRunChars(const IBvnGlyphRun* const* runs, int16_t count) override
    {
        calls.push_back("chars");
        std::u16string text;
        for (const IBvnGlyphRun* run : std::span(runs, count)) {
            const auto& ours = static_cast<const WGlyphRun&>(*run);
            const std::u16string chars = CharsOf(ours.GetParagraph());
            for (const auto& cluster : ours.Clusters()) {
                // The index counts within the paragraph, as `chars` does, and not within the run.
                // A cluster with index 5 and count 1 in "aaaa bbbb" adds the first "b". Excluded
                // clusters and those with a negative index add nothing.
                if (!cluster->IsExcluded() && cluster->GetFirstCharIndex() >= 0)
                    text += chars.substr(cluster->GetFirstCharIndex(), cluster->GetCharacterCount());
            }
        }
        chains.push_back(text);
        // A graphic is recognised only when it is alone in its chain. It waits here so that it is
        // drawn after the glyphs of the frame.
        if (count == 1 && runs[0]->IsEmbeddedGraphic())
            m_graphics.push(runs[0]);
        return !refusesChars;
    }
    void DrawGCPRUN(GCP_RUN&) override {}
    bool EndFillOutlGroup(const IBvnGlyphRun*) override
    {
        calls.push_back("end group");
        return true;
    }
    bool EndFrame() override
    {
        // The queue needs the frame info, so the pointer is cleared only afterwards.
        RenderGraphicsQueue(nullptr, m_frame, m_graphics);
        m_frame = nullptr;
        calls.push_back("end frame");
        return true;
    }

    bool DrawRectangle(const RECT&, const PLM_FILL*, const PLM_OUTLINE*, const MATRIX*) override
    {
        calls.push_back("rectangle");
        return true;
    }
    bool DrawPolygon(const QmkCrv::Polycurve&, const PLM_FILL*, const PLM_OUTLINE*, const MATRIX*, bool) override
    {
        calls.push_back("polygon");
        return true;
    }
    bool DrawPoint(const POINT& point, const MATRIX*) override
    {
        // Points stay out of `calls`, so they do not disturb a comparison of the call order.
        points.push_back(point);
        return true;
    }
    bool DrawImage(UDIIMG*, const RECT*, const RECT*, bool) override { return true; }
    bool DrawFrameRectangle(const RECT&, const PLM_FILL*, const PLM_OUTLINE*, const MATRIX* matrix) override
    {
        // The suffix marks a call without a matrix.
        calls.push_back(matrix ? "frame rectangle" : "frame rectangle on the page");
        return true;
    }
    bool DrawFramePolygon(const QmkCrv::Polycurve& curve, const PLM_FILL*, const PLM_OUTLINE*,
                          const MATRIX* matrix) override
    {
        calls.push_back("frame polygon of " + std::to_string(curve.GetCount()) + (matrix ? "" : " on the page"));
        return true;
    }

    IBvnGlyphRun::ERenderDevType GetRenderDevType() override { return type; }
    __DVXDC* GetDVXDC() override { return dc; }
    void GetLogicalPixelSize(double& x, double& y) override { x = y = 1; }
    void LogToDev(int, const POINT*, POINT*) override {}
    void DevToLog(int, const POINT*, POINT*) override {}
    bool IsInterruptable() override { return interruptible; }
    bool WasInterrupted() override { return interrupted; }
    // On a device that is not interruptible this stores false, so the request has no effect.
    void SetInterrupted() override { interrupted = interruptible; }
    bool IsAlphaSupported() override { return false; }
    bool GetShouldCombineRunsAccrossLines() override { return combinesLines; }

    /// How often the call was made.
    int Count(std::string_view call) const { return static_cast<int>(std::ranges::count(calls, call)); }

private:
    RenderMgr* m_manager = nullptr;
    const FrameInfo* m_frame = nullptr;
};
