/*
 * Finds the one name under which a change of attributes is listed for undo. A table pairs each
 * kind with a test on the change record, and AttributeUndoKindOf runs down it: a single match
 * gives that kind, a second one gives the kind for several. The frame test does not look at the
 * record but takes a flag from the caller, and ChangesFrames works out such an answer from a
 * record.
 */
#include "attributes/AttributeUndo.h"

#include <algorithm>
#include <array>
#include <utility>

#include "attributes/ParagraphGroups.h"

namespace {

using Kind = AttributeUndoKind;

// `uses` points to a member function that asks about one language category. A single category that
// uses the value is enough.
bool AnyCategory(const TXT_Attributes& record, bool (CharacterStyle::*uses)(CGlbLang) const)
{
    return std::ranges::any_of(CharacterStyle::Languages, [&](CGlbLang language) { return (record.*uses)(language); });
}

// One flag in common is enough, so a whole group, such as the tab uses, counts as one kind however
// many of its values are set.
bool UsesParagraph(const TXT_Attributes& record, ParagraphUseFlags uses)
{
    return (record.GetParagraphUseFlags() & uses).Any();
}

/// In the order in which the editor has always named them.
using GroupTest = bool (*)(const TXT_Attributes&, bool);
// Each test takes both arguments so that one function pointer type fits them all. The order does
// not affect the result, as two matches give the same answer wherever they stand.
constexpr auto kGroups = std::to_array<std::pair<Kind, GroupTest>>({
    {Kind::Justification, [](const TXT_Attributes& r, bool) { return r.UseJustify(); }},
    {Kind::Frame, [](const TXT_Attributes&, bool changesFrames) { return changesFrames; }},
    {Kind::Spacing, [](const TXT_Attributes& r, bool) { return UsesParagraph(r, QmkTxt::kSpacingUses); }},
    {Kind::Tabs, [](const TXT_Attributes& r, bool) { return UsesParagraph(r, QmkTxt::kTabUses); }},
    {Kind::List, [](const TXT_Attributes& r, bool) { return r.UseLevelListStyle() || r.UseLevelOn(); }},
    {Kind::Indents, [](const TXT_Attributes& r, bool) { return UsesParagraph(r, QmkTxt::kIndentUses); }},
    {Kind::Hyphenation, [](const TXT_Attributes& r, bool) { return r.UseHyphenation(); }},
    {Kind::Paint,
     [](const TXT_Attributes& r, bool) { return r.UseCharFill() || r.UseCharOutline() || r.UseCharBackFill(); }},
    {Kind::Font, [](const TXT_Attributes& r, bool) { return AnyCategory(r, &CharacterStyle::UseTypeNum); }},
    {Kind::TypeSize, [](const TXT_Attributes& r, bool) { return AnyCategory(r, &CharacterStyle::UseTypeSize); }},
    {Kind::FontStyle,
     [](const TXT_Attributes& r, bool) { return r.AnyFontStyleAttrsEnabled() || r.AnyOpenTypeAttrsEnabled(); }},
    {Kind::Angle, [](const TXT_Attributes& r, bool) { return r.UseCharAngle(); }},
    {Kind::Shift, [](const TXT_Attributes& r, bool) { return r.UseCharHShift() || r.UseCharVShift(); }},
    {Kind::RangeKerning, [](const TXT_Attributes& r, bool) { return r.UseRangeKern(); }},
    {Kind::Underlines, [](const TXT_Attributes& r, bool) { return r.UseUnderlines(); }},
    {Kind::DropCap, [](const TXT_Attributes& r, bool) { return UsesParagraph(r, QmkTxt::kDropCapUses); }},
    {Kind::Anchor, [](const TXT_Attributes& r, bool) { return r.UseAnchor(); }},
    {Kind::HotLink, [](const TXT_Attributes& r, bool) { return r.UseHotLink(); }},
    {Kind::Direction, [](const TXT_Attributes& r, bool) { return r.UseDirection(); }},
    {Kind::Language, [](const TXT_Attributes& r, bool) { return r.UseLangID(); }},
});

} // namespace

// Empty when no group matches. A record with fill and outline gives Paint, since one entry covers
// both; one with angle and range kerning matches two entries and gives Several.
std::optional<AttributeUndoKind> AttributeUndoKindOf(const TXT_Attributes& record, bool changesFrames)
{
    std::optional<Kind> found;
    for (const auto& [kind, present] : kGroups) {
        if (!present(record, changesFrames))
            continue;
        // A second match settles the answer, so the rest of the table need not be tested.
        if (found)
            return Kind::Several;
        found = kind;
    }
    return found;
}

// Requests that reach beyond single frame values count as well: applying a styleset, unlinking
// styles, reverting to the style or deleting named styles gives true even when no column, margin
// or fill is set.
bool ChangesFrames(const TXT_Attributes& record)
{
    return record.UseColumns() || record.UseVJustify() || record.UseFrameFill() || record.UseFrameOutline() ||
           record.UseAppliedFrameStyle() || record.UseFrameMargin() || record.UsePartialFrameFill() ||
           record.UseBaselineGridSpacing() || record.UseAppliedStyleset() || record.UseUnlinkStyles() ||
           record.UseUnlinkFrameStyles() || record.RevertToStyle() || record.UseRevertToStyleProperties() ||
           !record.GetDeletedNamedStyles().empty();
}
