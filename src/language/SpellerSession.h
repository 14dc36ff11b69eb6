#pragma once

#include <cstdint>

#include <BvnCharacter/GlbChar.h>
#include <BvnCharacter/GlbLang.h>
#include <BvnWritingTools/WritingTools.h>

/// What a check says of a word.
namespace SpellerVerdict {
inline constexpr int32_t Accepted = 0;
inline constexpr int32_t Misspelled = 2;
/// Known, but with other capitals.
inline constexpr int32_t WrongCapitals = 3;
/// The same as the word before it.
inline constexpr int32_t Repeated = 4;
} // namespace SpellerVerdict

/// The speller with one language selected. A new session is closed.
class SpellerSession
{
public:
    bool IsOpen() const { return m_open; }
    WritingTools::LanguageCode GetLanguage() const { return m_language; }

    /// Answers whether the session is open afterwards; it is not without a converter and a speller.
    bool Open(WritingTools::LanguageCode language);
    /// Always true.
    bool Close();

    /// Checks the word that starts at *start characters into the 0-terminated text (the word before it, when there is
    /// one, comes first). *start moves to the word the verdict is on, a `SpellerVerdict`. 0 when the check ran, 1 when
    /// it failed; a failed check after the session opened leaves the word accepted.
    int32_t CheckWord(const CGlbChar* text, int32_t* verdict, uint16_t* start, CGlbLang language, bool ansi);
    /// True when the speller took the word into the user's dictionary. *disable tells that spell assist must stop
    /// because the language cannot be used.
    bool AddWord(const CGlbChar* word, bool* disable, CGlbLang language);
    /// The alternatives, back to back and each 0-terminated, in a list that lives until the next call. 0 on success,
    /// 1 on failure.
    int32_t GetAlternates(const CGlbChar* word, const CGlbChar** list, int32_t* count, int32_t* maxLength,
                          bool* disable, CGlbLang language);

private:
    /// Opens the session for the language unless it is open for it.
    bool OpenFor(CGlbLang language);
    /// Converts at most `most` of the speller's answers into the list; answers how many it took.
    int32_t TakeAlternatives(const char16_t* answers, int32_t most) const;

    bool m_open = false;
    WritingTools::LanguageCode m_language = 0;
};
