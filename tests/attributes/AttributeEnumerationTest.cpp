/*
 * Tests the walks over a text's paragraphs, characters and attribute entries: the order of the
 * callbacks, what a refusing callback ends, and how changes reach the layout. Callbacks are plain
 * functions that get their state through a `void*` context, and they answer nonzero to go on or 0
 * to stop. Most tests build a small text, use ResizeChars to give some characters another size so
 * that attributes change inside a paragraph, and compare what was recorded with the expected
 * sequence.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "format/LineArray.h"
#include "support/Layout.h"
#include "support/Paragraphs.h"
#include "support/TextTest.h"

namespace {

using namespace QmkTxt;
using testing::ElementsAre;

const CGlbLang kEnglish("ENU");
// Has to differ from the default text size, or the resized characters would not show up as a
// change.
constexpr int32_t kLarge = kInch / 2;

/// Writes down what the walks report, and stops where it is told to.
struct Log
{
    std::vector<std::string> entries;
    /// The number of attribute calls after which the next one answers 0.
    int attributesBeforeStop = -1;
    // Counts paragraph calls in the same way. A count of -1 moves away from 0 with every call, so
    // it does not stop the walk.
    int paragraphsBeforeStop = -1;

    static Log& Of(void* context) { return *static_cast<Log*>(context); }

    static int OnStyle(WStyle*, void* context)
    {
        Of(context).entries.push_back("style");
        return 1;
    }

    static int OnAttributes(TXT_Attributes* attributes, void* context)
    {
        Log& log = Of(context);
        // Null attributes are written as "plain"; that is what a character walk reports for
        // unchanged characters when it is not asked for the paragraph's attributes.
        log.entries.push_back(attributes ? "size " + std::to_string(attributes->GetTypeSize(kEnglish)) : "plain");
        // The entry is logged before the answer is given, so the refused call appears in the log
        // too. With a count of 0 the first call is refused and the count drops to -1, so later
        // calls are accepted again.
        return log.attributesBeforeStop-- != 0;
    }

    static int OnParagraph(WStyle*, int characters, void* context, CGlbLang)
    {
        Log& log = Of(context);
        log.entries.push_back("paragraph " + std::to_string(characters));
        return log.paragraphsBeforeStop-- != 0;
    }

    static int OnAfter(void* context)
    {
        Of(context).entries.push_back("end");
        return 1;
    }

    static int OnCharacter(int isBullet, CGlbChar code, void* context, int)
    {
        // The cast to char is enough because the texts used here are plain ASCII.
        Of(context).entries.push_back((isBullet ? "bullet " : "") + std::string(1, static_cast<char>(code.Code())));
        return 1;
    }
};

class AttributeEnumeration : public TextTest
{
protected:
    std::string Large() const { return "size " + std::to_string(kLarge); }
    // The size that paragraph 0 itself carries, for comparison with entries that have no size of
    // their own.
    std::string Plain(const TextImp& text) const
    {
        return "size " + std::to_string(text._Paragraph(0).GetAttributes().GetTypeSize(kEnglish));
    }
};

TEST_F(AttributeEnumeration, EveryCharacterComesWithTheAttributesWhereTheyChange)
{
    TextImp& text = ParagraphText({u"abcd", u"e"});
    // The range includes both ends, so this enlarges "c" and "d".
    ResizeChars(text._Paragraph(0), 2, 3, kLarge);

    Log log;
    EXPECT_TRUE(text.EnumerateCharacters(&log, Log::OnParagraph, Log::OnAfter, Log::OnCharacter, Log::OnAttributes,
                                         /*withParagraph=*/false));
    // Attributes are reported before "a" and again before "c", where the size changes, but not
    // before "b" or "d". The second paragraph starts with a report of its own.
    EXPECT_THAT(log.entries, ElementsAre("paragraph 4", "plain", "a", "b", Large(), "c", "d", "end", "paragraph 1",
                                         "plain", "e", "end"));

    Log withParagraph;
    text.EnumerateCharacters(&withParagraph, Log::OnParagraph, Log::OnAfter, Log::OnCharacter, Log::OnAttributes,
                             /*withParagraph=*/true);
    // Entry 0 is the paragraph, so entry 1 is its first attribute report, which now carries the
    // paragraph's size instead of null.
    EXPECT_EQ(withParagraph.entries[1], Plain(text));
}

TEST_F(AttributeEnumeration, AParagraphThatIsRefusedShowsNothingAndEndsTheWalk)
{
    TextImp& text = ParagraphText({u"ab", u"c"});
    Log log{.paragraphsBeforeStop = 0};
    EXPECT_FALSE(text.EnumerateCharacters(&log, Log::OnParagraph, Log::OnAfter, Log::OnCharacter, Log::OnAttributes,
                                          false));
    // Not even the end callback runs for the refused paragraph, and "c" is never reached.
    EXPECT_THAT(log.entries, ElementsAre("paragraph 2"));
}

TEST_F(AttributeEnumeration, ARefusedEntryEndsOnlyItsParagraphsEntries)
{
    TextImp& text = ParagraphText({u"abc", u"de"});
    ResizeChars(text._Paragraph(0), 1, 1, kLarge);
    ResizeChars(text._Paragraph(1), 0, 0, kLarge);

    // The first paragraph's first entry is refused, so its large entry is missing from the log.
    // The count is then -1, which lets both entries of the second paragraph through, and the walk
    // as a whole still succeeds.
    Log log{.attributesBeforeStop = 0};
    EXPECT_TRUE(text.Enumerate(&log, Log::OnStyle, Log::OnAttributes, /*cleanUp=*/false));
    EXPECT_THAT(log.entries, ElementsAre("style", Plain(text), "style", Plain(text), Large()));

    // Entry 0 is reported only while a character is on it.
    ResizeChars(text._Paragraph(1), 1, 1, kLarge);
    Log all;
    text.Enumerate(&all, nullptr, Log::OnAttributes, /*cleanUp=*/false);
    // "abc" still gives a plain and a large entry. In "de" both characters are large by now, so
    // only the large entry is left.
    EXPECT_THAT(all.entries, ElementsAre(Plain(text), Large(), Large()));
}

TEST_F(AttributeEnumeration, TheRangeDecidesWhatIsReported)
{
    TextImp& text = ParagraphText({u"abc", u"de", u"f"});
    ResizeChars(text._Paragraph(1), 1, 1, kLarge);
    text.GetSharedData().editMode = EditMode::TextTool;
    // Runs from offset 1 to 2 in paragraph 1, which covers just "e". The large size is therefore
    // the one entry expected.
    text.GetStreamInfo().selection.SetSelection(1, 1, 1, 2);

    Log log;
    EXPECT_TRUE(text.EnumerateAttributes(&log, Log::OnStyle, Log::OnAttributes));
    EXPECT_THAT(log.entries, ElementsAre("style", Large()));

    Log styles;
    EXPECT_TRUE(text.EnumerateStyles(Log::OnStyle, &styles));
    EXPECT_THAT(styles.entries, ElementsAre("style"));
    text.GetSharedData().editMode = EditMode::None;

    Log whole;
    // Called with frame ids in place of the selection, the walk visits all three paragraphs.
    EXPECT_TRUE(text.EnumerateStyles(Log::OnStyle, &whole, FrameID::NotGiven, FrameID::NotGiven));
    EXPECT_THAT(whole.entries, ElementsAre("style", "style", "style"));
}

int ParagraphsBold(WStyle*, TXT_Attributes* changes, void*)
{
    // A change consists of the value and its use flag, and the callbacks here set both.
    changes->SetWeight(kEnglish, kWeightBold);
    changes->SetUseWeight(kEnglish, true);
    return 1;
}

int EntriesLarge(const TXT_Attributes*, TXT_Attributes* changes, void*)
{
    changes->SetTypeSize(kEnglish, kLarge);
    changes->SetUseTypeSize(kEnglish, true);
    return 1;
}

TEST_F(AttributeEnumeration, ChangesReachTheLayoutOfEveryParagraph)
{
    TextImp& text = ParagraphText({u"one two", u"three four", u"five six"});
    // Shrinks the first three characters, so each paragraph holds two sizes and the change has to
    // reach more than one entry.
    for (int32_t p = 0; p < 3; ++p)
        ResizeChars(text._Paragraph(p), 0, 2, kInch / 10);
    const std::vector<int32_t> before = BaselinesOf(Formatted(text));

    EXPECT_TRUE(text.EnumerateAndModifyAttributes(nullptr, nullptr, EntriesLarge, FrameID::NotGiven,
                                                  FrameID::NotGiven));
    // The change must mark the lines as stale, or the next formatting could keep the old line
    // positions.
    for (int32_t line = 0; line < text._Lines().Count(); ++line)
        EXPECT_NE(text._Line(line).GetRebreakType(), REBREAKTYPE::Valid) << line;
    EXPECT_EQ(text._Character({2, 0}).GetTypeSize(LookMode::Stored), kLarge);

    const std::vector<int32_t> after = BaselinesOf(Formatted(text));
    ASSERT_EQ(after.size(), before.size());
    // Baselines decrease down the page, so the differences are negative and a wider gap is the
    // smaller number: going from -10 to -30, for example, satisfies the test.
    for (size_t line = 1; line < after.size(); ++line)
        EXPECT_LT(after[line] - after[line - 1], before[line] - before[line - 1]) << "lines move further apart";

    EXPECT_TRUE(text.EnumerateAndModifyAttributes(nullptr, ParagraphsBold, nullptr));
    EXPECT_EQ(text._Character({2, 4}).GetWeight(LookMode::Stored), kWeightBold);
}

// Makes a change and refuses in the same call, to show that the change is kept although the walk
// stops.
int FirstParagraphLargeThenStop(WStyle*, TXT_Attributes* changes, void*)
{
    changes->SetTypeSize(kEnglish, kLarge);
    changes->SetUseTypeSize(kEnglish, true);
    return 0;
}

TEST_F(AttributeEnumeration, AParagraphThatTakesAChangeAndStopsTheWalkIsShapedAnew)
{
    TextImp& large = ParagraphText({u"abc"});
    ResizeChars(large._Paragraph(0), 0, 2, kLarge);
    // The width of the first cluster when the same letters are large from the start, used as the
    // reference.
    const int32_t largeWidth = Formatted(large)._Paragraph(0).GetCharClusterWidth(0);

    // Formatted before the change, so that widths from the old size exist and would be noticed if
    // they were kept.
    TextImp& text = Formatted(ParagraphText({u"abc", u"def"}));
    // Without this difference the final comparison would prove nothing.
    ASSERT_NE(text._Paragraph(0).GetCharClusterWidth(0), largeWidth);
    EXPECT_FALSE(text.EnumerateAndModifyAttributes(nullptr, FirstParagraphLargeThenStop, nullptr));
    EXPECT_EQ(Formatted(text)._Paragraph(0).GetCharClusterWidth(0), largeWidth);
    EXPECT_NE(text._Character({1, 0}).GetTypeSize(LookMode::Stored), kLarge) << "the walk stopped before it";
}


/// Doubles every size it is shown, and refuses once it has been shown as many as it was given.
struct SizeDoubling
{
    int sizesBeforeStop = -1;

    static int Double(int32_t* size, void* context)
    {
        *size *= 2;
        // The size is doubled before the answer is given, so a refusing call has already changed
        // the number it was handed.
        return static_cast<SizeDoubling*>(context)->sizesBeforeStop-- != 0;
    }
};

TEST_F(AttributeEnumeration, TheSizeWalkResizesWholeParagraphsAndTheirOwnSizes)
{
    TextImp& text = ParagraphText({u"ab", u"cd"});
    // Lists the paragraph's own size for each language category and then the stored size of each
    // character, so one comparison covers both.
    const auto sizesOf = [&](int32_t index) {
        const PARAGRAPH& paragraph = text._Paragraph(index);
        std::vector<int32_t> sizes;
        for (const CGlbLang category : CharacterStyle::Languages)
            sizes.push_back(paragraph.GetAttributes().GetTypeSize(category));
        for (const CHARACTER& character : paragraph.Characters())
            sizes.push_back(character.GetTypeSize(LookMode::Stored));
        return sizes;
    };
    const std::vector<int32_t> before = sizesOf(0);
    // Both paragraphs start out alike, so the doubled sizes of the first serve as the expectation
    // for the second as well.
    std::vector<int32_t> doubled = before;
    for (int32_t& size : doubled)
        size *= 2;

    SizeDoubling all;
    EXPECT_TRUE(text.Enumerate(&all, &SizeDoubling::Double));
    EXPECT_EQ(sizesOf(0), doubled) << "the paragraph's own sizes follow its characters'";
    EXPECT_EQ(sizesOf(1), doubled);

    // Refused while the first paragraph's own sizes are asked: its characters and the next paragraph stay.
    TextImp& other = ParagraphText({u"ab", u"cd"});
    const auto sizesOfOther = [&](int32_t index) {
        std::vector<int32_t> sizes;
        for (const CHARACTER& character : other._Paragraph(index).Characters())
            sizes.push_back(character.GetTypeSize(LookMode::Stored));
        sizes.push_back(other._Paragraph(index).GetAttributes().GetTypeSize(kEnglish));
        return sizes;
    };
    const std::vector<int32_t> untouched = sizesOfOther(1);
    // The first call doubles its size and refuses. The expectations below show that this doubled
    // value must not be stored in the paragraph either.
    SizeDoubling refusing{.sizesBeforeStop = 0};
    EXPECT_FALSE(other.Enumerate(&refusing, &SizeDoubling::Double));
    EXPECT_EQ(sizesOfOther(0), untouched);
    EXPECT_EQ(sizesOfOther(1), untouched);
}

} // namespace
