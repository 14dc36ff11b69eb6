#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include <QmkTxt/SpellAssistMenu.h>

#include "language/HyphenationSession.h"
#include "language/SpellerSession.h"
#include "language/WordArray.h"

class TextImp;

/// What the host is told of the character at the spell-assist position.
enum class SA_CHAR_FLAG_TYPE : int32_t
{
    None = 0,
    Ignored = 1,
    Misspelled = 2,
    Questionable = 3,
    Repeated = 4,
};

/// The writing tools' settings and sessions of one host state.
class SPELLASSIST_CONTEXT
{
public:
    /// With the user's settings, a closed speller session and a hyphenation session in the default language.
    SPELLASSIST_CONTEXT();
    ~SPELLASSIST_CONTEXT();
    /// A copy has sessions and words of its own.
    SPELLASSIST_CONTEXT(const SPELLASSIST_CONTEXT& other);
    SPELLASSIST_CONTEXT& operator=(const SPELLASSIST_CONTEXT& other);

    /// Spell assist does its work: false when the settings, the host, a suspension or the writing tools stop it.
    bool enabled = false;
    /// Suspended by the text, and resumed only by it.
    bool suspended = false;
    /// Squiggles show in every text frame, not only in the one being edited.
    bool squigglesInAllFrames = false;
    int32_t maxAlternatives = 0;
    /// A replacement chosen from the menu also becomes a type-assist rule.
    bool addCorrectionsToTypeAssist = false;
    bool showIgnoredWords = false;
    bool hyphenationOff = false;

    std::unique_ptr<SpellerSession> speller;
    /// Null once it could not be opened.
    std::unique_ptr<HyphenationSession> hyphenation;

    /// The character that the menu is about; -1 when unset.
    int32_t positionParagraph = -1;
    int32_t positionCharacter = -1;
    /// The text that the position was set in. All texts of the host state share the record.
    const TextImp* positionText = nullptr;

    void SetPosition(const TextImp& text, int32_t paragraph, int32_t character);
    /// The position as (paragraph, character) when it was set in this text and still lies in it.
    std::optional<std::pair<int32_t, int32_t>> PositionIn(const TextImp& text) const;

    WORDARRAY ignoreList;
    /// Those last put into a menu or list.
    WORDARRAY alternatives;

    /// How many paragraphs the idle passes have walked through, which tells what idling costs. It stays with this
    /// record: a copy or an assignment does not carry it over.
    int64_t idleParagraphsWalked = 0;
};
