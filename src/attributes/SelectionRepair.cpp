// What follows a change of attributes: the selection keeps the same text when a bullet comes or goes, bottom-aligned
// frames keep spacing in percent, and text on a path keeps its place when its direction turns.

#include <algorithm>

#include <QmkTxt/FittedText.h>

#include "attributes/RangeSetting.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/LineArray.h"
#include "format/fitpath/FitToPathImp.h"

using namespace QmkTxt;

namespace {

/// Where a text on an open path is anchored, as a direction change turns it round.
enum class PathAlignment : int32_t
{
    // The numbers are compared with the alignment stored in the fit-to-path data, so they must
    // keep these values.
    Start = 0,
    Left = 1,
    End = 2,
};

// Stops at the first bottom-aligned frame; a text without frames answers false.
bool AnyFrameAlignedToBottom(const TextImp& text)
{
    for (int32_t i = 0; i < text.NumFrames(); ++i) {
        if (text.Frame(i).GetVJustify() == TXT_VJustify::Bottom)
            return true;
    }
    return false;
}

// Sets the fixed end and then writes the movable end back from a copy read beforehand, so that
// only the fixed end moves.
void MoveFixedPoint(SELECTION& selection, CharIndex point)
{
    const CharIndex movable = selection.GetMovableSelectionPoint();
    selection.SetFixedSelectionPoint(point);
    selection.SetMovableSelectionPoint(movable);
    selection.SetSelectedNext(false);
}

// The fixed end needs no rescue here, as only the movable end is written.
void MoveMovablePoint(SELECTION& selection, CharIndex point)
{
    selection.SetMovableSelectionPoint(point);
    selection.SetSelectedNext(false);
}

} // namespace

// The bullet flags describe the paragraphs before the change. They are compared with the text as
// it stands now, so this must run after the bullets have been updated.
void TextImp::FixTextSelection(int32_t first, bool firstHadBullet, int32_t last, bool lastHadBullet,
                               int32_t selectionStart, bool startHadBullet, int32_t selectionEnd, bool endHadBullet)
{
    // In these two modes the ends are checked against the first and last paragraph given; in other
    // modes, against the paragraphs where the selection starts and ends.
    if (GetEditMode() == EditMode::TextTool || GetEditMode() == EditMode::Uniform)
        FixTextSelection_I(first, firstHadBullet, last, lastHadBullet);
    else
        FixTextSelection_I(selectionStart, startHadBullet, selectionEnd, endHadBullet);
}

// Shifts each end by one character when its paragraph gained or lost a bullet. The earlier end
// goes with the start paragraph and the later end with the end paragraph, whichever of them is the
// fixed one.
void TextImp::FixTextSelection_I(int32_t start, bool startHadBullet, int32_t end, bool endHadBullet)
{
    SELECTION& selection = m_stream->selection;
    const bool caret = selection.IsSelectionEmpty();
    const bool fixedIsEarlier = selection.GetFixedSelectionPoint() < selection.GetMovableSelectionPoint();

    if (const bool startHasBullet = HasBulletAt(*this, start); startHasBullet != startHadBullet) {
        CharIndex earlier =
            caret || !fixedIsEarlier ? selection.GetMovableSelectionPoint() : selection.GetFixedSelectionPoint();
        // With a new bullet, character 0 becomes 1; with a bullet gone, 5 becomes 4 and 0 stays 0.
        // A negative index is left as it is.
        if (startHasBullet && earlier.character >= 0)
            ++earlier.character;
        else if (!startHasBullet && earlier.character >= 1)
            --earlier.character;
        // A caret has one position, so it is set once and the end paragraph is not looked at;
        // otherwise it could shift twice.
        if (caret) {
            selection.SetSelection(earlier.paragraph, std::max(earlier.character, 0));
            selection.SetSelectedNext(false);
            return;
        }
        if (fixedIsEarlier)
            MoveFixedPoint(selection, earlier);
        else
            MoveMovablePoint(selection, earlier);
    } else if (caret) {
        // The start paragraph kept its bullet state, so the caret is already right.
        return;
    }

    // When start and end are the same paragraph, this step moves the later end by the same one
    // character as the earlier end, and the selected text stays the same.
    if (const bool endHasBullet = HasBulletAt(*this, end); endHasBullet != endHadBullet) {
        const bool movableIsLater = !(selection.GetMovableSelectionPoint() < selection.GetFixedSelectionPoint());
        CharIndex later = movableIsLater ? selection.GetMovableSelectionPoint() : selection.GetFixedSelectionPoint();
        // In a paragraph of 10 characters a new bullet moves index 9 to 10, but an index of 10
        // stays, so the end never passes the paragraph's count.
        if (endHasBullet && later.character < NumCharacters(end))
            ++later.character;
        else if (!endHasBullet && later.character >= 1)
            --later.character;
        if (movableIsLater)
            MoveMovablePoint(selection, later);
        else
            MoveFixedPoint(selection, later);
    }
}

void TextImp::EnforceBottomAlignUsesPercentOfCharsSpacingOnly()
{
    // Reading the whole text costs more than asking the frames.
    if (!AnyFrameAlignedToBottom(*this))
        return;
    TXT_Attributes current;
    if (!GetTextAttributes(current, false))
        return;
    // Until the text is laid out again, its first frame speaks for the frames.
    const TXT_VJustify vertical = NumLines() > 0 ? current.GetVJustify() : Frame(0).GetVJustify();
    // Spacing that already goes by character height needs no change, which also keeps a repeated
    // call from setting the attributes again.
    if (vertical != TXT_VJustify::Bottom || current.GetSpacingMethod() == TXT_SpacingMethod::CharacterHeight)
        return;

    // Only the four spacing uses are switched on here, so that the change is about spacing and
    // carries no other paragraph value along.
    TXT_Attributes spacing;
    spacing.SetSpacingToDefaults();
    spacing.SetParagraphUseFlags({ParagraphUse::InterLineSpacing, ParagraphUse::BeforeParaSpacing,
                                  ParagraphUse::AfterParaSpacing, ParagraphUse::SpacingMethod},
                                 true);
    // The range runs from the first character to the end of the last paragraph, whatever is
    // selected.
    const int32_t last = NumParagraphs() - 1;
    SetTextAttributes(spacing, CharRange(0, 0, last, NumCharacters(last)));
}

// Compares the record's direction with the paragraph's present one, so it has to run before the
// record is merged into the paragraph.
void TextImp::ChangePathAlignmentForSetRTLDirection(const TXT_Attributes& record, int32_t paragraph)
{
    if (!record.UseDirection() || paragraph < 0 || paragraph >= NumParagraphs())
        return;
    // The frame is found through the line that holds the paragraph's first character; a paragraph
    // without a line has no frame to adjust yet.
    const int32_t line = CurrentLine(CharIndex(paragraph, 0), LineScope::All);
    if (line < 0 || record.GetRTL() == _Paragraph(paragraph).GetAttributes().GetRTL())
        return;
    const int32_t frame = _Line(line).GetFrameIndex();
    if (frame < 0 || frame >= NumFrames())
        return;
    // Only text on an open path is turned round; a closed path keeps its alignment.
    const FITTED_TEXT_PARAMETERS* fitted = Frame(frame).GetFittedTextParamters();
    if (!fitted || fitted->closed)
        return;

    const FrameID id = GetFrameID(frame);
    std::optional<FITTEXTDATA> data = ImpFitToPath().GetFittedTextParameters(id);
    if (!data)
        return;
    // Text that ran from the start of the path now runs from its end, and the other way round.
    const auto alignment = static_cast<PathAlignment>(data->alignment);
    // Start and Left become End, and End becomes Left. Turning twice therefore brings Start back
    // as Left. Other alignments keep both their value and their distance.
    if (alignment == PathAlignment::Start || alignment == PathAlignment::Left || alignment == PathAlignment::End) {
        data->alignment =
            static_cast<int32_t>(alignment == PathAlignment::End ? PathAlignment::Left : PathAlignment::End);
        // The old distance was measured for the old anchor, so it is dropped.
        data->distance = 0;
    }
    ImpFitToPath().SetFittedTextParameters(&*data, id);
}
