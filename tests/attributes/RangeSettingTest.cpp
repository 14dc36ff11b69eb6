/*
 * Checks what happens when a record of attributes is applied to a text: which characters,
 * paragraphs and frames take it, and what else is adjusted along the way. A test typically builds
 * a small text, fills a TXT_Attributes record with values and matching use flags, hands it to
 * SetTextAttributes and reads the stored values back. The target depends on the call: an explicit
 * range of characters or frames, or without one the selection or caret while editing, and
 * otherwise the whole text. Edit switches a text into editing, so its place in a test decides what
 * later calls without a range reach. Formatted lays the text out and has to run before lines or
 * laid-out widths are read.
 */
#include <gmock/gmock.h>

#include <QmkTxt/LevelListStyle.h>
#include <control/Fonts.h>

#include <pthread.h>

#include "attributes/AttributeUndo.h"
#include "format/fitpath/FitToPathImp.h"
#include "support/Layout.h"
#include "support/Paragraphs.h"
#include "support/TextTest.h"

namespace {

using namespace QmkTxt;

// Type size and weight are kept per language, so the tests set and read them under this one
// language.
const CGlbLang kEnglish("ENU");
// Has to differ from the size that a new text starts with, or the tests that look for changed
// characters would prove nothing.
constexpr int32_t kLarge = kInch / 2;

// A record holds a value and, apart from it, a flag that marks the value as part of the change.
// This helper and the ones below set both and leave the rest of the record as constructed.
TXT_Attributes Sized(int32_t size)
{
    TXT_Attributes record;
    record.SetTypeSize(kEnglish, size);
    record.SetUseTypeSize(kEnglish, true);
    return record;
}

TXT_Attributes Justified(TXT_Justify justify)
{
    TXT_Attributes record;
    record.SetJustify(justify);
    record.SetUseJustify(true);
    return record;
}

TXT_Attributes FirstLineIndented(int32_t indent)
{
    TXT_Attributes record;
    record.SetFirstLineIndent(indent);
    record.SetUseFirstLineIndent(true);
    return record;
}

TXT_Attributes Levels(bool on)
{
    TXT_Attributes record;
    record.SetLevelOn(on);
    record.SetUseLevelOn(true);
    return record;
}

class RangeSetting : public TextTest
{
protected:
    // Gives one size per character, a bullet included, so comparing the result with a list checks
    // the number of characters too.
    static std::vector<int32_t> SizesOf(const PARAGRAPH& paragraph)
    {
        std::vector<int32_t> sizes;
        for (const CHARACTER& character : paragraph.Characters())
            sizes.push_back(character.GetTypeSize(LookMode::Stored));
        return sizes;
    }

    /// As beginning an edit and placing the caret do, it also drops the insert attributes that were pending.
    static void Edit(TextImp& text, const SELECTION& selection)
    {
        // In this mode a call to SetTextAttributes without a range goes to the selection or caret
        // set below instead of the whole text.
        text.GetSharedData().editMode = EditMode::TextTool;
        STREAMINFO& stream = text.GetStreamInfo();
        stream.selection = selection;
        stream.insertAttributes.Clear();
        stream.insertAttributesPending = false;
    }

    // While a caret is set, the answer describes the caret, pending insert attributes included;
    // the test of a weight at the caret relies on that.
    static TXT_Attributes WholeText(TextImp& text)
    {
        TXT_Attributes result;
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and so does
        // not compile in a function that returns one.
        EXPECT_TRUE(text.GetTextAttributes(result, /*markFresh=*/false));
        return result;
    }
};

TEST_F(RangeSetting, ChangesExactlyTheCharactersOfTheRange)
{
    TextImp& text = ParagraphText({u"one two", u"three", u"four five"});
    const int32_t base = text._Paragraph(0).GetCharacter(0).GetTypeSize(LookMode::Stored);
    ASSERT_NE(base, kLarge);

    // The range runs from paragraph 0, character 4 to paragraph 2, character 3, with the last
    // character included. In "one two" the three letters from index 4 on change, "three" changes
    // as a whole, and in "four five" the four characters 0 to 3 change.
    ASSERT_TRUE(text.SetTextAttributes(Sized(kLarge), CharRange(0, 4, 2, 3)));

    using testing::ElementsAre;
    const auto B = base, L = kLarge;
    EXPECT_THAT(SizesOf(text._Paragraph(0)), ElementsAre(B, B, B, B, L, L, L));
    EXPECT_THAT(SizesOf(text._Paragraph(1)), ElementsAre(L, L, L, L, L));
    EXPECT_THAT(SizesOf(text._Paragraph(2)), ElementsAre(L, L, L, L, B, B, B, B, B));

    const TXT_Attributes whole = WholeText(Formatted(text));
    // The sizes now differ within the text, so no single size can be reported and its use flag is
    // off, while the flag for UseTypeNum stays on.
    EXPECT_FALSE(whole.UseTypeSize(kEnglish));
    EXPECT_TRUE(whole.UseTypeNum(kEnglish));
}

TEST_F(RangeSetting, StopsAtAParagraphThatCannotTakeTheChange)
{
    TextImp& text = ParagraphText({std::u16string(CHARACTERARRAY::kMaxCharInfos, u'a'), u"after"});
    PARAGRAPH& full = text._Paragraph(0);
    // Every character of the first paragraph has an entry of its own, and the table has no room left.
    TXT_Attributes angled;
    angled.SetUseCharAngle(true);
    // The angles run from 1 upwards without repeating, so no two of the characters changed here
    // can share an entry. The loop stops one short of the end: the last character is left as it
    // was.
    for (int32_t i = 0; i < CHARACTERARRAY::kMaxCharInfos - 1; ++i) {
        angled.SetCharAngle(i + 1);
        ASSERT_TRUE(full.Characters().ApplyAttributes(i, angled, full.GetAttributes()));
    }

    // The size would need new entries in the full table, so the call reports failure.
    EXPECT_FALSE(text.SetTextAttributes(Sized(kLarge)));
    // The change ends at the paragraph that failed; it does not skip it and carry on with the next
    // one.
    EXPECT_THAT(SizesOf(text._Paragraph(1)), testing::Each(testing::Ne(kLarge)));
}

TEST_F(RangeSetting, OutsideEditingTheWholeTextTakesTheRecordAndIsLaidOutAgain)
{
    TextImp& text = Formatted(ParagraphText({u"one two", u"three"}));
    // One line per paragraph before the change, so that the count of 0 below can only come from
    // the change.
    ASSERT_EQ(LinesOf(text).size(), 2u);

    // No range and no editing mode: the record goes to both paragraphs.
    ASSERT_TRUE(text.SetTextAttributes(Sized(kLarge)));
    EXPECT_EQ(text.NumLines(), 0) << "every line waits to be broken again";
    for (const PARAGRAPH& paragraph : text._Paragraphs().All())
        EXPECT_THAT(SizesOf(paragraph), testing::Each(kLarge));
    EXPECT_TRUE(text.GetStreamInfo().changed);
}

TEST_F(RangeSetting, ABulletThatTakesTheSizeOfItsTextIsShapedAgain)
{
    TextImp& text = ParagraphText({u"plain words", u"item one", u"item two", u"after"});
    // The two items sit between plain paragraphs, so the comparison also covers the lines before
    // and after the list.
    MakeListItem(text._Paragraph(1));
    MakeListItem(text._Paragraph(2));
    Formatted(text);

    ASSERT_TRUE(text.SetTextAttributes(Sized(kInch / 8)));
    // This layout comes from the change alone. The one compared with it below is rebuilt from
    // nothing by ReformatAllText, so a bullet or line height left over from the old size shows up
    // as a difference.
    const std::vector<std::string> changed = LayoutOf(Formatted(text));

    text.ReformatAllText();
    EXPECT_EQ(changed, LayoutOf(Formatted(text))) << "the lines of a list item are as high as its new size";
}

TEST_F(RangeSetting, TellsTheEditorWhichGroupOfValuesChanged)
{
    // Size and justification belong to different groups, which is why this record is reported as
    // Several rather than as either group.
    TXT_Attributes several = Sized(kLarge);
    several.SetJustify(TXT_Justify::Centre);
    several.SetUseJustify(true);
    TXT_Attributes bold;
    bold.SetWeight(kEnglish, kWeightBold);
    bold.SetUseWeight(kEnglish, true);

    EXPECT_EQ(AttributeUndoKindOf(Sized(kLarge), false), AttributeUndoKind::TypeSize);
    // Pins the number as well as the name, so that renumbering the enumeration fails here even
    // though the comparison by name still holds.
    EXPECT_EQ(static_cast<int>(*AttributeUndoKindOf(Sized(kLarge), false)), 21);
    EXPECT_EQ(AttributeUndoKindOf(several, false), AttributeUndoKind::Several);
    EXPECT_EQ(static_cast<int>(*AttributeUndoKindOf(several, false)), 11);
    EXPECT_EQ(AttributeUndoKindOf(bold, false), AttributeUndoKind::FontStyle);
    EXPECT_EQ(AttributeUndoKindOf(Levels(true), false), AttributeUndoKind::List);
    // With an empty record the second argument alone decides: true gives Frame, false gives no
    // kind at all.
    EXPECT_EQ(AttributeUndoKindOf(TXT_Attributes(), true), AttributeUndoKind::Frame);
    EXPECT_EQ(AttributeUndoKindOf(TXT_Attributes(), false), std::nullopt);
}

TEST_F(RangeSetting, AWeightAtTheCaretWaitsForWhatIsTypedNext)
{
    TextImp& text = ParagraphText({u"plain text"});
    // A caret in paragraph 0 right after "plain", with no characters selected. The change
    // therefore has nothing to apply to yet and has to be kept for later.
    Edit(text, SELECTION(0, 5));
    TXT_Attributes bold;
    bold.SetWeight(kEnglish, kWeightBold);
    bold.SetUseWeight(kEnglish, true);
    const std::u16string before = CharsOf(text._Paragraph(0));

    ASSERT_TRUE(text.SetTextAttributes(bold));

    for (const CHARACTER& character : text._Paragraph(0).Characters())
        EXPECT_NE(character.GetWeight(LookMode::Stored), kWeightBold);
    EXPECT_EQ(CharsOf(text._Paragraph(0)), before);
    // Held by reference, so the checks after the second change read the current state and not a
    // copy taken here.
    const STREAMINFO& stream = text.GetStreamInfo();
    ASSERT_TRUE(stream.insertAttributesPending);
    EXPECT_EQ(stream.insertAttributes.GetWeight(kEnglish), kWeightBold);
    // Asking for the attributes at the caret has to show the waiting weight, although no character
    // in the text has it.
    const TXT_Attributes atCaret = WholeText(text);
    EXPECT_TRUE(atCaret.UseWeight(kEnglish));
    EXPECT_EQ(atCaret.GetWeight(kEnglish), kWeightBold);

    // A second change adds to the first.
    ASSERT_TRUE(text.SetTextAttributes(Sized(kLarge)));
    EXPECT_EQ(stream.insertAttributes.GetWeight(kEnglish), kWeightBold);
    EXPECT_EQ(stream.insertAttributes.GetTypeSize(kEnglish), kLarge);
}

// The new size is worked out from the text at the caret and then held within limits. 6 - 2.7 is
// 3.3 and 5 - 2.7 is 2.3, and both end at 4; one below the maximum plus 10 ends at the maximum.
TEST_F(RangeSetting, ASizeIncrementAtTheCaretStaysWithinTheSizesACharacterMayHave)
{
    struct Case
    {
        int32_t size;
        double increment;
        int32_t expected;
    };
    const Case cases[] = {
        {6, -2.7, 4},
        {5, -2.7, 4},
        {TXT_Attributes::kMaxTypeSize - 1, 10, TXT_Attributes::kMaxTypeSize},
    };
    for (const auto& [size, increment, expected] : cases) {
        TextImp& text = ParagraphText({u"abc"});
        // Has to come before Edit and names its range, so the characters themselves take the
        // starting size and nothing is left pending at the caret.
        text.SetTextAttributes(Sized(size), CharRange(0, 0, 0, 3));
        Edit(text, SELECTION(0, 1));
        TXT_Attributes bigger;
        bigger.SetUseIncrementFontSize(true);
        bigger.SetIncrementFontSize(increment);
        ASSERT_TRUE(text.SetTextAttributes(bigger));
        EXPECT_EQ(text.GetStreamInfo().insertAttributes.GetTypeSize(kEnglish), expected) << size << " " << increment;
    }
}

// A bullet is a character of its own at index 0, so adding or removing one moves each later index
// in its paragraph by one. The selection has to move along to cover the same letters.
TEST_F(RangeSetting, SwitchingLevelsOnAddsBulletsAndKeepsTheSameTextSelected)
{
    TextImp& text = ParagraphText({u"first", u"second", u"third"});
    // Reaches from character 2 of "first" to character 3 of "second"; the third paragraph stays
    // outside and must get no bullet.
    Edit(text, SELECTION(0, 2, 1, 3));

    ASSERT_TRUE(text.SetTextAttributes(Levels(true)));
    for (int32_t p : {0, 1}) {
        ASSERT_TRUE(text._Paragraph(p).HasBullet()) << p;
        EXPECT_EQ(text._Paragraph(p).GetCharacter(0).Kind(), CharKind::Bullet);
    }
    EXPECT_FALSE(text._Paragraph(2).HasBullet());
    const SELECTION& selection = text.GetStreamInfo().selection;
    // 2 became 3 and 3 became 4, one step for the bullet now in front of each.
    EXPECT_EQ(selection.GetFixedSelectionPoint(), CharIndex(0, 3));
    EXPECT_EQ(selection.GetMovableSelectionPoint(), CharIndex(1, 4));

    // Gives both items an indent, so that there is something to lose when they leave the list. The
    // explicit range leaves the selection out of it.
    text.SetTextAttributes(FirstLineIndented(kInch / 4), CharRange(0, 0, 1, 0));
    ASSERT_NE(text._Paragraph(0).GetAttributes().GetFirstLineIndent(), 0);

    // Works on the selection again, which still spans the first two paragraphs.
    ASSERT_TRUE(text.SetTextAttributes(Levels(false)));
    EXPECT_EQ(ParagraphsOf(text), (std::vector<std::u16string>{u"first", u"second", u"third"}));
    for (int32_t p : {0, 1})
        EXPECT_EQ(text._Paragraph(p).GetAttributes().GetFirstLineIndent(), 0) << p;
    // With the bullets gone both ends step back by one, to where the selection began.
    EXPECT_EQ(selection.GetFixedSelectionPoint(), CharIndex(0, 2));
    EXPECT_EQ(selection.GetMovableSelectionPoint(), CharIndex(1, 3));
}

// The counterpart of the test above: switching levels off clears the indent of a paragraph that
// was an item, but one that never had a bullet keeps its own.
TEST_F(RangeSetting, LeavesTheFirstLineIndentOfParagraphsThatWereNoItems)
{
    TextImp& text = ParagraphText({u"plain"});
    text.SetTextAttributes(FirstLineIndented(kInch / 4));

    ASSERT_TRUE(text.SetTextAttributes(Levels(false)));
    EXPECT_EQ(text._Paragraph(0).GetAttributes().GetFirstLineIndent(), kInch / 4);
}

TEST_F(RangeSetting, AnEmptyItemThatLeavesItsListLosesTheIndentThatHungAfterItsBullet)
{
    TextImp& text = ParagraphText({u"text", u""});
    PARAGRAPH& item = text._Paragraph(1);
    MakeListItem(item);
    ASSERT_TRUE(item.HasBullet());
    // Writes straight into the paragraph's own attributes, so the setup does not depend on the
    // call under test.
    TXT_Attributes& own = item.GetAttributes();
    own.SetBulletFirstCharIndent(0, kInch / 4);
    // Exactly the indent at which text hangs after the bullet: left margin, plus the bullet's
    // indent, plus the bullet's width. It has to be recognised as belonging to the list for it to
    // be cleared.
    own.SetRestOfLinesIndent(own.GetLeftMargin() + own.GetBulletFirstCharIndent(0) + own.GetBulletCharWidth(0, false));
    ASSERT_NE(own.GetRestOfLinesIndent(), 0);

    // The item has no text, only its bullet at index 0, so position 1 is its end.
    ASSERT_TRUE(text.SetTextAttributes(Levels(false), CharRange(1, 0, 1, 1)));
    EXPECT_FALSE(item.HasBullet());
    EXPECT_EQ(item.GetAttributes().GetRestOfLinesIndent(), 0);
    EXPECT_EQ(item.GetAttributes().GetFirstLineIndent(), 0);
}

TEST_F(RangeSetting, ColumnsAndMarginReachOnlyTheFramesOfTheRange)
{
    TextImp& text = ParagraphText({Words(400)}, 3 * kInch, 2 * kInch);
    AppendFrame(text, RectangleFrame(3 * kInch, 2 * kInch, 2));
    AppendFrame(text, RectangleFrame(3 * kInch, 2 * kInch, 3));
    Formatted(text);
    // Frames are counted from 0 here, so 2 is the third frame. If the text ended earlier, the
    // third frame could not show that the change stops at the second.
    ASSERT_TRUE(text._Lines().GetCharRangeOfFrame(2, LineScope::Valid).has_value()) << "the text reaches frame 3";

    TXT_Attributes columns;
    columns.SetColumns({.count = 2, .equalWidth = true, .column = {{{kInch, kInch / 2}, {kInch, 0}}}});
    columns.SetUseColumns(true);
    columns.SetFrameMargin(kInch / 10);
    columns.SetUseFrameMargin(true);
    // The same frame is passed as first and last, so the range is the middle frame alone; its
    // neighbours on both sides must keep one column and no margin.
    ASSERT_TRUE(text.SetTextAttributes(columns, text.GetFrameID(1), text.GetFrameID(1)));

    EXPECT_EQ(text.Frame(0).GetNumberOfColumns(), 1);
    EXPECT_EQ(text.Frame(1).GetNumberOfColumns(), 2);
    EXPECT_EQ(text.Frame(2).GetNumberOfColumns(), 1);
    EXPECT_EQ(text.Frame(0).GetFrameMargin(), 0);
    EXPECT_EQ(text.Frame(1).GetFrameMargin(), kInch / 10);
    EXPECT_EQ(text.Frame(2).GetFrameMargin(), 0);
}

TEST_F(RangeSetting, AFrameThatShowsNoTextStillTakesFrameValues)
{
    TextImp& text = ParagraphText({u"short"});
    AppendFrame(text, RectangleFrame(3 * kInch, 2 * kInch, 2));
    Formatted(text);
    // The short text ends in the first frame, so no range of characters exists through which the
    // second could be reached. Its values have to be set by way of the frame itself.
    ASSERT_FALSE(text._Lines().GetCharRangeOfFrame(1, LineScope::Valid).has_value());

    TXT_Attributes margin;
    margin.SetFrameMargin(kInch / 10);
    margin.SetUseFrameMargin(true);
    ASSERT_TRUE(text.SetTextAttributes(margin, text.GetFrameID(1), text.GetFrameID(1)));
    EXPECT_EQ(text.Frame(1).GetFrameMargin(), kInch / 10);
    EXPECT_EQ(text.Frame(0).GetFrameMargin(), 0);

    // Such a frame holds no paragraph, so the direction of the text does not turn with it.
    margin.SetFrameMargin(kInch / 5);
    margin.SetRTL(true);
    margin.SetUseDirection(true);
    ASSERT_TRUE(text.SetTextAttributes(margin, text.GetFrameID(1), text.GetFrameID(1)));
    EXPECT_EQ(text.Frame(1).GetFrameMargin(), kInch / 5);
    for (int32_t frame : {0, 1})
        EXPECT_FALSE(text.Frame(frame).GetRTLColumns()) << frame;
}

// Aligning a frame to the bottom also changes its paragraphs: spacing given as an absolute amount
// is replaced by the default method and amount.
TEST_F(RangeSetting, BottomAlignedTextKeepsOnlySpacingInPercentOfItsCharacters)
{
    TextImp& text = Formatted(ParagraphText({u"one", u"two"}));
    TXT_Attributes absolute;
    absolute.SetSpacingMethod(TXT_SpacingMethod::Absolute);
    absolute.SetInterLineSpacing(kInch / 3);
    absolute.SetParagraphUseFlags({ParagraphUse::SpacingMethod, ParagraphUse::InterLineSpacing}, true);
    ASSERT_TRUE(text.SetTextAttributes(absolute));
    // Makes sure the absolute method was really stored; otherwise the defaults found at the end
    // would prove nothing.
    ASSERT_EQ(text._Paragraph(1).GetAttributes().GetSpacingMethod(), TXT_SpacingMethod::Absolute);

    TXT_Attributes bottom;
    bottom.SetVJustify(TXT_VJustify::Bottom);
    bottom.SetUseVJustify(true);
    // The spacing change above discarded the lines, so the text is laid out again before the
    // alignment is set.
    Formatted(text);
    ASSERT_TRUE(text.SetTextAttributes(bottom));
    ASSERT_EQ(text.Frame(0).GetVJustify(), TXT_VJustify::Bottom);

    // The expected values are taken from a fresh record, so the test holds whatever the defaults
    // are.
    TXT_Attributes defaults;
    defaults.SetSpacingToDefaults();
    for (const PARAGRAPH& paragraph : text._Paragraphs().All()) {
        EXPECT_EQ(paragraph.GetAttributes().GetSpacingMethod(), defaults.GetSpacingMethod());
        EXPECT_EQ(paragraph.GetAttributes().GetInterLineSpacing(), defaults.GetInterLineSpacing());
    }
}

// Kerning comes in as a percentage and is stored in twentieths, so the value is divided by 5 and
// then held within -20 to 2047. 50 gives 10 and -35 gives -7; -150 would give -30 and is held at
// -20, and 12000 would give 2400 and is held at 2047.
TEST_F(RangeSetting, KeepsRangeKerningWithinWhatACharacterCanHold)
{
    struct Case
    {
        int32_t percent;
        int32_t twentieths;
    };
    const Case cases[] = {{0, 0}, {-150, -20}, {12000, 2047}, {50, 10}, {-35, -7}};
    for (const auto& [percent, twentieths] : cases) {
        TextImp& text = ParagraphText({u"kern"});
        TXT_Attributes kerning;
        kerning.SetRangeKern(percent);
        kerning.SetUseRangeKern(true);
        ASSERT_TRUE(text.SetTextAttributes(kerning));
        for (const CHARACTER& character : text._Paragraph(0).Characters())
            EXPECT_EQ(character.GetKerning(), twentieths) << percent;
    }
}

TEST_F(RangeSetting, ADropCapTurnsLeadingTabsIntoFirstLineIndent)
{
    // What the paragraph already has before the drop cap: nothing special, an indent of its own
    // that the tabs must add to, or a bullet that must disappear.
    enum class Before
    {
        Plain,
        Indented,
        ListItem,
    };
    for (const Before before : {Before::Plain, Before::Indented, Before::ListItem}) {
        TextImp& text = ParagraphText({u"\t\tDrop"});
        PARAGRAPH& paragraph = text._Paragraph(0);
        if (before == Before::Indented)
            text.SetTextAttributes(FirstLineIndented(kInch));
        if (before == Before::ListItem)
            MakeListItem(paragraph);
        // Tabs take their widths when their line is laid out.
        Formatted(text);
        // In a list item the bullet takes index 0, so the two tabs are at 1 and 2 instead of 0 and
        // 1.
        const int32_t tab = paragraph.HasBullet() ? 1 : 0;
        // Measured before the change, because the change removes the tab characters and their
        // widths with them.
        const int32_t tabs = paragraph.GetCharClusterWidth(tab) + paragraph.GetCharClusterWidth(tab + 1);
        ASSERT_GT(tabs, 0);
        const int32_t indent = paragraph.GetAttributes().GetFirstLineIndent();

        TXT_Attributes dropCap;
        dropCap.SetDropCapOn(true);
        dropCap.SetUseDropCapOn(true);
        ASSERT_TRUE(text.SetTextAttributes(dropCap));

        const int cause = static_cast<int>(before);
        EXPECT_EQ(CharsOf(paragraph), u"Drop") << cause;
        // The removed tabs are added to the indent that was there and do not replace it, so the
        // text starts where it did before.
        EXPECT_EQ(paragraph.GetAttributes().GetFirstLineIndent(), indent + tabs) << cause;
        EXPECT_TRUE(paragraph.HasDropCap()) << cause;
        // A paragraph with a drop cap cannot stay a list item. The comparison with "Drop" above
        // would also fail if the bullet were still there.
        EXPECT_FALSE(paragraph.GetAttributes().GetLevelOn()) << cause;
    }
}

// Removing the two tabs moves "Drop" from index 2 to index 0 in the middle of the change. The size
// in the same record still has to reach all four letters, and the next paragraph too.
TEST_F(RangeSetting, TheTextAfterTabsThatBecameIndentTakesTheCharacterValuesOfTheSameChange)
{
    TextImp& text = Formatted(ParagraphText({u"\t\tDrop", u"next"}));
    TXT_Attributes dropCap = Sized(kLarge);
    dropCap.SetDropCapOn(true);
    dropCap.SetUseDropCapOn(true);
    ASSERT_TRUE(text.SetTextAttributes(dropCap));

    ASSERT_EQ(CharsOf(text._Paragraph(0)), u"Drop");
    for (const PARAGRAPH& paragraph : text._Paragraphs().All())
        EXPECT_THAT(SizesOf(paragraph), testing::Each(kLarge));
}

TEST_F(RangeSetting, RightToLeftMirrorsLeftAlignmentAndLeftTabs)
{
    TextImp& text = ParagraphText({u"text"});
    TXT_Attributes left = Justified(TXT_Justify::Left);
    TXT_Tabs tabs;
    tabs.count = 1;
    tabs.tab[0] = {.alignment = TXT_TabAlign::Left, .position = kInch};
    left.SetTabs(tabs);
    left.SetUseTabs(true);
    // Alignment and tabs are stored by a call of their own, so the next record carries nothing but
    // the direction and the mirroring has to work on what the paragraph already holds.
    ASSERT_TRUE(text.SetTextAttributes(left));

    TXT_Attributes rightToLeft;
    rightToLeft.SetRTL(true);
    rightToLeft.SetUseDirection(true);
    ASSERT_TRUE(text.SetTextAttributes(rightToLeft));
    const TXT_Attributes& own = text._Paragraph(0).GetAttributes();
    EXPECT_EQ(own.GetJustify(), TXT_Justify::Right);
    EXPECT_EQ(own.GetTabs().tab[0].alignment, TXT_TabAlign::Right);
    EXPECT_TRUE(own.GetRTL());
}

TEST_F(RangeSetting, TheDirectionOfTheWholeTextGoesToEveryParagraphAndBack)
{
    TextImp& imp = ParagraphText({u"one", u"two", u"three"});
    // SetTextDirection is called through the base class, while the paragraphs are read through the
    // implementation.
    QmkTxt::Text& text = imp;
    // The second round turns back what the first one did, so false has to be applied as a real
    // change and not taken as nothing to do.
    for (const bool rightToLeft : {true, false}) {
        ASSERT_TRUE(text.SetTextDirection(rightToLeft));
        for (const PARAGRAPH& paragraph : imp._Paragraphs().All())
            EXPECT_EQ(paragraph.GetAttributes().GetRTL(), rightToLeft);
    }
}

TEST_F(RangeSetting, TurningTheDirectionOfTextOnAnOpenPathRunsItFromTheOtherEnd)
{
    struct Case
    {
        int32_t alignment;
        int32_t expectedAlignment;
        int32_t expectedDistance;
    };
    // Start and left become the end, the end becomes left, and the centre stays where it is.
    const Case cases[] = {{0, 2, 0}, {1, 2, 0}, {2, 1, 0}, {3, 3, 300}};
    for (const auto& [alignment, expectedAlignment, expectedDistance] : cases) {
        TextImp& text = Formatted(ArtisticText(u"abc"));
        FitToPathImp& fitting = text.ImpFitToPath();
        // Each case starts with the same distance of 300, so the result shows whether it was
        // dropped: it falls to 0 when the text changes ends and stays 300 for the centred
        // alignment 3.
        const FITTEXTDATA data{.distance = 300, .alignment = alignment};
        ASSERT_TRUE(fitting.SetFittedTextParameters(&data));

        TXT_Attributes rightToLeft;
        rightToLeft.SetRTL(true);
        rightToLeft.SetUseDirection(true);
        ASSERT_TRUE(text.SetTextAttributes(rightToLeft));
        const std::optional<FITTEXTDATA> turned = fitting.GetFittedTextParameters();
        ASSERT_TRUE(turned.has_value());
        EXPECT_EQ(turned->alignment, expectedAlignment) << alignment;
        EXPECT_EQ(turned->distance, expectedDistance) << alignment;

        // The same direction again turns nothing.
        ASSERT_TRUE(text.SetTextAttributes(rightToLeft));
        EXPECT_EQ(fitting.GetFittedTextParameters()->alignment, expectedAlignment) << alignment;
    }
}

// An empty paragraph has no characters to take the size, so the paragraph's own attributes take it
// and nothing waits at the caret.
TEST_F(RangeSetting, ACaretInAnEmptyParagraphChangesTheParagraphItself)
{
    TextImp& text = ParagraphText({u"text", u""});
    Edit(text, SELECTION(1, 0));
    ASSERT_TRUE(text.SetTextAttributes(Sized(kLarge)));
    EXPECT_FALSE(text.GetStreamInfo().insertAttributesPending);
    EXPECT_EQ(text._Paragraph(1).GetAttributes().GetTypeSize(kEnglish), kLarge);
    EXPECT_NE(text._Paragraph(0).GetCharacter(0).GetTypeSize(LookMode::Stored), kLarge);

    // A link waits for the text it belongs to, while the paragraph takes the rest.
    TXT_Attributes linked = Sized(kLarge / 2);
    linked.SetHotLink(u"7");
    linked.SetUseHotLink(true);
    ASSERT_TRUE(text.SetTextAttributes(linked));
    const STREAMINFO& stream = text.GetStreamInfo();
    ASSERT_TRUE(stream.insertAttributesPending);
    EXPECT_TRUE(stream.insertAttributes.UseHotLink());
    EXPECT_EQ(std::u16string_view(stream.insertAttributes.GetHotLink()), u"7");
    // The record is split: the size went to the paragraph, and only the link may be left pending.
    EXPECT_FALSE(stream.insertAttributes.UseTypeSize(kEnglish));
    EXPECT_EQ(text._Paragraph(1).GetAttributes().GetTypeSize(kEnglish), kLarge / 2);
}

TEST_F(RangeSetting, ArtisticTextHasNoLists)
{
    TextImp& text = ArtisticText(u"artistic");
    // The call succeeds although it adds no bullet; for such text the request is passed over and
    // is not an error.
    ASSERT_TRUE(text.SetTextAttributes(Levels(true)));
    EXPECT_FALSE(text._Paragraph(0).HasBullet());
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"artistic");
}

TEST_F(RangeSetting, ANewListOfSelectedLevelsSizesEveryBulletToTheText)
{
    TextImp& text = ParagraphText({u"item"});
    // The text gets its size before the list is made, because the bullets take theirs from the
    // text at that moment.
    text.SetTextAttributes(Sized(kLarge));
    TXT_Attributes selected = Levels(true);
    selected.SetUseSelectedLevels(true);
    ASSERT_TRUE(text.SetTextAttributes(selected));

    const PARAGRAPH& paragraph = text._Paragraph(0);
    ASSERT_TRUE(paragraph.HasBullet());
    // Each level is checked, not just the one in use, so an item moved to another level later
    // finds a bullet size that fits.
    for (int level = 0; level < kListLevelCount; ++level)
        EXPECT_EQ(paragraph.GetAttributes().GetBulletTypeSizeProp(level), kLarge) << level;
    // Index 0 is the bullet character itself, so the size has reached the text and not only the
    // settings of the list.
    EXPECT_EQ(paragraph.GetCharacter(0).GetTypeSize(LookMode::Stored), kLarge);
}

TEST_F(RangeSetting, RandomAlternatesGiveEachCharacterTheNumberThatItsFontDraws)
{
    const HostControl::ScopedFontSettings randomize({.randomizeAlternates = true});
    TextImp& text = ParagraphText({u"abc"});
    TXT_Attributes random;
    // 255 is the value asked for and must not be stored as it is: each character ends up with a
    // definite number of at least 1.
    random.SetOpenTypeFeature(Styles::OpenType::rand, 255, false);
    ASSERT_TRUE(text.SetTextAttributes(random));

    for (const CHARACTER& character : text._Paragraph(0).Characters()) {
        TXT_Attributes own;
        character.GetAttributes(own, false);
        const int32_t alternate = own.GetOpenTypeFeature(Styles::OpenType::rand);
        EXPECT_NE(alternate, 255);
        EXPECT_GE(alternate, 1);
    }
}

TEST_F(RangeSetting, WhileNodesAreEditedAListChangeReachesOnlyTheParagraphWhoseBulletIsMarked)
{
    // Two lists, which do not hand their settings on to each other.
    TextImp& text = ParagraphText({u"first", u"plain", u"second"});
    for (int32_t p : {0, 2})
        MakeListItem(text._Paragraph(p));
    text.GetSharedData().editMode = EditMode::CharacterNodes;
    // Index 0 is the bullet. Marking the node of the first item, and not that of the second, is
    // what separates the two in the checks below.
    text._Paragraph(0).GetCharacter(0).SetNodeSelected(true);

    TXT_Attributes indented;
    // Starts from the style the item already has, so the indent set next is the only difference in
    // the record.
    indented.CopyLevelListStyleFrom(text._Paragraph(0).GetAttributes());
    indented.SetBulletFirstCharIndent(0, kInch / 3);
    indented.SetUseLevelListStyle(true);
    // The range covers all three paragraphs, so it is the marked bullet and not the range that
    // keeps the second list unchanged.
    ASSERT_TRUE(text.SetTextAttributes(indented, CharRange(0, 0, 2, 6)));
    EXPECT_EQ(text._Paragraph(0).GetAttributes().GetBulletFirstCharIndent(0), kInch / 3);
    EXPECT_NE(text._Paragraph(2).GetAttributes().GetBulletFirstCharIndent(0), kInch / 3);
}

// Changing the method converts the stored amount so that the distance on the page stays the same.
// The new amount is a share of the line's height in millionths: a spacing as large as the line
// would become 1000000, one half as large 500000.
TEST_F(RangeSetting, ANewSpacingMethodKeepsTheSpacingsAsTheyWere)
{
    constexpr int32_t kSpacing = kInch / 5;
    TextImp& text = ParagraphText({u"spaced"});
    TXT_Attributes absolute;
    absolute.SetSpacingMethod(TXT_SpacingMethod::Absolute);
    absolute.SetInterLineSpacing(kSpacing);
    absolute.SetBeforeParaSpacing(0);
    absolute.SetAfterParaSpacing(0);
    absolute.SetParagraphUseFlags({ParagraphUse::SpacingMethod, ParagraphUse::InterLineSpacing,
                                   ParagraphUse::BeforeParaSpacing, ParagraphUse::AfterParaSpacing},
                                  true);
    ASSERT_TRUE(text.SetTextAttributes(absolute));
    // Read before the method changes, since this height is what the conversion is expected to
    // divide by.
    const LineMetrics line = Formatted(text)._Line(0).GetMaxAscentDescent(true);
    const double height = static_cast<double>(line.ascent) + line.descent;
    ASSERT_GT(height, 0);

    TXT_Attributes percent;
    percent.SetSpacingMethod(TXT_SpacingMethod::CharacterHeight);
    percent.SetUseSpacingMethod(true);
    ASSERT_TRUE(text.SetTextAttributes(percent));
    const TXT_Attributes& own = text._Paragraph(0).GetAttributes();
    EXPECT_EQ(own.GetSpacingMethod(), TXT_SpacingMethod::CharacterHeight);
    EXPECT_EQ(own.GetInterLineSpacing(), BvnMath::RoundToInt32(kSpacing * 1e6 / height));
    // Zero stays zero under either method.
    EXPECT_EQ(own.GetBeforeParaSpacing(), 0);
}

// The conversion multiplies by a million and divides by the line's height, so with the largest
// int32_t the result no longer fits for a height below a million. It has to stop at the maximum
// and not wrap to a negative or small number.
TEST_F(RangeSetting, ASpacingTooLargeForTheNewMethodIsHeldAtTheLargestThatCanBeStored)
{
    TextImp& text = ParagraphText({u"spaced"});
    TXT_Attributes absolute;
    absolute.SetSpacingMethod(TXT_SpacingMethod::Absolute);
    absolute.SetInterLineSpacing(std::numeric_limits<int32_t>::max());
    absolute.SetBeforeParaSpacing(0);
    absolute.SetAfterParaSpacing(0);
    absolute.SetParagraphUseFlags({ParagraphUse::SpacingMethod, ParagraphUse::InterLineSpacing,
                                   ParagraphUse::BeforeParaSpacing, ParagraphUse::AfterParaSpacing},
                                  true);
    ASSERT_TRUE(text.SetTextAttributes(absolute));

    TXT_Attributes percent;
    percent.SetSpacingMethod(TXT_SpacingMethod::CharacterHeight);
    percent.SetUseSpacingMethod(true);
    ASSERT_TRUE(text.SetTextAttributes(percent));
    EXPECT_EQ(text._Paragraph(0).GetAttributes().GetInterLineSpacing(), std::numeric_limits<int32_t>::max());
}

/// Runs the body on a thread whose stack holds that many bytes, and answers whether it finished.
template <typename Body>
bool RunOnStackOf(size_t bytes, Body body)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes);
    pthread_t thread;
    // A lambda without captures turns into the plain function pointer that pthread_create expects,
    // so the body travels through the argument instead.
    const auto run = [](void* argument) -> void* {
        (*static_cast<Body*>(argument))();
        return nullptr;
    };
    // Passing the address of a local is fine here because the function joins the thread before it
    // returns.
    const bool started = pthread_create(&thread, &attributes, run, &body) == 0;
    pthread_attr_destroy(&attributes);
    // The thread is joined only if it was started. A body that outgrows its stack does not come
    // back as false; it normally brings the whole process down.
    return started && pthread_join(thread, nullptr) == 0;
}

TEST_F(RangeSetting, AListStyleReachesEveryItemOfALongList)
{
    // Deep enough that handing the change on from item to item would not fit the stack.
    constexpr int kItems = 1000;
    // 1572864 bytes, or about 1570 for each of the 1000 items, which is the room a nested call per
    // item would have.
    constexpr size_t kStack = 1536 * 1024;
    TextImp& text = ParagraphText({u"item"});
    // Begins at 1 because ParagraphText has already made the first item.
    for (int i = 1; i < kItems; ++i)
        AppendChars(text._Paragraphs().InsertAt(i, std::make_unique<PARAGRAPH>(text, kEnglish)), u"item");
    for (PARAGRAPH& paragraph : text._Paragraphs().All()) {
        paragraph.GetAttributes().SetLevelListStyleToDefaults();
        paragraph.GetAttributes().SetLevelOn(true);
        paragraph.UpdateBulletCharacter();
    }
    ASSERT_TRUE(text._Paragraph(0).GetAttributes().DoesOverrideLevelListStyle());
    // Checks that the first and last items share one list; without that, the change to the first
    // would have no reason to reach the last.
    ASSERT_EQ(text._Paragraph(0).Level()->_GetLevelList(), text._Paragraph(kItems - 1).Level()->_GetLevelList());

    // One item's change is handed on to the others, without each of them handing it on again.
    TXT_Attributes indented;
    indented.SetLevelListStyleToDefaults();
    indented.SetBulletFirstCharIndent(0, kInch / 3);
    indented.SetUseLevelListStyle(true);
    bool applied = false;
    // The range names the first item alone. The result comes out through a captured variable,
    // since RunOnStackOf answers only whether the thread ran to its end.
    ASSERT_TRUE(RunOnStackOf(kStack, [&] { applied = text.SetTextAttributes(indented, CharRange(0, 0, 0, 2)); }));
    ASSERT_TRUE(applied);
    for (const PARAGRAPH& paragraph : text._Paragraphs().All())
        ASSERT_EQ(paragraph.GetAttributes().GetBulletFirstCharIndent(0), kInch / 3);
}

} // namespace

namespace {

// Works on its own copy, so the record passed in stays as it is. It sets no use flag; whoever
// wants the bullets applied has to do that.
TXT_Attributes WithBlankBullets(TXT_Attributes record)
{
    for (int level = 0; level < kListLevelCount; ++level)
        record.SetBulletChar(level, CGlbChar());
    return record;
}

// Starts from the default style and makes only level 0 Legal, so the other levels keep the
// defaults.
TXT_Attributes LegalList()
{
    TXT_Attributes record;
    record.SetLevelListStyleToDefaults();
    record.SetLevelOn(true);
    record.SetUseLevelOn(true);
    record.SetBulletLevelListStyle(0, TXT_LevelListType::Legal);
    record.SetUseLevelListStyle(true);
    return record;
}

} // namespace

// Blank bullets can come from the paragraph or from the record, and in both cases the default
// bullet takes their place. The kind of list and whether levels are on still follow the record.
TEST_F(RangeSetting, BlankBulletsAreMendedInTheListThatHasThem)
{
    TXT_Attributes defaults;
    defaults.SetLevelListStyleToDefaults();
    const CGlbChar defaultBullet = defaults.GetBulletCharProp(0);
    struct Case
    {
        const char* what;
        bool paragraphBlank;
        TXT_Attributes record;
        bool levelOn;
        TXT_LevelListType kind;
    };
    const Case cases[] = {
        {"a numbered list given to a paragraph with blank bullets", true, LegalList(), true, TXT_LevelListType::Legal},
        {"blank bullets given to a paragraph", false, WithBlankBullets(Levels(false)), false, TXT_LevelListType::Bullet},
    };
    for (const Case& c : cases) {
        TXT_Attributes record = c.record;
        // The record with blank bullets does not have this flag yet, and without it the list style
        // would not count as part of the change. LegalList has already set it.
        record.SetUseLevelListStyle(true);
        TextImp& text = ParagraphText({u"item"});
        PARAGRAPH& paragraph = text._Paragraph(0);
        // Written directly into the paragraph, so the blank bullets are in place before the record
        // arrives.
        if (c.paragraphBlank)
            paragraph.GetAttributes() = WithBlankBullets(paragraph.GetAttributes());
        paragraph.ApplyTextAttributes(record);

        const TXT_Attributes& own = paragraph.GetAttributes();
        EXPECT_EQ(own.GetLevelOn(), c.levelOn) << c.what;
        EXPECT_EQ(own.GetBulletLevelListStyle(0)->GetLevelListType(), c.kind) << c.what;
        EXPECT_EQ(own.GetBulletCharProp(0), defaultBullet) << c.what;
    }
}
