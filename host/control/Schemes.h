#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

namespace HostControl {

/// The colour that the window theme gives empty windows, until it is set again.
QMKHOST_API void SetWindowBackgroundColor(COLORREF color);
QMKHOST_API COLORREF GetWindowBackgroundColor();

/// Gives the theme another colour for empty windows until the scope is left.
class [[nodiscard]] ScopedWindowBackground
{
public:
    explicit ScopedWindowBackground(COLORREF color) : m_saved(GetWindowBackgroundColor())
    {
        SetWindowBackgroundColor(color);
    }
    ScopedWindowBackground(const ScopedWindowBackground&) = delete;
    ScopedWindowBackground& operator=(const ScopedWindowBackground&) = delete;
    ~ScopedWindowBackground() { SetWindowBackgroundColor(m_saved); }

private:
    COLORREF m_saved;
};

} // namespace HostControl
