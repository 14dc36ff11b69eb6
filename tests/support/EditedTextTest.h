#pragma once

#include <gmock/gmock.h>

#include "edit/UndoImp.h"
#include "support/TextTest.h"

/// Texts edited with the text tool, with local undo on, and their selection set directly.
class EditedTextTest : public TextTest
{
protected:
    TextImp& Edited(Paragraphs paragraphs)
    {
        TextImp& text = ParagraphText(paragraphs);
        EXPECT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
        text.ImpUndo().EnableLocalUndo(true);
        return text;
    }

    static void Select(TextImp& text, QmkTxt::CharIndex from, QmkTxt::CharIndex to)
    {
        text.GetStreamInfo().selection.SetSelection(QmkTxt::CharRange(from, to));
    }
};
