/*
 * Sets the library up as an MFC extension module on process attach, takes it down on detach, and
 * links its resources into the lookup chain through separate calls.
 */
#include <QmkTxt/Module.h>

#include <BvnUtl/UILanguage.h>

#include "language/Lifetime.h"

namespace {

AFX_EXTENSION_MODULE thisModule;

} // namespace

bool DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // Returning false here makes the loading of the library fail.
        if (!AfxInitExtensionModule(thisModule, instance))
            return false;
        IGLB_UILanguage::GetInst().RegisterModule(instance);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(thisModule);
        IGLB_UILanguage::GetInst().UnregisterModule(thisModule);
    }
    return true;
}

bool DllInitLangRes()
{
    // Without the language library nothing is linked.
    if (!IGLB_UILanguage::GetInst().LoadResourceLibrary(u"QMKTXTINTL.DLL", thisModule))
        return false;
    LinkIntoResourceChain(thisModule);
    return true;
}

void QMKTXTInitModule()
{
    LinkIntoResourceChain(thisModule);
}

void QMKTXTShutDownModule()
{
    ShutDownWordLists();
}
