/*
 * Takes snapshots of the listed styles, writes them back into the live styles and discards them.
 * Each copy and its live style are entered in one partner map in both directions, and undoing and
 * deleting find the live styles through it. The list owns its duplicates, so a caller's pointer is
 * only a key that is checked against the held ones before use.
 */
#include "stylelist/TreeDuplicate.h"

#include <BvnPlatform/ScopeGuard.h>
#include <QmkTxt/StyleList.h>

#include <algorithm>

namespace {

/// The nearest style that the copy's original had above it and that still exists.
WInnerStyle* LiveParentOf(const WInnerStyle& copy, const WTreeDuplicate& duplicate)
{
    // If the direct parent is gone but the grandparent still lives, the style is hung under the
    // grandparent; with no live ancestor it becomes a root.
    for (const WInnerStyle* ancestor = copy.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (WInnerStyle* live = duplicate.PartnerOf(ancestor))
            return live;
    }
    return nullptr;
}

std::vector<WInnerStyle*> LiveStylesOf(const WTreeDuplicate& duplicate)
{
    std::vector<WInnerStyle*> styles;
    for (const auto& copy : duplicate.copies) {
        if (WInnerStyle* live = duplicate.PartnerOf(copy.get()))
            styles.push_back(live);
    }
    return styles;
}

} // namespace

WTreeDuplicate* WStyleList::CreateTreeDuplicate(bool takeUses)
{
    const BvnPlatform::ScopedValue busy(m_busy, true);
    auto duplicate = std::make_unique<WTreeDuplicate>();
    for (const auto& style : m_listed)
        GenerateDuplicateOfStyle(*duplicate, *style);
    if (takeUses)
        std::ranges::for_each(m_listed, &WInnerStyle::IncrementUseCount);
    return m_treeDuplicates.emplace_back(std::move(duplicate)).get();
}

WInnerStyle& WStyleList::GenerateDuplicateOfStyle(WTreeDuplicate& duplicate, WInnerStyle& style)
{
    // A parent may already have been copied on behalf of a child listed before it; this keeps it
    // to one copy.
    if (WInnerStyle* existing = duplicate.PartnerOf(&style))
        return *existing;

    auto copy = std::make_unique<WInnerStyle>(style.GetStyleType(), this);
    CopyInnerStyleByType(*copy, style);
    // The recursion appends the parent's copy before this one, which keeps parents ahead of
    // children in copies. It ends only because parent chains end.
    copy->SetParent(style.GetParent() ? &GenerateDuplicateOfStyle(duplicate, *style.GetParent()) : nullptr);
    duplicate.partners[&style] = copy.get();
    duplicate.partners[copy.get()] = &style;
    return *duplicate.copies.emplace_back(std::move(copy));
}

bool WStyleList::UndoTreeDuplicate(WTreeDuplicate* duplicate)
{
    if (IsNullTreeDuplicate(duplicate))
        return false;

    const BvnPlatform::ScopedValue busy(m_busy, true);
    for (const auto& copy : duplicate->copies) {
        WInnerStyle* live = duplicate->PartnerOf(copy.get());
        if (!live)
            continue;
        CopyInnerStyleByType(*live, *copy);
        live->SetParent(LiveParentOf(*copy, *duplicate));
        if (live->IsNamed())
            RestoreNamedStyle(*live);
    }
    duplicate->undone = !duplicate->undone;
    CleanCache();
    return true;
}

void WStyleList::RestoreNamedStyle(WInnerStyle& style)
{
    // The name may have no handle now, may lead to another inner style, or may still lead to this
    // one, in which case nothing changes.
    WStyle* handle = GetStyle(style.GetName());
    if (!handle) {
        handle = CreateStyleForInnerStyle(&style).release();
        AddUserDefinedStyle(handle);
    } else if (handle->GetInnerStyle() != &style) {
        // The use that the handle stands for moves from the style it held to the restored one.
        if (WInnerStyle* usurper = handle->GetInnerStyle())
            usurper->DecrementUseCount();
        handle->SetInnerStyle(&style);
        style.IncrementUseCount();
    } else {
        return;
    }
    if (style.IsDefault())
        MakeDefaultStyle(handle);
}

bool WStyleList::DeleteTreeDuplicate(WTreeDuplicate* duplicate, bool releaseUses)
{
    if (IsNullTreeDuplicate(duplicate))
        return false;

    const BvnPlatform::ScopedValue busy(m_busy, true);
    if (releaseUses) {
        // The live styles are collected first, and all uses are dropped before the first removal,
        // so the removals do not disturb the walk.
        const std::vector<WInnerStyle*> styles = LiveStylesOf(*duplicate);
        if (!duplicate->undone)
            std::ranges::for_each(styles, &WInnerStyle::DecrementUseCount);
        for (WInnerStyle* style : styles) {
            if (style->GetUseCount() == 0)
                RemoveStyleFromTheList(*style);
        }
    }
    std::erase_if(m_treeDuplicates, [&](const auto& held) { return held.get() == duplicate; });
    return true;
}

bool WStyleList::IsNullTreeDuplicate(const WTreeDuplicate* duplicate) const
{
    // Compares addresses without following the pointer, so null or an already deleted duplicate is
    // simply not found.
    return std::ranges::none_of(m_treeDuplicates, [&](const auto& held) { return held.get() == duplicate; });
}
