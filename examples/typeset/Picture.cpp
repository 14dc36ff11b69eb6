#include "Picture.h"

#include "core/TextImp.h"
#include "format/LineArray.h"
#include "render/RenderMgr.h"

#include <BvnClr/ColorContext.h>
#include <QmkTxt/RenderDevDVX.h>
#include <control/DeviceContexts.h>

#include <stdexcept>

namespace Typeset {

namespace {

constexpr int32_t kDotsPerInch = 150;
constexpr COLORREF kPaper = RGB(255, 255, 255);

/// Draws every frame of the story on the device, as a host that has its own device does.
void DrawOn(const Story& story, QmkTxt::IRenderDev& device)
{
    TextImp& text = TextImp::From(story.Text());
    for (int32_t frame = 0; frame < text.NumFrames(); ++frame) {
        QmkTxt::IRenderDev::FrameInfo info;
        RenderMgr manager(device, &info);
        QmkTxt::LineRange lines{-1, -1};
        if (manager.RenderFrame(text._Frame(frame), lines, false) != TXT_RESULT::Done)
            throw std::runtime_error("the text could not be drawn");
    }
}

/// White paper, mapped onto the page, with a Skia device on it.
class Paper
{
public:
    explicit Paper(const RECT& page)
        : m_bitmap(page, kDotsPerInch),
          m_device(m_bitmap.DC(), PXRV_TE_PaletteDisplayData{},
                   ColorSystem::ColorContext::GetApplicationDefaultColorContext())
    {
        m_bitmap.Fill(kPaper);
    }

    QmkTxt::IRenderDev& Device() { return m_device; }

    void Save(const std::filesystem::path& file) const
    {
        if (!m_bitmap.SavePng(file))
            throw std::runtime_error("cannot write " + file.string());
    }

private:
    HostControl::PageBitmap m_bitmap;
    WRenderDevSkia m_device;
};

} // namespace

void DrawStory(const Story& story, const std::filesystem::path& file)
{
    FRAMEDATA frame;
    story.Text().GetFrameData(story.Frame(), frame);
    const int32_t width = frame.GetFrameWidth();
    // The frame stands at the page's top left corner, so the margin is drawn by moving the page.
    Paper paper({-kMargin, kMargin, width + kMargin, -(story.FrameDepth() + kMargin)});
    DrawOn(story, paper.Device());
    paper.Save(file);
}

void DrawPage(const SamplePage& page, const std::filesystem::path& file)
{
    Paper paper(page.Page());
    DrawOn(page.heading, paper.Device());
    DrawOn(page.body, paper.Device());
    paper.Save(file);
}

} // namespace Typeset
