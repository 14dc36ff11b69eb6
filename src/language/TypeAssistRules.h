#pragma once

#include <cstdint>

#include <BvnCharacter/GlbChar.h>
#include <BvnPlatform/String.h>
#include <BvnUtl/Memory.h>

/// The type-assist rules of one host state and the file they come from. The rules are kept sorted by their key as
/// folded to lower case, no two keys equal after folding.
struct TYPEASSIST_CONTEXT
{
    /// Set once loading ran, also when no file was found.
    bool loaded = false;
    /// The rules differ from the file; only then is the file written.
    bool modified = false;
    BvnPlatform::BvnStringT fileName;
    /// Ends in a backslash.
    BvnPlatform::BvnStringT folder;
    /// One item a rule: the key and the replacement, each 0-terminated.
    HMEM rules = nullptr;
};

/// Always 1: a file that is missing or cannot be read leaves the context without rules.
int32_t ACT_LoadAutoCorrect(TYPEASSIST_CONTEXT* context, const char16_t* path);
/// 1 when the file was written; 0 when there was nothing to write or writing failed.
int32_t ACT_SaveAutoCorrect(TYPEASSIST_CONTEXT* context);
/// 1 when the list had to be sorted, and the handle now holds the sorted one.
int32_t ACT_VerifySortOrder(HMEM* list);
/// 0 when a key equal after folding is there, or the list cannot be changed.
int32_t ACT_InsertRule(HMEM list, const CGlbChar* key, const CGlbChar* replacement);
/// 1 when every item of an older list was converted, and the handle now holds the converted one.
int32_t ACT_ConvertLegacyRules(HMEM* list);
/// Lets go of the rules; the context counts as not loaded. Always 1.
int32_t ACT_FreeContext(TYPEASSIST_CONTEXT* context);
/// The key as it is compared: its first characters of plain ASCII in lower case, written into `folded`.
void ACT_LowerKey(const CGlbChar* key, CGlbChar* folded);
