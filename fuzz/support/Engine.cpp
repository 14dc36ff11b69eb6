#include "support/Engine.h"

#include <BvnUtils/Stream.h>
#include <QmkGfx/Port.h>
#include <QmkTxt/StyleDefaults.h>
#include <QmkTxt/StyleList.h>
#include <control/DeviceContexts.h>
#include <control/Folders.h>
#include <control/Fonts.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>

#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "persist/StreamAdapters.h"
#include "persist/StreamVersion.h"

namespace fuzzing {

namespace {

constexpr int32_t kInch = 254000;
constexpr int32_t kPageWidth = 17 * kInch / 2;
constexpr int32_t kPageHeight = 11 * kInch;
/// Coarse enough to keep each round quick; every glyph still reaches the rasteriser.
constexpr int32_t kDotsPerInch = 12;
constexpr COLORREF kPaper = RGB(255, 255, 255);
/// A document holds few texts in a fuzzer's input; more would only repeat the same paths more slowly.
constexpr size_t kMostTextsLoaded = 4;

constexpr std::array kVersions{
    WDocVersion{5, 0},  WDocVersion{6, 0},  WDocVersion{6, 10}, WDocVersion{6, 20}, WDocVersion{8, 0},
    WDocVersion{8, 0, 1}, WDocVersion{9, 0}, WDocVersion{10, 0}, WDocVersion{12, 0}, WDocVersion{12, 50},
    WDocVersion{13, 0}, WDocVersion{14, 0}, WDocVersion{14, 10}, WDocVersion{15, 0}, WDocVersion{16, 0},
    WDocVersion{16, 20}, WDocVersion{22, 0}, WDocVersion{},
};

/// The engine lives as long as the process, in a profile that the process made and removes.
struct StartedEngine
{
    StartedEngine()
    {
        // The fonts that the project installs, whatever else the machine has, so that a kept case means the same
        // everywhere.
        HostControl::UsePinnedFonts();
        RegisterTextStyleCategories();
        TEXTINITDATA data;
        info = QmkTxt::Text::Initialize(&data);
        if (!info) {
            std::fputs("the engine does not start\n", stderr);
            std::abort();
        }
    }

    HostControl::TemporaryProfile profile;
    TEXTINFO* info = nullptr;
};

FRAMEDATA PageFrame()
{
    FRAMEDATA frame(true);
    frame.SetID(QmkTxt::FrameID{1});
    frame.SetColumns({.count = 1, .equalWidth = true, .column = {{{kPageWidth, 0}}}});
    frame.SetRectangleHeight(-kPageHeight);
    return frame;
}

void AppendChars(PARAGRAPH& paragraph, std::u16string_view chars)
{
    for (CGlbChar code : CGlbChar::WStrToGlbStr(chars))
        paragraph.InsertChar(paragraph.NumCharacters(), {.code = code, .language = CGlbLang("ENU")}, Reshape::Later);
}

struct DestroyPort
{
    void operator()(UDIPort* port) const { UDIDestroyPort(port); }
};

void Draw(TextImp& text)
{
    HostControl::PageBitmap page({0, 0, kPageWidth, -kPageHeight}, kDotsPerInch);
    page.Fill(kPaper);
    const PLM_GRAPHICSTATE state = PLMInitGraphicState(page.DC());
    const std::unique_ptr<UDIPort, DestroyPort> port(UDICreatePort(UdiPortKind::Display, &state));
    if (!port)
        return;
    const DISPATTRIB attributes;
    for (int32_t index = 0; index < text.NumFrames(); ++index)
        text.RenderToUdiPort(port.get(), text.GetFrameID(index), &attributes);
}

} // namespace

TEXTINFO& Engine()
{
    static StartedEngine engine;
    return *engine.info;
}

std::unique_ptr<TextImp> NewText(std::span<const std::u16string_view> paragraphs, bool artistic)
{
    const FRAMEDATA frame = artistic ? FRAMEDATA(true) : PageFrame();
    QmkTxt::Text* made = CreateTEXT(&Engine(), &frame, nullptr, nullptr, {.artistic = artistic});
    if (!made)
        return nullptr;
    std::unique_ptr<TextImp> text(&TextImp::From(*made));
    for (int32_t index = 0; std::u16string_view chars : paragraphs) {
        if (index > 0 && !artistic)
            text->_Paragraphs().InsertAt(index, std::make_unique<PARAGRAPH>(*text, CGlbLang("ENU"),
                                                                            NewParagraphOptions{}));
        AppendChars(text->_Paragraph(artistic ? 0 : index++), chars);
    }
    return text;
}

void FormatDrawAndSave(TextImp& text)
{
    if (text.NumFrames() > 0)
        text.FormatFrame(text.GetLastFrameID());
    Draw(text);
    TextImp* const texts[] = {&text};
    SaveDocument(texts);
}

Bytes SaveDocument(std::span<TextImp* const> texts, const WDocVersion& version)
{
    Bytes bytes;
    const BvnUtils::Stream out = BvnUtils::MemStream::Create(bytes);
    const WDocVersionRegistry::Registration registered(*out, version);
    if (QmkTxt::Text::BeginSave(&Engine(), *out, version) != 1)
        return {};
    bool saved = true;
    for (TextImp* text : texts)
        saved = saved && text->Save(*out, 1) == 1;
    saved = QmkTxt::Text::EndSave(&Engine(), *out) == 1 && saved;
    return saved ? bytes : Bytes{};
}

std::vector<std::unique_ptr<TextImp>> LoadDocument(std::span<const uint8_t> bytes, const WDocVersion& version)
{
    std::vector<std::unique_ptr<TextImp>> texts;
    const BvnUtils::Stream in = BvnUtils::MemStream::Open(bytes);
    const WDocVersionRegistry::Registration registered(*in, version);
    if (QmkTxt::Text::BeginLoad(&Engine(), *in) != 1)
        return texts;
    // The oldest documents hold the texts' 16-bit records, which the host asks for as such.
    const int sixteenBit = StreamVersionOf(version) == streamversion::kSixteenBit ? 1 : 0;
    while (texts.size() < kMostTextsLoaded && in->IsGood() && in->GetPosition() < in->GetSize()) {
        int count = 0;
        QmkTxt::Text* loaded = CreateTEXT(&Engine(), in.get(), &ReadFromFileStream, {}, &count, nullptr, 0, sixteenBit);
        if (!loaded)
            break;
        texts.emplace_back(&TextImp::From(*loaded));
    }
    const bool ended = QmkTxt::Text::EndLoad(&Engine(), *in, 0, 0) == 1;
    for (const std::unique_ptr<TextImp>& text : texts) {
        if (ended)
            text->OnLoadedAndRemapped(version);
    }
    // As a host does once its texts are in place: the styles the load kept for itself are given back, so that those
    // no text uses go at the next load.
    if (Engine().styleList)
        Engine().styleList->CleanUpLoadedInStyles();
    return texts;
}

std::span<const WDocVersion> DocumentVersions()
{
    return kVersions;
}

} // namespace fuzzing
