#pragma once

#include <BvnPlatform/Export.h>
#include <QmkCrv/Polycurve.h>
#include <Windows/Types.h>

#include <vector>

struct __DVXDC;
class IBavinCmn_View;

namespace HostControl {

/// Whether some caret hider is alive.
QMKHOST_API bool IsCaretHidden();
/// How often the caret has gone from shown to hidden.
QMKHOST_API int CaretHidings();

/// What the caret manager was last given to show.
struct CaretShape
{
    std::vector<POINT> points;
    std::vector<QmkCrv::NodeType> types;
    POINT hotSpot{};
    POINT position{};
    __DVXDC* dc = nullptr;
};

/// The manager shows a caret, whether or not a hider keeps it off the screen for now.
QMKHOST_API bool IsCaretShown();
QMKHOST_API CaretShape GetCaretShape();
/// How often a caret was shown.
QMKHOST_API int CaretShowings();
/// Forgets the caret, its window and device context and the counts, as for a new view.
QMKHOST_API void ResetCaretManager();

/// What the caret manager was last told to show the caret in.
QMKHOST_API HWND GetCaretWindow();
QMKHOST_API const IBavinCmn_View* GetCaretView();
/// Null unless an editing event handed one over.
QMKHOST_API __DVXDC* GetCaretDVXDC();
/// How many caret showers live now.
QMKHOST_API int CaretShowerDepth();

} // namespace HostControl
