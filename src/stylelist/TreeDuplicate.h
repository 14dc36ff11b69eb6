#pragma once

#include "stylelist/InnerStyle.h"

#include <memory>
#include <unordered_map>
#include <vector>

/// A snapshot of the styles of a list. The copies form a tree of their own, take no uses and are not listed.
struct WTreeDuplicate
{
    /// The copy of a live style or the live style of a copy; null when there is none, or no longer one.
    WInnerStyle* PartnerOf(const WInnerStyle* style) const
    {
        const auto found = partners.find(style);
        return found != partners.end() ? found->second : nullptr;
    }

    void Forget(const WInnerStyle& liveStyle)
    {
        partners.erase(PartnerOf(&liveStyle));
        partners.erase(&liveStyle);
    }

    /// Parents come before their children.
    std::vector<std::unique_ptr<WInnerStyle>> copies;
    std::unordered_map<const WInnerStyle*, WInnerStyle*> partners;
    bool undone = false;
};
