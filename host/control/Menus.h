#pragma once

#include <BvnPlatform/String.h>
#include <Windows/Menu.h>

#include <memory>
#include <vector>

namespace HostControl {

/// An item as the user would see it, top first.
struct MenuItem
{
    UINT id = 0;
    BvnPlatform::BvnStringT text;
    bool greyed = false;

    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

/// An empty pop-up menu, as the host makes one before it asks the engine to fill it.
class QMKHOST_API ScopedMenu
{
public:
    ScopedMenu();
    ScopedMenu(const ScopedMenu&) = delete;
    ScopedMenu& operator=(const ScopedMenu&) = delete;
    ~ScopedMenu();

    HMENU Get() const { return m_menu; }
    std::vector<MenuItem> Items() const;

private:
    HMENU m_menu;
};

} // namespace HostControl
