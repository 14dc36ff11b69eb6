/*
 * Builds default bullet levels, replaces bullets that a font cannot show, and copies and compares
 * whole lists of levels. Defaults depend on fonts found through the host, so the tests watch the
 * host's counters for fonts left open and for repeated searches. One test needs a process of its
 * own, since an earlier search would hide the first one. Comparison tests start from two default
 * lists and alter one of them.
 */
#include <QmkTxt/LevelStyle.h>

#include "styleprops/BulletChars.h"
#include "support/FreshProcess.h"
#include "support/StyleTest.h"

#include <BvnFOM/Fill.h>
#include <QmkFnt/Font.h>
#include <control/Fonts.h>
#include <control/UserSettings.h>

#include <thread>

namespace {

using HostControl::GetFontActivity;
using HostControl::TypeNumOf;
using QmkTxt::NumberedListLevelListStyle;

class LevelStyle : public StyleTest
{
protected:
    static WTXT_LevelListStyle Defaults(bool firstLevelInherits = true)
    {
        WTXT_LevelListStyle list;
        list.SetToDefaults(firstLevelInherits);
        return list;
    }

    static WTXT_LevelStyle BulletIn(const char16_t* face, char32_t ch, bool inheritFont = false)
    {
        WTXT_LevelStyle level;
        level.SetToDefaults(inheritFont, true, face, CGlbChar(ch), u"(\u2022)");
        return level;
    }
};

TEST_F(LevelStyle, DefaultLevelsHangAndCycleThroughThreeBullets)
{
    // One character for each of the nine levels, so level 5 takes the ▪ at index 5.
    const std::u32string_view bullets = U"•◦▪•◦▪•◦▪";
    for (const bool firstLevelInherits : {false, true}) {
        const WTXT_LevelListStyle list = Defaults(firstLevelInherits);
        EXPECT_EQ(list.GetLevelOn(), 0);
        for (int i = 0; i < WTXT_LevelListStyle::nLevelListSize; ++i) {
            const WTXT_LevelStyle& level = list.GetLevelStyle(i);
            EXPECT_EQ(level.GetBulletChar().CodePoint(), bullets[static_cast<size_t>(i)]);
            // The argument reaches level zero alone; the other levels keep their own bullet font
            // in either case.
            EXPECT_EQ(level.GetBulletInheritFont(), firstLevelInherits && i == 0);
            EXPECT_TRUE(level.GetNumberInheritFont());
            EXPECT_EQ(level.GetFontInfo().typeNum, TypeNumOf(u"Arial"));
            EXPECT_EQ(level.GetFontInfo().typeSize, 42333);
            EXPECT_EQ(level.GetFontInfo().typeStyle, FONTSTYLE(kWeightNormal));
            EXPECT_EQ(level.GetHanging(), 1);
            EXPECT_EQ(level.GetBulletFormat(), u"•.");
            EXPECT_EQ(level.GetFirstCharIndent(), 63500);
            EXPECT_EQ(level.GetLevelListStyle()->GetLevelListType(), TXT_LevelListType::Bullet);
        }
    }
}

TEST_F(LevelStyle, AnInheritingBulletIsAlwaysTheRoundOne)
{
    // Both the requested x and its face give way: a bullet that inherits its font is given a
    // character of its own choosing, •.
    EXPECT_EQ(BulletIn(u"Arial", U'x', true).GetBulletChar(), CGlbChar(U'•'));
}

TEST_F(LevelStyle, AnUnnamedFaceIsTheSymbolFont)
{
    EXPECT_EQ(BulletIn(u"", U'\u009F').GetFontInfo().typeNum, TypeNumOf(u"Wingdings", SYMBOL_CHARSET));
}

TEST_F(LevelStyle, AMissingFaceOrCharacterIsReplacedByOneThatShows)
{
    const int64_t fontsHeld = GetFontActivity().fontsHeld;
    // The first bullet names a face that is not installed, the second a character that Arial
    // lacks. Either the font or the character may change, so the checks below ask only that the
    // resulting pair can be shown.
    for (const WTXT_LevelStyle& level : {BulletIn(u"No Such Face", U'•'), BulletIn(u"Arial", U'あ')}) {
        const ScopedFont font({level.GetFontInfo().typeNum, level.GetFontInfo().typeStyle});
        EXPECT_TRUE(NVKIsCharDefined(font, level.GetBulletChar()));
        // A space may well be defined in the font but would leave the bullet invisible.
        EXPECT_GT(level.GetBulletChar(), SPACE);
    }
    EXPECT_EQ(GetFontActivity().fontsHeld, fontsHeld);
}

TEST(SubstituteBullet, IsTheDefaultCharacterElseTheFirstWithInk)
{
    // Plays a font that has ink for each character except the exclamation mark, which is the first
    // code after the space.
    const auto allButBang = [](CGlbChar ch) { return ch != CGlbChar(U'!'); };
    const CGlbChar last(U'\uFFFF');
    // The default character, the third value, has ink and is taken without a search.
    EXPECT_EQ(FindSubstituteBullet({GLBCHAR_NULL, last, CGlbChar(U'?')}, allButBang), CGlbChar(U'?'));
    // With a blank default the search starts after the space: ! at 0x21 is refused, so the
    // quotation mark at 0x22 wins.
    EXPECT_EQ(FindSubstituteBullet({GLBCHAR_NULL, last, SPACE}, allButBang), CGlbChar(U'"'));
    // Here the range ends at the refused !, which leaves nothing to return.
    EXPECT_EQ(FindSubstituteBullet({GLBCHAR_NULL, CGlbChar(U'!'), SPACE}, allButBang), std::nullopt);
    // Only the last code has ink, which proves that the search includes the end of its range.
    EXPECT_EQ(FindSubstituteBullet({SPACE, last, SPACE}, [&](CGlbChar ch) { return ch == last; }), last);
    // The search ends even where no code lies beyond the last one.
    EXPECT_EQ(FindSubstituteBullet({SPACE, last, SPACE}, [](CGlbChar) { return false; }), std::nullopt);
}

TEST(DefaultLevels, AreSearchedOnceAndAreWholeForEveryThread)
{
    // The counter and the search belong to the process, so levels built by other tests would spoil
    // the measurement.
    InFreshProcess([] {
        std::array<WTXT_LevelListStyle, 4> lists;
        {
            // Leaving this block joins the threads, so the four lists are complete before the
            // counter is read and the lists are compared.
            std::vector<std::jthread> threads;
            for (WTXT_LevelListStyle& list : lists)
                threads.emplace_back([&list] { list.SetToDefaults(true); });
        }

        const int64_t enumerations = GetFontActivity().enumerations;
        WTXT_LevelListStyle later;
        later.SetToDefaults(true);
        // A further list must be served from the earlier search, without listing the fonts again.
        EXPECT_EQ(GetFontActivity().enumerations, enumerations);
        for (const WTXT_LevelListStyle& list : lists)
            EXPECT_TRUE(list == later);
    });
}

TEST_F(LevelStyle, ACopyOwnsItsListStylesAndSharesItsFills)
{
    WFillHandle fill;
    WTXT_LevelListStyle list = Defaults();
    list.GetLevelStyle(2).SetLevelListStyle(std::make_unique<NumberedListLevelListStyle>(TXT_LevelListType::Hebrew));
    list.GetLevelStyle(2).SetFillHandle(&fill);

    WTXT_LevelListStyle copy = list;
    EXPECT_TRUE(copy == list);
    // The list styles are separate objects although the lists compare equal, so equality looks at
    // their type and not at their address.
    EXPECT_NE(copy.GetLevelStyle(2).GetLevelListStyle(), list.GetLevelStyle(2).GetLevelListStyle());
    EXPECT_EQ(copy.GetLevelStyle(2).GetFillHandle(), &fill);

    // Assigning a cleared list over a filled one must also remove the list style that the copy
    // already owned. The bullet format is still there afterwards, since Clear leaves it alone.
    list.Clear();
    copy = list;
    EXPECT_EQ(copy.GetLevelStyle(2).GetLevelListStyle(), nullptr);
    EXPECT_EQ(copy.GetLevelStyle(2).GetBulletFormat(), u"•.");
    EXPECT_FALSE(copy == list) << "levels without a list style are never equal";
}

TEST_F(LevelStyle, AnyDifferenceInAnyLevelMakesListsUnequal)
{
    using Level = WTXT_LevelStyle;
    // Declared before the changes, because one of them captures it by reference.
    WFillHandle fill;
    // Each entry alters a single setting. The change to the bullet character keeps the code number
    // and turns it into a glyph index, so comparing the numbers alone would miss it; the change to
    // the style word touches just its top bit.
    const std::function<void(Level&)> changes[] = {
        [](Level& l) { l.SetMultiColor(1); },
        [](Level& l) { l.SetHanging(0); },
        [](Level& l) { l.SetFontTypeNum(0); },
        [](Level& l) { l.SetFontTypeSize(1); },
        [](Level& l) { l.SetFontTypeStyle(FONTSTYLE::FromWord(l.GetFontInfo().typeStyle.ToWord() | 1u << 31)); },
        [](Level& l) { l.SetKernAngle(1); },
        [&](Level& l) { l.SetFillHandle(&fill); },
        [](Level& l) { l.SetBulletChar(CGlbChar::FromGlyphIndex(l.GetBulletChar().Code())); },
        [](Level& l) { l.SetBulletFormat(u"•)"); },
        [](Level& l) { l.SetFirstCharIndent(1); },
        [](Level& l) { l.SetFirstCharIndentIncludesBullet(false); },
        [](Level& l) { l.SetBulletInheritFont(true); },
        [](Level& l) { l.SetNumberInheritFont(false); },
        [](Level& l) { l.SetLevelListStyle(std::make_unique<NumberedListLevelListStyle>(TXT_LevelListType::Decimal)); },
    };
    for (const auto& change : changes) {
        WTXT_LevelListStyle list = Defaults();
        // The last level is altered, so a comparison that stopped early would call the lists
        // equal.
        change(list.GetLevelStyle(8));
        EXPECT_FALSE(list == Defaults()) << "change " << &change - changes;
    }
}

} // namespace
