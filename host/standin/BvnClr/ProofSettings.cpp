#include <BvnClr/ProofSettings.h>

namespace ColorSystem {

ViewSettings& GetActiveViewSettings()
{
    static ViewSettings settings;
    return settings;
}

const ProofSettings* ViewProofSettings::GetSafeActiveProofSettings(const ViewSettings& settings)
{
    return settings.proof ? &*settings.proof : nullptr;
}

} // namespace ColorSystem
