#pragma once

#include <QmkTxt/StyleCallbacks.h>

// What tests of whole text records hand the engine in place of a host.

/// A new legacy style made from the one that a writer was handed, as a host's archive gives it back to a reader.
void* CopyOfWrittenStyle(const void* written);

/// A font-remap callback that keeps every font, as a load does where the mapping changes nothing.
int KeepStoredFont(FONTREMAPDATA* font, void* context);
