// How the process-wide word lists come and go with the host states and with the library.

#include "language/Lifetime.h"

#include <BvnUtils/Singleton.h>

#include "language/CustomHyphens.h"
#include "language/SAmendReplace.h"

void ReleaseWordLists()
{
    BvnUtils::Singleton<WCustomHyphenXmlData>::ReleaseInstance();
    // The SwiftAmend document itself stays loaded for the next host state.
    BvnUtils::Singleton<WSAmendReplaceData>::ReleaseInstance();
}

void ShutDownWordLists()
{
    ReleaseWordLists();
    // The user keeps a SwiftAmend file also from a session that never needed the list: it is loaded, and its end
    // saves it.
    WSAmendReplaceDataImpl::GetInstance();
    WSAmendReplaceDataImpl::DestroyInstance();
}
