#pragma once

#include <cstdint>

#include <BvnCharacter/GlbChar.h>
#include <BvnCharacter/GlbLang.h>
#include <BvnPlatform/String.h>

class UndoImp;

// Corrections while typing that are not tied to one paragraph.

/// Records the paragraph before a correction changes it, as a type-assist step that may join the typing's.
void RecordTypeAssistUndo(UndoImp* undo, int32_t paragraphIndex);

bool IsTypographicSingleQuote(const CGlbChar& ch);
bool IsTypographicDoubleQuote(const CGlbChar& ch);
bool IsTypographicQuote(const CGlbChar& ch);
/// White space in the host's classes, not the C locale's.
bool IsTypeAssistWhiteSpace(const CGlbChar& ch);

/// Looks for a rule for the last word of `text`, which may start with the word before it and its spaces
/// (`prefixLength` characters). On entry *start is that length and *length that of the last word; when a rule is
/// found they give the part to replace and `replacement` holds its 0-terminated replacement.
bool LookupTypeAssistReplacement(const CGlbChar* text, CGlbChar* replacement, uint16_t* start, uint16_t* length,
                                 CGlbLang language, int32_t prefixLength);
/// True when the text already holds the replacement at that part.
bool IsReplacementInPlace(BvnPlatform::BvnStringT text, BvnPlatform::BvnStringT replacement, uint16_t start,
                          uint16_t length);
/// True when the writing tools took the rule into the user's list for the language.
bool AddWritingToolsTypeAssistRule(const CGlbChar* wrong, const CGlbChar* replacement, CGlbLang language);
