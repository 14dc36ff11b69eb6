/*
 * Checks the arithmetic on character positions, which are pairs of paragraph and character index:
 * correcting them, testing them, stepping, adding, subtracting and walking over a range. The texts
 * are tiny and mostly include an empty or one-letter paragraph, because results differ at
 * paragraph boundaries. (-1, -1) is the answer where there is no position to give.
 */
#include "support/TextTest.h"

namespace {

using QmkTxt::CharIndex;
using QmkTxt::CharRange;
using Indexes = std::vector<CharIndex>;

using Navigation = TextTest;

TEST_F(Navigation, ValidationMovesAnIndexToTheNearestCharacter)
{
    const TextImp& text = ParagraphText({u"abcd", u"", u"efghi"});
    // A paragraph past the end leads to the end of the text: {5, 0} becomes {2, 4}, or {2, 5} if
    // onePast allows the place after the last character. In the last case {0, 5} goes back to 3,
    // although onePast would have allowed 4.
    const struct
    {
        CharIndex given;
        bool onePast;
        bool negativeIsEnd;
        CharIndex result;
        bool valid;
    } cases[] = {
        {{5, 0}, false, false, {2, 4}, false},  {{5, 0}, true, false, {2, 5}, false},
        {{-3, 2}, false, false, {0, 0}, false}, {{-1, -1}, false, true, {2, 4}, false},
        {{1, 0}, false, false, {1, -1}, false}, {{1, 0}, true, false, {1, 0}, true},
        {{0, 4}, true, false, {0, 4}, true},    {{0, 5}, true, false, {0, 3}, false},
    };
    for (const auto& [given, onePast, negativeIsEnd, result, valid] : cases) {
        SCOPED_TRACE(testing::PrintToString(given));
        // Validation corrects its argument in place, so it gets a copy and the given index stays
        // as it was.
        CharIndex index = given;
        EXPECT_EQ(text.ValidateCharIndex(index, onePast, negativeIsEnd), valid);
        EXPECT_EQ(index, result);
    }
    // The start {2, 9} is corrected to {2, 4}, and as it lies behind the end {0, 1}, the two
    // change places.
    EXPECT_EQ(text.ValidateCharRange(CharRange(2, 9, 0, 1)), CharRange(0, 1, 2, 4));

    CharIndex index(0, 0);
    EXPECT_FALSE(Keep(CreateTEXT(m_info, nullptr, /*artistic=*/true)).ValidateCharIndex(index, true, false));
    EXPECT_EQ(index, CharIndex(-1, -1));
}

TEST_F(Navigation, AnIndexIsValidWhereValidationWouldLeaveItAsItIs)
{
    const TextImp& text = ParagraphText({u"abcd", u"", u"efghi"});
    // In the empty paragraph -1 is the valid index and 0 is the place one past it.
    const struct
    {
        CharIndex index;
        bool valid;
        bool validOnePast;
    } cases[] = {
        {{0, 0}, true, true},   {{0, 3}, true, true},    {{0, 4}, false, true},  {{0, 5}, false, false},
        {{0, -1}, false, false}, {{1, 0}, false, true},  {{1, -1}, true, true},  {{1, -2}, false, false},
        {{2, 5}, false, true},  {{3, 0}, false, false},  {{-1, 0}, false, false}, {{-1, -1}, false, false},
    };
    for (const auto& [index, valid, validOnePast] : cases) {
        SCOPED_TRACE(testing::PrintToString(index));
        EXPECT_EQ(text.IsValid(index, false), valid);
        EXPECT_EQ(text.IsValid(index, true), validOnePast);
    }
    EXPECT_FALSE(Keep(CreateTEXT(m_info, nullptr, /*artistic=*/true)).IsValid({0, 0}, true));
}

TEST_F(Navigation, StepsStopInEmptyParagraphsUnlessToldToSkipThem)
{
    const TextImp& text = ParagraphText({u"ab", u"", u"c"});
    const auto walk = [&](CharIndex index, auto step, bool skipEmpty) {
        Indexes visited;
        // A step off either end of the text yields (-1, -1), which ends the walk. The limit of
        // nine stops it if a step should ever stand still.
        for (; index != CharIndex(-1, -1) && visited.size() < 9; (text.*step)(index, skipEmpty))
            visited.push_back(index);
        return visited;
    };
    EXPECT_EQ(walk({0, 0}, &TextImp::IncrementCharIndex, false), (Indexes{{0, 0}, {0, 1}, {1, 0}, {2, 0}}));
    EXPECT_EQ(walk({0, 0}, &TextImp::IncrementCharIndex, true), (Indexes{{0, 0}, {0, 1}, {2, 0}}));
    // Going back, the empty paragraph is reached as {1, -1}; going forward, it was {1, 0}.
    EXPECT_EQ(walk({2, 0}, &TextImp::DecrementCharIndex, false), (Indexes{{2, 0}, {1, -1}, {0, 1}, {0, 0}}));
    EXPECT_EQ(walk({2, 0}, &TextImp::DecrementCharIndex, true), (Indexes{{2, 0}, {0, 1}, {0, 0}}));
}

TEST_F(Navigation, ADifferenceIsOneShortOfTheMoveForEachBoundary)
{
    const TextImp& text = ParagraphText({u"abcd", u"efghi"});
    // The three steps from {0, 2} are {0, 3}, {1, 0} and {1, 1}, yet Difference gives 2 for the
    // same pair. Adding a difference back therefore falls short when the two positions are in
    // different paragraphs.
    EXPECT_EQ(text.AddToCharIndex({0, 2}, 3), CharIndex(1, 1));
    EXPECT_EQ(text.SubtractFromCharIndex({1, 1}, 3), CharIndex(0, 2));
    EXPECT_EQ(text.Difference({1, 1}, {0, 2}), 2);
    EXPECT_EQ(text.Difference({0, 1}, {0, 3}), -2);

    EXPECT_EQ(text.AddToCharIndex({0, 4}, 1), CharIndex(1, 0));
    EXPECT_EQ(text.AddToCharIndex({1, 4}, 1), CharIndex(-1, -1));
    EXPECT_EQ(text.SubtractFromCharIndex({1, 1}, 6), CharIndex(-1, -1));
}

TEST_F(Navigation, AWalkEndsBeforeItsRangesEndButVisitsOneCharacter)
{
    const TextImp& text = ParagraphText({u"ab", u"c", u"de"});
    const auto walk = [&](const CharRange& range) {
        Indexes visited;
        text.ForEachCharacter(range, [&](const QmkTxt::ICharacter&, CharIndex index) {
            visited.push_back(index);
            return true;
        });
        return visited;
    };
    // The range's end {2, 1} is left out, so e is not visited.
    EXPECT_EQ(walk({0, 1, 2, 1}), (Indexes{{0, 1}, {1, 0}, {2, 0}}));
    EXPECT_EQ(walk({2, 0, 2, 0}), (Indexes{{2, 0}}));
}

} // namespace
