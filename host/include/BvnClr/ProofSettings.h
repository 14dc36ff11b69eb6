#pragma once

#include <BvnPlatform/Export.h>
#include <BvnPlatform/String.h>

#include <optional>

namespace ColorSystem {

/// How a view shows colours as an output device would print them.
struct ProofSettings
{
    /// The output device's profile.
    BvnPlatform::BvnStringT profile;

    friend bool operator==(const ProofSettings&, const ProofSettings&) = default;
};

/// What the active view of the application shows, as far as colours go.
struct ViewSettings
{
    /// None while the view shows colours as they are.
    std::optional<ProofSettings> proof;
};

/// Of the view that the user works in; the stand-in's starts without proofing.
QMKHOST_API ViewSettings& GetActiveViewSettings();

struct QMKHOST_API ViewProofSettings
{
    /// Null when the view does not proof.
    static const ProofSettings* GetSafeActiveProofSettings(const ViewSettings& settings);
};

} // namespace ColorSystem
