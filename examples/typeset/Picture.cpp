#include "Picture.h"

#include <QmkGfx/Port.h>
#include <control/DeviceContexts.h>

#include <memory>
#include <stdexcept>

namespace Typeset {

namespace {

constexpr int32_t kDotsPerInch = 150;
constexpr COLORREF kPaper = RGB(255, 255, 255);

struct DestroyPort
{
    void operator()(UDIPort* port) const { UDIDestroyPort(port); }
};

/// White paper, mapped onto the page, and a display port that paints on it.
class Paper
{
public:
    explicit Paper(const RECT& page) : m_bitmap(page, kDotsPerInch)
    {
        m_bitmap.Fill(kPaper);
        const PLM_GRAPHICSTATE state = PLMInitGraphicState(m_bitmap.DC());
        m_port.reset(UDICreatePort(UdiPortKind::Display, &state));
        if (!m_port)
            throw std::runtime_error("no drawing port could be made on the page");
    }

    /// Draws the story's frame as the host draws any object: through the port, in the text's own colours.
    void Draw(const Story& story)
    {
        const DISPATTRIB attributes;
        if (story.Text().RenderToUdiPort(m_port.get(), story.Frame(), &attributes) != TXT_RESULT::Done)
            throw std::runtime_error("the text could not be drawn");
    }

    void Save(const std::filesystem::path& file) const
    {
        if (!m_bitmap.SavePng(file))
            throw std::runtime_error("cannot write " + file.string());
    }

private:
    HostControl::PageBitmap m_bitmap;
    std::unique_ptr<UDIPort, DestroyPort> m_port;
};

} // namespace

void DrawStory(const Story& story, const std::filesystem::path& file)
{
    FRAMEDATA frame;
    story.Text().GetFrameData(story.Frame(), frame);
    // The frame stands at the page's top left corner, so the margin is drawn by moving the page.
    Paper paper({-kMargin, kMargin, frame.GetFrameWidth() + kMargin, -(story.FrameDepth() + kMargin)});
    paper.Draw(story);
    paper.Save(file);
}

void DrawPage(const SamplePage& page, const std::filesystem::path& file)
{
    Paper paper(page.Page());
    paper.Draw(page.heading);
    paper.Draw(page.body);
    paper.Draw(page.arch);
    paper.Save(file);
}

} // namespace Typeset
