/*
 * Keeps the paragraph half of a text style: copying, swapping, clearing, loading, and reporting
 * which properties are in use. Three pieces of state have to stay in step: the underlying style,
 * the use flags in `m_use` and the per-level state in `m_levels`. Clear, Swap and CopyFrom write
 * all three directly. Applying a parent, a style or JSON changes the underlying style first and
 * then calls BuildParagraphDependentMembersFromStyle, which must come second because it reads the
 * result.
 */
#include <QmkTxt/ParagraphStyle.h>

#include "styleprops/ParagraphDefaults.h"
#include "styleprops/StyleOperations.h"

#include <BvnFOM/FOMStyleSheet.h>
#include <QmkTxt/LevelListStyle.h>

#include <algorithm>

namespace {

// One row of the table below: when at least one flag of `anyOf` is set, all of `keys` count as
// used.
struct KeysInUse
{
    ParagraphUseFlags anyOf;
    std::vector<Styles::PropertyKey> keys;
};

std::vector<Styles::PropertyKey> AllUnderlineKeys()
{
    std::vector<Styles::PropertyKey> keys;
    for (const QmkTxt::UnderlineKeys& kind : QmkTxt::kUnderlineKeys)
        keys.insert(keys.end(), {kind.absolute, kind.distance, kind.thickness});
    return keys;
}

// The table is built on the first call and lives until the program ends, so the returned span
// stays valid. Flags that share a row bring in the whole row: Leaders alone also reports
// Paragraph_Tabs, and LevelOn alone reports all the bullet keys.
std::span<const KeysInUse> KeysOfUseFlags()
{
    using enum ParagraphUse;
    static const KeysInUse table[] = {
        {{LevelListStyle, LevelOn, LevelIndent},
         {Paragraph_LevelOn, Paragraph_LevelIndent, Paragraph_LevelListStyle, Paragraph_BulletFontInfo,
          Paragraph_BulletAngle, Paragraph_BulletHShift, Paragraph_BulletVShift, Paragraph_BulletFirstCharIndent,
          Paragraph_BulletFirstCharIndentIncludesBullet, Paragraph_BulletMultiColor, Paragraph_BulletHanging,
          Paragraph_BulletChar, Paragraph_BulletFormat, Paragraph_BulletOutline, Paragraph_BulletFill,
          Paragraph_BulletNumberStyle, Paragraph_BulletInheritFont, Paragraph_NumberInheritFont}},
        {LeftMargin, {Paragraph_LeftMargin}},
        {RightMargin, {Paragraph_RightMargin}},
        {FirstLineIndent, {Paragraph_FirstLineIndent}},
        {RestOfLinesIndent, {Paragraph_RestOfLinesIndent}},
        {Justify, {Paragraph_Justify}},
        {InterCharSpacing, {Paragraph_InterCharSpacing}},
        {InterLangSpacing, {Paragraph_InterLangSpacing}},
        {InterWordSpacing, {Paragraph_InterWordSpacing}},
        {InterLineSpacing, {Paragraph_InterLineSpacing}},
        {BeforeParaSpacing, {Paragraph_BeforeParaSpacing}},
        {AfterParaSpacing, {Paragraph_AfterParaSpacing}},
        {SpacingMethod, {Paragraph_SpacingMethod}},
        {MaxInterCharSpacing, {Paragraph_MaxInterCharSpacing}},
        {MinInterWordSpacing, {Paragraph_MinInterWordSpacing}},
        {MaxInterWordSpacing, {Paragraph_MaxInterWordSpacing}},
        {{Tabs, Leaders}, {Paragraph_Tabs, Paragraph_Tabs_LeaderSpacing, Paragraph_Tabs_LeaderChar}},
        {Hyphenation,
         {Paragraph_Hyphenate_AutoHyphenate, Paragraph_Hyphenate_BreakCapitalizedWords,
          Paragraph_Hyphenate_BreakAllCapWords, Paragraph_Hyphenate_MinWordLength, Paragraph_Hyphenate_MinCharsBefore,
          Paragraph_Hyphenate_MinCharsAfter, Paragraph_Hyphenate_HyphHotZone}},
        {{DropCap, DropCapOn},
         {Paragraph_DropCap_DropCapOn, Paragraph_DropCap_HangingIndent, Paragraph_DropCap_LinesToDrop,
          Paragraph_DropCap_SpacingFromText}},
        {Underlines, AllUnderlineKeys()},
        {Ellipsis, {Paragraph_UseEllipsis}},
        {Direction, {Paragraph_RTL}},
    };
    return table;
}

} // namespace

void SetLongStyleProperty(Styles::Style& style, const Styles::PropertyKey& key, int32_t value)
{
    style.SetProperty(key, value);
}

ParagraphStyle::ParagraphStyle() = default;
ParagraphStyle::~ParagraphStyle() = default;

ParagraphStyle& ParagraphStyle::operator=(const ParagraphStyle& other)
{
    // Without a context there is nothing to remap with, so `remap` has no effect here and the fill
    // and outline handles are shared with the source.
    CopyFrom(other, nullptr, true);
    return *this;
}

void ParagraphStyle::Clear()
{
    GetParagraphStyle().Clear();
    // Flags and level state describe the style that was just cleared; left behind, they would
    // report properties it no longer holds.
    m_use = {};
    m_levels = {};
}

void ParagraphStyle::Swap(ParagraphStyle& other)
{
    // The three parts change sides together, so that neither object ends up with the flags or
    // handles of the other's properties.
    GetParagraphStyle().SwapData(other.GetParagraphStyle());
    std::swap(m_use, other.m_use);
    m_levels.swap(other.m_levels);
}

void ParagraphStyle::CopyFrom(const ParagraphStyle& other, QmkTxt::IDuplicationContext* context, bool remap)
{
    m_use = other.m_use;
    QmkTxt::CopyStyle(GetParagraphStyle(), other.GetParagraphStyle(), context, remap);
    // Level state is copied from the source instead of being rebuilt from the copied style. Fill
    // and outline may be shared between the two objects, but a list style is cloned, so changing
    // it in one paragraph leaves the other alone.
    for (int level = 0; level < QmkTxt::kListLevelCount; ++level) {
        const LevelState& source = other.StateOf(level);
        StateOf(level) = {
            .fill = QmkTxt::HandleForCopy(source.fill, context),
            .outline = QmkTxt::HandleForCopy(source.outline, context),
            .listStyle = source.listStyle ? source.listStyle->CloneLevelListStyle() : nullptr,
            .drawnTypeNum = source.drawnTypeNum,
            .storedTypeNum = source.storedTypeNum,
        };
    }
}

void ParagraphStyle::SetAppliedParagraphStyle(const Styles::Style* parent, BvnFOM::FOMStyleSheet* sheet,
                                              bool buildDefaults)
{
    // A new parent wipes the style's own values, so the members derived from them are rebuilt
    // afterwards even if nothing else changed.
    QmkTxt::ApplyParent(GetParagraphStyle(), parent);
    BuildParagraphDependentMembersFromStyle(sheet, buildDefaults);
}

void ParagraphStyle::SetParagraphStyle(const Styles::Style& style, BvnFOM::FOMStyleSheet* sheet)
{
    GetParagraphStyle() = style;
    BuildParagraphDependentMembersFromStyle(sheet, false);
}

void ParagraphStyle::DeserializeParagraphStyle(bool replace, Styles::StyleSheet& sheet, const Json::Object& json)
{
    // Without `replace` the JSON is not read, yet the dependent members are still rebuilt from the
    // style as it stands.
    if (replace)
        QmkTxt::ReplaceFromJson(GetParagraphStyle(), sheet, json);
    // The cast gives null when the sheet is of another kind, and the rebuild then runs without a
    // FOM sheet.
    BuildParagraphDependentMembersFromStyle(dynamic_cast<BvnFOM::FOMStyleSheet*>(&sheet), true);
}

bool ParagraphStyle::RevertToParagraphParent()
{
    return QmkTxt::RevertToParent(GetParagraphStyle());
}

QmkTxt::PropertyPaths ParagraphStyle::GetUsedParagraphProperties() const
{
    std::vector<Styles::PropertyKey> used;
    for (const auto& [anyOf, keys] : KeysOfUseFlags()) {
        if (m_use.HasAny(anyOf))
            used.insert(used.end(), keys.begin(), keys.end());
    }
    // Rows are collected in table order, so sorting puts the keys in their own order before the
    // paths are made. No key stands in two rows, hence there are no duplicates to remove.
    std::ranges::sort(used);
    return Styles::MakePaths(used);
}
