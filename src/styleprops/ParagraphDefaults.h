/*
 * Supplies the default values of the paragraph records and the table that links each kind of
 * underline to its name and metric keys. The table is indexed by the kind's number, so one loop or
 * lookup can serve all kinds. Spacing and tab steps depend on whether the window is East-Asian, so
 * they are functions evaluated at each call, while the others are constants.
 */
#pragma once

#include <BvnInternationalization/Locale.h>
#include <QmkTxt/ParagraphRecords.h>
#include <QmkTxt/PropertyKeys.h>

#include <array>

namespace QmkTxt {

/// The name of one kind of line and the keys of its metrics.
struct UnderlineKeys
{
    // Points to the key's name and holds no copy; a lookup by name compares the text it points to.
    const BvnPlatform::BvnStringT* name;
    TypedKey<bool> absolute;
    TypedKey<int32_t> distance;
    TypedKey<int32_t> thickness;
};

/// In the order of TXT_UnderlineKind.
inline constexpr std::array<UnderlineKeys, TXT_Underlines::kKindCount> kUnderlineKeys{{
    {&Paragraph_Underline_Thin, Paragraph_Underline_Thin_Absolute, Paragraph_Underline_Thin_Distance,
     Paragraph_Underline_Thin_Thickness},
    {&Paragraph_Underline_Thick, Paragraph_Underline_Thick_Absolute, Paragraph_Underline_Thick_Distance,
     Paragraph_Underline_Thick_Thickness},
    {&Paragraph_Underline_DblUnderline1, Paragraph_Underline_DblUnderline1_Absolute,
     Paragraph_Underline_DblUnderline1_Distance, Paragraph_Underline_DblUnderline1_Thickness},
    {&Paragraph_Underline_DblUnderline2, Paragraph_Underline_DblUnderline2_Absolute,
     Paragraph_Underline_DblUnderline2_Distance, Paragraph_Underline_DblUnderline2_Thickness},
    {&Paragraph_Underline_ThinOverline, Paragraph_Underline_ThinOverline_Absolute,
     Paragraph_Underline_ThinOverline_Distance, Paragraph_Underline_ThinOverline_Thickness},
    {&Paragraph_Underline_ThickOverline, Paragraph_Underline_ThickOverline_Absolute,
     Paragraph_Underline_ThickOverline_Distance, Paragraph_Underline_ThickOverline_Thickness},
    {&Paragraph_Underline_DblOverline1, Paragraph_Underline_DblOverline1_Absolute,
     Paragraph_Underline_DblOverline1_Distance, Paragraph_Underline_DblOverline1_Thickness},
    {&Paragraph_Underline_DblOverline2, Paragraph_Underline_DblOverline2_Absolute,
     Paragraph_Underline_DblOverline2_Distance, Paragraph_Underline_DblOverline2_Thickness},
    {&Paragraph_Underline_ThinStrikeout, Paragraph_Underline_ThinStrikeout_Absolute,
     Paragraph_Underline_ThinStrikeout_Distance, Paragraph_Underline_ThinStrikeout_Thickness},
    {&Paragraph_Underline_ThickStrikeout, Paragraph_Underline_ThickStrikeout_Absolute,
     Paragraph_Underline_ThickStrikeout_Distance, Paragraph_Underline_ThickStrikeout_Thickness},
    {&Paragraph_Underline_DblStrikeout1, Paragraph_Underline_DblStrikeout1_Absolute,
     Paragraph_Underline_DblStrikeout1_Distance, Paragraph_Underline_DblStrikeout1_Thickness},
    {&Paragraph_Underline_DblStrikeout2, Paragraph_Underline_DblStrikeout2_Absolute,
     Paragraph_Underline_DblStrikeout2_Distance, Paragraph_Underline_DblStrikeout2_Thickness},
}};

// Lengths here count 10000 to the millimetre: half an inch is 12.7 mm, hence 127000.
inline constexpr int32_t kHalfInch = 127000;

// Only the number of lines is given; the remaining members keep the initial values that
// TXT_DropCap gives them.
inline constexpr TXT_DropCap kDefaultDropCap{.linesToDrop = 3};

/// In an East-Asian window characters stand apart, and justification does not squeeze the spaces between words.
inline TXT_Spacing DefaultSpacing()
{
    // Spacings are parts of `kWhole`, so `60 * kPercent` means 60 percent.
    constexpr int32_t kPercent = TXT_Spacing::kWhole / 100;
    const bool farEast = BavIsFarEastWindow();
    // With a minimum of 100 percent, equal to the normal word spacing, East-Asian text has nothing
    // to give up, while other text may shrink its spaces to 60. Members not named here, such as
    // `afterParaSpacing`, keep their own initial values.
    return {
        .interCharSpacing = farEast ? 20 * kPercent : 0,
        .interWordSpacing = 100 * kPercent,
        .interLineSpacing = 100 * kPercent,
        .beforeParaSpacing = 100 * kPercent,
        .maxInterCharSpacing = 200 * kPercent,
        .minInterWordSpacing = (farEast ? 100 : 60) * kPercent,
        .maxInterWordSpacing = 300 * kPercent,
    };
}

/// The distance between two default tab stops.
inline int32_t DefaultTabStep()
{
    constexpr int32_t kSevenAndAHalfMillimetres = 75000;
    // The steps are 75000 and 127000, so twelve default stops reach 900000 in an East-Asian window
    // and 1524000 elsewhere.
    return BavIsFarEastWindow() ? kSevenAndAHalfMillimetres : kHalfInch;
}

} // namespace QmkTxt
