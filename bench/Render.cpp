// Drawing a laid-out story, on the device that measures what it would draw, and collecting its outlines.

#include <benchmark/benchmark.h>

#include "Story.h"
#include "core/TextImp.h"
#include "format/LineArray.h"
#include "render/BBoxDevice.h"
#include "render/RenderMgr.h"

namespace {

// A null return means the benchmark is already marked as skipped with its reason, so a caller has
// only to return before its timing loop.
std::unique_ptr<TextImp> LaidOutStory(benchmark::State& state)
{
    std::unique_ptr<TextImp> text = MakeStory(Prose(state.range(0)));
    // Text left over after the last frame fails here too, since drawing the frames would then
    // leave part of the story out.
    if (!text->FormatFrame(text->NumFrames() - 1) || text->Overflows()) {
        state.SkipWithError("the story was not laid out to its end");
        return nullptr;
    }
    return text;
}

/// Every frame drawn whole, as for printing.
void Render(benchmark::State& state)
{
    const std::unique_ptr<TextImp> text = LaidOutStory(state);
    if (!text)
        return;
    for (auto _ : state) {
        for (int32_t frame = 0; frame < text->NumFrames(); ++frame) {
            // A new device for each frame makes the box that of one frame alone, not the union of
            // all drawn so far.
            QmkTxt::WRenderDevBBox device(true, {});
            QmkTxt::IRenderDev::FrameInfo info;
            RenderMgr manager(device, &info);
            QmkTxt::LineRange lines(-1, -1);
            manager.RenderFrame(text->_Frame(frame), lines, false);
            // Handing the box to the library keeps the compiler from dropping work whose result
            // nothing else reads.
            benchmark::DoNotOptimize(device.GetTotalBox());
        }
    }
    state.counters["lines"] = text->NumLines();
}

/// The glyph outlines of every line.
void Outlines(benchmark::State& state)
{
    const std::unique_ptr<TextImp> text = LaidOutStory(state);
    if (!text)
        return;
    for (auto _ : state) {
        // Starts again at zero each iteration, so the counter shows one pass over the story and
        // not the sum of them all.
        size_t records = 0;
        for (int32_t frame = 0; frame < text->NumFrames(); ++frame) {
            // The story has pages to spare, and a frame for which no range comes back adds
            // nothing.
            if (const auto lines = text->_Lines().GetFirstAndLastLinesInFrame(frame, QmkTxt::LineScope::Valid))
                records += text->GetOutlineInfo(false, false, *lines).size();
        }
        state.counters["records"] = static_cast<double>(records);
    }
}

BENCHMARK(Render)->Name("render")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Outlines)->Name("outlines")->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
