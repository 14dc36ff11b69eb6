#include <Framework/Features.h>

#include <control/Features.h>

#include <map>
#include <mutex>

using BvnPlatform::BvnStringT;

namespace {

struct State
{
    std::mutex mutex;
    std::map<BvnStringT, bool, std::less<>> switches{
        {BvnStringT(FeatureManagement::Features::WritingToolsSpellAssist.name), true},
        {BvnStringT(FeatureManagement::Features::Text::OpenType::Suggestions.name), true},
        {BvnStringT(FeatureManagement::Features::Text::Prototypes.name), false},
    };
};

State& GetState()
{
    static State state;
    return state;
}

bool Switch(std::u16string_view name)
{
    const auto found = GetState().switches.find(name);
    return found != GetState().switches.end() && found->second;
}

} // namespace

namespace FeatureManagement {

const FeatureSet& FeatureSet::GetInstance()
{
    static const FeatureSet set;
    return set;
}

uint32_t FeatureSet::IsEnabled(std::u16string_view name) const
{
    const std::lock_guard lock(GetState().mutex);
    return Switch(name) ? 1 : 0;
}

} // namespace FeatureManagement

namespace HostControl {

ScopedFeature::ScopedFeature(FeatureManagement::WFeature feature, bool on) : m_name(feature.name)
{
    const std::lock_guard lock(GetState().mutex);
    m_saved = Switch(m_name);
    GetState().switches[m_name] = on;
}

ScopedFeature::~ScopedFeature()
{
    const std::lock_guard lock(GetState().mutex);
    GetState().switches[m_name] = m_saved;
}

} // namespace HostControl
