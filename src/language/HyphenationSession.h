#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <BvnCharacter/GlbChar.h>
#include <BvnWritingTools/WritingTools.h>

/// Asks the writing tools where words may be split, one word at a time. The texts of one engine state share their
/// session; one that uses it from several threads holds a `WritingToolsUse` from its opening to the last answer read.
class HyphenationSession
{
public:
    /// Starts in the user's default language, not yet open.
    HyphenationSession();

    bool IsReady() const { return m_ready; }
    /// Whether the library has a hyphenator; remembered once it had.
    bool IsAvailable();
    /// True when the session is ready. A language of 0 stands for the one the session has.
    bool Open(CGlbLang language);
    /// Empties the positions and leaves the session not ready.
    void Close();

    /// The word ends in a null character. False when there is no answer.
    bool Hyphenate(const CGlbChar* word, CGlbLang language);
    /// Of the last answer: the most characters, up to `limit`, that may stand before a hyphen. 0 for none.
    int32_t LastBreakUpTo(int32_t limit) const;

    /// Installs a missing language on demand, after the user agreed. True when the language can be used then.
    bool InstallLanguage(CGlbLang language);

    /// The line breaker's own positions in the word at hand, emptied when the language changes.
    std::vector<int32_t>& BreakPositions() { return m_breakPositions; }

private:
    /// Opens the session again for a word of another language. False, with the old language kept, when it cannot.
    bool SwitchTo(WritingTools::LanguageCode code);

    /// The most entries the hyphenator gives for one word.
    static constexpr size_t kMaxAnswerEntries = 300;

    WritingTools::LanguageCode m_base = 0;
    WritingTools::LanguageCode m_code = 0;
    /// What the session told the hyphenator to select; another session may have changed it since.
    WritingTools::LanguageCode m_selected = 0;
    bool m_available = false;
    bool m_ready = false;
    std::vector<int32_t> m_breakPositions;
    /// Each holds a position above its lowest bit.
    std::array<uint16_t, kMaxAnswerEntries> m_output{};
};
