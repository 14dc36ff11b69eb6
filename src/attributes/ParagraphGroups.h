#pragma once

#include <QmkTxt/ParagraphStyle.h>

#include <array>

// The paragraph settings of an attribute record, in the groups in which they are switched, merged and compared.

namespace QmkTxt {

/// A plain property and the flag that puts it in use.
struct ParagraphValue
{
    ParagraphUse use;
    Styles::PropertyKey key;
};

/// Alignment, spacing, indents and tabs: every merge and comparison treats these alike.
inline constexpr std::array kLayoutValues = std::to_array<ParagraphValue>({
    {ParagraphUse::Justify, Paragraph_Justify},
    {ParagraphUse::InterCharSpacing, Paragraph_InterCharSpacing},
    {ParagraphUse::InterLangSpacing, Paragraph_InterLangSpacing},
    {ParagraphUse::InterWordSpacing, Paragraph_InterWordSpacing},
    {ParagraphUse::InterLineSpacing, Paragraph_InterLineSpacing},
    {ParagraphUse::BeforeParaSpacing, Paragraph_BeforeParaSpacing},
    {ParagraphUse::AfterParaSpacing, Paragraph_AfterParaSpacing},
    {ParagraphUse::SpacingMethod, Paragraph_SpacingMethod},
    {ParagraphUse::MaxInterCharSpacing, Paragraph_MaxInterCharSpacing},
    {ParagraphUse::MinInterWordSpacing, Paragraph_MinInterWordSpacing},
    {ParagraphUse::MaxInterWordSpacing, Paragraph_MaxInterWordSpacing},
    {ParagraphUse::LeftMargin, Paragraph_LeftMargin},
    {ParagraphUse::RightMargin, Paragraph_RightMargin},
    {ParagraphUse::FirstLineIndent, Paragraph_FirstLineIndent},
    {ParagraphUse::RestOfLinesIndent, Paragraph_RestOfLinesIndent},
    {ParagraphUse::Tabs, Paragraph_Tabs},
    {ParagraphUse::Leaders, Paragraph_Tabs_LeaderSpacing},
    {ParagraphUse::Leaders, Paragraph_Tabs_LeaderChar},
});

inline constexpr ParagraphValue kDirectionValue{ParagraphUse::Direction, Paragraph_RTL};

inline constexpr ParagraphUseFlags kHorizontalSpacingUses{
    ParagraphUse::InterCharSpacing, ParagraphUse::InterLangSpacing, ParagraphUse::InterWordSpacing};

/// The spacings that the spacing method gives a unit.
inline constexpr ParagraphUseFlags kVerticalSpacingUses{ParagraphUse::InterLineSpacing, ParagraphUse::BeforeParaSpacing,
                                                        ParagraphUse::AfterParaSpacing};

/// How far justification may stretch and squeeze.
inline constexpr ParagraphUseFlags kSpacingLimitUses{
    ParagraphUse::MaxInterCharSpacing, ParagraphUse::MinInterWordSpacing, ParagraphUse::MaxInterWordSpacing};

inline constexpr ParagraphUseFlags kBasicSpacingUses =
    kHorizontalSpacingUses | kVerticalSpacingUses | ParagraphUse::SpacingMethod;
inline constexpr ParagraphUseFlags kSpacingUses = kBasicSpacingUses | kSpacingLimitUses;

inline constexpr ParagraphUseFlags kIndentUses{ParagraphUse::LeftMargin, ParagraphUse::RightMargin,
                                               ParagraphUse::FirstLineIndent, ParagraphUse::RestOfLinesIndent};
inline constexpr ParagraphUseFlags kListUses{ParagraphUse::LevelListStyle, ParagraphUse::LevelOn,
                                             ParagraphUse::LevelIndent};
inline constexpr ParagraphUseFlags kTabUses{ParagraphUse::Tabs, ParagraphUse::Leaders};
inline constexpr ParagraphUseFlags kDropCapUses{ParagraphUse::DropCap, ParagraphUse::DropCapOn};

/// What a style of the style list can hold.
inline constexpr ParagraphUseFlags kStyleListUses =
    kSpacingUses | kIndentUses | kTabUses | ParagraphUseFlags{ParagraphUse::Justify,     ParagraphUse::LevelListStyle,
                                                              ParagraphUse::Hyphenation, ParagraphUse::Underlines,
                                                              ParagraphUse::DropCap,     ParagraphUse::Direction};

} // namespace QmkTxt
