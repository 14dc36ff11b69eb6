#pragma once

#include <BvnPlatform/String.h>
#include <Windows/Types.h>

/// A library that adds its resources to the application's.
struct AFX_EXTENSION_MODULE
{
    HINSTANCE instance = nullptr;
    /// The library of its localized resources, once that is loaded.
    HMODULE resources = nullptr;
};

/// False for a null instance.
QMKHOST_API bool AfxInitExtensionModule(AFX_EXTENSION_MODULE& module, HINSTANCE instance);
/// Also takes the module out of the resource chain.
QMKHOST_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& module);
/// Puts the module into the chain that resources are searched in, until it is terminated.
QMKHOST_API void LinkIntoResourceChain(const AFX_EXTENSION_MODULE& module);

/// Finds each module's resources in the language of the user interface.
class QMKHOST_API IGLB_UILanguage
{
public:
    static IGLB_UILanguage& GetInst();

    void RegisterModule(HINSTANCE instance);
    void UnregisterModule(const AFX_EXTENSION_MODULE& module);
    /// Null when the module is not registered or the library is not installed.
    HMODULE LoadResourceLibrary(std::u16string_view name, AFX_EXTENSION_MODULE& module);

private:
    IGLB_UILanguage() = default;
};
