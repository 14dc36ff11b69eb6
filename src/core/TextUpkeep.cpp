/*
 * Keeps what hangs on a text in step when its paragraphs, styles or shared data change.
 * BroadcastSharedData hands the current shared data to the paragraphs and the local undo, and
 * Cleanup, Validate and SwapTextContents go through it, so that none of them leaves a paragraph on
 * data of another text. The style methods walk the paragraphs, and the frames too for the style
 * cache.
 */
#include <algorithm>

#include "clipboard/FieldImp.h"
#include "core/LevelList.h"
#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "edit/UndoImp.h"
#include "format/Line.h"

using namespace QmkTxt;

void TextImp::BroadcastSharedData()
{
    for (PARAGRAPH& paragraph : m_paragraphs->All())
        paragraph.SetSharedData(*m_shared);
    m_undo->BroadcastSharedDataToLocalUndo();
}

void TextImp::Cleanup()
{
    for (PARAGRAPH& paragraph : m_paragraphs->All())
        paragraph.CleanupCharacterStyles(true);
    BroadcastSharedData();
    if (m_field->HasField())
        m_field->FixEmptyPlaceholders();
}

// True only when paragraphs were removed, which happens to artistic text with two or more.
bool TextImp::Validate()
{
    BroadcastSharedData();
    if (!IsArtisticText() || NumParagraphs() < 2)
        return false;

    m_paragraphs->RemoveRange(1, NumParagraphs() - 1);
    if (GetEditMode() != EditMode::None) {
        const auto inFirstParagraph = [&](CharIndex point) {
            // With 3 characters in paragraph 0, a point at paragraph 2, character 5 becomes
            // paragraph 0, character 3.
            return CharIndex(std::min(point.paragraph, 0), std::min(point.character, NumCharacters(0)));
        };
        SELECTION& selection = m_stream->selection;
        selection.SetSelection(
            CharRange(inFirstParagraph(selection.GetSelectionStart()), inFirstParagraph(selection.GetSelectionEnd())));
    }
    SetRebreak(0, REBREAKTYPE::RebreakAll);
    return true;
}

void TextImp::SimplifyCharacterStyles()
{
    for (PARAGRAPH& paragraph : m_paragraphs->All())
        paragraph.Characters().SimplifyCharacterStyles(&paragraph.GetAttributes().GetCharacterStyle(),
                                                       paragraph.GetAttributes());
}

void TextImp::UpdateStyleCache()
{
    for (PARAGRAPH& paragraph : m_paragraphs->All()) {
        paragraph.RebuildStyles();
        paragraph.UpdateCharacterStyleCache();
    }
    for (const auto& frame : m_frames)
        frame->UpdateSubstyleCache();
}

void TextImp::SwapTextContents(Text& otherText, bool keepRecords)
{
    TextImp& other = From(otherText);
    SetRebreak(0, REBREAKTYPE::RebreakAll);
    other.SetRebreak(0, REBREAKTYPE::RebreakAll);

    m_levelLists->SwapContents(*other.m_levelLists);
    m_paragraphs->SwapContents(*other.m_paragraphs);
    if (!keepRecords) {
        m_stream.swap(other.m_stream);
        m_shared.swap(other.m_shared);
    }
    // Needed either way: with `keepRecords` the paragraphs change texts while the shared data
    // stay, and without it the shared data move while each undo stays.
    BroadcastSharedData();
    other.BroadcastSharedData();
}
