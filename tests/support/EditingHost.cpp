/*
 * Answers the requests that the text engine sends to its host. Construction puts a callback and a
 * document into the engine's init data, and destruction puts back what was there. The callback
 * passes each request to the current host, which fills in the record and returns 0 for what it
 * does not serve.
 */
#include "support/EditingHost.h"

#include <BvnMath/Rect.h>
#include <QmkGfx/Port.h>
#include <QmkTxt/RenderDev.h>

#include <algorithm>

#include "core/TextInfo.h"

namespace {

// The callback is static and reaches its host through this pointer, so the lifetimes of two hosts
// must not overlap.
EditingHost* g_host = nullptr;

} // namespace

EditingHost::EditingHost(TEXTINFO& info)
    : m_info(info), m_savedCallback(info.initData.callback), m_savedDocument(info.initData.document)
{
    g_host = this;
    info.initData.callback = &EditingHost::Serve;
    info.initData.document = &document;
}

EditingHost::~EditingHost()
{
    m_info.initData.callback = m_savedCallback;
    m_info.initData.document = m_savedDocument;
    g_host = nullptr;
}

int EditingHost::Serve(HWND, UINT, TXT_HostRequest request, void* record)
{
    return g_host ? g_host->Serve(request, record) : 0;
}

int EditingHost::Serve(TXT_HostRequest request, void* record)
{
    switch (request) {
    case TXT_HostRequest::CreateEditingPort: {
        auto& asked = *static_cast<TXT_EditingPortRequest*>(record);
        const PLM_GRAPHICSTATE state = PLMInitGraphicState(asked.dc);
        asked.port = UDICreatePort(UdiPortKind::Display, &state);
        // Adds 1 for a port that was made and 0 for a failure.
        portsMade += asked.port != nullptr;
        return asked.port != nullptr;
    }
    case TXT_HostRequest::EraseBackground: {
        if (!paintsBackground)
            return 0;
        auto& asked = *static_cast<TXT_EraseBackgroundRequest*>(record);
        // Kept as asked, before the growth below.
        erased.push_back(asked.rect);
        // Every pixel that the clip leaves is painted whole: a rectangle whose edges fall inside pixels would only
        // half cover them.
        RECT whole = asked.rect;
        double pixelWidth = 0;
        double pixelHeight = 0;
        asked.device->GetLogicalPixelSize(pixelWidth, pixelHeight);
        // The cast rounds down and the 1 makes up for it: a pixel 2.6 units wide grows the
        // rectangle by 3.
        BvnMath::InflateRect(whole, static_cast<int32_t>(pixelWidth) + 1, static_cast<int32_t>(pixelHeight) + 1);
        asked.device->DrawRectangle(whole, &paper, nullptr, nullptr);
        return 1;
    }
    case TXT_HostRequest::IsFrameVisible: {
        if (!framesShown)
            return 0;
        auto& asked = *static_cast<TXT_FrameVisibleRequest*>(record);
        // A frame missing from the list still counts as served, with visible set to false.
        asked.visible = std::ranges::find(*framesShown, asked.frame) != framesShown->end();
        return 1;
    }
    case TXT_HostRequest::IsRectVisible: {
        // Counted first, so questions left unserved are included.
        ++rectsAsked;
        if (!rectVisible)
            return 0;
        static_cast<TXT_RectVisibleRequest*>(record)->visible = *rectVisible;
        return 1;
    }
    default:
        return 0;
    }
}
