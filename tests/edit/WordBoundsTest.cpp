/*
 * Checks how a paragraph splits into words and sentences around a character position. The texts
 * come from strings, with a second string turning characters into graphics or field parts.
 * Expected word ranges include their last index, while sentence intervals end one past it.
 * Hand-written cases pin exact ranges, and sweeps over kMixedTexts then compare one lookup with
 * another, so a sweep shows that two lookups disagree but not that both are wrong.
 */
#include "support/TextTest.h"

namespace {

using QmkTxt::SimpleCharRange;

class WordBounds : public TextTest
{
protected:
    /// Under each character, `kinds` has m for a field marker, f for a field member and g for a graphic.
    PARAGRAPH& Make(std::u16string_view chars, std::string_view kinds = {})
    {
        // `kinds` may be shorter than `chars`: a blank in it, or its end, leaves a character's
        // kind as it was. With "ab#cd" and "  g" only index 2 changes. The # and { in the texts
        // have no effect by themselves; the kind does the work.
        PARAGRAPH& paragraph = ParagraphText({chars})._Paragraph(0);
        for (int32_t i = 0; i < std::ssize(kinds); ++i) {
            if (kinds[i] != ' ')
                paragraph.GetCharacter(i).SetKind(kinds[i] == 'm'   ? CharKind::FieldMarker
                                                  : kinds[i] == 'f' ? CharKind::FieldMember
                                                                    : CharKind::EmbeddedGraphic);
        }
        return paragraph;
    }
};

/// Texts with blanks, punctuation, graphics and fields, each position of which is tried.
const struct
{
    std::u16string_view chars;
    std::string_view kinds;
} kMixedTexts[] = {
    {u"one  two three ", ""},
    {u" lead em nb", ""},
    {u" \"lead\" (em) 'nb'", ""},
    {u"ab#cd #e", "  g   g"},
    {u"ab{x ycd {z", "  mfff   mf"},
    {u"a {x y} b", "  mffff"},
    {u"... -- ,a.", ""},
};

TEST_F(WordBounds, FindTheWordAtOrBeforeAPosition)
{
    // A position on a blank gives the word before it, so 8 in "one two  three" gives 4 to 6, and
    // 99 gives the last word. A graphic is a word of its own. In "ab{x ycd" the field covers 2 to
    // 5: its blank splits it by default, giving 2 to 3, while keepFieldsApart returns it whole.
    // Neither ab nor cd joins the field.
    const struct
    {
        std::u16string_view chars;
        std::string_view kinds;
        int32_t position;
        WordOptions options;
        SimpleCharRange word;
    } cases[] = {
        {u"", "", 0, {}, {}},
        {u"one two  three", "", 5, {}, {4, 6}},
        {u"one two  three", "", 8, {}, {4, 6}},
        {u"one two  three", "", 5, {.extendOverTrailing = true}, {4, 8}},
        {u"one two  three", "", 99, {}, {9, 13}},
        {u"one\u2003two", "", 0, {}, {0, 2}},
        {u"ab#cd", "  g", 2, {}, {2, 2}},
        {u"ab#cd", "  g", 1, {}, {0, 1}},
        {u"ab#cd", "  g", 3, {}, {3, 4}},
        {u"ab{x ycd", "  mfff", 0, {}, {0, 1}},
        {u"ab{x ycd", "  mfff", 3, {}, {2, 3}},
        {u"ab{x ycd", "  mfff", 3, {.keepFieldsApart = true}, {2, 5}},
        {u"ab{x ycd", "  mfff", 7, {}, {6, 7}},
    };
    // The streamed pointer difference is the row's index, which tells the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(Make(c.chars, c.kinds).GetWordBounds(c.position, c.options), c.word) << &c - cases;
}

TEST_F(WordBounds, StepToTheNeighbouringWords)
{
    // The words are 0 to 2, 5 to 7 and 9 to 13, with a last blank at 14 that counts as no word. A
    // range with -1 at one end is placed by its other end, so {5, -1} steps on from "two". The
    // extra `true` takes in the blank after the word found.
    const PARAGRAPH& paragraph = Make(u"one  two three ");
    EXPECT_EQ(paragraph.GetAdjacentWord({0, 2}, WordDirection::Forward), SimpleCharRange(5, 7));
    EXPECT_EQ(paragraph.GetAdjacentWord({5, -1}, WordDirection::Forward, true), SimpleCharRange(9, 14));
    EXPECT_EQ(paragraph.GetAdjacentWord({-1, 7}, WordDirection::Backward), SimpleCharRange(0, 2));
    EXPECT_EQ(paragraph.GetAdjacentWord({9, 13}, WordDirection::Forward), std::nullopt);
    EXPECT_EQ(paragraph.GetAdjacentWord({0, 2}, WordDirection::Backward), std::nullopt);
}

TEST_F(WordBounds, TheEndOfTheWordBeforeIsTheBackwardNeighboursEnd)
{
    EXPECT_EQ(Make(u"one  two three").LastOfWordBefore(10), 7);
    // 14 is one past the last character and still belongs to "three", so the answer is the end of
    // "two".
    EXPECT_EQ(Make(u"one  two three").LastOfWordBefore(14), 7);
    EXPECT_EQ(Make(u"one  two three").LastOfWordBefore(6), 2);
    EXPECT_EQ(Make(u"one  two three").LastOfWordBefore(1), std::nullopt);
    EXPECT_EQ(Make(u"").LastOfWordBefore(0), std::nullopt);

    // Every position of texts with blanks, graphics and fields answers as the neighbour of the word there does.
    for (const auto& [chars, kinds] : kMixedTexts) {
        const PARAGRAPH& paragraph = Make(chars, kinds);
        const std::string text = BvnPlatform::ToUtf8(chars);
        // The range runs to one beyond the end position, so that positions outside the text are
        // compared too.
        for (int32_t position = 0; position <= std::ssize(chars) + 1; ++position) {
            const auto neighbour =
                paragraph.GetAdjacentWord(paragraph.GetWordBounds(position), WordDirection::Backward);
            EXPECT_EQ(paragraph.LastOfWordBefore(position),
                      neighbour ? std::optional(neighbour->last) : std::nullopt)
                << text << " at " << position;
        }
    }
}

TEST_F(WordBounds, TheStartOfAWordIsFoundAsItsBoundsFindItAndTrimsAlike)
{
    // The range stops at the position when that lies inside a word, here 5 to 6 of 5 to 7. From
    // the blank at 4 it is the whole word before.
    EXPECT_EQ(Make(u"one  two three").GetWordStartBounds(6), SimpleCharRange(5, 6));
    EXPECT_EQ(Make(u"one  two three").GetWordStartBounds(4), SimpleCharRange(0, 2));
    EXPECT_TRUE(Make(u"").GetWordStartBounds(0).IsInvalid());

    // Every position of texts with blanks, punctuation, graphics and fields: the start is the bounds' start, and
    // where the part up to the position trims to a word, the whole word trims to the same start.
    for (const auto& [chars, kinds] : kMixedTexts) {
        const PARAGRAPH& paragraph = Make(chars, kinds);
        const std::string text = BvnPlatform::ToUtf8(chars);
        for (int32_t position = 0; position <= std::ssize(chars) + 1; ++position) {
            SCOPED_TRACE(text + " at " + std::to_string(position));
            // Both ranges are left non-const because TrimWordRange changes them in place. The
            // comparisons of the untrimmed ranges must therefore come before it.
            SimpleCharRange start = paragraph.GetWordStartBounds(position);
            SimpleCharRange whole = paragraph.GetWordBounds(position);
            ASSERT_EQ(start.first, whole.first);
            EXPECT_LE(start.last, whole.last);
            EXPECT_GE(start.last, start.first);
            // The condition goes one way only: when the part trims to nothing, no demand is made
            // on the whole word.
            if (paragraph.TrimWordRange(start)) {
                EXPECT_TRUE(paragraph.TrimWordRange(whole));
                EXPECT_EQ(start.first, whole.first);
            }
        }
    }
}

TEST_F(WordBounds, ASentenceEndsAtAStopBeforeABlankOrAtALineBreak)
{
    // The stop in 3.14 has a digit after it and ends nothing. The stop at 14 does, and the blank
    // at 15 still belongs to that sentence, hence the end at 16. The line break at 20 likewise
    // belongs to the sentence it closes. "End" has no stop and runs to the end of the text at 30.
    const PARAGRAPH& paragraph = Make(u"It is 3.14 now. Next\rline? End");
    EXPECT_EQ(paragraph.GetSentenceBounds(3), (CharInterval{0, 16}));
    EXPECT_EQ(paragraph.GetSentenceBounds(12), (CharInterval{0, 16}));
    EXPECT_EQ(paragraph.GetSentenceBounds(17), (CharInterval{16, 21}));
    EXPECT_EQ(paragraph.GetSentenceBounds(22), (CharInterval{21, 27}));
    EXPECT_EQ(paragraph.GetSentenceBounds(99), (CharInterval{27, 30}));
    EXPECT_EQ(Make(u"").GetSentenceBounds(0), CharInterval());
}

} // namespace
