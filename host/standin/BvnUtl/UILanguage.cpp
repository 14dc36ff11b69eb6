#include <BvnUtl/UILanguage.h>
#include <control/Installation.h>

using HostControl::TheInstallation;

bool AfxInitExtensionModule(AFX_EXTENSION_MODULE& module, HINSTANCE instance)
{
    module = {instance};
    return instance != nullptr;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& module)
{
    TheInstallation().resourceChain.erase(module.instance);
    TheInstallation().resourceChain.erase(module.resources);
}

void LinkIntoResourceChain(const AFX_EXTENSION_MODULE& module)
{
    for (HMODULE link : {module.instance, module.resources}) {
        if (link)
            TheInstallation().resourceChain.insert(link);
    }
}

IGLB_UILanguage& IGLB_UILanguage::GetInst()
{
    static IGLB_UILanguage instance;
    return instance;
}

void IGLB_UILanguage::RegisterModule(HINSTANCE instance)
{
    TheInstallation().registeredModules.insert(instance);
}

void IGLB_UILanguage::UnregisterModule(const AFX_EXTENSION_MODULE& module)
{
    TheInstallation().registeredModules.erase(module.instance);
}

HMODULE IGLB_UILanguage::LoadResourceLibrary(std::u16string_view name, AFX_EXTENSION_MODULE& module)
{
    const HostControl::Installation& installation = TheInstallation();
    const auto library = installation.resourceLibraries.find(name);
    if (library == installation.resourceLibraries.end() || !installation.registeredModules.contains(module.instance))
        return nullptr;
    // A handle is only ever compared, so the address of the library's entry will do for one.
    return module.resources = reinterpret_cast<HMODULE>(const_cast<BvnPlatform::BvnStringT*>(&*library));
}
