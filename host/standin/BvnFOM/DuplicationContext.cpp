#include <BvnFOM/DuplicationContext.h>

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>

// Fills and outlines never change and belong to no sheet, so an unmapped one serves the destination as it is.

namespace BvnFOM {

namespace {

template <class Pointer>
Pointer Find(const std::map<Pointer, Pointer>& copies, const Pointer& source)
{
    const auto found = copies.find(source);
    return found == copies.end() ? nullptr : found->second;
}

} // namespace

std::unique_ptr<WFillHandle> DuplicationContextImpl::DuplicateFillHandle(const WFillHandle* handle)
{
    return handle ? std::make_unique<WFillHandle>(DuplicateFill(handle->GetFill()), handle->GetTransform()) : nullptr;
}

IDuplicationContext::FillPtr DuplicationContextImpl::DuplicateFill(const FillPtr& fill)
{
    const FillPtr mapped = FindMappedFill(fill);
    return mapped ? mapped : fill;
}

void DuplicationContextImpl::MapFills(const FillPtr& source, FillPtr copy)
{
    if (source)
        m_fills[source] = std::move(copy);
}

IDuplicationContext::FillPtr DuplicationContextImpl::FindMappedFill(const FillPtr& source) const
{
    return Find(m_fills, source);
}

std::unique_ptr<WOutlineHandle> DuplicationContextImpl::DuplicateOutlineHandle(const WOutlineHandle* handle)
{
    return handle ? std::make_unique<WOutlineHandle>(DuplicateOutline(handle->GetOutline())) : nullptr;
}

IDuplicationContext::OutlinePtr DuplicationContextImpl::DuplicateOutline(const OutlinePtr& outline)
{
    const OutlinePtr mapped = FindMappedOutline(outline);
    return mapped ? mapped : outline;
}

void DuplicationContextImpl::MapOutlines(const OutlinePtr& source, OutlinePtr copy)
{
    if (source)
        m_outlines[source] = std::move(copy);
}

IDuplicationContext::OutlinePtr DuplicationContextImpl::FindMappedOutline(const OutlinePtr& source) const
{
    return Find(m_outlines, source);
}

} // namespace BvnFOM
