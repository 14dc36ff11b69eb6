// Reading what a range of a text has in common: its characters, its paragraphs, its frames and the text's options.

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkTxt/PropertyKeys.h>
#include <QmkTxt/StreamData.h>

#include <array>

#include "attributes/ParagraphGroups.h"
#include "attributes/SameValues.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/Formatter.h"
#include "format/LineArray.h"
#include "render/RasterImp.h"

using namespace QmkTxt;

namespace {

/// Folds the gathered paragraphs of a range into one record: a value stays in use only where every paragraph uses it
/// with the same value. Fills and outlines that differ are dropped.
class ParagraphJoin
{
public:
    // The result is held by reference and filled in place, so it must outlive the join. The sheet
    // is passed on when a fill is cleared.
    ParagraphJoin(TXT_Attributes& result, BvnFOM::FOMStyleSheet* sheet) : m_result(result), m_sheet(sheet) {}

    // False means that no paragraph was added and the result is untouched, so the caller has to
    // fill it from elsewhere.
    bool Any() const { return m_count > 0; }

    // The first paragraph is gathered straight into the result, and each later one into the
    // scratch record, which is then joined. With sizes 12, 14 and 12, the second paragraph takes
    // the size out of use and the third cannot bring it back, since a value must still be in use
    // in the result to be kept.
    void Add(PARAGRAPH& paragraph)
    {
        if (m_count++ == 0) {
            paragraph.GatherAttributes(m_result);
            return;
        }
        // The scratch record is reused, so anything left from the previous paragraph has to go
        // before gathering.
        m_scratch.Clear();
        paragraph.GatherAttributes(m_scratch);
        Join();
    }

private:
    void Join()
    {
        m_result.ExpandAmbiguity(m_scratch, Styles::PropertyKey::Empty);
        m_result.SetUseLangID(m_result.UseLangID() && m_scratch.UseLangID() &&
                              m_result.GetGlbLang() == m_scratch.GetGlbLang());
        // The flag is only ever cleared here, so a style that an earlier paragraph ruled out stays
        // ruled out.
        if (!m_scratch.UseAppliedCharacterStyle() ||
            m_result.GetAppliedCharacterStyle() != m_scratch.GetAppliedCharacterStyle())
            m_result.SetUseAppliedCharacterStyle(false);
        JoinFonts();
        JoinPlacement();
        m_result.ClearDifferingOpenTypeFeatures(m_scratch, /*clearMissing=*/true);
        JoinPaint();
        JoinParagraphValues();
    }

    void JoinFonts()
    {
        // Each property is judged for each language by itself, so a range can lose its common font
        // in one category and keep its common size there.
        for (const CGlbLang lang : CharacterStyle::Languages) {
            for (const FontProperty property : kFontProperties) {
                m_result.SetUseFontProperty(lang, property,
                                            m_result.UseFontProperty(lang, property) &&
                                                m_scratch.UseFontProperty(lang, property) &&
                                                SameFontProperty(m_result, m_scratch, lang, property));
            }
        }
    }

    void JoinPlacement()
    {
        // The value itself stays in the result when its flag is cleared. Readers must test the
        // flag before they use the value.
        const auto keep = [&](bool inResult, bool inScratch, bool same) { return inResult && inScratch && same; };
        m_result.SetUseLevelIndent(keep(m_result.UseLevelIndent(), m_scratch.UseLevelIndent(),
                                        m_result.GetLevelIndent() == m_scratch.GetLevelIndent()));
        m_result.SetUseCharHShift(keep(m_result.UseCharHShift(), m_scratch.UseCharHShift(),
                                       m_result.GetCharHShift() == m_scratch.GetCharHShift()));
        m_result.SetUseCharVShift(keep(m_result.UseCharVShift(), m_scratch.UseCharVShift(),
                                       m_result.GetCharVShift() == m_scratch.GetCharVShift()));
        m_result.SetUseCharAngle(keep(m_result.UseCharAngle(), m_scratch.UseCharAngle(),
                                      m_result.GetCharAngle() == m_scratch.GetCharAngle()));
        m_result.SetUseRangeKern(keep(m_result.UseRangeKern(), m_scratch.UseRangeKern(),
                                      m_result.GetRangeKern() == m_scratch.GetRangeKern()));
    }

    // Mixed paint reads as none, so that applying the record back cannot spread one paragraph's paint to another.
    void JoinPaint()
    {
        // The result's own flag need not be tested, because nothing in this method sets it. Unlike
        // the placement values, the paint is removed together with its flag.
        if (!m_scratch.UseCharFill() || !m_result.HasSameCharFill(m_scratch)) {
            m_result.SetCharFill(nullptr, m_sheet);
            m_result.SetUseCharFill(false);
        }
        const WOutlineHandle* outline = m_result.GetCharOutline();
        const WOutlineHandle* otherOutline = m_scratch.GetCharOutline();
        // Two missing outlines count as the same, and so do two handles that share one outline. A
        // null on one side alone counts as a difference.
        const bool sameOutline =
            outline == otherOutline || (outline && otherOutline && outline->SharesOutlineWith(*otherOutline));
        if (!m_scratch.UseCharOutline() || !sameOutline) {
            m_result.SetCharOutline(nullptr);
            m_result.SetUseCharOutline(false);
        }
        if (!m_scratch.UseCharBackFill() ||
            !SameOrEqualHandle(m_result.GetCharBackFill(), m_scratch.GetCharBackFill())) {
            m_result.SetCharBackFill(nullptr, m_sheet);
            m_result.SetUseCharBackFill(false);
        }
    }

    void JoinParagraphValues()
    {
        // A use that is already off in the result is left alone. The comparison runs only if both
        // records use the value, so it does not compare values that one of them leaves unused.
        const auto keepIf = [&](ParagraphUse use, auto same) {
            if (m_result.GetParagraphUseFlags().Has(use))
                m_result.SetParagraphUseFlags(use, m_scratch.GetParagraphUseFlags().Has(use) && same());
        };
        const auto keepIfEqual = [&](const ParagraphValue& value) {
            keepIf(value.use, [&] {
                return m_result.GetParagraphStyle().GetProperty(value.key) ==
                       m_scratch.GetParagraphStyle().GetProperty(value.key);
            });
        };

        std::ranges::for_each(kLayoutValues, keepIfEqual);
        keepIf(ParagraphUse::LevelListStyle, [&] { return m_result.IsLevelListStyleEqual(m_scratch); });
        // Kept apart from the list style, so a range of items with different bullets can still
        // report that levels are on.
        keepIfEqual({ParagraphUse::LevelOn, Paragraph_LevelOn});
        keepIf(ParagraphUse::Hyphenation, [&] { return m_result.GetHyphenate() == m_scratch.GetHyphenate(); });
        // One flag covers all three drop cap values, so a difference in one, such as 2 lines
        // against 3, drops them together.
        keepIf(ParagraphUse::DropCap, [&] {
            return m_result.GetHangingIndent() == m_scratch.GetHangingIndent() &&
                   m_result.GetLinesToDrop() == m_scratch.GetLinesToDrop() &&
                   m_result.GetDropCapSpacingFromText() == m_scratch.GetDropCapSpacingFromText();
        });
        keepIf(ParagraphUse::Underlines, [&] { return m_result.IsUnderlinesEqual(m_scratch); });
        keepIfEqual(kDirectionValue);
    }

    TXT_Attributes& m_result;
    BvnFOM::FOMStyleSheet* m_sheet;
    // Holds the paragraph being joined; its contents mean something only from one Add to the next.
    TXT_Attributes m_scratch;
    int m_count = 0;
};

/// A leading bullet or drop cap counts only in a paragraph where nothing else is marked, unless the range spans
/// several paragraphs and one of them has such a character among other marked ones: then none of them counts.
bool MustUnmarkLeadingCharacters(const PARAGRAPH& paragraph)
{
    // The empty test must come first, since character 0 is read next. A marked bullet with three
    // marked letters counts 4 and answers true; a marked bullet alone counts 1 and answers false.
    return !paragraph.IsEmpty() && paragraph.GetCharacter(0).IsMarked() &&
           (paragraph.HasBullet() || paragraph.HasDropCap()) && paragraph.CountMarkedChars() > 1;
}

// One row describes a value by its member functions, so that LayOverInsertAttributes can copy
// angle and shifts in a single loop.
struct PlacementValue
{
    bool (CharacterStyle::*use)() const;
    int32_t (CharacterStyle::*get)() const;
    void (CharacterStyle::*set)(int32_t);
    void (CharacterStyle::*setUse)(bool, bool);
};

constexpr std::array kPlacementValues = std::to_array<PlacementValue>({
    {&CharacterStyle::UseCharAngle, &CharacterStyle::GetCharAngle, &CharacterStyle::SetCharAngle,
     &CharacterStyle::SetUseCharAngle},
    {&CharacterStyle::UseCharHShift, &CharacterStyle::GetCharHShift, &CharacterStyle::SetCharHShift,
     &CharacterStyle::SetUseCharHShift},
    {&CharacterStyle::UseCharVShift, &CharacterStyle::GetCharVShift, &CharacterStyle::SetCharVShift,
     &CharacterStyle::SetUseCharVShift},
});

// The use flags and the values belong to different classes here, which is why the member pointers
// name two types.
struct AttachmentValue
{
    bool (CharacterPropertiesData::*use)() const;
    const char16_t* (CharacterProperties::*get)() const;
    void (CharacterProperties::*set)(const char16_t*);
    void (CharacterPropertiesData::*setUse)(bool);
};

constexpr std::array kAttachmentValues = std::to_array<AttachmentValue>({
    {&CharacterPropertiesData::UseAnchor, &CharacterProperties::GetAnchor, &CharacterProperties::SetAnchor,
     &CharacterPropertiesData::SetUseAnchor},
    {&CharacterPropertiesData::UseHotLink, &CharacterProperties::GetHotLink, &CharacterProperties::SetHotLink,
     &CharacterPropertiesData::SetUseHotLink},
});

/// What is about to be typed, laid over what the caret has.
void LayOverInsertAttributes(TXT_Attributes& result, const TXT_Attributes& insert, BvnFOM::FOMStyleSheet* sheet)
{
    if (insert.UseAppliedCharacterStyle())
        result.SetAppliedCharacterStyle(insert.GetAppliedCharacterStyle());
    for (const CGlbLang lang : CharacterStyle::Languages) {
        for (const FontProperty property : kFontProperties) {
            // A property that the insert record does not use keeps what the caret's surroundings
            // gave.
            if (!insert.UseFontProperty(lang, property))
                continue;
            result.CopyFontProperty(lang, property, insert, lang);
            result.SetUseFontProperty(lang, property, true);
        }
    }
    // Value first, then flag, for each row. A new placement value needs just another row in the
    // table.
    for (const PlacementValue& value : kPlacementValues) {
        if ((insert.*value.use)()) {
            (result.*value.set)((insert.*value.get)());
            (result.*value.setUse)(true, false);
        }
    }
    result.CopyUsedOpenTypeFeatures(insert);
    if (insert.UseCharFill())
        result.CopyCharFill(insert, /*partial=*/false, nullptr, sheet);
    if (insert.UseCharOutline())
        result.CopyCharOutline(insert, /*partial=*/false, nullptr, sheet);
    if (insert.UseCharBackFill())
        result.CopyCharBackFill(insert, /*partial=*/false, nullptr, sheet);
    // Anchor and hot link strings are passed from the insert record by pointer, row by row.
    for (const AttachmentValue& value : kAttachmentValues) {
        if ((insert.*value.use)()) {
            (result.*value.set)((insert.*value.get)());
            (result.*value.setUse)(true);
        }
    }
    if (insert.UseLangID()) {
        result.SetGlbLang(insert.GetGlbLang());
        result.SetUseLangID(true);
    }
}

// Fill and outline have no flag in this set; JoinFrames expresses a missing or mixed one with a
// null handle.
constexpr FrameUseFlags kFrameLayoutUses{FrameUse::Columns, FrameUse::ColumnCount, FrameUse::FrameMargin,
                                         FrameUse::VJustify};

/// What the frames from the one that shows the range's start to the one that shows its end have in common.
void JoinFrames(const TextImp& text, const CharRange& range, TXT_Attributes& result)
{
    int32_t first = text.CurrentLine(range.start, LineScope::Valid);
    int32_t last = text.CurrentLine(range.end, LineScope::Valid);
    if ((first < 0 || last < 0) && text.NumLines() > 0)
        first = last = 0;
    // Reached only when the text has no lines at all. No frame can be named, so the layout uses
    // are switched off and the paint is cleared.
    if (first < 0 || last < 0) {
        result.SetFrameUseFlags(kFrameLayoutUses, false);
        result.SetFrameFill(nullptr);
        result.SetFrameOutline(nullptr);
        return;
    }

    const int32_t lastFrame = text.NumFrames() - 1;
    // A line can carry a frame index beyond the last frame. With 3 frames, a line in frame 4 is
    // read as frame 2.
    const int32_t from = std::min(text._Line(first).frameIndex, lastFrame);
    const int32_t to = std::min(text._Line(last).frameIndex, lastFrame);
    const WFrame& start = text._Frame(from);
    // The assignment replaces just the FrameStyle part of the record; the character and paragraph
    // values joined before stay. The width is copied separately.
    static_cast<FrameStyle&>(result) = start;
    result.SetFrameWidth(start.GetFrameWidth());
    result.SetFrameUseFlags(kFrameLayoutUses, true);

    // The result holds the first frame's values throughout, so each later frame is compared with
    // the first one. A flag cleared once is not set again in this loop.
    for (int32_t index = from + 1; index <= to; ++index) {
        const WFrame& frame = text._Frame(index);
        if (frame.GetVJustify() != result.GetVJustify())
            result.SetUseVJustify(false);
        if (!frame.IsColumnsEqual(result))
            result.SetUseColumns(false);
        if (!frame.IsColumnCountEqual(result))
            result.SetUseColumnCount(false);
        if (frame.GetFrameMargin() != result.GetFrameMargin())
            result.SetUseFrameMargin(false);
        // A later frame without a fill also counts as different. Once the result's fill is null,
        // the condition fails at once and the fill stays null.
        if (const WFillHandle* fill = result.GetFrameFill();
            fill && (!frame.GetFrameFill() || !frame.GetFrameFill()->SameContentsAs(*fill)))
            result.SetFrameFill(nullptr);
        if (const WOutlineHandle* outline = result.GetFrameOutline();
            outline && (!frame.GetFrameOutline() || !frame.GetFrameOutline()->SharesOutlineWith(*outline)))
            result.SetFrameOutline(nullptr);
    }
}

} // namespace

bool TextImp::GetTextAttributes(TXT_Attributes& result, const CharRange& range)
{
    const EditMode mode = GetEditMode();
    bool unmarkLeading = false;
    // All paragraphs are marked before any is read, because one paragraph that must give up its
    // leading character decides for the whole range. The marks stay on the paragraphs after the
    // call.
    for (int32_t index = range.start.paragraph; index <= range.end.paragraph; ++index) {
        SelectAppropriateChars(index, range, mode);
        unmarkLeading |= !range.AllOnePara() && MustUnmarkLeadingCharacters(_Paragraph(index));
    }

    ParagraphJoin join(result, m_styleSheet);
    for (int32_t index = range.start.paragraph; index <= range.end.paragraph; ++index) {
        PARAGRAPH& paragraph = _Paragraph(index);
        // Of two items, one with just its bullet marked and one with its bullet and five letters
        // marked, the second sets the flag. The first is then left with no marks and does not
        // enter the join.
        if (unmarkLeading)
            paragraph.UnmarkBulletOrDropCap();
        if (paragraph.CountMarkedChars() > 0)
            join.Add(paragraph);
    }
    if (join.Any())
        return true;

    // Nothing was marked, as in a range without characters, so the first paragraph's own
    // attributes answer, with their uses switched on.
    const PARAGRAPH& start = _Paragraph(range.start.paragraph);
    result.CopyFrom(start.GetAttributes(), nullptr);
    // Without a language of its own the paragraph reports that of its sentinel, the character that
    // is there even when the text is empty.
    if (!result.UseLangID())
        result.SetGlbLang(start.Characters().GetSentinel().GetGlbLang());
    result.EnableAllCharAttrs(true);
    result.EnableAllParaAttrs(true, false);
    return true;
}

bool TextImp::GetTextAttributesAtChar(TXT_Attributes& result, CharIndex index)
{
    PARAGRAPH& paragraph = _Paragraph(index.paragraph);
    // Old marks are cleared first so that exactly this one character is marked; both ends of the
    // marked range are inclusive.
    paragraph.ClearCharMarks();
    paragraph.MarkCharsInRange(index.character, index.character, GetEditMode());
    paragraph.GetAttributesAtChar(result, index.character, /*withParagraph=*/false, /*withKernOffsets=*/true);
    return true;
}

// The first paragraph stands for the whole text. A text without paragraphs gives a default record.
TXT_Attributes TextImp::GetStyleAttributes() const
{
    TXT_Attributes attributes;
    if (NumParagraphs() > 0)
        attributes.CopyFrom(_Paragraph(0).GetAttributes(), nullptr);
    return attributes;
}

bool TextImp::GetTextAttributes(FrameID frame, TXT_Attributes& result)
{
    // An unknown frame becomes kNoIndex at both ends, and the operating range decides what that
    // means. The insert attributes are not marked as fresh on this road.
    const int32_t index = m_frames.IDExists(frame) ? m_frames.GetIndex(frame) : kNoIndex;
    return GetTextAttributes(result, FrameRange(index, index), /*markFresh=*/false);
}

bool TextImp::GetTextAttributes(TXT_Attributes& result, bool markFresh)
{
    return GetTextAttributes(result, FrameScope(), markFresh);
}

bool TextImp::GetTextAttributes(TXT_Attributes& result, const FrameScope& frames, bool markFresh)
{
    const std::optional<OperatingRange> range =
        GetOperatingCharacterRange(frames, {.lastFrameIsEnd = true, .fallBack = true});
    // On failure the result and the stale flag are both left as they were.
    if (!range)
        return false;
    if (markFresh)
        m_stream->insertAttributesStale = false;

    // A copy, because the caret position may be moved past a bullet below and the frames are then
    // looked up for the moved position.
    CharRange read = *range;
    // One selected character is a range like any other: only a caret shows what is typed next.
    if (range->fromSelection && m_stream->selection.IsSelectionEmpty()) {
        PARAGRAPH& paragraph = _Paragraph(read.start.paragraph);
        // At the start of an item the caret shows what follows the bullet.
        if (read.start.character == 0 && paragraph.HasBullet() && paragraph.NumCharacters() > 1) {
            // With a bullet followed by "abc", a caret at 0 reads character 1, the "a". An item
            // that holds the bullet alone is not moved, as there is nothing after it.
            read.start.character = 1;
            ++read.end.character;
        }
        paragraph.GetAttributesAtChar(result, read.start.character, /*withParagraph=*/true,
                                      /*withKernOffsets=*/false);
        // Pending attributes go on last, so they win over those of the character at the caret.
        if (m_stream->insertAttributesPending)
            LayOverInsertAttributes(result, m_stream->insertAttributes, m_styleSheet);
    } else {
        GetTextAttributes(result, read);
    }

    // This must follow the reading of characters and paragraphs, since it writes its frame values
    // into the same record.
    JoinFrames(*this, read, result);
    ReadTextOptions(result);
    return true;
}

void TextImp::ReadTextOptions(TXT_Attributes& result) const
{
    result.SetUseFormatter(true);
    result.SetUseRenderNonPrintingChars(true);
    result.SetUseHotelText(true);
    result.SetUseFEVerticalText(true);
    // Artistic text does not report these rules; the last step of this method skips them under the
    // same condition.
    result.SetUseFEProhibitedRules(!IsArtisticText());

    TXT_StreamData data;
    GetStreamData(data);
    result.SetRenderNonPrintingChars(data.flags.Has(TXT_StreamFlag::ShowNonPrinting));
    // The value is written only if it differs from what the record already holds.
    if (const bool vertical = data.rules.IsVerticalText() != 0; result.GetFEVerticalText() != vertical)
        result.SetFEVerticalText(vertical);

    NVK_RasterOverRide mode{};
    SIZE resolution;
    // This call fills both mode and resolution, so it has to come before the two setters that pass
    // them on. A result of zero means that no override is in use.
    result.SetUseRasterOverRide(m_raster->GetRasterAntiAlias(mode, resolution) != 0);
    result.SetRasterOvrRdStreamAntiAlias(mode);
    result.SetRasterOvrRdDPI(resolution);
    result.SetFormatterID(m_formatter->GetFormatterID());
    if (!IsArtisticText())
        result.SetFEProhibitedRules(&m_shared->farEastRules);
}
