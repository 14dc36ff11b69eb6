#pragma once

#include <BvnPlatform/Export.h>

/// Shows the wait cursor, or takes it away again. Calls nest: the cursor goes when each "on" has had its "off".
QMKHOST_API void UICUR_SetWaitCursor(bool on);
