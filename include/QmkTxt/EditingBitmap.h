#pragma once

#include <QmkTxt/Export.h>
#include <Windows/Types.h>

#include <cstdint>
#include <functional>
#include <memory>

struct __DVXDC;
class IBavinCmn_View;
class GraphImpl;
class TXT_SolidModeBitmapHolderScopeGuard;
namespace Bvn2D {
class IBitmapData;
class Region;
} // namespace Bvn2D
namespace Transient {
class CTransientBitmapData;
class IObjectMgr;
class TransientBitmap;
class WObjectMgrUpdateSuspender;
} // namespace Transient

namespace QmkTxt {

class IText;

/// Which screen bitmap an editing event draws on. The values are the host's.
enum class TransientBitmapDrawType : int32_t
{
    /// A fresh bitmap, which becomes the clean one when the event ends.
    Fresh = 0,
    /// The clean bitmap, as it is.
    Clean = 1,
    /// Asks for the clean bitmap when it can be drawn on again, else a fresh one.
    CleanIfReusable = 2,
    /// Asks for the dirty bitmap when there is a clean one under it; otherwise a fresh bitmap, or none for a text
    /// that holds anything or has other than one frame.
    Solid = 3,
    /// Asks for the dirty bitmap when there is a clean one under it, else a fresh one.
    DirtyIfUsable = 4,
    /// The dirty bitmap, a layer over the clean one that is merged into it later.
    Dirty = 5,
    /// No screen bitmap: nothing reaches the screen.
    None = 6,
};

} // namespace QmkTxt

/// The off-screen bitmap of one editing event. While it lives the event draws on its memory device context; when it
/// ends, the part that changed goes to the screen as a transient bitmap over the document's view.
///
/// Holders live on the stack and nest: the innermost is the current one, and an outer one gets its bitmap back when
/// an inner one ends. Everything here runs on the host's user-interface thread.
class QMKTXT_API TXT_DCAndSolidRenderingModeBitmap
{
public:
    enum class TransientBitmapType : int32_t
    {
        Clean = 0,
        Dirty = 1,
    };

    /// Inert without a device context or a text.
    TXT_DCAndSolidRenderingModeBitmap(__DVXDC* windowDC, QmkTxt::IText* text,
                                      QmkTxt::TransientBitmapDrawType requested);
    TXT_DCAndSolidRenderingModeBitmap(const TXT_DCAndSolidRenderingModeBitmap&) = delete;
    TXT_DCAndSolidRenderingModeBitmap& operator=(const TXT_DCAndSolidRenderingModeBitmap&) = delete;
    ~TXT_DCAndSolidRenderingModeBitmap();

    QmkTxt::TransientBitmapDrawType DeduceFundamentalBitmapDrawType(QmkTxt::TransientBitmapDrawType requested,
                                                                    bool sizeChanged, bool cleanExists) const;

    /// Has the background drawn under the whole bitmap, or under a rectangle of its pixels.
    void RenderTextBackgroundRectDP();
    void RenderTextBackgroundRectDP(const RECT& pixels);

    /// Runs the operation with the region as the memory context's clip, then puts the clip back. An empty region
    /// leaves the clip alone.
    void DoClippedOperation(const Bvn2D::Region& region, const std::function<void()>& operation);

    /// The window of the text's document view, edges included; 1600 x 1200 without one.
    SIZE GetSizeOfTransientBitmap() const;
    RECT GetDPRectOfTransientBitmap() const;

    /// The draw type that the event settled on.
    QmkTxt::TransientBitmapDrawType GetDrawType() const;
    bool IsDoingCleanDraw() const;
    TransientBitmapType GetTransientBitmapType() const;
    Transient::TransientBitmap& GetTransientBitmapInUse() const;
    static Transient::TransientBitmap& GetTransientBitmap(TransientBitmapType type);

    static void ShowTransientBitmaps(IBavinCmn_View* view);
    static void HideTransientBitmaps();
    static void HideDirtyTransientBitmapAndClearClippingRect();

    /// Set when on-screen editing ends; the host reads and clears it.
    static bool GetHideTransientBitmapsOnNextPaint();
    static void SetHideTransientBitmapsOnNextPaint(bool hide);

    /// Takes the bitmap out of the memory context, and puts it back.
    void SurrenderBitmapFromDC();
    void RecaptureBitmapIntoDC();

    /// Merges what the dirty bitmap holds into the clean one, when it holds anything.
    static void FlushDirtyBitmapIfNecessary(__DVXDC* windowDC, const std::shared_ptr<Transient::IObjectMgr>& manager);

    /// The memory context; null for an inert holder.
    __DVXDC* GetDvxDC() const { return m_dc; }
    /// The context is the current holder's memory context.
    static bool IsCurrentDC(__DVXDC* dc);
    /// The context whose clip box shows what can be seen of a drawing on dc. A holder's memory context without
    /// pixels (no screen bitmap, or one given up to an inner holder) clips everything away, while what the event
    /// edits stands in the window the holder was made for: its context answers. Any other context answers itself.
    static __DVXDC* GetVisibleAreaDC(__DVXDC* dc);

    /// The pixels that the current event draws on; empty without any.
    static Transient::CTransientBitmapData GetBitmapDataForWorkBitmap();
    /// Draws the pixels, opaque, over a rectangle of device pixels of the bitmap that the current event draws on.
    static void DrawBitmapDataOnWorkBitmap(const Bvn2D::IBitmapData& data, const RECT& pixels);
    /// Where, in page units, the last holder's window context has its top left pixel.
    static POINT GetWorkingBitmapPosition();

private:
    static TXT_DCAndSolidRenderingModeBitmap* SetSolidModeBitmapHolder(TXT_DCAndSolidRenderingModeBitmap* holder);
    static bool DirtyBitmapIsReadyToDraw();
    static void HideTransientBitmap(Transient::TransientBitmap& bitmap);
    static void DrawTransientBitmap(Transient::TransientBitmap& bitmap);
    static void GrowTransientBitmapClippingRect(Transient::TransientBitmap& bitmap, const RECT& pixels);
    static void RefreshCleanTransientBitmap(const std::shared_ptr<Transient::IObjectMgr>& manager, bool showClean);
    static void CopyCleanBitmapToDirtyBitmap(__DVXDC* dc);
    static void CopyDirtyBitmapWithinClippingRectToCleanBitmap(__DVXDC* dc);

    bool IsDoingDirtyDraw() const;
    void FinishDrawing();
    void TransientBitmapChanged();

    bool DrawsOnPixels() const;

    __DVXDC* m_dc = nullptr;
    __DVXDC* m_windowDC = nullptr;
    QmkTxt::IText* m_text = nullptr;
    TXT_DCAndSolidRenderingModeBitmap* m_previous = nullptr;
    std::unique_ptr<TXT_SolidModeBitmapHolderScopeGuard> m_guard;
    std::unique_ptr<Transient::WObjectMgrUpdateSuspender> m_suspender;
};
