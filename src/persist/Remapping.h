#pragma once

#include <QmkTxt/StyleCallbacks.h>

class IBavinCmn_Doc;

/// What the remapping of a loaded text hands to each of its paragraphs and their characters.
struct TextRemapContext
{
    const IBavinCmn_Doc* document = nullptr;
    FontRemapCallback remapFont = nullptr;
    /// Some font of the text was replaced by another.
    bool nonTrivialMapping = false;
};
