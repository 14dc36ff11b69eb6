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

template <class Pointer>
Pointer MappedOrSame(const Pointer& mapped, const Pointer& source)
{
    return mapped ? mapped : source;
}

template <class Pointer>
void Map(std::map<Pointer, Pointer>& copies, const Pointer& source, Pointer copy)
{
    if (source)
        copies[source] = std::move(copy);
}

} // namespace

std::unique_ptr<WFillHandle> DuplicationContextImpl::DuplicateFillHandle(const WFillHandle* handle)
{
    return handle ? std::make_unique<WFillHandle>(DuplicateFill(handle->GetFill()), handle->GetTransform()) : nullptr;
}

IDuplicationContext::FillPtr DuplicationContextImpl::DuplicateFill(const FillPtr& fill)
{
    return MappedOrSame(FindMappedFill(fill), fill);
}

void DuplicationContextImpl::MapFills(const FillPtr& source, FillPtr copy)
{
    Map(m_fills, source, std::move(copy));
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
    return MappedOrSame(FindMappedOutline(outline), outline);
}

void DuplicationContextImpl::MapOutlines(const OutlinePtr& source, OutlinePtr copy)
{
    Map(m_outlines, source, std::move(copy));
}

IDuplicationContext::OutlinePtr DuplicationContextImpl::FindMappedOutline(const OutlinePtr& source) const
{
    return Find(m_outlines, source);
}

} // namespace BvnFOM
