#pragma once

#include <BvnPlatform/Export.h>
#include <QmkCrv/Polycurve.h>
#include <Windows/Types.h>

#include <span>

struct __DVXDC;
class IBavinCmn_View;

/// The caret of the view being edited: one closed shape at a time, which the manager draws over the view and takes
/// away again. While a caret hider lives, a shown caret waits and appears when the last hider ends.
class QMKHOST_API WCaretManager
{
public:
    static WCaretManager& Instance();

    /// Shows the shape, whose points are in the logical units of `dc`, with its hot spot at `position`; it replaces
    /// the caret shown before.
    void ShowCaret(std::span<const POINT> points, std::span<const QmkCrv::NodeType> types, POINT hotSpot,
                   POINT position, __DVXDC* dc);
    void HideCaret();

    /// The window and the view that the caret belongs to; nulls forget them.
    void SetHwnd(HWND window, const IBavinCmn_View* view);
    /// Carets go on this device context, the solid-mode bitmap of an editing event, until it is cleared.
    void SetDVXDC(__DVXDC* dc);
    void ClearDVXDC();

private:
    WCaretManager() = default;
};

/// Holds the caret of the editing window for as long as it lives, while an editing event changes it. Showers nest.
class QMKHOST_API WCaretShower
{
public:
    WCaretShower();
    WCaretShower(const WCaretShower&) = delete;
    WCaretShower& operator=(const WCaretShower&) = delete;
    ~WCaretShower();
};
