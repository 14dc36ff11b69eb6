// Showing the host the formatting of a text, paragraph by paragraph, and taking its changes.

#include <limits>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/LineArray.h"

using namespace QmkTxt;

namespace {

/// How a walk over frames marks: the node selection counts only in a walk over what is being edited.
EditMode MarkingFor(const TextImp& text, const FrameScope& frames)
{
    return frames ? EditMode::None : text.GetEditMode();
}

// No range means that there is nothing to visit; the walks then answer true without calling the
// host.
std::optional<OperatingRange> RangeToVisit(TextImp& text, const FrameScope& frames)
{
    return text.GetOperatingCharacterRange(frames, {.lastFrameIsEnd = true, .fallBack = false});
}

// Relies on the marks that SelectAppropriateChars sets, so it must run after that. With 12 of 12
// characters marked the walk goes over whole entries; with 5 of 12 it goes over the marked
// characters. A count of 0 on both sides gives whole entries too.
WalkOver WalkFor(const PARAGRAPH& paragraph)
{
    return paragraph.CountMarkedChars() == paragraph.NumCharacters() ? WalkOver::Entries : WalkOver::MarkedCharacters;
}

/// Takes what the host gives a paragraph, and brings its first character in step.
bool TakeParagraphChanges(PARAGRAPH& paragraph, StyleAttributesCallback onStyle, void* context)
{
    // The host reads the paragraph's present style and fills in a separate record, of which only
    // the enabled attributes are merged. They are taken even when the host answers 0 to stop.
    TXT_Attributes changes;
    const bool goOn = onStyle(paragraph.GetLegacyStyle(), &changes, context) != 0;
    if (changes.AnyAttrsEnabled())
        paragraph.MergeAttributes(changes);
    // The drop cap and the bullet are brought up to date after the merge, so that they follow the
    // new settings and not the old ones.
    if (changes.UseDropCap() || changes.UseDropCapOn())
        paragraph.UpdateDropCapChar();
    if (changes.UseLevelListStyle() || changes.UseLevelOn())
        paragraph.UpdateBulletCharacter(false);
    // Otherwise the pass over the characters shapes the paragraph anew.
    if (!goOn && changes.AnyAttrsEnabled())
        paragraph.ShapeRange(0, kNoIndex);
    return goOn;
}

} // namespace

// Walks over all the paragraphs regardless of any selection, so it marks nothing and goes over
// whole entries. `onStyle` may be null, and only its answer can make the result false.
bool TextImp::Enumerate(void* context, StyleCallback onStyle, AttributesCallback onAttributes, bool cleanUp)
{
    for (int32_t index = 0; index < NumParagraphs(); ++index) {
        PARAGRAPH& paragraph = _Paragraph(index);
        // Tidying comes before the callbacks, so that the host is shown the entries as they remain
        // afterwards.
        if (cleanUp)
            paragraph.CleanupCharacterStyles(/*trim=*/true);
        if (onStyle && !onStyle(paragraph.GetLegacyStyle(), context))
            return false;
        paragraph.Characters().EnumerateAttributes(onAttributes, context, WalkOver::Entries);
    }
    return true;
}

bool TextImp::EnumerateStyles(StyleCallback callback, void* context)
{
    return EnumerateStyles(callback, context, FrameScope());
}

bool TextImp::EnumerateStyles(StyleCallback callback, void* context, FrameID from, FrameID to)
{
    return EnumerateStyles(callback, context, ScopeOf(from, to));
}

// The other overloads end up here, an empty scope standing for what is being edited. The callback
// is called without a null test, and the last paragraph of the range is included.
bool TextImp::EnumerateStyles(StyleCallback callback, void* context, const FrameScope& frames)
{
    const std::optional<OperatingRange> range = RangeToVisit(*this, frames);
    if (!range)
        return true;
    for (int32_t index = range->start.paragraph; index <= range->end.paragraph; ++index) {
        if (!callback(_Paragraph(index).GetLegacyStyle(), context))
            return false;
    }
    return true;
}

bool TextImp::EnumerateAttributes(void* context, StyleCallback onStyle, AttributesCallback onAttributes)
{
    return EnumerateAttributes(context, onStyle, onAttributes, FrameScope());
}

bool TextImp::EnumerateAttributes(void* context, StyleCallback onStyle, AttributesCallback onAttributes,
                                  FrameID from, FrameID to)
{
    return EnumerateAttributes(context, onStyle, onAttributes, ScopeOf(from, to));
}

bool TextImp::EnumerateAttributes(void* context, StyleCallback onStyle, AttributesCallback onAttributes,
                                  const FrameScope& frames)
{
    const std::optional<OperatingRange> range = RangeToVisit(*this, frames);
    if (!range)
        return true;
    const EditMode marking = MarkingFor(*this, frames);
    for (int32_t index = range->start.paragraph; index <= range->end.paragraph; ++index) {
        PARAGRAPH& paragraph = _Paragraph(index);
        // The marks have to be set for each paragraph before WalkFor counts them further down;
        // otherwise the count would come from whatever was marked earlier.
        SelectAppropriateChars(index, *range, marking);
        paragraph.CleanupCharacterStyles(/*trim=*/true);
        if (onStyle && !onStyle(paragraph.GetLegacyStyle(), context))
            return false;
        paragraph.Characters().EnumerateAttributes(onAttributes, context, WalkFor(paragraph));
    }
    return true;
}

bool TextImp::EnumerateAndModifyAttributes(void* context, StyleAttributesCallback onStyle,
                                           ModifyAttributesCallback onModify)
{
    return EnumerateAndModifyAttributes(context, onStyle, onModify, FrameScope());
}

bool TextImp::EnumerateAndModifyAttributes(void* context, StyleAttributesCallback onStyle,
                                           ModifyAttributesCallback onModify, FrameID from, FrameID to)
{
    return EnumerateAndModifyAttributes(context, onStyle, onModify, ScopeOf(from, to));
}

bool TextImp::EnumerateAndModifyAttributes(void* context, StyleAttributesCallback onStyle,
                                           ModifyAttributesCallback onModify, const FrameScope& frames)
{
    const std::optional<OperatingRange> range = RangeToVisit(*this, frames);
    if (!range)
        return true;
    const EditMode marking = MarkingFor(*this, frames);
    // A stop by the host ends the loop but does not return at once: the paragraphs changed up to
    // then still need their lines broken anew below.
    bool walked = true;
    for (int32_t index = range->start.paragraph; walked && index <= range->end.paragraph; ++index) {
        PARAGRAPH& paragraph = _Paragraph(index);
        SelectAppropriateChars(index, *range, marking);
        // Settled before the host's paragraph changes are taken, so that an update of the bullet
        // or the drop cap has no influence on which characters are walked.
        const WalkOver walk = WalkFor(paragraph);
        paragraph.CleanupCharacterStyles(/*trim=*/true);
        // The paragraph's changes go first and the characters follow. When the host stops at the
        // paragraph, its characters are not offered, which is why TakeParagraphChanges then does
        // the shaping itself.
        walked = (!onStyle || TakeParagraphChanges(paragraph, onStyle, context)) &&
                 paragraph.Characters().EnumerateAndModifyAttributes(onModify, context, walk);
    }
    // Any paragraph of the range may have changed, not just the first.
    SetRebreakForParagraphs(range->start.paragraph, range->end.paragraph);
    return walked;
}

// Marks every line from the one with the first paragraph's start to the one with the last
// paragraph's end. The largest integer serves as a character index that lies past any real one, so
// the paragraph's length need not be looked up.
void TextImp::SetRebreakForParagraphs(int32_t first, int32_t last)
{
    const int32_t count = m_lines->Count();
    const int32_t from = CurrentLine({first, 0}, LineScope::All);
    const int32_t to = from < 0 ? kNoIndex : CurrentLine({last, std::numeric_limits<int32_t>::max()}, LineScope::All);
    for (int32_t line = std::max(from, 0); line < (to < 0 ? count : to + 1); ++line)
        SetRebreak(line, REBREAKTYPE::Rebreak);
}

// Calls `onParagraph`, then goes over the characters, then calls `onAfter`, for each paragraph of
// the text. The first refusal ends everything with false.
bool TextImp::EnumerateCharacters(void* context, ParagraphCallback onParagraph, AfterParagraphCallback onAfter,
                                  CharacterCallback onCharacter, AttributesCallback onAttributes, bool withParagraph)
{
    for (int32_t index = 0; index < NumParagraphs(); ++index) {
        PARAGRAPH& paragraph = _Paragraph(index);
        const CHARACTERARRAY& chars = paragraph.Characters();
        // The paragraph's language comes from the sentinel of its character array, which is there
        // even when the paragraph has no other characters.
        bool goOn = onParagraph(paragraph.GetLegacyStyle(), paragraph.NumCharacters(), context,
                                chars.GetSentinel().GetGlbLang()) != 0;
        const int rtlTypeNum = paragraph.GetAttributes().GetTypeNum(CharacterStyle::RTL);
        goOn = goOn && chars.EnumerateCharacters(context, onCharacter, onAttributes, rtlTypeNum, withParagraph);
        // `onAfter` is called only when the paragraph was walked to its end. A host that stops
        // earlier gets no closing call for that paragraph.
        if (!goOn || !onAfter(context))
            return false;
    }
    return true;
}
