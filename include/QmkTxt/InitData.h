#pragma once

#include <cstdint>

#include <QmkTxt/HostCallback.h>

class WStyleList;

/// What a host tells the engine when it starts it.
struct TEXTINITDATA
{
    /// The fewest characters that a wrapped line holds.
    int32_t minLineChars = 0;
    /// The sides of the markers on characters, in pixels: while their nodes are edited, and in the other modes.
    int32_t nodeEditMarkerSize = 0;
    int32_t markerSize = 0;

    /// May be null.
    TXT_HostCallback callback = nullptr;
    /// May be null.
    const IBavinCmn_Doc* document = nullptr;
    /// Null asks the engine to make a list, which it then enters here and owns until it is shut down.
    WStyleList* styleList = nullptr;
    /// The host has undo and redo of its own.
    bool hostHasUndo = false;
};
