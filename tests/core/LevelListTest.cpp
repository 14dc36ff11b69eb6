/*
 * Checks how list entries are numbered, renumbered, dropped and copied along with their
 * paragraphs. The fixture turns four one-letter paragraphs into list items of given depths; the
 * tests then remove paragraphs, write depths straight into the styles or copy an item to another
 * text, and compare the number strings. Those strings are stored, so a change that goes past the
 * list shows only after UpdateLevelStrings.
 */
#include <gmock/gmock.h>

#include "support/Paragraphs.h"
#include "support/TextTest.h"

namespace {

using namespace QmkTxt;
using testing::ElementsAre;

class LevelLists : public TextTest
{
protected:
    // Depths count from 0, so depth 0 gives "1." and depth 1 gives "1.1."; the array holds one
    // depth for each of the four paragraphs.
    TextImp& List(const std::array<int, 4>& depths)
    {
        TextImp& text = ParagraphText({u"a", u"b", u"c", u"d"});
        for (int32_t i = 0; i < 4; ++i)
            MakeListItem(text._Paragraph(i), depths[i]);
        return text;
    }
};

TEST_F(LevelLists, CountEachDepthUnderItsParent)
{
    EXPECT_THAT(NumberedParagraphsOf(List({0, 1, 1, 0})), ElementsAre(u"1. a", u"1.1. b", u"1.2. c", u"2. d"));
    // A skipped level counts as 1: b at depth 2 becomes 1.1.1, and c at depth 1 is then already
    // the second there, 1.2.
    EXPECT_THAT(NumberedParagraphsOf(List({0, 2, 1, 0})), ElementsAre(u"1. a", u"1.1.1. b", u"1.2. c", u"2. d"));
    EXPECT_THAT(NumberedParagraphsOf(List({2, 0, 1, 1})), ElementsAre(u"1.1.1. a", u"2. b", u"2.1. c", u"2.2. d"));
}

TEST_F(LevelLists, RenumberOnRemovalAndGoWithTheirLastEntry)
{
    TextImp& text = List({0, 1, 1, 0});
    // Holding a share keeps the list object alive after its array has let it go, so that its index
    // can still be read at the end.
    const auto list = text._LevelLists().GetAt(0).shared_from_this();
    text._Paragraphs().RemoveAt(1);
    EXPECT_THAT(NumberedParagraphsOf(text), ElementsAre(u"1. a", u"1.1. c", u"2. d"));
    text._Paragraphs().RemoveRange(0, 2);
    EXPECT_THAT(NumberedParagraphsOf(text), ElementsAre(u"1. d"));
    EXPECT_EQ(list->IndexInContainer(), 0);

    text._Paragraph(0).RemoveFromLevelList();
    EXPECT_EQ(text._LevelLists().GetCount(), 0);
    EXPECT_EQ(list->IndexInContainer(), -1);
}

TEST_F(LevelLists, ADepthFromOutsideTheNineLevelsCountsAsTheNearest)
{
    TextImp& text = List({0, 0, 8, 0});
    // SetValue writes the indent without telling the list, hence the explicit update. -3 counts as
    // 0 and 40 as 8, the deepest level, so c gets nine numbers.
    SetValue(text._Paragraph(1).GetAttributes().GetParagraphStyle(), Paragraph_LevelIndent, -3);
    SetValue(text._Paragraph(2).GetAttributes().GetParagraphStyle(), Paragraph_LevelIndent, 40);
    text._LevelLists().GetAt(0).UpdateLevelStrings();
    EXPECT_THAT(NumberedParagraphsOf(text), ElementsAre(u"1. a", u"2. b", u"2.1.1.1.1.1.1.1.1. c", u"3. d"));
}

TEST_F(LevelLists, TakeNoEntryBesideOneThatIsNotTheirs)
{
    TextImp& text = List({0, 0, 0, 0});
    PARAGRAPH& stranger = List({0, 0, 0, 0})._Paragraph(0);
    LEVELLIST& list = text._LevelLists().GetAt(0);
    // Neither a null neighbour nor an entry of another text's list marks a place in this one, so
    // both calls give null and the count stays at 4.
    EXPECT_EQ(list.InsertAfter(nullptr, stranger), nullptr);
    EXPECT_EQ(list.InsertBefore(stranger.Level(), stranger), nullptr);
    EXPECT_EQ(list.GetCount(), 4);
}

TEST_F(LevelLists, KeepNoEntryOfAParagraphThatWasDestroyed)
{
    TextImp& text = List({0, 0, 0, 0});
    text._Paragraphs().RemoveAt(1, /*unlist=*/false);
    EXPECT_THAT(NumberedParagraphsOf(text), ElementsAre(u"1. a", u"3. c", u"4. d"));
    text._LevelLists().GetAt(0).UpdateLevelStrings();
    EXPECT_THAT(NumberedParagraphsOf(text), ElementsAre(u"1. a", u"2. c", u"3. d"));
}

TEST_F(LevelLists, AreCopiedOnlyWhenReachedIfTheContextSaysSo)
{
    TextImp& source = ParagraphText({u"a", u"plain", u"b"});
    MakeListItem(source._Paragraph(0));
    MakeListItem(source._Paragraph(2));
    ASSERT_EQ(source._LevelLists().GetCount(), 2);

    TextImp& target = ParagraphText({u"x"});
    DuplicationContext context(source, &target,
                               {.duplicateParagraphLevel = EDuplicateParagraphLevel::Yes,
                                .onlyDuplicateLevelListIndirectly = EOnlyDuplicateLevelListIndirectly::Yes});
    context.SetSharedDataForNewParagraphs(&target.GetSharedData());
    PARAGRAPH& copy = target._Paragraphs().InsertAt(1, std::make_unique<PARAGRAPH>(source._Paragraph(2), context));
    // The copied list array belongs to the context's mapping until the target adopts it. Deleting
    // the source afterwards shows that the copy does not lean on it.
    target._LevelLists().AdoptAll(std::unique_ptr<LEVELLISTARRAY>(context.FindMappedInstance(&source._LevelLists())));
    Delete(source);

    ASSERT_EQ(target._LevelLists().GetCount(), 1);
    EXPECT_EQ(target._LevelLists().GetAt(0).GetAt(0).GetParagraph(), &copy);
    EXPECT_EQ(copy.Level()->GetLevelList()->GetText(), &target);
    EXPECT_THAT(NumberedParagraphsOf(target), ElementsAre(u"x", u"1. b"));
}

} // namespace
