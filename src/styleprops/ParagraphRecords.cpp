/*
 * Moves paragraph settings between whole records and the single style properties behind them. A
 * getter gathers the properties of a group into a record, a setter writes the record's members one
 * by one, and most groups reset themselves by passing a default record to that setter. Tab stops
 * differ in that they form one list property: changing a single stop copies the list, edits the
 * copy and stores it whole. Underlines are reached through the key table, by kind or by name.
 */
#include <QmkTxt/ParagraphStyle.h>

#include "styleprops/ParagraphDefaults.h"

#include <QmkTxt/StyleDefaults.h>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int16_t kDefaultTabCount = 12;

// The position in the table is returned as the kind, which is why the table must keep the order of
// TXT_UnderlineKind. A name that matches no entry throws, so the setter that takes a name fails
// before it has written anything.
TXT_UnderlineKind UnderlineKindNamed(const BvnPlatform::BvnStringT& name)
{
    for (size_t kind = 0; kind < QmkTxt::kUnderlineKeys.size(); ++kind) {
        if (*QmkTxt::kUnderlineKeys[kind].name == name)
            return static_cast<TXT_UnderlineKind>(kind);
    }
    throw std::invalid_argument("not the name of a kind of underline");
}

} // namespace

TXT_Indents ParagraphStyle::GetIndents() const
{
    return {GetLeftMargin(), GetRightMargin(), GetFirstLineIndent(), GetRestOfLinesIndent()};
}

void ParagraphStyle::SetIndents(const TXT_Indents& indents)
{
    SetLeftMargin(indents.leftMargin);
    SetRightMargin(indents.rightMargin);
    SetFirstLineIndent(indents.firstLineIndent);
    SetRestOfLinesIndent(indents.restOfLinesIndent);
}

void ParagraphStyle::SetIndentsToDefaults()
{
    SetLeftMargin(0);
    for (int level = 0; level < QmkTxt::kListLevelCount; ++level)
        SetBulletAngle(level, 0);
    SetFirstLineIndent(0);
    SetRestOfLinesIndent(0);
}

TXT_Spacing ParagraphStyle::GetSpacing() const
{
    return {
        .interCharSpacing = GetInterCharSpacing(),
        .interLangSpacing = GetInterLangSpacing(),
        .interWordSpacing = GetInterWordSpacing(),
        .interLineSpacing = GetInterLineSpacing(),
        .beforeParaSpacing = GetBeforeParaSpacing(),
        .afterParaSpacing = GetAfterParaSpacing(),
        .maxInterCharSpacing = GetMaxInterCharSpacing(),
        .minInterWordSpacing = GetMinInterWordSpacing(),
        .maxInterWordSpacing = GetMaxInterWordSpacing(),
        .spacingMethod = GetSpacingMethod(),
    };
}

void ParagraphStyle::SetSpacing(const TXT_Spacing& spacing)
{
    SetInterCharSpacing(spacing.interCharSpacing);
    SetInterLangSpacing(spacing.interLangSpacing);
    SetInterWordSpacing(spacing.interWordSpacing);
    SetInterLineSpacing(spacing.interLineSpacing);
    SetBeforeParaSpacing(spacing.beforeParaSpacing);
    SetAfterParaSpacing(spacing.afterParaSpacing);
    SetMaxInterCharSpacing(spacing.maxInterCharSpacing);
    SetMinInterWordSpacing(spacing.minInterWordSpacing);
    SetMaxInterWordSpacing(spacing.maxInterWordSpacing);
    SetSpacingMethod(spacing.spacingMethod);
}

void ParagraphStyle::SetSpacingToDefaults()
{
    SetSpacing(QmkTxt::DefaultSpacing());
}

void SetTabsStyleProperty(Styles::Style& style, std::vector<TXT_Tab> tabs)
{
    QmkTxt::SetValue(style, Paragraph_Tabs, std::move(tabs));
}

TXT_Tabs ParagraphStyle::GetTabs() const
{
    const std::span<const TXT_Tab> stops = GetTabStops();
    TXT_Tabs tabs;
    // The record has room for a fixed number of stops while the style's list can be longer. Stops
    // beyond that room are left out, so handing the record back to SetTabs would shorten the list.
    tabs.count = static_cast<int16_t>(std::min(stops.size(), tabs.tab.size()));
    std::copy_n(stops.begin(), tabs.count, tabs.tab.begin());
    tabs.leaderSpacing = static_cast<int16_t>(GetTabsLeaderSpacing());
    tabs.leaderChar = GetTabsLeaderChar();
    return tabs;
}

void ParagraphStyle::SetTabs(const TXT_Tabs& tabs)
{
    const std::span<const TXT_Tab> stops = tabs.Used();
    // Replaces the whole list, so stops that the style held beyond the record's count are gone
    // afterwards.
    Set(Paragraph_Tabs, {stops.begin(), stops.end()});
    SetTabsLeaderSpacing(tabs.leaderSpacing);
    SetTabsLeaderChar(tabs.leaderChar);
}

void ParagraphStyle::SetTabsToDefaults()
{
    const int32_t step = QmkTxt::DefaultTabStep();
    const TXT_TabAlign alignment = BavIsRTLWindow() ? TXT_TabAlign::Right : TXT_TabAlign::Left;
    // The count is set first because Used() covers just that many entries, and the loop below
    // fills those.
    TXT_Tabs tabs{.count = kDefaultTabCount, .leaderSpacing = 1, .leaderChar = CGlbChar(U'.')};
    int32_t position = 0;
    for (TXT_Tab& tab : tabs.Used())
        tab = {.alignment = alignment, .position = position += step};
    SetTabs(tabs);
}

void ParagraphStyle::SetNumberOfTabs(int count)
{
    std::vector<TXT_Tab> stops = Get(Paragraph_Tabs);
    // A negative count empties the list. A smaller count cuts stops from the end, and a larger one
    // appends default stops.
    stops.resize(static_cast<size_t>(std::max(count, 0)));
    Set(Paragraph_Tabs, std::move(stops));
}

TXT_Tab ParagraphStyle::GetTab(int index) const
{
    const std::span<const TXT_Tab> stops = GetTabStops();
    // An index outside the list gives a default stop and no error, which the single-value setters
    // below rely on.
    return index >= 0 && index < std::ssize(stops) ? stops[static_cast<size_t>(index)] : TXT_Tab{};
}

void ParagraphStyle::SetTab(int index, const TXT_Tab& tab)
{
    // A negative index is ignored, while one past the end makes the list grow.
    if (index < 0)
        return;
    const auto slot = static_cast<size_t>(index);
    std::vector<TXT_Tab> stops = Get(Paragraph_Tabs);
    // Taking the larger size keeps a longer list from being cut. With 2 stops and index 4 the list
    // grows to 5, and stops 2 and 3 are defaults.
    stops.resize(std::max(stops.size(), slot + 1));
    stops[slot] = tab;
    Set(Paragraph_Tabs, std::move(stops));
}

void ParagraphStyle::SetTabPos(int index, int32_t position)
{
    // Reads the stop, changes one member and writes it back, so alignment and leader survive. For
    // an index past the end this starts from a default stop, and SetTab then extends the list.
    TXT_Tab tab = GetTab(index);
    tab.position = position;
    SetTab(index, tab);
}

void ParagraphStyle::SetTabLeader(int index, bool leader)
{
    TXT_Tab tab = GetTab(index);
    tab.leader = leader;
    SetTab(index, tab);
}

void ParagraphStyle::SetTabAlignment(int index, TXT_TabAlign alignment)
{
    TXT_Tab tab = GetTab(index);
    tab.alignment = alignment;
    SetTab(index, tab);
}

TXT_Hyphenate ParagraphStyle::GetHyphenate() const
{
    return {
        .autoHyphenate = GetAutoHyphenate(),
        .breakCapitalizedWords = GetBreakCapitalizedWords(),
        .breakAllCapWords = GetBreakAllCapWords(),
        .minWordLength = GetMinWordLength(),
        .minCharsBefore = GetMinCharsBefore(),
        .minCharsAfter = GetMinCharsAfter(),
        .hotZone = GetHyphHotZone(),
    };
}

void ParagraphStyle::SetHyphenate(const TXT_Hyphenate& hyphenate)
{
    SetAutoHyphenate(hyphenate.autoHyphenate);
    SetBreakCapitalizedWords(hyphenate.breakCapitalizedWords);
    SetBreakAllCapWords(hyphenate.breakAllCapWords);
    SetMinWordLength(hyphenate.minWordLength);
    SetMinCharsBefore(hyphenate.minCharsBefore);
    SetMinCharsAfter(hyphenate.minCharsAfter);
    SetHyphHotZone(hyphenate.hotZone);
}

void ParagraphStyle::SetHyphenateToDefaults()
{
    TXT_Hyphenate defaults;
    GetDefaultHyphenate(defaults);
    SetHyphenate(defaults);
}

TXT_DropCap ParagraphStyle::GetDropCap() const
{
    // The values are matched to the members of TXT_DropCap by position, so their order here must
    // follow the declaration.
    return {GetDropCapOn(), GetHangingIndent(), GetLinesToDrop(), GetDropCapSpacingFromText()};
}

void ParagraphStyle::SetDropCap(const TXT_DropCap& dropCap)
{
    SetDropCapOn(dropCap.dropCapOn);
    SetHangingIndent(dropCap.hangingIndent);
    SetLinesToDrop(dropCap.linesToDrop);
    SetDropCapSpacingFromText(dropCap.spacingFromText);
}

void ParagraphStyle::SetDropCapToDefaults()
{
    SetDropCap(QmkTxt::kDefaultDropCap);
}

TXT_Underline ParagraphStyle::GetTextUnderline(TXT_UnderlineKind kind) const
{
    // The kind is used as an index without a check, so it must be one of the kinds in the table.
    const QmkTxt::UnderlineKeys& keys = QmkTxt::kUnderlineKeys[static_cast<size_t>(kind)];
    return {Get(keys.absolute), Get(keys.distance), Get(keys.thickness)};
}

void ParagraphStyle::SetTextUnderline(TXT_UnderlineKind kind, const TXT_Underline& line)
{
    const QmkTxt::UnderlineKeys& keys = QmkTxt::kUnderlineKeys[static_cast<size_t>(kind)];
    Set(keys.absolute, line.absolute);
    Set(keys.distance, line.distance);
    Set(keys.thickness, line.thickness);
}

TXT_Underline ParagraphStyle::GetTextUnderline(const BvnPlatform::BvnStringT& kind) const
{
    return GetTextUnderline(UnderlineKindNamed(kind));
}

void ParagraphStyle::SetTextUnderline(const BvnPlatform::BvnStringT& kind, const TXT_Underline& line)
{
    SetTextUnderline(UnderlineKindNamed(kind), line);
}

TXT_Underlines ParagraphStyle::GetUnderlines() const
{
    TXT_Underlines underlines;
    // Walks the record by index and turns each index into a kind, so entry n of the record belongs
    // to entry n of the key table. SetUnderlines relies on the same order.
    for (size_t kind = 0; kind < underlines.line.size(); ++kind)
        underlines.line[kind] = GetTextUnderline(static_cast<TXT_UnderlineKind>(kind));
    return underlines;
}

void ParagraphStyle::SetUnderlines(const TXT_Underlines& underlines)
{
    for (size_t kind = 0; kind < underlines.line.size(); ++kind)
        SetTextUnderline(static_cast<TXT_UnderlineKind>(kind), underlines.line[kind]);
}

void ParagraphStyle::SetUnderlinesToDefaults()
{
    TXT_Underlines defaults;
    GetDefaultUnderlines(defaults);
    SetUnderlines(defaults);
}
