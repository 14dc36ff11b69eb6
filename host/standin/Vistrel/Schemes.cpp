#include <Vistrel/Schemes.h>

#include <atomic>

#include <control/Schemes.h>

namespace {

/// A light grey, as a theme gives it: an erase that falls back on white is told apart from one that uses the theme.
constexpr COLORREF kDefaultWindowBackground = RGB(240, 240, 240);

std::atomic<COLORREF>& WindowBackground()
{
    static std::atomic<COLORREF> color{kDefaultWindowBackground};
    return color;
}

} // namespace

COLORREF Vistrel::Schemes::GetWindowBackgroundColor()
{
    return WindowBackground().load();
}

void HostControl::SetWindowBackgroundColor(COLORREF color)
{
    WindowBackground().store(color);
}

COLORREF HostControl::GetWindowBackgroundColor()
{
    return WindowBackground().load();
}
