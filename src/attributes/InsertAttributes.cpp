// A change of attributes at the caret: what is typed next takes it, and so does the caret's paragraph.

#include <algorithm>

#include "attributes/RangeSetting.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/LineArray.h"

using namespace QmkTxt;

namespace {

// Records a change of attributes on the stream's insertAttributes, which typing goes on with, and
// then on the paragraph at the start of the range. ChangeInsertAttributes drives it: a paragraph
// without text first has its record cut down to links, then the record is started or merged, then
// paints and links are taken, and only then do the paragraph and the selection change. The
// stream's insertAttributesPending decides between starting afresh and merging. Paints and links
// must come after that step, because a first change clears insertAttributes and drops them.
constexpr auto kFontPropertiesInOrder = std::to_array<FontProperty>({
    FontProperty::TypeNum,
    FontProperty::TypeSize,
    FontProperty::Weight,
    FontProperty::Italic,
    FontProperty::VariableAxes,
    FontProperty::Underline,
    FontProperty::Overline,
    FontProperty::Strikeout,
    FontProperty::Script,
    FontProperty::Effect,
});

// Turns a relative size into a fixed one: each language's size at the caret goes through the
// record's increment, and the result is marked as used, so later merges find a plain size.
void IncrementSizes(TXT_Attributes& insert, const TXT_Attributes& record, const TXT_Attributes& current)
{
    for (CGlbLang language : CharacterStyle::Languages) {
        insert.SetTypeSize(language, record.IncrementedTypeSize(current.GetTypeSize(language)));
        insert.SetUseTypeSize(language, true);
    }
}

/// The first change at the caret: what it gives, without paints or links of its own.
void StartInsertAttributes(TXT_Attributes& insert, const TXT_Attributes& record, const TXT_Attributes& current)
{
    // Nothing left over from before may survive, since the copy below is meant to be the whole
    // starting point.
    insert.Clear();
    insert.CopyFrom(record, nullptr);
    // The copy brought the record's paints and links along. TakePaintAndLinks gives the character
    // paints and links back afterwards, but only those the record uses; a frame fill is not given
    // back.
    insert.SetCharFill(nullptr, nullptr);
    insert.SetCharOutline(nullptr);
    insert.SetCharBackFill(nullptr, nullptr);
    insert.SetFrameFill(nullptr);
    insert.SetAnchor(nullptr);
    insert.SetHotLink(nullptr);
    if (record.GetUseIncrementFontSize())
        IncrementSizes(insert, record, current);
    // Runs last because it works from the attributes of insert itself, which have to hold their
    // final sizes by now.
    if (insert.UseCheckAutoOpenTypeFeature())
        insert.CheckAndApplyAutoOpenTypeFeaturesFromSelf();
}

// Changes what insert inherits, in a fixed order: the applied style first, then unlinking, then
// the reverts, so that a revert goes back to the parent that was just set.
void MergeStyles(TXT_Attributes& insert, const TXT_Attributes& record, BvnFOM::FOMStyleSheet* sheet)
{
    if (record.UseAppliedCharacterStyle()) {
        insert.SetUseAppliedCharacterStyle(true);
        const Styles::Style* applied = record.GetCharacterStyle().GetParent();
        // Another style drops the character properties that earlier changes gave; applying the
        // same style again keeps them.
        if (applied != insert.GetCharacterStyle().GetParent())
            insert.GetCharacterStyle().ClearAllProperties();
        insert.GetCharacterStyle().SetParent(applied);
        insert.ClearCharacterStyleCache();
    }
    if (record.UseUnlinkStyles() || record.UseUnlinkCharacterStyles()) {
        // Flattening changes the styles underneath the caches, so both caches are renewed with it.
        insert.MutableStyleset().Flatten();
        insert.UpdateSubstyleCache();
        insert.ClearCharacterStyleCache();
    }
    if (record.RevertToStyle())
        insert.RevertToParent(sheet);
    if (record.UseRevertToStyleProperties())
        insert.RevertToStyleProperties(record.GetRevertToStyleProperties(), sheet);
}

/// A later change at the caret adds to what the earlier ones gave.
void MergeIntoInsertAttributes(TXT_Attributes& insert, const TXT_Attributes& record, const TXT_Attributes& current,
                               BvnFOM::FOMStyleSheet* sheet)
{
    // Styles come first because they can clear properties; the record's font values, set
    // afterwards, would otherwise be lost.
    MergeStyles(insert, record, sheet);
    for (CGlbLang language : CharacterStyle::Languages) {
        // A property that the record does not use is skipped and keeps its earlier value: a bold
        // weight given first survives a later record that only sets italic.
        for (const FontProperty property : kFontPropertiesInOrder) {
            if (!record.UseFontProperty(language, property))
                continue;
            insert.SetUseFontProperty(language, property, true);
            if (property == FontProperty::TypeSize && record.GetUseIncrementFontSize()) {
                const int32_t size =
                    insert.UseTypeSize(language) ? insert.GetTypeSize(language) : current.GetTypeSize(language);
                insert.SetTypeSize(language, record.IncrementedTypeSize(size));
            } else {
                insert.CopyFontProperty(language, property, record, language);
            }
        }
    }
    insert.CopyUsedOpenTypeFeatures(record);
    // The record's automatic features join those already asked for, and are then applied once,
    // after the fonts and the explicit features are in place.
    if (record.UseCheckAutoOpenTypeFeature()) {
        for (const auto& [feature, value] : record.GetCheckAutoOpenTypeFeatures())
            insert.SetCheckAutoOpenTypeFeature(feature, value);
        insert.CheckAndApplyAutoOpenTypeFeaturesFromSelf();
    }
}

/// Moves a point past a bullet that came, or back over one that went.
int32_t PastBullet(int32_t character, bool gained)
{
    // From 3 a point goes to 4 when a bullet came and to 2 when one went; from 0 it cannot go back
    // any further.
    return gained ? character + 1 : std::max(character - 1, 0);
}

// Needed after a first change and after a merge alike, as neither leaves the record's paints and
// links in insert.
void TakePaintAndLinks(TextImp& text, const TXT_Attributes& record, bool caret)
{
    TXT_Attributes& insert = text.GetStreamInfo().insertAttributes;
    if (record.UseCharFill())
        insert.CopyCharFill(record, false, nullptr, nullptr);
    if (record.UseCharOutline())
        insert.CopyCharOutline(record, false, nullptr, nullptr);
    if (record.UseCharBackFill())
        insert.CopyCharBackFill(record, false, nullptr, nullptr);
    if (record.UseAnchor()) {
        insert.SetAnchor(record.GetAnchor());
        insert.SetUseAnchor(true);
    }
    if (record.UseHotLink()) {
        insert.SetHotLink(record.GetHotLink());
        insert.SetUseHotLink(true);
    }
    // At a caret the input language itself changes; with a selection only the language of the
    // insert attributes does.
    if (record.UseLangID()) {
        if (caret)
            text.ChangeInputLanguage(record.GetGlbLang());
        else
            text.SetLanguageOfInsertAttributes(record.GetGlbLang());
    }
    if (record.UseDirection()) {
        insert.SetUseDirection(true);
        insert.SetRTL(record.GetRTL());
    }
}

void RebreakParagraph(TextImp& text, int32_t paragraph, bool withLineAfter)
{
    const int32_t first = text.CurrentLine(CharIndex(paragraph, 0), LineScope::All);
    int32_t last = text.CurrentLine(CharIndex(paragraph, text.NumCharacters(paragraph)), LineScope::All);
    // A negative index means that no line was found for that end, so there is nothing to mark.
    if (first < 0 || last < 0)
        return;
    if (withLineAfter && last < text._Lines().Count() - 1)
        ++last;
    for (int32_t line = first; line <= last; ++line)
        text.SetRebreak(line, REBREAKTYPE::Rebreak);
}

/// The selection keeps the same characters when the first paragraph's bullet comes or goes.
void FollowBullet(TextImp& text, bool gained)
{
    SELECTION& selection = text.GetStreamInfo().selection;
    if (selection.IsSelectionEmpty()) {
        const CharIndex caret = selection.GetSelectionPoint();
        selection.SetSelection(caret.paragraph, PastBullet(caret.character, gained));
        selection.SetSelectedNext(false);
        return;
    }

    CharIndex fixed = selection.GetFixedSelectionPoint();
    CharIndex movable = selection.GetMovableSelectionPoint();
    // Only points in the selection's first paragraph move, whichever end is there. With fixed at
    // paragraph 2, character 5, and movable in paragraph 4, a new bullet moves fixed to 6 and
    // leaves movable alone. Within one paragraph both tests hold and both points move.
    if (fixed.paragraph <= movable.paragraph)
        fixed.character = PastBullet(fixed.character, gained);
    if (fixed.paragraph >= movable.paragraph)
        movable.character = PastBullet(movable.character, gained);
    for (CharIndex* point : {&fixed, &movable}) {
        if (point->paragraph >= 0 && point->paragraph < text.NumParagraphs() &&
            point->character > text.NumCharacters(point->paragraph))
            point->character = std::max(point->character - 1, 0);
    }
    selection.SetFixedSelectionPoint(fixed);
    selection.SetMovableSelectionPoint(movable);
}

/// In a paragraph without text, links wait for the text to be typed, and the paragraph takes the rest. True when
/// the record then keeps only its links.
bool KeepOnlyLinks(TXT_Attributes& record)
{
    // Both flags are read before EnableAllAttrs turns them off. Without links the record is left
    // untouched.
    const bool anchor = record.UseAnchor();
    const bool hotLink = record.UseHotLink();
    if (!anchor && !hotLink)
        return false;
    record.EnableAllAttrs(false);
    record.SetUseAnchor(anchor);
    record.SetUseHotLink(hotLink);
    return true;
}

/// The first change starts the attributes that typing goes on with; later ones join them.
void RecordInsertAttributes(TextImp& text, const TXT_Attributes& record)
{
    STREAMINFO& stream = text.GetStreamInfo();
    // Filled only for a relative size, the one case in which the functions below read it.
    TXT_Attributes current;
    if (record.GetUseIncrementFontSize())
        text.GetTextAttributes(current, false);
    if (!stream.insertAttributesPending) {
        StartInsertAttributes(stream.insertAttributes, record, current);
        stream.insertAttributesPending = true;
    } else {
        MergeIntoInsertAttributes(stream.insertAttributes, record, current, text.GetStyleSheet());
    }
}

/// A caret that the change left past the paragraph's end comes back to it.
void KeepCaretInParagraph(SELECTION& selection, int32_t index, const PARAGRAPH& paragraph)
{
    // A caret right after the last character is valid: with 5 characters, 5 stays and 6 becomes 5.
    if (selection.GetSelectionPoint().character <= paragraph.NumCharacters())
        return;
    selection.SetSelection(index, paragraph.NumCharacters());
    selection.SetSelectedNext(false);
}

} // namespace

// Returns true when the change was made at a caret and is complete, and nullopt in the other
// cases; false is never returned. The given record stays unchanged, since the steps below edit a
// copy.
std::optional<bool> ChangeInsertAttributes(TextImp& text, const TXT_Attributes& given, const CharRange& range)
{
    STREAMINFO& stream = text.GetStreamInfo();
    const int32_t index = range.start.paragraph;
    PARAGRAPH& paragraph = text._Paragraph(index);
    TXT_Attributes record = given;
    bool goOn = false;
    // Without text, without links and with nothing pending, it leaves before anything has been
    // changed. Once attributes are pending, the whole record goes on to join them.
    if (HoldsNoText(paragraph)) {
        goOn = KeepOnlyLinks(record);
        if (!goOn && !stream.insertAttributesPending)
            return std::nullopt;
    }

    RecordInsertAttributes(text, record);
    const bool caret = stream.selection.IsSelectionEmpty();
    TakePaintAndLinks(text, record, caret);

    // The lines are looked up before the paragraph changes, while a bullet has not yet come or
    // gone. Space after the paragraph moves the line below, so that line is marked too.
    if (record.AnyParaAttrsEnabled(false, false) || record.UseRangeKern())
        RebreakParagraph(text, index, record.UseAfterParaSpacing());
    if (record.UseRangeKern()) {
        // Range kerning belongs to a place in the paragraph, so it is set at the range's start and
        // not handed on to typed text.
        stream.insertAttributes.SetUseRangeKern(false);
        paragraph.SetRangeKern(range.start.character, record.GetRangeKern());
    }
    if (record.UseDirection())
        text.ChangePathAlignmentForSetRTLDirection(record, index);

    // Read before SetParagraphAttributes, which can add or remove the bullet.
    const bool hadBullet = paragraph.HasBullet();
    // The relative step becomes a fixed level: level 2 with an increment of 1 gives 3. With a
    // selection the record keeps its increment as it is.
    if (record.GetUseIncrementLevelIndent() && caret) {
        record.SetUseLevelIndent(true);
        record.SetLevelIndent(paragraph.GetLevelIndent() + record.GetIncrementLevelIndent());
    }
    paragraph.SetParagraphAttributes(record);

    if (caret)
        KeepCaretInParagraph(stream.selection, index, paragraph);
    if (paragraph.HasBullet() != hadBullet)
        FollowBullet(text, paragraph.HasBullet());

    if (goOn || !caret)
        return std::nullopt;
    text.EnforceBottomAlignUsesPercentOfCharsSpacingOnly();
    return true;
}
