/*
 * Keeps the clean and dirty screen bitmaps into which a text is drawn while it is edited, shared
 * by the whole process. Constructing a holder settles a draw type, makes a memory context and
 * selects the matching pixels into it. The caller then draws, and the destructor promotes fresh
 * pixels to clean ones, widens the clipping rectangles by what was rendered and shows the result.
 * Holders nest like a stack: an inner one parks the outer one's GraphImpl and hands it back, so
 * they must be destroyed in reverse order of construction.
 */
#include <QmkTxt/EditingBitmap.h>

#include <BavinCmn/Doc.h>
#include <Bvn2D/BitmapData.h>
#include <Bvn2D/DeviceContext.h>
#include <Bvn2D/Region.h>
#include <BvnMath/Rect.h>
#include <BvnPlatform/ScopeGuard.h>
#include <BvnTransient/ObjectMgr.h>
#include <BvnTransient/TransientBitmap.h>
#include <QmkTxt/HostCallback.h>
#include <QmkTxt/RenderDev.h>

#include "chars/CharacterArray.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "render/RenderMgr.h"

#include <algorithm>
#include <utility>
#include <vector>

using QmkTxt::TransientBitmapDrawType;
using Holder = TXT_DCAndSolidRenderingModeBitmap;

namespace {

/// The bitmap size when the text has no window to measure.
constexpr SIZE kDefaultBitmapSize{1600, 1200};

struct DeleteBitmap
{
    void operator()(BitmapObject* bitmap) const { DvxDeleteBitmap(bitmap); }
};
/// A bitmap and its one owner.
using OwnedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, DeleteBitmap>;

struct DeleteContext
{
    void operator()(__DVXDC* dc) const { DvxDeleteDC(dc); }
};
using OwnedContext = std::unique_ptr<__DVXDC, DeleteContext>;

// The result is null when no bitmap could be made, so callers test it, or test InUse(), before
// they draw.
OwnedBitmap NewPixels(SIZE size)
{
    return OwnedBitmap(DvxCreateDIBSection(size.cx, size.cy));
}

SIZE SizeOf(HBITMAP bitmap)
{
    const Bvn2D::BitmapBits bits = DvxGetBitmapBits(bitmap);
    return {bits.width, bits.height};
}

Transient::CTransientBitmapData DataOf(HBITMAP bitmap)
{
    const Bvn2D::BitmapBits bits = DvxGetBitmapBits(bitmap);
    // A bitmap without readable bits gives empty data. FinishDrawing asks that data for pixels to
    // decide whether there is anything to show.
    if (!bits.bits)
        return {};
    return Transient::CTransientBitmapData::WrapBuffer(bits.width, bits.height, bits.stride, bits.bits, 1);
}

/// Hands the pixels to a screen bitmap, which then copies all of them at its next showing.
void Hand(Transient::TransientBitmap& bitmap, HBITMAP pixels)
{
    bitmap.UpdateBitmap(DataOf(pixels));
    bitmap.SetForceBlt(true);
}

/// The page rectangle over pixels whose edges are included, top above bottom.
RECT RectIDPtoLP(__DVXDC* dc, const RECT& pixels)
{
    // Both corners are converted and then sorted, since the mapping of the context may flip either
    // axis. Logical y grows upwards here, so the larger y becomes the top.
    const POINT corners[2] = {{pixels.left, pixels.top}, {pixels.right, pixels.bottom}};
    POINT logical[2];
    if (!DvxDPtoLP(dc, 2, corners, logical))
        return {};
    return {std::min(logical[0].x, logical[1].x), std::max(logical[0].y, logical[1].y),
            std::max(logical[0].x, logical[1].x), std::min(logical[0].y, logical[1].y)};
}

/// A clipping rectangle that starts left of or above the bitmap loses what lies outside.
Transient::ClippingRect ClipToBitmap(Transient::ClippingRect clip)
{
    // A clip with x = -3 and width 10 becomes x = 0 and width 7. With width 2 the sum would be -1,
    // so the width stops at 0. The right and bottom edges are not trimmed here.
    if (clip.x < 0) {
        clip.width = std::max(0, clip.width + clip.x);
        clip.x = 0;
    }
    if (clip.y < 0) {
        clip.height = std::max(0, clip.height + clip.y);
        clip.y = 0;
    }
    return clip;
}

/// A memory context that holds a bitmap for the length of one copy.
class ScratchContext
{
public:
    // The selection counts as done only if the new context held no bitmap before and reports this
    // one afterwards. Otherwise Get() returns null, even though a context may exist.
    ScratchContext(__DVXDC* reference, HBITMAP bitmap) : m_dc(DvxCreateCompatibleDC(reference))
    {
        if (m_dc)
            m_selected = DvxSelectBitmap(m_dc.get(), bitmap) == nullptr && DvxGetCurrentBitmap(m_dc.get()) == bitmap;
    }
    ~ScratchContext()
    {
        // The bitmap leaves the context before the member destructor deletes the context, so its
        // owner may select it elsewhere or delete it.
        if (m_dc)
            DvxSelectBitmap(m_dc.get(), nullptr);
    }
    ScratchContext(const ScratchContext&) = delete;
    ScratchContext& operator=(const ScratchContext&) = delete;

    __DVXDC* Get() const { return m_selected ? m_dc.get() : nullptr; }

private:
    OwnedContext m_dc;
    bool m_selected = false;
};

} // namespace

/// The pixel work behind the holders.
class GraphImpl
{
public:
    virtual ~GraphImpl() = default;

    // Each Begin is matched by one End on the same object, because a dirty draw is counted in
    // between. The object may serve several draws one after another, so Begin must set the draw's
    // state anew.
    virtual void Begin(Holder& holder, __DVXDC* memoryDC, __DVXDC* windowDC, TextImp* text,
                       TransientBitmapDrawType requested) = 0;
    virtual void End() = 0;
    virtual void CopyCleanToDC(__DVXDC* windowDC) = 0;
    virtual void CopyDirtyToClean(__DVXDC* windowDC) = 0;
    virtual bool CleanPixelsStale(const Holder& holder) const = 0;
    virtual void PromoteToClean() = 0;
    virtual bool HasCleanPixels() const = 0;
    virtual void Surrender() = 0;
    virtual void Recapture() = 0;
    virtual void MakeOpaque(const Transient::ClippingRect& clip) = 0;
    virtual Transient::CTransientBitmapData BitmapData() const = 0;
    virtual void DrawBitmapData(const Bvn2D::IBitmapData& data, const RECT& pixels) = 0;
    virtual bool BackgroundRect(const RECT& pixels) = 0;

    TransientBitmapDrawType DrawType() const { return m_drawType; }
    // Tells the holder's constructor that the dirty pixels were just allocated and still need the
    // clean picture copied into them.
    bool MadeNewDirtyPixels() const { return m_newDirtyPixels; }
    __DVXDC* MemoryDC() const { return m_memoryDC; }

protected:
    TransientBitmapDrawType m_drawType = TransientBitmapDrawType::Fresh;
    bool m_newDirtyPixels = false;
    __DVXDC* m_memoryDC = nullptr;
};

// Sets the outer draw aside while a nested one runs. The constructor takes the outer pixels out of
// their context and parks the shared implementation; the destructor puts the implementation back,
// which destroys the nested one, and only then selects the outer pixels again. With a null holder
// it does nothing, so the outermost draw leaves its implementation in place for the next one.
class TXT_SolidModeBitmapHolderScopeGuard
{
public:
    explicit TXT_SolidModeBitmapHolderScopeGuard(Holder* holder);
    TXT_SolidModeBitmapHolderScopeGuard(const TXT_SolidModeBitmapHolderScopeGuard&) = delete;
    TXT_SolidModeBitmapHolderScopeGuard& operator=(const TXT_SolidModeBitmapHolderScopeGuard&) = delete;
    ~TXT_SolidModeBitmapHolderScopeGuard();

private:
    Holder* m_holder;
    std::unique_ptr<GraphImpl> m_parked;
};

namespace {

/// What all holders of the process share. Only the user-interface thread touches it.
struct EditingBitmaps
{
    EditingBitmaps()
    {
        clean.hostValue = 0;
        dirty.hostValue = 0;
        dirty.layerFlag = true;
    }

    // The innermost living holder. Each holder remembers the one before it, so the chain from here
    // leads outwards to the first draw.
    Holder* current = nullptr;
    std::unique_ptr<GraphImpl> implementation;
    Transient::TransientBitmap clean{Transient::DefaultSurfaceStyle::kLightBluePen};
    Transient::TransientBitmap dirty{Transient::DefaultSurfaceStyle::kLightBluePen};
    // Each bitmap has one owner. A fresh bitmap belongs to the draw that made it until it is promoted.
    OwnedBitmap cleanPixels;
    OwnedBitmap dirtyPixels;
    /// Dirty pixels that were let go while an outer draw still works on them; they go when the last such draw ends.
    std::vector<OwnedBitmap> retiredDirtyPixels;
    // Counts the draws, nested ones included, that hold a pointer to dirty pixels. While it is
    // above zero, replaced dirty pixels are retired instead of deleted.
    int dirtyDraws = 0;
    // The logical point of the window context that falls on device pixel (0, 0), taken when a
    // holder is constructed.
    POINT workingBitmapPosition{};
    bool hideOnNextPaint = false;
    /// Opaque black: ORed over pixels, it makes them opaque and leaves their colour.
    OwnedBitmap overlay;
    SIZE overlaySize{};
};

EditingBitmaps& Shared()
{
    // Constructed at the first call, so nothing here depends on the order in which static objects
    // of other sources are initialised.
    static EditingBitmaps shared;
    return shared;
}

TextImp* ImpOf(QmkTxt::IText* text)
{
    // The cast is unchecked: the interface must belong to a QmkTxt::Text. A null text gives null.
    return text ? &TextImp::From(static_cast<QmkTxt::Text&>(*text)) : nullptr;
}

/// The screen bitmaps on the GDI-like device contexts of the host.
class gdiImpl final : public GraphImpl
{
public:
    // The memory context is gone by now; it let go of its bitmap when it went.
    ~gdiImpl() override = default;

    void Begin(Holder& holder, __DVXDC* memoryDC, __DVXDC*, TextImp*, TransientBitmapDrawType requested) override
    {
        m_memoryDC = memoryDC;
        m_holder = &holder;
        // Both facts about the old clean pixels are read before ChoosePixels can change anything,
        // because the draw type depends on them.
        const bool cleanExists = HasCleanPixels();
        const bool sizeChanged = CleanPixelsStale(holder);
        m_drawType = holder.DeduceFundamentalBitmapDrawType(requested, sizeChanged, cleanExists);
        m_newDirtyPixels = false;
        m_promoted = false;

        if (!ChoosePixels(holder))
            return;
        // No bitmap could be had for this draw type. The context keeps the bitmap it came with,
        // and the existing dirty pixels stay as they are.
        if (!InUse())
            return;
        // A fresh or clean draw makes the dirty pixels obsolete. The next dirty draw then finds
        // none to reuse and starts from a new copy of the clean ones.
        if (m_drawType != TransientBitmapDrawType::Dirty)
            DropDirtyPixels();
        m_original = DvxSelectBitmap(m_memoryDC, InUse());
    }

    void End() override
    {
        m_memoryDC = nullptr;
        // The holder has deleted the memory context by now, so unpromoted pixels are no longer
        // selected anywhere when they are deleted here. After a promotion this pointer is already
        // empty.
        m_fresh.reset();
        // Suppose an outer dirty draw is running (count 1) and an inner one needs another size.
        // The outer pixels are retired and the count rises to 2. The inner End brings it to 1 and
        // keeps them; the outer End reaches 0 and frees them.
        if (m_dirty && --Shared().dirtyDraws == 0)
            Shared().retiredDirtyPixels.clear();
        // Must be cleared, because the object can be reused for a draw that is not dirty, whose
        // End would otherwise lower the count a second time.
        m_dirty = nullptr;
        m_holder = nullptr;
    }

    void CopyCleanToDC(__DVXDC* windowDC) override
    {
        EditingBitmaps& shared = Shared();
        if (!shared.cleanPixels || !m_memoryDC)
            return;
        const ScratchContext source(windowDC, shared.cleanPixels.get());
        const SIZE size = SizeOf(shared.cleanPixels.get());
        DvxBitBlt(m_memoryDC, 0, 0, size.cx, size.cy, source.Get(), 0, 0, Bvn2D::kSourceCopy);
    }

    void CopyDirtyToClean(__DVXDC* windowDC) override
    {
        EditingBitmaps& shared = Shared();
        // Only the part inside the dirty clipping rectangle differs from the clean picture, so the
        // copy is limited to it and uses the same coordinates on both sides. Without a rectangle
        // there is nothing to copy.
        const std::optional<Transient::ClippingRect>& clip = shared.dirty.GetClippingRect();
        if (!shared.dirtyPixels || !shared.cleanPixels || !clip)
            return;
        const ScratchContext dirty(windowDC, shared.dirtyPixels.get());
        const ScratchContext clean(windowDC, shared.cleanPixels.get());
        if (dirty.Get() && clean.Get())
            DvxBitBlt(clean.Get(), clip->x, clip->y, clip->width, clip->height, dirty.Get(), clip->x, clip->y,
                      Bvn2D::kSourceCopy);
    }

    bool CleanPixelsStale(const Holder& holder) const override
    {
        const HBITMAP clean = Shared().cleanPixels.get();
        return !clean || SizeOf(clean) != holder.GetSizeOfTransientBitmap();
    }

    void PromoteToClean() override
    {
        // Acts once per fresh draw: the move below empties the pointer, so a second call returns
        // here. Other draw types already work on shared pixels.
        if (m_drawType != TransientBitmapDrawType::Fresh || !m_fresh)
            return;
        EditingBitmaps& shared = Shared();
        // The fresh pixels leave the memory context before the old clean ones go.
        if (DvxGetCurrentBitmap(m_memoryDC) == m_fresh.get())
            DvxSelectBitmap(m_memoryDC, m_original);
        shared.cleanPixels = std::move(m_fresh);
        Hand(shared.clean, shared.cleanPixels.get());
        // From here on this draw works on the clean pixels, which it no longer owns.
        m_promoted = true;
    }

    bool HasCleanPixels() const override { return Shared().cleanPixels != nullptr; }

    // The memory context gets back the bitmap it came with, so that no bitmap of ours stays selected in a context
    // that does not draw; recapturing selects whatever the draw works on now.
    void Surrender() override
    {
        if (m_memoryDC)
            DvxSelectBitmap(m_memoryDC, m_original);
    }

    void Recapture() override
    {
        if (m_memoryDC)
            DvxSelectBitmap(m_memoryDC, InUse() ? InUse() : m_original);
    }

    void MakeOpaque(const Transient::ClippingRect& clip) override
    {
        // Called between Surrender and Recapture, so the pixels are selected for this one
        // operation and the previous bitmap goes back afterwards. The overlay has one colour
        // throughout, which is why its own corner serves as the source for a clip at any position.
        HBITMAP pixels = InUse();
        if (!pixels || !m_holder)
            return;
        const SIZE size = m_holder->GetSizeOfTransientBitmap();
        if (!GrowOverlay(size))
            return;
        const ScratchContext overlay(nullptr, Shared().overlay.get());
        const HBITMAP before = DvxSelectBitmap(m_memoryDC, pixels);
        DvxBitBlt(m_memoryDC, clip.x, clip.y, clip.width, clip.height, overlay.Get(), 0, 0, Bvn2D::kSourceOr);
        DvxSelectBitmap(m_memoryDC, before);
    }

    Transient::CTransientBitmapData BitmapData() const override { return DataOf(InUse()); }

    void DrawBitmapData(const Bvn2D::IBitmapData& data, const RECT& pixels) override
    {
        const HBITMAP target = InUse();
        if (!target)
            return;
        // Pixels already selected in the memory context are drawn on through it. If they were
        // surrendered, a scratch context takes them for the length of this call.
        if (m_memoryDC && DvxGetCurrentBitmap(m_memoryDC) == target) {
            DvxDrawBitmapData(m_memoryDC, data, pixels);
            return;
        }
        const ScratchContext scratch(nullptr, target);
        if (scratch.Get())
            DvxDrawBitmapData(scratch.Get(), data, pixels);
    }

    bool BackgroundRect(const RECT&) override { return true; }

private:
    /// Picks the pixels of the draw type; false when the type draws on none.
    bool ChoosePixels(const Holder& holder)
    {
        EditingBitmaps& shared = Shared();
        const SIZE size = holder.GetSizeOfTransientBitmap();
        switch (m_drawType) {
        case TransientBitmapDrawType::Fresh:
            ForgetFresh();
            m_fresh = NewPixels(size);
            return true;
        case TransientBitmapDrawType::Clean:
            return true;
        // Existing dirty pixels are reused only if the screen bitmap still has data of exactly the
        // size needed now. Otherwise the screen bitmap lets go first, the old pixels are retired,
        // and new ones take their place.
        case TransientBitmapDrawType::Dirty: {
            const Transient::CTransientBitmapData& data = shared.dirty.GetBitmapData();
            const bool reusable = shared.dirtyPixels && data.HasPixels() && data.GetWidth() == size.cx &&
                                  data.GetHeight() == size.cy;
            if (!reusable) {
                shared.dirty.UpdateBitmap({});
                RetireDirtyPixels();
                shared.dirtyPixels = NewPixels(size);
                Hand(shared.dirty, shared.dirtyPixels.get());
                m_newDirtyPixels = true;
            }
            // The raw pointer stays valid until End because the count raised here makes a later
            // replacement retire these pixels. If the allocation failed, the pointer is null and
            // the draw is not counted.
            m_dirty = shared.dirtyPixels.get();
            if (m_dirty)
                ++shared.dirtyDraws;
            return true;
        }
        default:
            return false;
        }
    }

    /// The pixels of the draw: looked up each time, so that no draw keeps a bitmap that another has replaced.
    HBITMAP InUse() const
    {
        switch (m_drawType) {
        case TransientBitmapDrawType::Fresh:
            return m_promoted ? Shared().cleanPixels.get() : m_fresh.get();
        case TransientBitmapDrawType::Clean:
            return Shared().cleanPixels.get();
        case TransientBitmapDrawType::Dirty:
            return m_dirty;
        default:
            return nullptr;
        }
    }

    /// Lets go of the dirty pixels, which outlive this while an outer draw still works on them.
    static void RetireDirtyPixels()
    {
        EditingBitmaps& shared = Shared();
        if (shared.dirtyPixels && shared.dirtyDraws > 0)
            shared.retiredDirtyPixels.push_back(std::move(shared.dirtyPixels));
        shared.dirtyPixels.reset();
    }

    void DropDirtyPixels()
    {
        EditingBitmaps& shared = Shared();
        // The screen bitmap gives up its data before the pixels behind it are retired or deleted.
        // Clearing the clipping rectangle also makes DirtyBitmapIsReadyToDraw false.
        shared.dirty.UpdateBitmap({});
        shared.dirty.SetForceBlt(true);
        RetireDirtyPixels();
        shared.dirty.ClearClippingRect();
        shared.dirty.Hide();
        shared.dirty.SetCurrentView(nullptr);
    }

    /// A fresh bitmap that was never promoted is this draw's alone to delete.
    void ForgetFresh()
    {
        if (!m_fresh)
            return;
        // The bitmap is taken out of the memory context before it is deleted, so that the context
        // is not left holding deleted pixels.
        if (m_memoryDC && DvxGetCurrentBitmap(m_memoryDC) == m_fresh.get())
            DvxSelectBitmap(m_memoryDC, nullptr);
        m_fresh.reset();
    }

    static bool GrowOverlay(SIZE size)
    {
        EditingBitmaps& shared = Shared();
        // One overlay serves every bitmap that is no larger in either direction. From 800 by 600,
        // a request for 1000 by 500 makes a new overlay of exactly 1000 by 500, and a later 800 by
        // 600 makes another, since 600 exceeds 500.
        if (shared.overlay && size.cx <= shared.overlaySize.cx && size.cy <= shared.overlaySize.cy)
            return true;
        shared.overlay = NewPixels(size);
        if (!shared.overlay)
            return false;
        const ScratchContext paint(nullptr, shared.overlay.get());
        if (!paint.Get())
            return false;
        const HBRUSH black = DvxCreateSolidBrush(RGB(0, 0, 0));
        const HBRUSH before = DvxSelectBrush(paint.Get(), black);
        const HPEN pen = DvxSelectPen(paint.Get(), DvxGetStockPen(Bvn2D::kNullPen));
        // With the null pen no outline is painted, so the rectangle reaches one pixel further each
        // way to cover the last column and row.
        DvxRectangle(paint.Get(), 0, 0, size.cx + 1, size.cy + 1);
        // The old pen and brush go back before the black brush is deleted, because a brush must
        // not be selected in a context when it goes.
        DvxSelectPen(paint.Get(), pen);
        DvxSelectBrush(paint.Get(), before);
        DvxDeleteBrush(black);
        shared.overlaySize = size;
        return true;
    }

    Holder* m_holder = nullptr;
    /// What the memory context held before this draw selected its pixels; it stays the context's.
    HBITMAP m_original = nullptr;
    OwnedBitmap m_fresh;
    /// The dirty pixels of a dirty draw, kept alive for it by the count of dirty draws.
    HBITMAP m_dirty = nullptr;
    bool m_promoted = false;
};

} // namespace

TXT_SolidModeBitmapHolderScopeGuard::TXT_SolidModeBitmapHolderScopeGuard(Holder* holder) : m_holder(holder)
{
    if (!m_holder)
        return;
    m_holder->SurrenderBitmapFromDC();
    m_parked = std::move(Shared().implementation);
}

TXT_SolidModeBitmapHolderScopeGuard::~TXT_SolidModeBitmapHolderScopeGuard()
{
    if (!m_holder)
        return;
    Shared().implementation = std::move(m_parked);
    m_holder->RecaptureBitmapIntoDC();
}

Holder::TXT_DCAndSolidRenderingModeBitmap(__DVXDC* windowDC, QmkTxt::IText* text,
                                          TransientBitmapDrawType requested)
    : m_dc(windowDC), m_text(text)
{
    // Without a window context or a text the holder stays inert: no guard is made, the chain of
    // holders is untouched, and the destructor returns at once.
    if (!m_dc || !m_text) {
        m_dc = nullptr;
        return;
    }
    m_windowDC = windowDC;
    EditingBitmaps& shared = Shared();
    // The order matters. This holder becomes the current one, then the guard parks the previous
    // holder's implementation. The shared pointer is then empty for a nested draw, which gets its
    // own, while an outermost draw finds the one left from last time.
    m_previous = SetSolidModeBitmapHolder(this);
    m_guard = std::make_unique<TXT_SolidModeBitmapHolderScopeGuard>(m_previous);
    if (!shared.implementation)
        shared.implementation = std::make_unique<gdiImpl>();

    m_dc = DvxCreateCompatibleDC(windowDC);
    // The memory context takes over the window's mapping, so the caller draws in the same logical
    // coordinates as on the window.
    DvxCopyWindowAndViewportSettings(m_dc, windowDC);
    TextImp* imp = ImpOf(m_text);
    shared.implementation->Begin(*this, m_dc, windowDC, imp, requested);
    if (const std::shared_ptr<Transient::IObjectMgr> manager = imp->GetTransientObjectMgr())
        m_suspender = std::make_unique<Transient::WObjectMgrUpdateSuspender>(manager);

    const POINT origin{};
    DvxDPtoLP(windowDC, 1, &origin, &shared.workingBitmapPosition);
    GetTransientBitmapInUse().SetPosition(shared.workingBitmapPosition);

    // Fresh pixels need a background and new dirty pixels need the clean picture. Clean pixels and
    // reused dirty ones already hold what the draw builds on.
    if (GetDrawType() == TransientBitmapDrawType::Fresh)
        RenderTextBackgroundRectDP();
    else if (shared.implementation->MadeNewDirtyPixels())
        CopyCleanBitmapToDirtyBitmap(windowDC);
}

Holder::~TXT_DCAndSolidRenderingModeBitmap()
{
    if (!m_text || !m_guard)
        return;
    EditingBitmaps& shared = Shared();
    // Finishing needs the memory context and the implementation, so it comes first. The context is
    // deleted before End frees pixels, and End runs before the guard replaces the implementation
    // with the outer draw's.
    FinishDrawing();
    DvxDeleteDC(m_dc);
    m_dc = nullptr;
    SetSolidModeBitmapHolder(m_previous);
    if (shared.implementation)
        shared.implementation->End();
    m_suspender.reset();
    m_guard.reset();
}

TransientBitmapDrawType Holder::DeduceFundamentalBitmapDrawType(TransientBitmapDrawType requested, bool sizeChanged,
                                                                bool cleanExists) const
{
    // The guard exists only in a holder that really draws. In the constructor it is made before
    // Begin, which asks this question.
    const TextImp* text = m_guard ? ImpOf(m_text) : nullptr;
    if (!text)
        return requested;
    const bool inUse = Shared().clean.HasHostData();
    switch (requested) {
    case TransientBitmapDrawType::CleanIfReusable:
        // The size matters only for this request: after a window resize the clean bitmap no longer
        // fits, and the draw starts fresh.
        return inUse && !sizeChanged ? TransientBitmapDrawType::Clean : TransientBitmapDrawType::Fresh;
    case TransientBitmapDrawType::Solid:
        if (inUse && cleanExists)
            return TransientBitmapDrawType::Dirty;
        // A text without paragraphs counts as an empty one.
        if (text->NumFrames() != 1 || (text->NumParagraphs() > 0 && text->_Paragraph(0).Characters().GetCount() > 0))
            return TransientBitmapDrawType::None;
        // Reached only when the clean bitmap cannot be built on and the text has one frame whose
        // first paragraph, if there is one, holds no characters. Fresh pixels then lose no text
        // that was drawn earlier; with characters the answer was None.
        return TransientBitmapDrawType::Fresh;
    case TransientBitmapDrawType::DirtyIfUsable:
        return inUse && cleanExists ? TransientBitmapDrawType::Dirty : TransientBitmapDrawType::Fresh;
    default:
        return requested;
    }
}

void Holder::RenderTextBackgroundRectDP()
{
    if (!m_text)
        return;
    const SIZE size = GetSizeOfTransientBitmap();
    // The last pixel is included, so a bitmap 800 wide is covered from 0 to 799.
    RenderTextBackgroundRectDP(RECT{0, 0, size.cx - 1, size.cy - 1});
    // The background is not to count as rendered text. Both the gathered rectangle and the clean
    // clipping rectangle start empty, and only what is drawn afterwards becomes visible.
    ImpOf(m_text)->ClearRenderedRectCache();
    Shared().clean.ClearClippingRect();
}

void Holder::RenderTextBackgroundRectDP(const RECT& pixels)
{
    TextImp* text = ImpOf(m_text);
    if (!text || !m_dc)
        return;
    const std::shared_ptr<QmkTxt::IRenderDev> device = text->CreateRenderDevForEditing(m_dc, false);
    if (!device)
        return;
    const RenderMgr manager(*device, nullptr);
    const RECT logical = RectIDPtoLP(m_dc, pixels);
    if (device->IsAlphaSupported()) {
        if (Shared().implementation)
            Shared().implementation->BackgroundRect(pixels);
        return;
    }
    TXT_EraseBackgroundRequest request{.document = text->GetDocument(), .device = device.get(), .rect = logical};
    text->GetThreadInfo().AskHost(TXT_HostRequest::EraseBackground, &request);
}

void Holder::DoClippedOperation(const Bvn2D::Region& region, const std::function<void()>& operation)
{
    if (!m_dc)
        return;
    // An error region stands for no usable clip, and the operation then runs with the clipping
    // that the context already has.
    if (region.GetType() == Bvn2D::kErrorRegion) {
        operation();
        return;
    }
    Bvn2D::Region saved;
    const bool hadClip = DvxGetClipRegion(m_dc, saved) > 0;
    DvxSelectClipRgn(m_dc, &region);
    // The earlier clip returns even if the operation throws. A context that had none gets none
    // back.
    const BvnPlatform::ScopeExit restore([&] { DvxSelectClipRgn(m_dc, hadClip ? &saved : nullptr); });
    operation();
}

SIZE Holder::GetSizeOfTransientBitmap() const
{
    const TextImp* text = ImpOf(m_text);
    const IBavinCmn_Doc* document = text ? text->GetDocument() : nullptr;
    const IBavinCmn_View* view = document ? document->GetActiveView() : nullptr;
    // A client rectangle from 0 to 799 gives a width of 800, since both edges count. If the text,
    // document, view or rectangle is absent, the default size is used.
    const std::optional<RECT> client = view ? view->GetClientRect() : std::nullopt;
    if (!client)
        return kDefaultBitmapSize;
    // The window's edges are both inside the bitmap.
    return {client->right - client->left + 1, client->bottom - client->top + 1};
}

RECT Holder::GetDPRectOfTransientBitmap() const
{
    const SIZE size = GetSizeOfTransientBitmap();
    return {0, 0, size.cx - 1, size.cy - 1};
}

TransientBitmapDrawType Holder::GetDrawType() const
{
    const GraphImpl* implementation = Shared().implementation.get();
    // An outer holder gets None while a nested one is current, because the shared implementation
    // then describes the nested draw.
    if (!implementation || Shared().current != this)
        return TransientBitmapDrawType::None;
    return implementation->DrawType();
}

bool Holder::IsDoingCleanDraw() const
{
    // True for everything that is not dirty, so a fresh draw and a holder with no draw type count
    // as clean too.
    return !IsDoingDirtyDraw();
}

bool Holder::IsDoingDirtyDraw() const
{
    return GetDrawType() == TransientBitmapDrawType::Dirty;
}

Holder::TransientBitmapType Holder::GetTransientBitmapType() const
{
    return IsDoingDirtyDraw() ? TransientBitmapType::Dirty : TransientBitmapType::Clean;
}

Transient::TransientBitmap& Holder::GetTransientBitmapInUse() const
{
    return GetTransientBitmap(GetTransientBitmapType());
}

Transient::TransientBitmap& Holder::GetTransientBitmap(TransientBitmapType type)
{
    return type == TransientBitmapType::Dirty ? Shared().dirty : Shared().clean;
}

void Holder::ShowTransientBitmaps(IBavinCmn_View* view)
{
    // Both bitmaps get the view, but the dirty one is shown only when it has pixels and a clipping
    // rectangle. Updates stay suspended until both have been dealt with.
    if (!view)
        return;
    EditingBitmaps& shared = Shared();
    shared.clean.SetCurrentView(view);
    shared.dirty.SetCurrentView(view);
    const Transient::WObjectMgrUpdateSuspender suspended(view->GetTransientObjectMgr());
    shared.clean.Show();
    if (DirtyBitmapIsReadyToDraw())
        shared.dirty.Show();
}

void Holder::HideTransientBitmaps()
{
    HideTransientBitmap(Shared().clean);
    HideTransientBitmap(Shared().dirty);
}

void Holder::HideDirtyTransientBitmapAndClearClippingRect()
{
    Shared().dirty.ClearClippingRect();
    HideTransientBitmap(Shared().dirty);
}

bool Holder::GetHideTransientBitmapsOnNextPaint()
{
    return Shared().hideOnNextPaint;
}

void Holder::SetHideTransientBitmapsOnNextPaint(bool hide)
{
    Shared().hideOnNextPaint = hide;
}

void Holder::SurrenderBitmapFromDC()
{
    if (m_dc && Shared().implementation)
        Shared().implementation->Surrender();
}

void Holder::RecaptureBitmapIntoDC()
{
    if (m_dc && Shared().implementation)
        Shared().implementation->Recapture();
}

void Holder::FlushDirtyBitmapIfNecessary(__DVXDC* windowDC, const std::shared_ptr<Transient::IObjectMgr>& manager)
{
    if (!windowDC || !DirtyBitmapIsReadyToDraw())
        return;
    // The copy reads the dirty clipping rectangle, so it must come before the last call, which
    // clears it. The clean bitmap receives the changes and is redrawn before the dirty one is
    // hidden.
    CopyDirtyBitmapWithinClippingRectToCleanBitmap(windowDC);
    RefreshCleanTransientBitmap(manager, false);
    HideDirtyTransientBitmapAndClearClippingRect();
}

bool Holder::IsCurrentDC(__DVXDC* dc)
{
    const GraphImpl* implementation = Shared().implementation.get();
    return implementation && dc && implementation->MemoryDC() == dc;
}

__DVXDC* Holder::GetVisibleAreaDC(__DVXDC* dc)
{
    if (!dc)
        return nullptr;
    // Walks from the innermost holder outwards. A memory context whose pixels are selected is
    // returned itself; one that draws on none, or has surrendered them, is replaced by its window
    // context. A context that no holder owns comes back unchanged.
    for (const Holder* holder = Shared().current; holder; holder = holder->m_previous)
        if (holder->m_dc == dc)
            return holder->DrawsOnPixels() ? dc : holder->m_windowDC;
    return dc;
}

bool Holder::DrawsOnPixels() const
{
    // Only the current holder has its pixels selected; outer ones gave theirs up.
    const GraphImpl* implementation = Shared().implementation.get();
    return Shared().current == this && implementation && implementation->BitmapData().HasPixels();
}

Transient::CTransientBitmapData Holder::GetBitmapDataForWorkBitmap()
{
    const GraphImpl* implementation = Shared().implementation.get();
    return implementation ? implementation->BitmapData() : Transient::CTransientBitmapData{};
}

void Holder::DrawBitmapDataOnWorkBitmap(const Bvn2D::IBitmapData& data, const RECT& pixels)
{
    if (GraphImpl* implementation = Shared().implementation.get())
        implementation->DrawBitmapData(data, pixels);
}

POINT Holder::GetWorkingBitmapPosition()
{
    return Shared().workingBitmapPosition;
}

Holder* Holder::SetSolidModeBitmapHolder(Holder* holder)
{
    return std::exchange(Shared().current, holder);
}

bool Holder::DirtyBitmapIsReadyToDraw()
{
    const Transient::TransientBitmap& dirty = Shared().dirty;
    // Pixels alone are not enough: until something is drawn there is no clipping rectangle, and
    // the bitmap only repeats the clean one.
    return dirty.GetBitmapData().HasPixels() && dirty.GetClippingRect().has_value();
}

void Holder::HideTransientBitmap(Transient::TransientBitmap& bitmap)
{
    bitmap.Hide();
    bitmap.SetCurrentView(nullptr);
}

void Holder::DrawTransientBitmap(Transient::TransientBitmap& bitmap)
{
    if (bitmap.redrawWhenDrawn)
        bitmap.DoForceRedraw();
    else
        bitmap.Show();
}

void Holder::GrowTransientBitmapClippingRect(Transient::TransientBitmap& bitmap, const RECT& pixels)
{
    const Transient::ClippingRect clip = ClipToBitmap(Transient::CSurfaceBitmap::DPRectToClippingRect(pixels));
    const std::optional<Transient::ClippingRect>& old = bitmap.GetClippingRect();
    // The rectangle only grows here, so it covers everything drawn since it was last cleared. The
    // first rectangle is taken as it is.
    bitmap.SetClippingRect(old ? Transient::CSurfaceBitmap::UnionClippingRects(*old, clip) : clip);
}

void Holder::RefreshCleanTransientBitmap(const std::shared_ptr<Transient::IObjectMgr>& manager, bool showClean)
{
    if (!manager)
        return;
    // Updates may be suspended by the draw that is running, so they are enabled for this redraw
    // and then returned to their earlier state.
    const bool wereEnabled = manager->GetUpdatesEnabled();
    manager->SetUpdatesEnabled(true);
    if (showClean)
        DrawTransientBitmap(Shared().clean);
    manager->Redraw();
    manager->SetUpdatesEnabled(wereEnabled);
}

void Holder::CopyCleanBitmapToDirtyBitmap(__DVXDC* dc)
{
    if (Shared().implementation)
        Shared().implementation->CopyCleanToDC(dc);
}

void Holder::CopyDirtyBitmapWithinClippingRectToCleanBitmap(__DVXDC* dc)
{
    if (Shared().implementation)
        Shared().implementation->CopyDirtyToClean(dc);
}

void Holder::FinishDrawing()
{
    GraphImpl* implementation = Shared().implementation.get();
    if (!m_text || !m_dc || !implementation) {
        HideTransientBitmaps();
        return;
    }
    // This draw chose no pixels, so the screen bitmaps stay as they were and are not hidden.
    if (GetDrawType() == TransientBitmapDrawType::None)
        return;
    if (!implementation->BitmapData().HasPixels()) {
        HideTransientBitmaps();
        return;
    }
    // Promotion comes first, so that the clean screen bitmap already has the new pixels when it is
    // shown.
    implementation->PromoteToClean();
    TransientBitmapChanged();
}

void Holder::TransientBitmapChanged()
{
    EditingBitmaps& shared = Shared();
    TextImp& text = *ImpOf(m_text);
    const IBavinCmn_Doc* document = text.GetDocument();
    GetTransientBitmapInUse().SetCurrentView(document ? document->GetActiveView() : nullptr);
    // The pixels leave the memory context before they are changed and shown, and the last line
    // selects them again.
    SurrenderBitmapFromDC();

    const RECT rendered = text.GetRenderedRectCache();
    // If the text rendered nothing, the clipping rectangles stay as they are and nothing is shown.
    if (!BvnMath::IsUnsetRect(rendered)) {
        const RECT pixels = RectLPtoIDP(m_dc, rendered);
        // The clean rectangle grows in a dirty draw as well, so it already covers the area that a
        // later flush copies into the clean pixels.
        GrowTransientBitmapClippingRect(shared.clean, pixels);
        const bool dirtyDraw = IsDoingDirtyDraw();
        shared.clean.layerFlag = !dirtyDraw;
        Transient::TransientBitmap& drawn = dirtyDraw ? shared.dirty : shared.clean;
        if (dirtyDraw)
            GrowTransientBitmapClippingRect(shared.dirty, pixels);
        // The rectangle has a value here, because the drawn bitmap's own was set just above,
        // whichever of the two it is.
        shared.implementation->MakeOpaque(*drawn.GetClippingRect());
        DrawTransientBitmap(drawn);
        if (dirtyDraw && shared.clean.refreshRequested)
            RefreshCleanTransientBitmap(text.GetTransientObjectMgr(), true);
    }
    text.ClearRenderedRectCache();
    RecaptureBitmapIntoDC();
}
