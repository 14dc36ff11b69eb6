/*
 * Sets up a text with one empty paragraph and gives tests short ways to fill its character array.
 * Type appends through Insert, and GiveOwnEntry can then part a character from the entry it was
 * inserted with.
 */
#pragma once

#include "support/TextTest.h"

inline constexpr CGlbLang kEnglish("ENU");
inline constexpr CGlbLang kJapanese("JPN");
inline constexpr CGlbLang kArabic("ARA");

/// One empty paragraph, whose character array the test drives directly.
class BareParagraphTest : public TextTest
{
protected:
    CHARACTER& Insert(int32_t index, const CharInsertion& insertion)
    {
        EXPECT_TRUE(m_chars.InsertChar(index, m_attrs, insertion));
        return m_chars.GetAt(index);
    }

    CHARACTER& Type(char32_t code, CGlbLang language = kEnglish, CharKind kind = CharKind::Plain)
    {
        return Insert(m_chars.GetCount(), {.code = CGlbChar(code), .kind = kind, .language = language});
    }

    /// Moves the character to a new entry that holds nothing but its language.
    CHARINFO& GiveOwnEntry(CHARACTER& character, CGlbLang language = kEnglish)
    {
        auto entry = std::make_unique<CHARINFO>();
        entry->refCount = 1;
        entry->SetUseLangID(true);
        entry->SetGlbLang(language);
        const int32_t index = m_chars.AddCharInfo(std::move(entry));
        // The old index is read from the character here, so this must come before the new one is
        // stored; otherwise the new entry would be released.
        m_chars.ReleaseCharInfo(character.GetStyleIndex());
        character.SetStyleIndex(index);
        m_chars.ClearRunEnds();
        return character.GetOwnEntry();
    }

    // Each reference is reached through one declared above it, so the order matters.
    TextImp& m_text = ParagraphText({u""});
    PARAGRAPH& m_paragraph = m_text._Paragraph(0);
    CHARACTERARRAY& m_chars = m_paragraph.Characters();
    TXT_Attributes& m_attrs = m_paragraph.GetAttributes();
};
