// The road from an attribute record to the text: which range and frames it reaches, and what is recorded for undo.

#include <algorithm>

#include <QmkFnt/OpenType.h>

#include "attributes/AttributeUndo.h"
#include "attributes/RangeSetting.h"
#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "edit/UndoImp.h"
#include "format/LineArray.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"

using namespace QmkTxt;

// A bullet is itself a character of the paragraph. An item with its bullet alone gives 1 <= 1 and
// holds no text; a plain paragraph with one letter gives 1 <= 0 and does.
bool HoldsNoText(const PARAGRAPH& paragraph)
{
    return paragraph.NumCharacters() <= int32_t{paragraph.HasBullet()};
}

// An index outside the text answers false, so callers may pass a position without checking it
// first.
bool HasBulletAt(const TextImp& text, int32_t paragraph)
{
    return paragraph >= 0 && paragraph < text.NumParagraphs() && text._Paragraph(paragraph).HasBullet();
}

namespace {

/// The value of the random-alternates feature that asks for a different alternate for every character.
constexpr int32_t kRandomForEachCharacter = 255;

/// The bullet of each end of a change, before it, so that the selection can follow a bullet that comes or goes.
struct BulletsBefore
{
    int32_t firstParagraph;
    bool first;
    int32_t lastParagraph;
    bool last;
    // The selection can lie elsewhere than the changed range, so its two ends are kept separately.
    int32_t selectionStart;
    bool atSelectionStart;
    int32_t selectionEnd;
    bool atSelectionEnd;
};

// Nothing is returned if either end lies on no line. Frame indices are limited to the last frame:
// with 2 frames, a line that names frame 3 counts as frame 1.
std::optional<FrameRange> FramesOfRange(const TextImp& text, const CharRange& range)
{
    const int32_t first = text.CurrentLine(range.start, LineScope::All);
    const int32_t last = text.CurrentLine(range.end, LineScope::All);
    if (first < 0 || last < 0)
        return std::nullopt;
    const int32_t lastFrame = text.NumFrames() - 1;
    return FrameRange(std::min(text._Line(first).GetFrameIndex(), lastFrame),
                      std::min(text._Line(last).GetFrameIndex(), lastFrame));
}

bool GiveRandomAlternates(TextImp& text, const CharRange& range)
{
    bool result = true;
    for (int32_t i = range.start.paragraph; i <= range.end.paragraph; ++i) {
        PARAGRAPH& paragraph = text._Paragraph(i);
        if (paragraph.IsEmpty())
            continue;
        // The alternates come from the fonts that show the characters.
        if (!paragraph.IsShaped() && !paragraph.ShapeAllRuns())
            result = false;
        const int32_t first = i == range.start.paragraph ? range.start.character : 0;
        // The end is clipped to the last character. In a paragraph of 8 characters where the range
        // starts at 3 and runs on into the next paragraph, the loop covers 3 to 7.
        const int32_t last = std::min(i == range.end.paragraph ? range.end.character : paragraph.NumCharacters(),
                                      paragraph.NumCharacters() - 1);
        bool changed = true;
        for (int32_t c = std::max(first, 0); c <= last; ++c) {
            // Reshaping is put off until all characters have their alternate. The outcome is
            // stored before it is combined, so one failure does not stop the rest of the loop.
            const bool taken = paragraph.SetRandomAlternate(c, Reshape::Later);
            changed = changed && taken;
        }
        const bool shaped = paragraph.ShapeRange(first - 1, last - 1);
        result = result && shaped && changed;
    }
    return result;
}

/// `switchInputLanguage` holds when the first paragraph had no text before the change.
bool ChangeRange(TextImp& text, const TXT_Attributes& record, const CharRange& range, bool switchInputLanguage)
{
    const SELECTION& selection = text.GetStreamInfo().selection;
    // A bare caret has no selection start and end of its own, so the insertion point and the end
    // of the changed range stand in for them.
    const bool caret = selection.IsSelectionEmpty();
    const int32_t selectionStart =
        caret ? selection.GetSelectionPoint().paragraph : selection.GetSelectionStart().paragraph;
    const int32_t selectionEnd = caret ? range.end.paragraph : selection.GetSelectionEnd().paragraph;
    // The bullets must be looked up before SetTextAttributes, which can add or remove them;
    // FixTextSelection needs the earlier state.
    const BulletsBefore before{range.start.paragraph, HasBulletAt(text, range.start.paragraph),
                               range.end.paragraph,   HasBulletAt(text, range.end.paragraph),
                               selectionStart,        HasBulletAt(text, selectionStart),
                               selectionEnd,          HasBulletAt(text, selectionEnd)};
    bool result = text.SetTextAttributes(record, range);
    // Alternates are chosen after the record is applied, because a new font brings other
    // alternates. Both the preference and the feature value for every character are required.
    if (QMKFNTGetEnableRandomizePref() &&
        record.GetOpenTypeFeature(Styles::OpenType::rand) == kRandomForEachCharacter) {
        const bool alternates = GiveRandomAlternates(text, range);
        result = result && alternates;
    }
    if (switchInputLanguage && record.UseLangID() && !record.GetGlbLang().IsNULL())
        text.ChangeInputLanguage(record.GetGlbLang());

    // Called even if the change reported a failure, as part of it may have reached the text.
    text.FixTextSelection(before.firstParagraph, before.first, before.lastParagraph, before.last, before.selectionStart,
                          before.atSelectionStart, before.selectionEnd, before.atSelectionEnd);
    text.EnforceBottomAlignUsesPercentOfCharsSpacingOnly();
    return result;
}

/// Where a change goes: the characters, and the frames once they are known.
struct ChangeScope
{
    OperatingRange range;
    std::optional<FrameRange> frames;
    /// The frame shows no text, and only its own values change.
    bool frameOnly = false;
    /// The direction of the text turns, and its columns with it.
    bool direction = false;
    /// Lines hold both ends of the range, or no frames were asked after.
    bool linesKnown = true;
};

/// Nothing when there is nothing to change.
std::optional<ChangeScope> ScopeOfChange(TextImp& text, const TXT_Attributes& record, const FrameScope& frames,
                                         bool framesChange)
{
    ChangeScope scope;
    // No fallback is allowed here, in contrast to reading, so a change without a usable range can
    // end as nothing to do.
    if (const std::optional<OperatingRange> range =
            text.GetOperatingCharacterRange(frames, {.lastFrameIsEnd = !framesChange, .fallBack = false})) {
        scope.range = *range;
    } else if (framesChange && frames && frames->first == frames->last && frames->first >= 0 &&
               frames->first < text.NumFrames()) {
        // A frame that shows no text can still take frame values.
        scope.frameOnly = true;
        // The character range keeps its default value in this case, so callers must test frameOnly
        // before they touch any paragraph.
        scope.frames = *frames;
    } else {
        return std::nullopt;
    }

    // The columns turn only if the change starts at the first paragraph, the direction really
    // differs from that of the frames, and the record does not bring columns of its own.
    scope.direction = record.UseDirection() && !record.UseColumns() && scope.range.start.paragraph == 0 &&
                      record.GetRTL() != text.IsFrameRTL();
    if ((!scope.frameOnly && framesChange) || scope.direction) {
        scope.frames = FramesOfRange(text, scope.range);
        // If an end has no line, the frames stay unknown; SetTextAttributesEx then records no undo
        // and leaves the frames alone.
        scope.linesKnown = scope.frames.has_value();
    }
    return scope;
}

void RecordUndo(TextImp& text, const TXT_Attributes& record, const ChangeScope& scope, bool framesChange)
{
    constexpr int32_t kOneRecord = 1;
    const std::optional<AttributeUndoKind> kind = AttributeUndoKindOf(record, framesChange);
    // A record that matches no kind of undo leaves no entry.
    if (!kind)
        return;
    // Undo without frames is recorded with kNoIndex at both ends.
    const FrameRange frames = scope.frames.value_or(FrameRange(kNoIndex, kNoIndex));
    text.ImpUndo().RecordLocalUndo(static_cast<int32_t>(*kind), kOneRecord, scope.range.start.paragraph,
                                   scope.range.end.paragraph, frames.first, frames.last, UndoImp::kMayCombine);
}

} // namespace

bool TextImp::SetTextAttributes(const TXT_Attributes& record, FrameID from, FrameID to)
{
    // An identifier that names no frame becomes kNoIndex instead of being looked up.
    const auto indexOf = [this](FrameID id) { return FrameFromID(id) ? Frames().GetIndex(id) : kNoIndex; };
    return SetTextAttributesEx(record, FrameRange(indexOf(from), indexOf(to)), true);
}

bool TextImp::SetTextAttributes(const TXT_Attributes& record, bool switchInputLanguage)
{
    return SetTextAttributesEx(record, std::nullopt, switchInputLanguage);
}

bool TextImp::SetTextDirection(bool rightToLeft)
{
    // The record uses the direction and nothing else, so the common road can see that the columns
    // have to turn too.
    TXT_Attributes direction;
    direction.SetRTL(rightToLeft);
    direction.SetUseDirection(true);
    return SetTextAttributes(direction, true);
}

bool TextImp::SetTextAttributesEx(const TXT_Attributes& record, const FrameScope& frames, bool switchInputLanguage)
{
    const bool framesChange = ChangesFrames(record);
    const std::optional<ChangeScope> scope = ScopeOfChange(*this, record, frames, framesChange);
    // Having nothing to change counts as success.
    if (!scope)
        return true;
    // Undo is recorded before the first change, while the text and frames still hold their earlier
    // state.
    if (ImpUndo().LocalUndoEnabled() && scope->linesKnown)
        RecordUndo(*this, record, *scope, framesChange);
    GetStreamInfo().MarkChanged();

    if ((framesChange || scope->direction) && scope->frames)
        ChangeFrames(*this, record, *scope->frames, scope->direction);
    // A frame without text is finished here, since the steps below need a paragraph from the
    // range.
    if (scope->frameOnly)
        return true;
    if (ChangesTextOptions(record))
        ChangeTextOptions(*this, record);

    const OperatingRange& range = scope->range;
    // Read before the text changes; ChangeRange switches the input language only if this held.
    const bool firstHeldNoText = HoldsNoText(_Paragraph(range.start.paragraph));
    // A record that uses LevelOn goes straight to the paragraphs. Otherwise an answer from
    // ChangeInsertAttributes is final, and an empty one lets the change go on to the range.
    if (range.fromSelection && !record.UseLevelOn()) {
        if (const std::optional<bool> done = ChangeInsertAttributes(*this, record, range))
            return *done;
    }
    return ChangeRange(*this, record, range, switchInputLanguage && firstHeldNoText);
}

bool PARAGRAPH::SetRandomAlternate(int32_t index, Reshape reshape)
{
    const std::shared_ptr<WGlyphCluster>& cluster = GetCharacter(index).GetGlyphCluster();
    // A character without a cluster or font has no alternates to offer, which is no failure.
    if (!cluster || !cluster->GetFontInfo())
        return true;
    TXT_Attributes alternate;
    const int32_t suggestion = cluster->GetFontInfo()->GetRandomOpenTypeSuggestion(*this, index);
    alternate.SetOpenTypeFeature(Styles::OpenType::rand, suggestion, false);
    // The rules between features can be enforced only once the new feature is in the record.
    alternate.EnforceOpenTypeDependenciesAndExclusions(Styles::OpenType::rand);
    // The target is this one index and not the marked characters, so the marks need not be changed
    // for it.
    return SetCharacterAttributes(alternate, {.selected = false, .index = index}, reshape);
}
