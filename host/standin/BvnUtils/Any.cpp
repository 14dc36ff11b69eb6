/*
 * Compares type-erased values and frees shared boxes. Values are compared through the type's own
 * functions once both sides hold the same type.
 */
#include <BvnUtils/Any.h>

namespace BvnUtils {

bool Any::operator==(const Any& other) const
{
    if (IsEmpty() || other.IsEmpty())
        return IsEmpty() == other.IsEmpty();
    if (!HasSameTypeAs(other))
        return false;
    return (IsBoxed() && m_storage.box == other.m_storage.box) || m_type->equal(m_storage, other.m_storage);
}

bool Any::operator<(const Any& other) const
{
    // Empty sorts before any value, and two empties are equivalent.
    if (IsEmpty() || other.IsEmpty())
        return !other.IsEmpty();
    return HasSameTypeAs(other) ? m_type->less(m_storage, other.m_storage) : m_type->info.before(other.m_type->info);
}

void Any::ThrowBadCast()
{
    throw std::bad_cast();
}

bool Any::HasSameTypeAs(const Any& other) const
{
    return m_type == other.m_type || (m_type && other.m_type && m_type->info == other.m_type->info);
}

void Any::ReleaseBox() noexcept
{
    // fetch_sub returns the count before the decrement, so 1 means that the last holder is
    // leaving.
    if (m_storage.box->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
        m_type->deleteBox(m_storage.box);
}

} // namespace BvnUtils
