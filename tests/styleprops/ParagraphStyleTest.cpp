/*
 * Stores paragraph settings as records and single values in a style, and reads them back through
 * parents, copies, swaps and JSON. Each record is spread over separate keys, which the tests read
 * directly as well as through the getters. Defaults depend on the user's desktop, so that test
 * changes the host's settings before asking for them. The later tests also cover what a paragraph
 * keeps beside its style, namely use flags, fills and list style objects, which must move and
 * vanish together with it.
 */
#include "StyleHolders.h"
#include "support/StyleTest.h"

#include <BvnUtils/Json.h>
#include <QmkTxt/LevelListStyle.h>
#include <control/UserSettings.h>

#include <gmock/gmock.h>

namespace {

using ParagraphStyles = StyleTest;

using HostControl::ScopedUserSettings;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

int32_t Stored(const BareParagraph& paragraph, std::u16string_view key)
{
    // Reads past the paragraph's getters, so a wrong key cannot be hidden by a setter and a getter
    // that share the mistake.
    return paragraph.style.GetProperty(Styles::PropertyKey(key)).Get<int32_t>();
}

TEST_F(ParagraphStyles, RecordsAreStoredUnderTheKeysThatDocumentsUse)
{
    // The numbers run on from 1 to 19 through the four records, so each key below has a value of
    // its own.
    const TXT_Indents indents{1, 2, 3, 4};
    const TXT_Spacing spacing{5, 6, 7, 8, 9, 10, 11, 12, 13, TXT_SpacingMethod::PointSize};
    const TXT_Hyphenate hyphenate{true, false, true, 14, 15, 16, 17};
    const TXT_DropCap dropCap{false, true, 18, 19};
    BareParagraph paragraph;
    paragraph.SetIndents(indents);
    paragraph.SetSpacing(spacing);
    paragraph.SetHyphenate(hyphenate);
    paragraph.SetDropCap(dropCap);

    int32_t expected = 0;
    // The keys must stand in the order of those numbers: the counter goes up before each
    // comparison, so "leftMargin" holds 1 and "spacingFromText" holds 19.
    for (const char16_t* key :
         {u"leftMargin", u"rightMargin", u"firstLineIndent", u"restOfLinesIndent", u"interCharSpacing",
          u"interLangSpacing", u"interWordSpacing", u"interLineSpacing", u"beforeParaSpacing", u"afterParaSpacing",
          u"maxInterCharSpacing", u"minInterWordSpacing", u"maxInterWordSpacing", u"hyphenateMinWordLength",
          u"hyphenateMinCharsBefore", u"hyphenateMinCharsAfter", u"hyphenateHotZone", u"linesToDrop",
          u"spacingFromText"})
        EXPECT_EQ(Stored(paragraph, key), ++expected);
    EXPECT_EQ(paragraph.GetIndents(), indents);
    EXPECT_EQ(paragraph.GetSpacing(), spacing);
    EXPECT_EQ(paragraph.GetHyphenate(), hyphenate);
    EXPECT_EQ(paragraph.GetDropCap(), dropCap);
    // Writing values does not mark them as used; those flags are set separately.
    EXPECT_FALSE(paragraph.GetParagraphUseFlags().Any());
}

TEST_F(ParagraphStyles, AValueOfAnotherTypeIsRefused)
{
    BareParagraph paragraph;
    // Stores a plain integer where the getter expects the property's own type. Reading it must
    // fail and not convert the 2 into an alignment.
    SetLongStyleProperty(paragraph.style, Paragraph_Justify, 2);
    EXPECT_THROW(paragraph.GetJustify(), std::bad_cast);
}

TEST_F(ParagraphStyles, EachKindOfLineHasItsOwnMetrics)
{
    TXT_Underlines lines;
    // Each kind gets its own pair of numbers, and the odd ones are switched on: kind 3 is {true,
    // 103, 203}, which "dblUnderline2" must return below.
    for (int kind = 0; kind < 12; ++kind)
        lines.line[kind] = {kind % 2 == 1, 100 + kind, 200 + kind};
    BareParagraph paragraph;
    BareParagraph other;
    paragraph.SetUnderlines(lines);
    other.SetUnderlines(lines);

    EXPECT_EQ(paragraph.GetUnderlines(), lines);
    EXPECT_EQ(Stored(paragraph, u"thickOverlineDistance"), 105);
    EXPECT_EQ(paragraph.GetDblStrikeout2StrokeThickness(), 211);
    EXPECT_EQ(paragraph.GetTextUnderline(u"dblUnderline2"), (TXT_Underline{true, 103, 203}));
    EXPECT_THROW(paragraph.GetTextUnderline(u"wavy"), std::invalid_argument);
    EXPECT_TRUE(paragraph.IsUnderlinesEqual(other));

    // The numbers are those the kind already had, 108 and 208; only its switch changes from off to
    // on, and that must be enough.
    other.SetTextUnderline(Paragraph_Underline_ThinStrikeout, {true, 108, 208});
    EXPECT_FALSE(paragraph.IsUnderlinesEqual(other));
    other.SetUnderlinesToDefaults();
    EXPECT_EQ(other.GetDblUnderline2BaselineDistance(), -181819);
}

TEST_F(ParagraphStyles, DefaultsFollowTheUsersDesktop)
{
    // The first case is a plain desktop and each other case changes one thing. A Far Eastern
    // window narrows the tab steps and widens the spacing, a right-to-left window turns the tabs
    // round, and a German keyboard allows capitalized words to be broken.
    const struct
    {
        HostControl::UserSettings settings;
        int32_t tabStep;
        TXT_TabAlign tabAlignment;
        int32_t interChar;
        int32_t minInterWord;
        bool breakCapitalized;
    } cases[] = {
        {{}, 127000, TXT_TabAlign::Left, 0, 600000, false},
        {{.farEastWindow = true}, 75000, TXT_TabAlign::Left, 200000, 1000000, false},
        {{.rtlWindow = true}, 127000, TXT_TabAlign::Right, 0, 600000, false},
        {{.defaultKeyboard = CGlbLang("DEU")}, 127000, TXT_TabAlign::Left, 0, 600000, true},
    };
    for (const auto& [settings, tabStep, tabAlignment, interChar, minInterWord, breakCapitalized] : cases) {
        // Has to be in force before the defaults are set, since they are worked out at that
        // moment, and ends with each round.
        const ScopedUserSettings desktop(settings);
        BareParagraph paragraph;
        paragraph.SetTabsToDefaults();
        paragraph.SetSpacingToDefaults();
        paragraph.SetHyphenateToDefaults();

        const TXT_Tabs tabs = paragraph.GetTabs();
        ASSERT_EQ(tabs.count, 12);
        EXPECT_EQ(tabs.tab[0], (TXT_Tab{false, tabAlignment, tabStep}));
        // Tabs stand at multiples of the step, so the twelfth is at 1524000 with the usual step
        // and at 900000 with the Far Eastern one.
        EXPECT_EQ(tabs.tab[11], (TXT_Tab{false, tabAlignment, 12 * tabStep}));
        EXPECT_EQ(tabs.leaderSpacing, 1);
        EXPECT_EQ(tabs.leaderChar, CGlbChar(U'.'));
        EXPECT_EQ(paragraph.GetSpacing(),
                  (TXT_Spacing{interChar, 0, 1000000, 1000000, 1000000, 0, 2000000, minInterWord, 3000000}));
        EXPECT_EQ(paragraph.GetHyphenate(), (TXT_Hyphenate{false, breakCapitalized, false, 6, 3, 2, 127000}));
    }
}

TEST_F(ParagraphStyles, DefaultIndentsKeepTheRightMarginAndStraightenEveryBullet)
{
    BareParagraph paragraph;
    // Four different values, so that the surviving 5000 can only be the right margin.
    paragraph.SetIndents({1, 5000, 3, 4});
    paragraph.SetBulletAngle(4, 30);
    paragraph.SetIndentsToDefaults();

    EXPECT_EQ(paragraph.GetIndents(), (TXT_Indents{0, 5000, 0, 0}));
    EXPECT_EQ(paragraph.GetBulletAngle(4), 0);
    // Level 8 was never touched, yet it now holds an angle: the reset writes a zero to each level,
    // so a slant from a parent cannot show through.
    EXPECT_TRUE(paragraph.DoesOverrideLevelListStyleProperty(8, Paragraph_BulletAngle));
}

TEST_F(ParagraphStyles, WritingBeyondTheLastTabFillsTheGapWithZeros)
{
    const TXT_Tab dotted{true, TXT_TabAlign::Decimal, 900};
    BareParagraph paragraph;
    EXPECT_EQ(paragraph.GetTabs(), TXT_Tabs{});
    // Tab 1 is written first, which creates an empty tab 0; the leader set afterwards goes into
    // that one.
    paragraph.SetTabPos(1, 200);
    paragraph.SetTabAlignment(1, TXT_TabAlign::Centre);
    paragraph.SetTabLeader(0, true);
    // Writing tab 5 when there are two makes six, with tabs 2 to 4 left at zero.
    paragraph.SetTab(5, dotted);

    const TXT_Tab zero;
    EXPECT_THAT(QmkTxt::GetValue(paragraph.style, Paragraph_Tabs),
                ElementsAre(TXT_Tab{true}, TXT_Tab{false, TXT_TabAlign::Centre, 200}, zero, zero, zero, dotted));
    EXPECT_EQ(paragraph.GetTab(9), zero);
    // A negative index reads like one beyond the end and gives an empty tab.
    EXPECT_EQ(paragraph.GetTab(-1), zero);
    // Shrinking drops the tabs past the second, so the dotted one is gone.
    paragraph.SetNumberOfTabs(2);
    EXPECT_EQ(paragraph.GetTab(5), zero);
}

TEST_F(ParagraphStyles, TheTabRecordNeverHoldsMoreThanItsSlots)
{
    BareParagraph paragraph;
    // The style takes all 70 tabs, but the record has 64 slots; tab 63 was given position 64 and
    // is the last that fits.
    for (int i = 0; i < 70; ++i)
        paragraph.SetTabPos(i, i + 1);
    TXT_Tabs tabs = paragraph.GetTabs();
    EXPECT_EQ(tabs.count, 64);
    EXPECT_EQ(tabs.tab[63].position, 64);

    // A count beyond the slots must be limited before the array is read: 30000 becomes 64, and -5
    // becomes 0.
    tabs.count = 30000;
    paragraph.SetTabs(tabs);
    EXPECT_EQ(paragraph.GetNumberOfTabs(), 64);
    tabs.count = -5;
    paragraph.SetTabs(tabs);
    EXPECT_EQ(paragraph.GetNumberOfTabs(), 0);
}

TEST_F(ParagraphStyles, TabsAreComparedWithoutTheirLeaderSettings)
{
    BareParagraph a;
    BareParagraph b;
    a.SetTabsToDefaults();
    b.SetTabsToDefaults();
    // The leader character belongs to the whole set of tabs and is ignored, whereas the switch on
    // a single tab, set further down, counts.
    b.SetTabsLeaderChar(CGlbChar(U'_'));
    EXPECT_TRUE(a.IsTabsEqual(b));
    b.SetTabLeader(11, true);
    EXPECT_FALSE(a.IsTabsEqual(b));
}

TEST_F(ParagraphStyles, UsedPropertiesNameEachKeyOnce)
{
    using Styles::MakePath;
    using Key = Styles::PropertyKey;
    BareParagraph paragraph;
    // These two flags stand for no keys, so the result stays empty.
    paragraph.SetUseAppliedParagraphStyle(true);
    paragraph.SetUseSelectedLevels(true);
    EXPECT_THAT(paragraph.GetUsedParagraphProperties(), IsEmpty());

    paragraph.SetUseLeaders(true);
    EXPECT_THAT(paragraph.GetUsedParagraphProperties(),
                UnorderedElementsAre(MakePath(Key(u"tabs")), MakePath(Key(u"tabLeaderSpacing")),
                                     MakePath(Key(u"tabLeaderChar"))));

    // Lists, indents, alignment, spacing, lines, tabs, hyphenation, drop cap, direction, ellipsis.
    paragraph.SetParagraphUseFlags(ParagraphUseFlags::FromWord(~0u), true);
    const QmkTxt::PropertyPaths all = paragraph.GetUsedParagraphProperties();
    // The 36 keys for lines are twelve kinds with three fields each. Tabs and leaders are both
    // switched on here but name the same three keys, which count once; the sum is 85.
    EXPECT_EQ(all.size(), 18u + 4 + 1 + 10 + 36 + 3 + 7 + 4 + 1 + 1);
    // Looks for a neighbour that is not greater than the one before it. Finding none proves both
    // that the paths are sorted and that none is repeated.
    EXPECT_EQ(std::ranges::adjacent_find(all, std::greater_equal()), all.end());
}

TEST_F(ParagraphStyles, OnlyANewParentReplacesTheLocalValues)
{
    BareParagraph parent;
    parent.SetJustify(TXT_Justify::Full);
    parent.SetLeftMargin(7);
    BareParagraph paragraph;
    paragraph.SetLeftMargin(1);

    // The parent is new, so the local margin of 1 is dropped and the inherited 7 shows.
    paragraph.SetAppliedParagraphStyle(&parent.style, nullptr, false);
    EXPECT_EQ(paragraph.GetAppliedParagraphStyle(), &parent.style);
    EXPECT_EQ(paragraph.GetLeftMargin(), 7);

    paragraph.SetLeftMargin(2);
    paragraph.SetJustify(TXT_Justify::Centre);
    // Going back to the default removes the local Centre, so the parent's Full is seen again
    // below.
    paragraph.SetJustifyToDefaults();
    // Applying the same parent a second time must keep the margin of 2 written since.
    paragraph.SetAppliedParagraphStyle(&parent.style, nullptr, false);
    EXPECT_EQ(paragraph.GetLeftMargin(), 2);
    EXPECT_EQ(paragraph.GetJustify(), TXT_Justify::Full);

    // Taking the parent away keeps local values too; the alignment was merely inherited and falls
    // back to None.
    paragraph.SetAppliedParagraphStyle(nullptr, nullptr, false);
    EXPECT_EQ(paragraph.GetLeftMargin(), 2);
    EXPECT_EQ(paragraph.GetJustify(), TXT_Justify::None);
}

TEST_F(ParagraphStyles, RevertingNeedsAParentOrAnAppliedStylesetThatFormatsCharacters)
{
    BareParagraph applied;
    applied.SetLeftMargin(7);
    BareParagraph paragraph;
    paragraph.SetLeftMargin(1);
    EXPECT_FALSE(paragraph.RevertToParagraphParent());
    // A parent of the styleset alone is not enough: the paragraph still refuses and keeps its
    // margin of 1.
    paragraph.styleset.SetParent(&applied.styleset);
    EXPECT_FALSE(paragraph.RevertToParagraphParent());
    EXPECT_EQ(paragraph.GetLeftMargin(), 1);

    // The applied styleset now has a character substyle, which is what lets the paragraph revert.
    applied.styleset.GetOrCreateSubstyle(GetCharacterStyleCategoryName(), GetCharacterStyleCategoryName());
    EXPECT_TRUE(paragraph.RevertToParagraphParent());
    EXPECT_EQ(paragraph.GetLeftMargin(), 7);

    BareParagraph child;
    // A parent set on the style itself suffices, without any parent for the styleset.
    child.style.SetParent(&applied.style);
    child.SetLeftMargin(1);
    EXPECT_TRUE(child.RevertToParagraphParent());
    EXPECT_EQ(child.GetLeftMargin(), 7);
}

void Decorate(BareParagraph& paragraph)
{
    // Touches each thing a paragraph holds: a use flag, a stored value, a fill handle and, through
    // the read at the end, the list style object that is built on demand.
    paragraph.SetUseTabs(true);
    paragraph.SetLeftMargin(7);
    paragraph.SetBulletFill(2, RedFill());
    paragraph.SetBulletLevelListStyle(2, TXT_LevelListType::UpperRoman);
    paragraph.GetBulletLevelListStyle(2);
}

void ExpectDecorated(const BareParagraph& paragraph, bool decorated)
{
    EXPECT_EQ(paragraph.UseTabs(), decorated);
    EXPECT_EQ(paragraph.GetLeftMargin(), decorated ? 7 : 0);
    EXPECT_EQ(paragraph.UseBulletFill(2), decorated);
    // Asks the object and not the stored number, so an object left over from an earlier state
    // would be caught.
    EXPECT_EQ(paragraph.GetBulletLevelListStyle(2)->GetLevelListType(),
              decorated ? TXT_LevelListType::UpperRoman : TXT_LevelListType::Bullet);
}

TEST_F(ParagraphStyles, CopyingSwappingAndClearingTakeAlongWhatWasBuiltFromTheStyle)
{
    BareParagraph source;
    Decorate(source);
    BareParagraph copy;
    copy.CopyFrom(source, nullptr, true);
    ExpectDecorated(copy, true);
    // The copy shares the source's fill handle but has a list style object of its own.
    EXPECT_EQ(copy.GetBulletFill(2), source.GetBulletFill(2));
    EXPECT_NE(copy.GetBulletLevelListStyle(2), source.GetBulletLevelListStyle(2));

    // Copying onto itself must not clear the paragraph before its contents are read.
    copy.CopyFrom(copy, nullptr, true);
    ExpectDecorated(copy, true);

    BareParagraph plain;
    // Confirms that the plain side starts empty and also builds its list style object, so the swap
    // has one to exchange on both sides.
    ExpectDecorated(plain, false);
    plain.Swap(copy);
    ExpectDecorated(plain, true);
    ExpectDecorated(copy, false);

    source.Clear();
    ExpectDecorated(source, false);
}

TEST_F(ParagraphStyles, ReadingFromJsonRebuildsTheBulletHandles)
{
    BvnFOM::FOMStyleSheet sheet;
    BareParagraph source;
    Decorate(source);
    source.SetTabsToDefaults();
    // The fill is written with the help of the sheet, so the same sheet must be passed again when
    // reading.
    const Json::Object json = Json::Parse(source.style.Serialize(sheet)).value();

    BareParagraph read;
    // Gives the reader something to lose: the right margin of 9 must be gone afterwards, and the
    // Bullet object built by the next line must give way to UpperRoman.
    read.SetRightMargin(9);
    read.GetBulletLevelListStyle(2);
    read.DeserializeParagraphStyle(true, sheet, json);

    EXPECT_EQ(read.GetIndents(), (TXT_Indents{7, 0, 0, 0}));
    EXPECT_EQ(read.GetTabs(), source.GetTabs());
    EXPECT_EQ(read.GetBulletLevelListStyle(2)->GetLevelListType(), TXT_LevelListType::UpperRoman);
    ASSERT_TRUE(read.UseBulletFill(2));
    // The fill was built anew from the JSON, so the contents are compared and not the handles.
    EXPECT_TRUE(read.GetBulletFill(2)->SameContentsAs(*RedFill()));
}

} // namespace
