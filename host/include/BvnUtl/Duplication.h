#pragma once

#include <BvnPlatform/Export.h>

#include <memory>
#include <unordered_map>
#include <utility>

namespace BvnUtl {

class IDuplicationContext;

/// An object that can be copied together with the objects it refers to.
///
/// References may form cycles, so an object tells the context about its copy before it follows any of them.
class QMKHOST_API IDuplicatable
{
public:
    virtual ~IDuplicatable();

    /// A complete copy, which the caller owns. The context may be null where the class says so.
    virtual IDuplicatable* Duplicate(IDuplicationContext* context) const = 0;
    /// A complete copy with shared ownership, which the context then knows as this object's copy.
    virtual std::shared_ptr<IDuplicatable> DuplicatePtr(IDuplicationContext* context) const = 0;
    /// Fills a blank object of the same class.
    virtual void CopyTo(IDuplicatable& target, IDuplicationContext* context) const = 0;

protected:
    IDuplicatable() = default;
    IDuplicatable(const IDuplicatable&) = default;
    IDuplicatable& operator=(const IDuplicatable&) = default;
};

/// The usual base. A class overrides either Duplicate, or DuplicatePtr and CopyTo.
class QMKHOST_API Duplicatable : public IDuplicatable
{
public:
    /// Null: the class lives behind shared pointers only.
    IDuplicatable* Duplicate(IDuplicationContext* context) const override;
    /// Shares what Duplicate makes.
    std::shared_ptr<IDuplicatable> DuplicatePtr(IDuplicationContext* context) const override;
    /// Copies nothing.
    void CopyTo(IDuplicatable& target, IDuplicationContext* context) const override;

protected:
    /// DuplicatePtr for an object in a cycle: records `blank` as the copy, then fills it with CopyTo.
    std::shared_ptr<IDuplicatable> MapAndCopyTo(std::shared_ptr<IDuplicatable> blank,
                                                IDuplicationContext* context) const;
};

/// Remembers which object became which copy, so that what is shared among the sources is shared among the copies.
///
/// Sources are known by address and must outlive their use in the context. Null maps to null. Shared copies are kept
/// alive by the context; plain ones belong to whichever object holds them by right, never to the context.
class QMKHOST_API IDuplicationContext
{
public:
    virtual ~IDuplicationContext();

    virtual bool IsDeepCopy() const = 0;

    /// Records a copy. Mapping an owner beforehand, even onto itself, makes the copies of its parts refer to `copy`.
    virtual IDuplicationContext& MapInstance(const IDuplicatable* source, IDuplicatable* copy) = 0;
    virtual IDuplicationContext& MapPtrInstance(const IDuplicatable* source, std::shared_ptr<IDuplicatable> copy) = 0;
    virtual void UnmapInstance(const IDuplicatable* source) = 0;

    /// The recorded copy, plain or shared, or null.
    template <class T>
    T* FindMappedInstance(const T* source) const
    {
        return dynamic_cast<T*>(FindCopy(source));
    }

    /// The recorded shared copy, or null.
    template <class T>
    std::shared_ptr<T> FindMappedPtrInstance(const T* source) const
    {
        return std::dynamic_pointer_cast<T>(FindSharedCopy(source));
    }

    /// The recorded copy, made with Duplicate when there is none yet.
    template <class T>
    T* FindOrDuplicateMappedInstance(const T* source)
    {
        return dynamic_cast<T*>(FindOrMakeCopy(source));
    }

    /// The recorded shared copy, made with DuplicatePtr when there is none yet.
    template <class T>
    std::shared_ptr<T> FindOrDuplicateMappedPtrInstance(const T* source)
    {
        return std::dynamic_pointer_cast<T>(FindOrMakeSharedCopy(source));
    }

    template <class T>
    auto FindOrDuplicateMappedPtrInstance(const std::shared_ptr<T>& source)
    {
        return FindOrDuplicateMappedPtrInstance(source.get());
    }

protected:
    IDuplicationContext() = default;
    IDuplicationContext(const IDuplicationContext&) = default;
    IDuplicationContext& operator=(const IDuplicationContext&) = default;

    virtual IDuplicatable* FindCopy(const IDuplicatable* source) const = 0;
    virtual std::shared_ptr<IDuplicatable> FindSharedCopy(const IDuplicatable* source) const = 0;

private:
    IDuplicatable* FindOrMakeCopy(const IDuplicatable* source);
    std::shared_ptr<IDuplicatable> FindOrMakeSharedCopy(const IDuplicatable* source);
};

/// The instance map, to be mixed into a context.
class QMKHOST_API DuplicationContextImpl : public virtual IDuplicationContext
{
public:
    IDuplicationContext& MapInstance(const IDuplicatable* source, IDuplicatable* copy) override;
    IDuplicationContext& MapPtrInstance(const IDuplicatable* source, std::shared_ptr<IDuplicatable> copy) override;
    void UnmapInstance(const IDuplicatable* source) override;

protected:
    IDuplicatable* FindCopy(const IDuplicatable* source) const override;
    std::shared_ptr<IDuplicatable> FindSharedCopy(const IDuplicatable* source) const override;

private:
    struct Copy
    {
        IDuplicatable* instance = nullptr;
        std::shared_ptr<IDuplicatable> shared;
    };

    /// Keyed by the address of the whole source, whichever base it is seen through.
    std::unordered_map<const void*, Copy> m_copies;
};

/// A context that maps instances and nothing else.
class QMKHOST_API DuplicationContext final : public DuplicationContextImpl
{
public:
    bool IsDeepCopy() const override;
};

} // namespace BvnUtl
