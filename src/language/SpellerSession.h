#pragma once

#include <cstdint>

#include <BvnCharacter/GlbChar.h>
#include <BvnCharacter/GlbLang.h>
#include <BvnWritingTools/WritingTools.h>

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
    /// one, comes first). *start moves to the word the verdict is on. 0 when the check ran, 1 when it failed.
    int32_t CheckWord(const CGlbChar* text, int32_t* verdict, uint16_t* start, CGlbLang language, bool ansi);
    /// True when the speller took the word into the user's dictionary. *disable tells that spell assist must stop
    /// because the language cannot be used.
    bool AddWord(const CGlbChar* word, bool* disable, CGlbLang language);
    /// The alternatives, back to back and each 0-terminated, in a list that lives until the next call. 0 on success,
    /// 1 on failure.
    int32_t GetAlternates(const CGlbChar* word, const CGlbChar** list, int32_t* count, int32_t* maxLength,
                          bool* disable, CGlbLang language);

private:
    bool m_open = false;
    WritingTools::LanguageCode m_language = 0;
};
