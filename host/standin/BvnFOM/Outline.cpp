#include <BvnFOM/Outline.h>

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <mutex>
#include <utility>

namespace {

/// Hands out one object for equal outlines, for as long as a handle holds it.
class OutlinePool
{
public:
    std::shared_ptr<const WRefCountOutline> Intern(const PLM_OUTLINE& outline)
    {
        const std::lock_guard lock(m_mutex);
        if (m_outlines.size() >= m_sweepAt)
            Sweep();
        std::weak_ptr<const WRefCountOutline>& entry = m_outlines[outline];
        std::shared_ptr<const WRefCountOutline> shared = entry.lock();
        if (!shared)
            entry = shared = std::make_shared<const WRefCountOutline>(outline);
        return shared;
    }

private:
    static constexpr size_t kMinimumSweepSize = 64;

    /// A total order, also of records whose transform holds NaN.
    struct Less
    {
        bool operator()(PLM_OUTLINE a, PLM_OUTLINE b) const
        {
            using Bits = std::array<uint64_t, 6>;
            const auto aBits = std::bit_cast<Bits>(std::exchange(a.transform, {}));
            const auto bBits = std::bit_cast<Bits>(std::exchange(b.transform, {}));
            return aBits != bBits ? aBits < bBits : a < b;
        }
    };

    void Sweep()
    {
        std::erase_if(m_outlines, [](const auto& entry) { return entry.second.expired(); });
        m_sweepAt = std::max(kMinimumSweepSize, 2 * m_outlines.size());
    }

    std::mutex m_mutex;
    std::map<PLM_OUTLINE, std::weak_ptr<const WRefCountOutline>, Less> m_outlines;
    size_t m_sweepAt = kMinimumSweepSize;
};

std::shared_ptr<const WRefCountOutline> Intern(const PLM_OUTLINE& outline)
{
    static OutlinePool pool;
    return pool.Intern(outline);
}

} // namespace

bool WRefCountOutline::IsEquivalentTo(const WRefCountOutline& other) const
{
    return (m_outline.IsNone() && other.m_outline.IsNone()) || m_outline == other.m_outline;
}

WOutlineHandle::WOutlineHandle() : WOutlineHandle(PLM_OUTLINE{}) {}

WOutlineHandle::WOutlineHandle(const PLM_OUTLINE& outline) : m_outline(Intern(outline)) {}

WOutlineHandle::WOutlineHandle(std::shared_ptr<const WRefCountOutline> outline)
    : m_outline(outline ? std::move(outline) : Intern({}))
{}

bool WOutlineHandle::SameContentsAs(const WOutlineHandle& other) const
{
    return *GetPLMOutline() == *other.GetPLMOutline();
}

void WOutlineHandle::SetToNoOutline()
{
    m_outline = Intern({});
}

void WOutlineHandle::SetOverprintFlag(bool overprint)
{
    PLM_OUTLINE outline = *GetPLMOutline();
    outline.overprint = overprint;
    m_outline = Intern(outline);
}
