#pragma once

#include <QmkFnt/FontStyle.h>
#include <QmkFnt/Substitution.h>
#include <QmkTxt/Export.h>
#include <Windows/GlobalMemory.h>

// One glyph of a font, with its substitution and its axis settings, as the glyph panel copies and drags it.

/// The glyph as a BavinGlyph record in a new block that the caller owns; null when memory runs out.
QMKTXT_API HGLOBAL CopyGlyphInfoToHGLOBAL(const int& font, const FONTSTYLE& style,
                                          const BavinOpenType::SSubstitutionEntry& entry, const VariableAxisMap& axes);
/// The record together with a drawing of the glyph. False when the clipboard did not take them.
QMKTXT_API bool CopyGlyphInfoToClipboard(const int& font, const FONTSTYLE& style,
                                         const BavinOpenType::SSubstitutionEntry& entry, const VariableAxisMap& axes);
/// Runs a drag of the record. False only when a drag ran and ended without a drop.
QMKTXT_API bool BeginDragGlyph(const int& font, const FONTSTYLE& style, const BavinOpenType::SSubstitutionEntry& entry,
                               const VariableAxisMap& axes);
