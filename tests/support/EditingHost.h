#pragma once

#include <optional>
#include <vector>

#include <QmkGfx/Paint.h>
#include <QmkTxt/FrameID.h>
#include <QmkTxt/HostCallback.h>
#include <control/Document.h>

struct TEXTINFO;

/// The host application as a redraw during editing meets it, for one engine state while it lives: it makes the
/// drawing port of a device context, shows every frame, paints its paper behind an area that is erased, and says
/// whether a rectangle shows in its window. What it was asked is kept.
class EditingHost
{
public:
    explicit EditingHost(TEXTINFO& info);
    EditingHost(const EditingHost&) = delete;
    EditingHost& operator=(const EditingHost&) = delete;
    ~EditingHost();

    /// What the page shows behind the text.
    PLM_FILL paper = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(255, 255, 255));
    bool paintsBackground = true;
    /// Unset leaves the question unserved.
    std::optional<bool> rectVisible;
    /// The frames that its window shows; unset, it shows them all.
    std::optional<std::vector<QmkTxt::FrameID>> framesShown;

    /// The areas it was asked to paint, in the document.
    std::vector<RECT> erased;
    int portsMade = 0;
    int rectsAsked = 0;

    HostControl::Document document;

private:
    static int Serve(HWND window, UINT message, TXT_HostRequest request, void* record);
    int Serve(TXT_HostRequest request, void* record);

    TEXTINFO& m_info;
    TXT_HostCallback m_savedCallback;
    const IBavinCmn_Doc* m_savedDocument;
};
