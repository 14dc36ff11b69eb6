#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <BvnCharacter/GlbLang.h>
#include <QmkTxt/Attributes.h>
#include <QmkTxt/Selection.h>
#include <Windows/Types.h>

struct __DVXDC;

/// A selection that was put aside, with the insert attributes that were pending at the time.
struct SavedSelection
{
    SELECTION selection;
    std::unique_ptr<TXT_Attributes> insertAttributes;
};

/// Where a text stream that a player hands the text stands. Only the import port's calls set and clear it.
struct ImportStreamState
{
    /// Formatting is suspended meanwhile.
    bool open = false;
    /// The stream began the edit session, and ends it.
    bool startedEdit = false;
    /// There was text before the insertion point.
    bool textBefore = false;
    /// There was text after it, which was split off.
    bool textAfter = false;
    /// The next paragraph is the stream's first.
    bool firstParagraph = false;
    /// A stream warns of a limit once.
    bool warningShown = false;
    /// The text holds all the paragraphs it may: the rest of the stream is dropped.
    bool paragraphLimitReached = false;
    bool typeAssistWasOn = false;
    /// Where the stream began.
    QmkTxt::CharIndex insertionPoint{QmkTxt::kNoIndex, QmkTxt::kNoIndex};
};

/// The state of a text's editing and formatting.
struct STREAMINFO
{
    /// What every edit leaves behind.
    void MarkChanged() { changed = changedForWritingTools = insertAttributesStale = true; }

    // Changes
    bool changed = false;
    bool changedForWritingTools = false;
    /// The attributes at the caret may no longer be those that the host last read.
    bool insertAttributesStale = true;
    /// A font was replaced by another when the text was loaded.
    bool nonTrivialFontMapping = false;

    // Options that are saved with the text; see TXT_StreamData.
    bool originOnBaseline = true;
    bool showFrameBorders = true;
    std::array<int8_t, 2> hostState{3, 0};

    // Layout
    bool formattingSuspended = false;
    int32_t lastValidLine = QmkTxt::kNoIndex;
    bool outlineBoxValid = false;
    RECT outlineBox;
    /// Carries from one line's redraw to the next within a formatting pass.
    bool lastRedrawVisible = false;

    // The selection
    SELECTION selection;
    std::vector<SavedSelection> savedSelections;
    bool dragArmed = false;
    SELECTION dropCaret;
    int32_t editFrame = 0;
    /// The frame whose characters are edited one by one; an edit begun without a frame works in the first.
    int32_t EditedFrame() const { return std::max(editFrame, 0); }
    /// The new movable point while a change of the selection is drawn, for the fields.
    QmkTxt::CharIndex pendingSelection{QmkTxt::kNoIndex, QmkTxt::kNoIndex};

    // The editing event in progress
    /// Null outside one.
    __DVXDC* eventDC = nullptr;
    /// As it was when the event began; all -1 when none.
    QmkTxt::CharRange eventStartSelection{QmkTxt::kNoIndex, QmkTxt::kNoIndex, QmkTxt::kNoIndex, QmkTxt::kNoIndex};

    // Typing
    /// The next character takes `insertAttributes`.
    bool insertAttributesPending = false;
    TXT_Attributes insertAttributes;
    CGlbLang inputLanguage;
    bool keyboardChanged = false;
    bool keyboardFollowsLanguage = false;
    /// The latest recorded edit was typing, so idle spell assist passes over the caret's word.
    bool typing = false;
    bool pasting = false;
    ImportStreamState importStream;

    // Local undo
    bool localUndoEnabled = false;
    int32_t localUndoSuspensions = 0;
    int32_t maxLocalUndoRecords = 0;
};
