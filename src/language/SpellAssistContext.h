#pragma once

#include <memory>

#include "language/HyphenationSession.h"

/// The writing tools' settings and sessions of one host state.
class SPELLASSIST_CONTEXT
{
public:
    bool hyphenationOff = false;
    /// Null once it could not be opened.
    std::unique_ptr<HyphenationSession> hyphenation;
};
