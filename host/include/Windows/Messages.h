#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

// The window messages that the editor handles, and the message queue of the calling thread. The numbers are the
// platform's.

/// One message as the queue holds it.
struct MSG
{
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    /// When it was posted, in milliseconds.
    DWORD time = 0;
    POINT pt;
};

inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_INPUTLANGCHANGE = 0x0051;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr UINT WM_IME_COMPOSITION = 0x010F;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_IME_NOTIFY = 0x0282;
inline constexpr UINT WM_IME_CHAR = 0x0286;
inline constexpr UINT WM_IME_REQUEST = 0x0288;
inline constexpr UINT WM_IME_KEYDOWN = 0x0290;

/// The keys that are down with a mouse message, in its wParam.
inline constexpr WPARAM MK_LBUTTON = 0x1;
inline constexpr WPARAM MK_RBUTTON = 0x2;
inline constexpr WPARAM MK_SHIFT = 0x4;
inline constexpr WPARAM MK_CONTROL = 0x8;

/// The device point of a mouse message: two signed 16-bit halves of lParam.
constexpr POINT PointOfLParam(LPARAM lParam)
{
    return {static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
}

constexpr LPARAM LParamOfPoint(POINT point)
{
    return static_cast<LPARAM>(static_cast<uint16_t>(point.x)) | static_cast<LPARAM>(static_cast<uint16_t>(point.y))
                                                                      << 16;
}

// The ways of PeekMessageW: whether the message found is taken out of the queue.
inline constexpr UINT PM_NOREMOVE = 0x0;
inline constexpr UINT PM_REMOVE = 0x1;
/// Has no effect here: nothing else runs while the queue is looked at.
inline constexpr UINT PM_NOYIELD = 0x2;

/// Looks at the calling thread's queue for the oldest message of the window (null: any window) whose number lies
/// from `first` to `last` (both 0: any number). False when there is none. Without PM_REMOVE the message stays queued.
QMKHOST_API bool PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove);
