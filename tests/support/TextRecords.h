#pragma once

#include <QmkTxt/StyleCallbacks.h>

#include "support/TextStreamHost.h"

class TextImp;
struct TEXTINFO;
namespace Styles {
class StyleSheet;
}

// What tests of whole text records hand the engine in place of a host.

/// A new legacy style made from the one that a writer was handed, as a host's archive gives it back to a reader.
void* CopyOfWrittenStyle(const void* written);

/// A font-remap callback that keeps every font, as a load does where the mapping changes nothing.
int KeepStoredFont(FONTREMAPDATA* font, void* context);

/// A text saved whole in stream version 14, each field showing its own placeholder text, as a host's save records it;
/// a refused save fails the test.
RecordedTextStream SavedAtVersion14(TEXTINFO& info, TextImp& text, const Styles::StyleSheet& sheet);
