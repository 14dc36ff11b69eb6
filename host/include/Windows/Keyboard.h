#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

// The keyboard layouts of the user's session. All are safe on any thread.

/// A keyboard layout: the low word is the language it writes, the high word tells layouts of one language apart.
using HKL = struct KeyboardLayoutObject*;

inline LANGID LanguageOfLayout(HKL layout)
{
    return LOWORD(reinterpret_cast<uintptr_t>(layout));
}

/// The characters of a layout's name, such as "00000409", and its closing null.
inline constexpr int KL_NAMELENGTH = 9;

/// Flags of LoadKeyboardLayoutW: activate what was loaded; take the user's substitute of the layout.
inline constexpr UINT KLF_ACTIVATE = 0x1;
inline constexpr UINT KLF_SUBSTITUTE_OK = 0x2;

/// The layout that typing uses now. The thread is 0, the calling one.
QMKHOST_API HKL GetKeyboardLayout(DWORD thread);
/// With a count of 0 the number of installed layouts; else the number written, at most `count`.
QMKHOST_API int GetKeyboardLayoutList(int count, HKL* layouts);
/// The name of the active layout, its language as eight hexadecimal digits.
QMKHOST_API bool GetKeyboardLayoutNameW(char16_t (&name)[KL_NAMELENGTH]);
/// Makes an installed layout the active one. The layout that was active before, or null when it is not installed.
QMKHOST_API HKL ActivateKeyboardLayout(HKL layout, UINT flags);
/// Installs the layout of a name such as "0000040D"; null when no such layout exists.
QMKHOST_API HKL LoadKeyboardLayoutW(const char16_t* name, UINT flags);

/// The one system parameter that is asked: the default input layout, written to an HKL.
inline constexpr UINT SPI_GETDEFAULTINPUTLANG = 89;
/// False for any other parameter.
QMKHOST_API bool SystemParametersInfoW(UINT action, UINT parameter, void* value, UINT update);
