// Plain text brought into an empty story as the host hands it over, line breaks and all, and then laid out.

#include <benchmark/benchmark.h>

#include <BvnCharacter/GlbLang.h>

#include <string>

#include "Story.h"
#include "clipboard/ImportImp.h"
#include "core/TextImp.h"

namespace {

/// The prose as one text, its paragraphs ended by CR LF as the clipboard gives them.
std::u16string PlainText(const std::vector<std::u16string>& paragraphs)
{
    std::u16string text;
    for (const std::u16string& paragraph : paragraphs)
        text.append(text.empty() ? u"" : u"\r\n").append(paragraph);
    return text;
}

void Import(benchmark::State& state)
{
    const std::vector<std::u16string> prose = Prose(static_cast<size_t>(state.range(0)));
    const std::u16string source = PlainText(prose);

    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TextImp> text = MakeEmptyStory(source.size(), prose.size());
        state.ResumeTiming();

        const bool imported = text->ImpImport().ImportTXT(source.c_str(), CGlbLang()) == 1;
        const bool formatted = imported && text->FormatFrame(text->NumFrames() - 1) && !text->Overflows();

        state.PauseTiming();
        if (!imported || text->NumParagraphs() != static_cast<int32_t>(prose.size())) {
            state.SkipWithError("the text did not go in whole");
            break;
        }
        if (!formatted) {
            state.SkipWithError("the story was not laid out to its end");
            break;
        }
        text.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(Import)->Name("import")->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
