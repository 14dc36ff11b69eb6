// A story saved into a document, loaded back and remapped as a host does when it opens the document, without laying
// it out.

#include <benchmark/benchmark.h>

#include <BvnUtils/Stream.h>
#include <QmkUtl/DocVersion.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Story.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"

namespace {

/// A document of the newest stream version.
constexpr WDocVersion kNewestDocument{22, 0};
constexpr int kShapedFrames = 1;
constexpr int kNoDocumentMapping = 0;
constexpr unsigned kNoCodePage = 0;

// The engine's part of the stream goes before and after the text's, and Load reads the three in
// the same order. The first step that does not return 1 ends the chain, and the later ones are not
// run.
bool Save(TEXTINFO& engine, TextImp& text, std::vector<uint8_t>& bytes)
{
    const BvnUtils::Stream out = BvnUtils::MemStream::Create(bytes);
    return QmkTxt::Text::BeginSave(&engine, *out, kNewestDocument) == 1 && text.Save(*out, kShapedFrames) == 1 &&
           QmkTxt::Text::EndSave(&engine, *out) == 1;
}

/// Null when the load or the remap fails.
std::unique_ptr<TextImp> Load(TEXTINFO& engine, const std::vector<uint8_t>& bytes)
{
    const BvnUtils::Stream in = BvnUtils::MemStream::Open(bytes);
    if (QmkTxt::Text::BeginLoad(&engine, *in) != 1)
        return nullptr;
    QmkTxt::Text* made = CreateTEXT(&engine, *in, 0);
    // Owned before the remap is tried, so a text whose remap fails is freed on the early return.
    std::unique_ptr<TextImp> text(made ? &TextImp::From(*made) : nullptr);
    // Runs even when no text was made, so that a load once begun is also ended; both results are
    // looked at only afterwards.
    const bool remapped = QmkTxt::Text::EndLoad(&engine, *in, kNoDocumentMapping, kNoCodePage) == 1;
    if (!text || !remapped)
        return nullptr;
    // Has to follow EndLoad, and names the same version that Save wrote.
    text->OnLoadedAndRemapped(kNewestDocument);
    return text;
}

/// The text holds those paragraphs, character for character.
bool Holds(const TextImp& text, const std::vector<std::u16string>& paragraphs)
{
    // With the counts equal, every index used below is within both the text and the list.
    if (text.NumParagraphs() != static_cast<int32_t>(paragraphs.size()))
        return false;
    for (int32_t index = 0; const std::u16string& chars : paragraphs) {
        const PARAGRAPH& paragraph = text._Paragraph(index++);
        // The same conversion that MakeStory filled the paragraphs with, so lengths are compared
        // in converted codes and not in UTF-16 units.
        const std::vector<CGlbChar> codes = CGlbChar::WStrToGlbStr(chars);
        if (paragraph.NumCharacters() != static_cast<int32_t>(codes.size()))
            return false;
        for (int32_t at = 0; at < paragraph.NumCharacters(); ++at) {
            if (paragraph.GetCharacter(at).GetGlbChar() != codes[at])
                return false;
        }
    }
    return true;
}

void SaveLoad(benchmark::State& state)
{
    const std::vector<std::u16string> prose = Prose(static_cast<size_t>(state.range(0)));
    TEXTINFO& engine = StoryEngine();
    // Made once, outside the clock: each iteration saves this same story.
    const std::unique_ptr<TextImp> story = MakeStory(prose);

    for (auto _ : state) {
        std::vector<uint8_t> bytes;
        const bool saved = Save(engine, *story, bytes);
        // A failed save leaves this null without trying a load, and `saved` then picks the message
        // below.
        std::unique_ptr<TextImp> loaded = saved ? Load(engine, bytes) : nullptr;

        // Comparing every character is the benchmark's own check and must not count as loading.
        state.PauseTiming();
        if (!loaded) {
            state.SkipWithError(saved ? "the story did not load back" : "the story was not saved");
            break;
        }
        if (!Holds(*loaded, prose)) {
            state.SkipWithError("what loaded is not the story");
            break;
        }
        // Prose gives exactly the number of characters asked for, so the division is per character
        // of the story: 250000 bytes for 100000 characters would show as 2.5.
        state.counters["stream_bytes_per_char"] = static_cast<double>(bytes.size()) / static_cast<double>(state.range(0));
        // Freed while the clock is stopped, so that taking the loaded text apart is not timed.
        loaded.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(SaveLoad)->Name("save_load")->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
