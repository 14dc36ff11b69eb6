#pragma once

#include <QmkTxt/Export.h>

#include <cstdint>

// The user's settings of spell assist and of the editing dialog. They live in "BavinTxt.ini" in the profile's
// configuration folder, as it was at the first access. Each writer answers whether the value reached the file.

/// Where misspelled words are marked.
enum class SA_ERROR_VISIBILITY_TYPE : int32_t
{
    AllFrames = 1,
    EditedFrame = 2
};

QMKTXT_API bool TXTINIWriteSAEnabled(bool enabled);
QMKTXT_API bool TXTINIWriteSAVisibility(SA_ERROR_VISIBILITY_TYPE visibility);
QMKTXT_API bool TXTINIWriteSACorrectsToTypeAssist(bool on);
QMKTXT_API bool TXTINIWriteSAMaxSuggestions(int32_t count);
QMKTXT_API bool TXTINIWriteSAShowIgnoreMarkup(bool on);

QMKTXT_API bool TXTINIGetEditDialogShowToolbar(bool defaultValue);
QMKTXT_API bool TXTINIWriteEditDialogShowToolbar(bool on);
QMKTXT_API bool TXTINIGetEditDialogShowFonts(bool defaultValue);
QMKTXT_API bool TXTINIWriteEditDialogShowFonts(bool on);
