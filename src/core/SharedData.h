#pragma once

#include <memory>
#include <optional>

#include <QmkTxt/EditMode.h>
#include <QmkTxt/StreamData.h>
#include <Windows/Types.h>

/// The switches of a SHAREDDATA, which a copy takes over as they are.
struct SharedSettings
{
    bool artistic = false;
    /// Artistic text that is laid out by the rules of paragraph text.
    bool wraps = false;
    /// It wraps only while it is edited in the uniform editing format.
    bool wrapsForEditing = false;
    /// The extents of right-to-left lines reach out by their ascent, and so does what erasing them covers.
    bool widenExtentsByAscent = false;
    /// One set of character properties serves all language categories, and no fallback font is looked for.
    bool sameLanguageCategories = false;
    bool typeAssistOff = false;
    bool showNonPrinting = false;
    bool wireFrame = false;
    EditMode editMode = EditMode::None;

    TXT_FarEastRules farEastRules;
    std::optional<TXT_Highlight> anchorHighlight;
    std::optional<TXT_Highlight> hotLinkHighlight;

    /// All that the editing of an artistic text has drawn on so far.
    RECT editingBox;
};

/// What a text shares with its paragraphs and their characters.
struct SHAREDDATA : SharedSettings
{
    /// With the default highlights.
    SHAREDDATA();

    /// Takes the source's settings but none of its attribute records.
    void CopyFrom(const SHAREDDATA& source, QmkTxt::IDuplicationContext& context);

    /// Its lines are as long as their text.
    bool IsUnwrappedArtistic() const { return artistic && !wraps; }
    bool IsVerticalText() const { return farEastRules.IsVerticalText() != 0; }

    /// The attributes that answer before those of any paragraph or character, as far as their use flags go; or null.
    TXT_Attributes* SharedAttributes() const { return overrideInForce ? editingOverride.get() : nullptr; }

    /// The text's own attributes from TXT_StreamData, or null. The text tool makes its override from them.
    std::unique_ptr<TXT_Attributes> ownAttributes;
    /// Made when editing first needs it, and kept.
    std::unique_ptr<TXT_Attributes> editingOverride;
    bool overrideInForce = false;
};
