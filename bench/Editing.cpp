// Typing and deleting in the middle of a laid-out story, one window message at a time, as a user does: each keystroke
// lays out and draws what it changed on a device, with local undo on.

#include <benchmark/benchmark.h>

#include <QmkTxt/OnscreenEditing.h>
#include <Windows/Messages.h>
#include <Windows/VirtualKeys.h>
#include <control/DeviceContexts.h>

#include <functional>
#include <map>
#include <numeric>
#include <string_view>

#include "Story.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/UndoImp.h"
#include "support/EditingHost.h"

namespace {

constexpr std::u16string_view kTyped = u"typed words ";
constexpr int32_t kInch = 254000;
/// The page of the story, drawn at a screen's resolution.
constexpr RECT kPage{0, 0, 6 * kInch, -9 * kInch};
constexpr int32_t kDotsPerInch = 96;
constexpr size_t kLongParagraph = 30000;

/// One paragraph of prose that long.
std::vector<std::u16string> OneParagraph(size_t characters)
{
    std::u16string paragraph;
    while (paragraph.size() < characters) {
        for (const std::u16string& piece : Prose(characters))
            paragraph.append(paragraph.empty() ? u"" : u" ").append(piece);
    }
    paragraph.resize(characters);
    return {paragraph};
}

/// A story being edited on screen, with the caret in the middle of its characters.
class Editor
{
public:
    explicit Editor(const std::vector<std::u16string>& paragraphs)
        : m_text(MakeStory(paragraphs)), m_window(kPage, kDotsPerInch)
    {
        m_laidOut = m_text->FormatFrame(m_text->NumFrames() - 1) && !m_text->Overflows();
        const auto [paragraph, character] = Middle(paragraphs);
        m_record.text = m_text.get();
        m_record.flags = OnscreenEditFlags::PlaceAtIndex;
        m_record.frame = m_text->Frame(0).GetID();
        m_record.paragraph = paragraph;
        m_record.character = character;
        m_state = TXTEDT_BeginOnscreenEditing(nullptr, m_window.DC(), &m_record);
        m_editing = m_state && m_text->ImpUndo().EnableLocalUndo(true);
    }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;
    ~Editor()
    {
        if (m_state)
            TXTEDT_EndOnscreenEditing(&m_state, m_window.DC());
    }

    /// Why the editor cannot be timed, or null.
    const char* Fault() const
    {
        if (!m_laidOut)
            return "the story was not laid out to its end";
        return m_editing ? nullptr : "editing did not begin";
    }

    /// The next character of the typed words.
    void TypeNext() { Send(WM_CHAR, kTyped[m_typed++ % kTyped.size()]); }
    void Backspace() { Send(WM_KEYDOWN, VK_BACK); }
    /// Takes back the characters of an unfinished word, and the next word starts afresh.
    void TakeBackTyped(size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            Backspace();
        m_typed -= count;
    }
    /// Types again the end of the word that backspaces took away.
    void TypeBackDeleted(size_t count)
    {
        m_typed = kTyped.size() - count;
        for (size_t i = 0; i < count; ++i)
            TypeNext();
    }

    int32_t NumCharacters() const { return m_text->NumCharacters(); }
    QmkTxt::FrameID CaretFrame() const { return TXTEDT_GetCurrentEditStateData(m_state)->frame; }

private:
    /// The paragraph and character of the story's middle character.
    static std::pair<int32_t, int32_t> Middle(const std::vector<std::u16string>& paragraphs)
    {
        size_t remaining = std::accumulate(paragraphs.begin(), paragraphs.end(), size_t{0},
                                           [](size_t sum, const std::u16string& p) { return sum + p.size(); }) /
                           2;
        for (int32_t index = 0; const std::u16string& paragraph : paragraphs) {
            if (remaining <= paragraph.size())
                return {index, static_cast<int32_t>(remaining)};
            remaining -= paragraph.size();
            ++index;
        }
        return {0, 0};
    }

    void Send(uint32_t message, WPARAM wParam)
    {
        uint32_t events = 0;
        uint8_t redraw = 0;
        TXTEDT_OnscreenEditingProc(m_state, m_window.DC(), message, wParam, 0, nullptr, &events, &redraw);
        benchmark::DoNotOptimize(events);
    }

    std::unique_ptr<TextImp> m_text;
    HostControl::PageBitmap m_window;
    TXT_OnscreenEditRecord m_record;
    TXT_OnscreenEditStateData* m_state = nullptr;
    bool m_laidOut = false;
    bool m_editing = false;
    size_t m_typed = 0;
};

/// The benchmark library runs each benchmark several times; a long story is laid out only for the first.
using Paragraphs = std::function<std::vector<std::u16string>()>;

Editor& EditorFor(const std::string& name, const Paragraphs& paragraphs)
{
    // Kept to the end of the process: the engine they belong to is never shut down either.
    static auto* const editors = new std::map<std::string, std::unique_ptr<Editor>>;
    std::unique_ptr<Editor>& editor = (*editors)[name];
    if (!editor)
        editor = std::make_unique<Editor>(paragraphs());
    return *editor;
}

/// What each iteration times, and what puts back, untimed, what a word's worth of them changed.
struct Keystrokes
{
    void (Editor::*timed)();
    void (Editor::*undone)();
    /// Puts back, untimed, what the keystrokes of a word left unfinished changed.
    void (Editor::*finished)(size_t count);
    /// How far the text may stray from its size, in characters.
    int32_t grows, shrinks;
};

/// The text keeps near its size, so that each iteration meets the same story.
void Time(benchmark::State& state, const std::string& name, const Paragraphs& paragraphs, const Keystrokes& keys)
{
    EditingHost host(StoryEngine());
    Editor& editor = EditorFor(name, paragraphs);
    // The window shows the page being typed on.
    host.framesShown = {editor.CaretFrame()};
    if (const char* fault = editor.Fault())
        return state.SkipWithError(fault);
    const int32_t size = editor.NumCharacters();
    size_t done = 0;
    for (auto _ : state) {
        (editor.*keys.timed)();
        if (++done % kTyped.size() == 0) {
            state.PauseTiming();
            for (size_t i = 0; i < kTyped.size(); ++i)
                (editor.*keys.undone)();
            state.ResumeTiming();
        }
    }
    // The benchmark library runs this again on the same editor: a word left half done would stay in the text, and
    // each run would meet a longer run of typed characters than the one before.
    (editor.*keys.finished)(done % kTyped.size());
    if (editor.NumCharacters() < size - keys.shrinks || editor.NumCharacters() > size + keys.grows)
        state.SkipWithError("the keystrokes did not reach the text");
    // Drawing takes a port of the host.
    state.counters["ports"] = benchmark::Counter(host.portsMade, benchmark::Counter::kAvgIterations);
}

constexpr auto kWord = static_cast<int32_t>(kTyped.size());
constexpr Keystrokes kTyping{&Editor::TypeNext, &Editor::Backspace, &Editor::TakeBackTyped, kWord, 0};
constexpr Keystrokes kDeleting{&Editor::Backspace, &Editor::TypeNext, &Editor::TypeBackDeleted, 0, kWord};

Paragraphs ProseOf(int64_t characters)
{
    return [characters] { return Prose(static_cast<size_t>(characters)); };
}

void Keystroke(benchmark::State& state)
{
    Time(state, "prose " + std::to_string(state.range(0)), ProseOf(state.range(0)), kTyping);
}

void KeystrokeLongParagraph(benchmark::State& state)
{
    Time(state, "one paragraph", [] { return OneParagraph(kLongParagraph); }, kTyping);
}

void Backspace(benchmark::State& state)
{
    Time(state, "prose " + std::to_string(state.range(0)), ProseOf(state.range(0)), kDeleting);
}

BENCHMARK(Keystroke)->Name("keystroke")->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Backspace)->Name("backspace")->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeystrokeLongParagraph)->Name("keystroke_long_paragraph")->Unit(benchmark::kMicrosecond);

} // namespace
