/*
 * Keeps a menu as a list of items, with a scope object that owns it and hands out copies of the
 * list.
 */
#include <Windows/Menu.h>

#include <control/Menus.h>

#include <algorithm>

struct HostMenu
{
    std::vector<HostControl::MenuItem> items;
};

bool InsertMenuW(HMENU menu, UINT position, UINT flags, UINT id, std::u16string_view text)
{
    if (!menu)
        return false;
    std::vector<HostControl::MenuItem>& items = menu->items;
    auto before = items.end();
    if ((flags & MF_BYPOSITION) != 0) {
        // A position past the end appends: 9 in a menu of three items becomes 3.
        before = items.begin() + std::min<size_t>(position, items.size());
    } else {
        // Here the position is an item's id; if no item has it, nothing is inserted.
        before = std::ranges::find(items, position, &HostControl::MenuItem::id);
        if (before == items.end())
            return false;
    }
    items.insert(before, {id, BvnPlatform::BvnStringT(text), (flags & MF_GRAYED) != 0});
    return true;
}

namespace HostControl {

ScopedMenu::ScopedMenu() : m_menu(new HostMenu) {}

ScopedMenu::~ScopedMenu()
{
    delete m_menu;
}

std::vector<MenuItem> ScopedMenu::Items() const
{
    return m_menu->items;
}

} // namespace HostControl
