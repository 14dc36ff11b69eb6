#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

// The input method's context of a window, as far as the editor completes compositions through it. The numbers are the
// platform's.

using HIMC = struct InputContextObject*;

/// The window that has the keyboard focus; null when none has.
QMKHOST_API HWND GetFocus();

/// Null for no window. Each context that is got is released again.
QMKHOST_API HIMC ImmGetContext(HWND window);
QMKHOST_API bool ImmReleaseContext(HWND window, HIMC context);

/// What ImmNotifyIME asks of a composition.
inline constexpr DWORD NI_COMPOSITIONSTR = 0x15;
inline constexpr DWORD CPS_COMPLETE = 0x1;
inline constexpr DWORD CPS_CANCEL = 0x4;

/// False for a null context.
QMKHOST_API bool ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value);
