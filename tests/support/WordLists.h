#pragma once

#include "language/Lifetime.h"
#include "language/SAmendReplace.h"

/// Lets go of the word lists that an earlier test loaded, as a new start of the application would find them, but
/// loads none of its own.
inline void ForgetWordLists()
{
    ReleaseWordLists();
    WSAmendReplaceDataImpl::DestroyInstance();
}
