// Times mean little from one machine to the next: read each as a ratio to shape/100000 of the same run.

#include <malloc.h>

#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <hb.h>

#include "Story.h"
#include "core/TextImp.h"

namespace {

template <typename T, void (*kDestroy)(T*)>
using Owned = std::unique_ptr<T, decltype([](T* object) { kDestroy(object); })>;

/// Null when the story's family is not installed.
Owned<hb_font_t, hb_font_destroy> OpenStoryFont()
{
    const Owned<FcPattern, FcPatternDestroy> wanted(
        FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, kStoryFamily, FC_STYLE, FcTypeString, "Regular", nullptr));
    const Owned<FcObjectSet, FcObjectSetDestroy> fields(FcObjectSetBuild(FC_FILE, nullptr));
    const Owned<FcFontSet, FcFontSetDestroy> found(FcFontList(nullptr, wanted.get(), fields.get()));
    FcChar8* path = nullptr;
    if (!found || found->nfont == 0 || FcPatternGetString(found->fonts[0], FC_FILE, 0, &path) != FcResultMatch)
        return nullptr;

    const Owned<hb_blob_t, hb_blob_destroy> file(hb_blob_create_from_file(reinterpret_cast<const char*>(path)));
    const Owned<hb_face_t, hb_face_destroy> face(hb_face_create(file.get(), 0));
    return Owned<hb_font_t, hb_font_destroy>(hb_font_create(face.get()));
}

/// The floor: what the shaper alone takes for the same paragraphs.
void Shape(benchmark::State& state)
{
    const std::vector<std::u16string> prose = Prose(state.range(0));
    const auto font = OpenStoryFont();
    if (!font)
        return state.SkipWithError("the font is not installed");

    const Owned<hb_buffer_t, hb_buffer_destroy> buffer(hb_buffer_create());
    for (auto _ : state) {
        for (const std::u16string& paragraph : prose) {
            hb_buffer_clear_contents(buffer.get());
            hb_buffer_add_utf16(buffer.get(), reinterpret_cast<const uint16_t*>(paragraph.data()),
                                static_cast<int>(paragraph.size()), 0, -1);
            hb_buffer_guess_segment_properties(buffer.get());
            hb_shape(font.get(), buffer.get(), nullptr, 0);
        }
    }
}

double HeapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

bool LayOut(TextImp& text)
{
    return text.FormatFrame(text.NumFrames() - 1) && !text.Overflows();
}

/// From filled paragraphs to the last page formatted.
void Layout(benchmark::State& state)
{
    const std::vector<std::u16string> prose = Prose(state.range(0));
    // Loads the fonts and has the system map the heap. A long story is timed only once, and would pay for both alone.
    LayOut(*MakeStory(prose));

    for (auto _ : state) {
        state.PauseTiming();
        const double heapBefore = HeapInUse();
        std::unique_ptr<TextImp> text = MakeStory(prose);
        state.ResumeTiming();

        const bool formatted = LayOut(*text);

        state.PauseTiming();
        if (!formatted) {
            state.SkipWithError("the story was not laid out to its end");
            break;
        }
        state.counters["bytes_per_char"] = (HeapInUse() - heapBefore) / static_cast<double>(state.range(0));
        text.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(Shape)->Name("shape")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Layout)->Name("layout")->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
