#pragma once

#include "Family.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace QmkFnt {

/// The fonts that fontconfig finds, by family. Nothing changes after construction.
class InstalledFonts
{
public:
    enum class Scope
    {
        Machine,
        /// A fixed few, and none of the machine's rules. Throws `std::runtime_error` when one is missing.
        Pinned
    };

    explicit InstalledFonts(Scope scope);

    /// By lower-case name.
    const std::map<BvnPlatform::BvnStringT, Family>& Families() const { return m_families; }
    const Family* Find(std::u16string_view name) const;

    /// The families that the machine's rules put in the place of a missing one, the best first.
    std::vector<const Family*> SubstitutesFor(std::u16string_view name) const;

private:
    void Add(std::unique_ptr<Typeface> typeface);

    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> m_config;
    std::vector<std::unique_ptr<Typeface>> m_typefaces;
    std::map<BvnPlatform::BvnStringT, Family> m_families;
};

} // namespace QmkFnt
