/*
 * Supplies the default hyphenation settings and the default position and thickness of underlines,
 * overlines and strikeouts, which registration turns into paragraph property defaults.
 */
#include <QmkTxt/StyleDefaults.h>

#include "styleprops/ParagraphDefaults.h"

#include <BvnInternationalization/Keyboard.h>

void GetDefaultHyphenate(TXT_Hyphenate& hyphenate)
{
    // German capitalises every noun, so its longest words could otherwise never be broken.
    hyphenate = {.autoHyphenate = false,
                 .breakCapitalizedWords = WGlbKeyBoard::Instance().GetUserDefaultKeyBoardLanguage().IsGerman(),
                 .breakAllCapWords = false,
                 .minWordLength = 6,
                 .minCharsBefore = 3,
                 .minCharsAfter = 2,
                 .hotZone = QmkTxt::kHalfInch};
}

void GetDefaultUnderlines(TXT_Underlines& underlines)
{
    // One twenty-second and one eleventh of the em.
    constexpr int32_t kThin = 45455;
    constexpr int32_t kThick = 90909;

    using enum TXT_UnderlineKind;
    // Values are in millionths of the em; negative distances lie below the baseline and positive
    // ones above it.
    underlines[ThinUnderline] = {.distance = -90909, .thickness = kThin};
    underlines[ThickUnderline] = {.distance = -90909, .thickness = kThick};
    underlines[DblUnderline1] = {.distance = -90909, .thickness = kThin};
    // Lies 90910 below the first line. With a thickness of 45455, that leaves a gap as wide as the
    // line itself.
    underlines[DblUnderline2] = {.distance = -181819, .thickness = kThin};
    underlines[ThinOverline] = {.distance = 845455, .thickness = kThin};
    underlines[ThickOverline] = {.distance = 868182, .thickness = kThick};
    // The two lines of a pair sit evenly around the single thin line: 800000 and 890910 average
    // 845455, just as the double strikeout's 378788 and 287878 average 333333.
    underlines[DblOverline1] = {.distance = 800000, .thickness = kThin};
    underlines[DblOverline2] = {.distance = 890910, .thickness = kThin};
    underlines[ThinStrikeout] = {.distance = 333333, .thickness = kThin};
    underlines[ThickStrikeout] = {.distance = 356060, .thickness = kThick};
    underlines[DblStrikeout1] = {.distance = 378788, .thickness = kThin};
    underlines[DblStrikeout2] = {.distance = 287878, .thickness = kThin};
}
