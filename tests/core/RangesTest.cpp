/*
 * Checks the character ranges, which compare by paragraph first and then by character, and the
 * simple ranges of whole or fractional indexes. Emptiness, joining, intersection and conversion
 * are covered, mostly where ends are reversed or missing.
 */
#include <QmkTxt/Ranges.h>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace QmkTxt;

namespace {

TEST(CharRange, IsEmptyWhenReversedOrWithoutAStart)
{
    // A paragraph index of -1 with a character index of 0 does not yet count as invalid.
    EXPECT_FALSE(CharIndex(-1, 0).IsInvalid());
    EXPECT_TRUE(CharRange(-1, -1, 4, 2).IsEmpty());
    EXPECT_TRUE(CharRange(2, 0, 1, 9).IsEmpty());
    EXPECT_FALSE(CharRange(2, 3, 2, 3).IsEmpty());
}

TEST(CharRange, CombinesAndIntersects)
{
    const struct
    {
        CharRange a, b, combined, common;
    } cases[] = {
        {{1, 0, 1, 9}, {1, 5, 3, 0}, {1, 0, 3, 0}, {1, 5, 1, 9}},
        {{2, 7, 4, 1}, {1, 8, 3, 5}, {1, 8, 4, 1}, {2, 7, 3, 5}},
        {{1, 0, 1, 4}, {2, 0, 2, 4}, {1, 0, 2, 4}, {2, 0, 1, 4}},
        {{1, 0, 1, 4}, {5, 3, 5, 2}, {1, 0, 1, 4}, {}},
        {{}, {2, 0, 2, 4}, {2, 0, 2, 4}, {2, 0, -1, -1}},
    };
    for (const auto& [a, b, combined, common] : cases) {
        EXPECT_EQ(CharRange(a).Combine(b), combined);
        EXPECT_EQ(CharRange(a).IntersectWith(b), common);
    }
}

TEST(SimpleRange, IncludesBothEndsUnlessEmpty)
{
    const LineRange lines(3, 7);
    EXPECT_EQ(lines.GetSize(), 5);
    EXPECT_TRUE(lines.InRange(3) && lines.InRange(7));
    EXPECT_FALSE(lines.InRange(8));
    EXPECT_EQ(LineRange(7, 3).GetSize(), 0);
    EXPECT_FALSE(LineRange(-1, 5).InRange(2));

    LineRange all;
    // The range from -1 to 20 has no start and adds nothing; if it counted, the result would end
    // at 20.
    for (const LineRange& more : {lines, LineRange(-1, 20), LineRange(9)})
        all.Combine(more);
    EXPECT_EQ(all, LineRange(3, 9));
}

TEST(SimpleRange, IntersectsWithEndsInEitherOrder)
{
    LineRange common;
    // {7, 3} is put in order first and meets 4 to 10 in 4 to 7. Without an overlap the result is
    // still written, as the reversed 5 to 2.
    EXPECT_TRUE(LineRange::Intersect(common, {7, 3}, {4, 10}));
    EXPECT_EQ(common, LineRange(4, 7));
    EXPECT_FALSE(LineRange::Intersect(common, {0, 2}, {5, 9}));
    EXPECT_EQ(common, LineRange(5, 2));
}

TEST(SimpleRange, AnEndInsideACharacterHasNoWholeIndex)
{
    // The end 5.5 has no whole index and becomes -1, while the start 2.0 is kept as 2.
    EXPECT_EQ(SimpleCharRange(SimpleCharFloatRange(2.0, 5.5)), SimpleCharRange(2, -1));
    EXPECT_EQ(SimpleCharRange(SimpleCharFloatRange(SimpleCharRange(2, 5))), SimpleCharRange(2, 5));
}

} // namespace
