#pragma once

#include <Framework/Features.h>

namespace HostControl {

/// Switches a feature on or off until the scope is left. All features are on at first, but the prototypes.
class QMKHOST_API ScopedFeature
{
public:
    ScopedFeature(FeatureManagement::WFeature feature, bool on);
    ScopedFeature(const ScopedFeature&) = delete;
    ScopedFeature& operator=(const ScopedFeature&) = delete;
    ~ScopedFeature();

private:
    BvnPlatform::BvnStringT m_name;
    bool m_saved;
};

} // namespace HostControl
