#pragma once

#include <memory>

#include <QmkTxt/FarEastRules.h>
#include <QmkTxt/UndoAPI.h>

#include "core/FrameArray.h"
#include "core/LevelList.h"
#include "core/ParagraphArray.h"
#include "format/LineArray.h"

/// Everything that describes a text's content, apart from the text. The members go in reverse order: the paragraphs
/// before the lists they are numbered in, and the shared record that they refer to last.
struct TEXTUNDO
{
    /// What the paragraphs refer to in place of the text's own record; null for a text without paragraphs.
    std::shared_ptr<SHAREDDATA> shared;
    std::unique_ptr<QmkTxt::LEVELLISTARRAY> levelLists;
    std::unique_ptr<PARAGRAPHARRAY> paragraphs;
    TXT_FarEastRules farEastRules;
    std::unique_ptr<LINEARRAY> lines;
    std::unique_ptr<FRAMEARRAY> frames;

    bool IsComplete() const { return levelLists && paragraphs && lines && frames; }
};
