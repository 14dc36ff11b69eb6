#pragma once

#include <QmkTxt/Export.h>

#include <cstdint>

#include <BvnPlatform/String.h>
#include <BvnUtl/Memory.h>

/// The type-assist rules of one engine state and the file they come from, which a text gives with
/// GetTypeAssistContext. The rules are kept sorted by their key as folded to lower case, no two keys equal after
/// folding. The host that changes them with its list functions puts them in order with ACT_VerifySortOrder, sets
/// `modified` and has them written back with ACT_SaveAutoCorrect.
struct TYPEASSIST_CONTEXT
{
    /// Set once loading ran, also when no file was found.
    bool loaded = false;
    /// The rules differ from the file; only then is the file written. The engine never clears it.
    bool modified = false;
    BvnPlatform::BvnStringT fileName;
    /// Ends in a backslash.
    BvnPlatform::BvnStringT folder;
    /// One item a rule: the key and then the replacement, each as host characters of four bytes (the code unit,
    /// then its extra data) ended by a 0.
    HMEM rules = nullptr;
};

/// 1 when the file was written; 0 when the rules were not modified or writing failed.
QMKTXT_API int32_t ACT_SaveAutoCorrect(TYPEASSIST_CONTEXT* context);
/// 1 when the list had to be sorted, and the handle now holds the sorted one; 0 when it was in order already, or
/// when two keys fold alike, and then the list stays as it was.
QMKTXT_API int32_t ACT_VerifySortOrder(HMEM* list);
