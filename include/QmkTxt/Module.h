#pragma once

#include <QmkTxt/Export.h>
#include <Windows/Types.h>

// A host calls DllMain to attach, then DllInitLangRes, QMKTXTInitModule and RegisterTextStyleCategories. After its
// last QmkTxt::Text::Shutdown it calls QMKTXTShutDownModule, and then nothing but DllMain to detach.

inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;

/// Makes the library known to the host's user interface, or takes it away again. False when it cannot attach.
QMKTXT_API bool DllMain(HINSTANCE instance, DWORD reason, void* reserved);

/// Loads the library's localized dialogs and strings. False when they cannot be found.
QMKTXT_API bool DllInitLangRes();

/// Has the host search this library for resources.
QMKTXT_API void QMKTXTInitModule();

/// Saves and releases the user's word lists for good.
QMKTXT_API void QMKTXTShutDownModule();
