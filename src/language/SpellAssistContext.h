#pragma once

#include <memory>

#include "language/HyphenationSession.h"

/// The writing tools' settings and sessions of one host state.
class SPELLASSIST_CONTEXT
{
public:
    bool enabled = false;
    /// Squiggles show in every text frame, not only in the one being edited.
    bool squigglesInAllFrames = false;
    bool hyphenationOff = false;
    /// Null once it could not be opened.
    std::unique_ptr<HyphenationSession> hyphenation;
};
