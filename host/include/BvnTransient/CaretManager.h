#pragma once

#include <BvnPlatform/Export.h>
#include <QmkCrv/Polycurve.h>
#include <Windows/Types.h>

#include <span>

struct __DVXDC;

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

private:
    WCaretManager() = default;
};
