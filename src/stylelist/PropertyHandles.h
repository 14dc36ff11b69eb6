#pragma once

#include <memory>

#include <BvnFOM/DuplicationContext.h>
#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkTxt/StyleCallbacks.h>

// What properties do with the fill and outline handles that they own. Handles, contexts and callbacks may be null.

inline std::unique_ptr<WFillHandle> CopyHandle(const WFillHandle* fill, BvnFOM::IDuplicationContext* context = nullptr)
{
    if (context)
        return context->DuplicateFillHandle(fill);
    return fill ? std::make_unique<WFillHandle>(*fill) : nullptr;
}

inline std::unique_ptr<WOutlineHandle> CopyHandle(const WOutlineHandle* outline,
                                                  BvnFOM::IDuplicationContext* context = nullptr)
{
    if (context)
        return context->DuplicateOutlineHandle(outline);
    return outline ? std::make_unique<WOutlineHandle>(*outline) : nullptr;
}

/// Every value alike, where the handles' own comparisons may overlook what a fill that paints nothing holds.
inline bool SameValues(const WFillHandle* a, const WFillHandle* b)
{
    if (!a || !b)
        return !a && !b;
    return *a->GetPLMFill() == *b->GetPLMFill() && a->GetTransform() == b->GetTransform();
}

inline bool SameValues(const WOutlineHandle* a, const WOutlineHandle* b)
{
    if (!a || !b)
        return !a && !b;
    return a->SameContentsAs(*b);
}

template <typename Handle>
bool RemapHandle(std::unique_ptr<Handle>& handle, HandleRemapCallback remap, void* context)
{
    void* mapped = handle.get();
    if (!handle || !remap)
        return true;
    if (!remap(&mapped, context))
        return false;
    if (mapped != handle.get())
        handle.reset(static_cast<Handle*>(mapped));
    return true;
}
