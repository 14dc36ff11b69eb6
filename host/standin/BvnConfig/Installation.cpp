#include <BvnConfig/StartupSettings.h>
#include <control/Installation.h>

HostControl::Installation& HostControl::TheInstallation()
{
    static Installation installation;
    return installation;
}

BvnPlatform::BvnStringT IAppStartupInit::GetTypeAssistFileName() const
{
    return HostControl::TheInstallation().typeAssistFileName;
}

const IAppStartupInit& ApplicationInfo::Settings()
{
    static constexpr IAppStartupInit settings;
    return settings;
}
