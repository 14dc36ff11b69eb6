#pragma once

// How the engine loads, orders and lets go of the type-assist rules. What a host may do with them is public.

#include <cstdint>

#include <BvnCharacter/GlbChar.h>
#include <QmkTxt/TypeAssistRules.h>

/// Always 1: a file that is missing or cannot be read leaves the context without rules.
int32_t ACT_LoadAutoCorrect(TYPEASSIST_CONTEXT* context, const char16_t* path);
/// 0 when a key equal after folding is there, or the list cannot be changed.
int32_t ACT_InsertRule(HMEM list, const CGlbChar* key, const CGlbChar* replacement);
/// 1 when every item of an older list was converted, and the handle now holds the converted one.
int32_t ACT_ConvertLegacyRules(HMEM* list);
/// Lets go of the rules; the context counts as not loaded. Always 1.
int32_t ACT_FreeContext(TYPEASSIST_CONTEXT* context);
/// The key as it is compared: its first characters of plain ASCII in lower case, written into `folded`.
void ACT_LowerKey(const CGlbChar* key, CGlbChar* folded);
