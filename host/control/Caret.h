#pragma once

#include <BvnPlatform/Export.h>

namespace HostControl {

/// Whether some caret hider is alive.
QMKHOST_API bool IsCaretHidden();
/// How often the caret has gone from shown to hidden.
QMKHOST_API int CaretHidings();

} // namespace HostControl
