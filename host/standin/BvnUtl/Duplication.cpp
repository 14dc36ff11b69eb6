#include <BvnUtl/Duplication.h>

namespace BvnUtl {

namespace {

const void* IdentityOf(const IDuplicatable* object)
{
    return dynamic_cast<const void*>(object);
}

} // namespace

IDuplicatable::~IDuplicatable() = default;

IDuplicatable* Duplicatable::Duplicate(IDuplicationContext*) const
{
    return nullptr;
}

std::shared_ptr<IDuplicatable> Duplicatable::DuplicatePtr(IDuplicationContext* context) const
{
    std::shared_ptr<IDuplicatable> copy(Duplicate(context));
    if (context)
        context->MapPtrInstance(this, copy);
    return copy;
}

void Duplicatable::CopyTo(IDuplicatable&, IDuplicationContext*) const {}

std::shared_ptr<IDuplicatable> Duplicatable::MapAndCopyTo(std::shared_ptr<IDuplicatable> blank,
                                                          IDuplicationContext* context) const
{
    if (context)
        context->MapPtrInstance(this, blank);
    CopyTo(*blank, context);
    return blank;
}

IDuplicationContext::~IDuplicationContext() = default;

IDuplicatable* IDuplicationContext::FindOrMakeCopy(const IDuplicatable* source)
{
    if (!source)
        return nullptr;
    if (IDuplicatable* known = FindCopy(source))
        return known;
    IDuplicatable* copy = source->Duplicate(this);
    MapInstance(source, copy);
    return copy;
}

std::shared_ptr<IDuplicatable> IDuplicationContext::FindOrMakeSharedCopy(const IDuplicatable* source)
{
    if (!source)
        return nullptr;
    if (std::shared_ptr<IDuplicatable> known = FindSharedCopy(source))
        return known;
    std::shared_ptr<IDuplicatable> copy = source->DuplicatePtr(this);
    MapPtrInstance(source, copy);
    return copy;
}

IDuplicationContext& DuplicationContextImpl::MapInstance(const IDuplicatable* source, IDuplicatable* copy)
{
    if (source) {
        Copy& entry = m_copies[IdentityOf(source)];
        if (entry.instance != copy)
            entry = {copy, nullptr};
    }
    return *this;
}

IDuplicationContext& DuplicationContextImpl::MapPtrInstance(const IDuplicatable* source,
                                                            std::shared_ptr<IDuplicatable> copy)
{
    if (source)
        m_copies[IdentityOf(source)] = {copy.get(), std::move(copy)};
    return *this;
}

void DuplicationContextImpl::UnmapInstance(const IDuplicatable* source)
{
    m_copies.erase(IdentityOf(source));
}

IDuplicatable* DuplicationContextImpl::FindCopy(const IDuplicatable* source) const
{
    const auto found = m_copies.find(IdentityOf(source));
    return found == m_copies.end() ? nullptr : found->second.instance;
}

std::shared_ptr<IDuplicatable> DuplicationContextImpl::FindSharedCopy(const IDuplicatable* source) const
{
    const auto found = m_copies.find(IdentityOf(source));
    return found == m_copies.end() ? nullptr : found->second.shared;
}

bool DuplicationContext::IsDeepCopy() const
{
    return true;
}

} // namespace BvnUtl
