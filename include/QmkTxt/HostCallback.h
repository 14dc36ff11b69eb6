#pragma once

#include <cstdint>
#include <memory>

#include <QmkTxt/FrameID.h>
#include <Windows/Types.h>

class IBavinCmn_Doc;

/// What the engine asks of its host. Each request comes with a record, in which the answer goes back.
enum class TXT_HostRequest : uint32_t
{
    IsFrameVisible = 1,
    IsDisplayInterrupted = 2,
    ConvertFill = 16,
    GetPortCallbacks = 17,
    GetImportFormat = 18,
    GetState = 12288,
    GetRasterParameters = 12291,
    GetPaletteDisplayData = 12292,
    GetRunLink = 12294,
    EraseBackground = 12295,
    CreateEditingPort = 12296,
    RegisterHyperlink = 12297,
    IsRectVisible = 12298,
    QueryBaselineGrid = 12299,
};

/// The message number that every request is sent under.
inline constexpr UINT kHostRequestMessage = 0xB201;

/// Called without a window. Answers 0 when it does not serve the request, and the engine then keeps its default. It is
/// called during a call into the engine, on that call's thread, so a host that formats texts on threads of its own
/// gets requests on those threads too. The record stays the engine's: the host keeps no pointer to it once it answers.
using TXT_HostCallback = int (*)(HWND window, UINT message, TXT_HostRequest request, void* record);

/// The record of TXT_HostRequest::IsFrameVisible. Its answer counts whatever the callback returns.
struct TXT_FrameVisibleRequest
{
    const IBavinCmn_Doc* document = nullptr;
    QmkTxt::FrameID frame{};
    bool visible = true;
};

/// The record of TXT_HostRequest::IsRectVisible: whether a rectangle of the document shows in the application. The
/// answer counts only when the callback returns nonzero.
struct TXT_RectVisibleRequest
{
    const IBavinCmn_Doc* document = nullptr;
    RECT rect{};
    bool visible = false;
};

namespace QmkTxt {
class IRenderDev;
}

/// The record of TXT_HostRequest::EraseBackground: the page behind a frame that is drawn again.
struct TXT_EraseBackgroundRequest
{
    /// Draw or erase; the only kind there is.
    uint32_t kind = 1;
    const IBavinCmn_Doc* document = nullptr;
    QmkTxt::IRenderDev* device = nullptr;
    RECT rect{};
};

struct UDIPort;
struct UDI_RIP_PORT_PARAM;
struct __DVXDC;

/// The record of TXT_HostRequest::CreateEditingPort: the host makes the drawing port through which the engine draws on
/// the device context while the text is edited, and the engine destroys it. With raster parameters the port is to
/// rasterise by them instead.
struct TXT_EditingPortRequest
{
    const IBavinCmn_Doc* document = nullptr;
    __DVXDC* dc = nullptr;
    std::shared_ptr<UDI_RIP_PORT_PARAM> raster;
    UDIPort* port = nullptr;
};

/// The record of TXT_HostRequest::GetPortCallbacks, asked when the host's state value is kPortCallbacksState.
struct TXT_PortCallbacksRequest
{
    static constexpr int kPortCallbacksState = 7;

    const IBavinCmn_Doc* document = nullptr;
    /// Filled in by the host.
    void* callbacks = nullptr;
};

struct PLM_FILL;
class WFillHandle;

/// The record of TXT_HostRequest::ConvertFill, asked when the host's state value is
/// TXT_PortCallbacksRequest::kPortCallbacksState: a fill of an import that only the host can turn into a handle.
struct TXT_ConvertFillRequest
{
    const IBavinCmn_Doc* document = nullptr;
    const PLM_FILL* fill = nullptr;
    /// The import port's own.
    void* portContext = nullptr;
    /// Filled in by the host.
    std::shared_ptr<WFillHandle> answer;
};

/// The record of TXT_HostRequest::RegisterHyperlink: the host registers the address and answers its link number. The
/// answer counts only when the callback returns nonzero.
struct TXT_HyperlinkRequest
{
    const IBavinCmn_Doc* document = nullptr;
    /// Zero-terminated.
    const char16_t* url = nullptr;
    int32_t link = 0;
};

/// The record of TXT_HostRequest::GetRunLink, sent before the glyphs of a hot-linked run go to a port that is not a
/// display. The host may rewrite the link and the extra value; the port then gets both for those glyphs.
struct TXT_RunLinkRequest
{
    const IBavinCmn_Doc* document = nullptr;
    /// The address of the run's link text, or the link that the port was already given.
    uint64_t link = 0;
    uint64_t extra = 0;
};

/// The record of TXT_HostRequest::QueryBaselineGrid, which is sent for every line that is placed.
struct TXT_BaselineGridRequest
{
    const IBavinCmn_Doc* document = nullptr;
    QmkTxt::FrameID frame{};
    bool applies = false;
    /// The y of the first grid line, in the document's space.
    int32_t origin = 0;
};
