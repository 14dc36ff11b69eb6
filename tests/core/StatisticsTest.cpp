/*
 * Checks the figures a text gives about itself: totals for words, characters, lines and languages,
 * printable characters, and what a single frame shows. Small frames of a quarter inch force text
 * to overflow or to run on into a second frame, which is how the tests tell figures for the whole
 * text from those for the laid-out part. GatherStatistics adds to the record it is given, so a
 * fresh record is needed wherever totals must not pile up.
 */
#include "support/TextTest.h"

#include <control/Fonts.h>

using namespace QmkTxt;

namespace {

using Statistics = TextTest;

TEST_F(Statistics, AddUpOverTextsAndTellWhatDoesNotFit)
{
    TextImp& roomy = ParagraphText({u"one two", u"six"});
    roomy.InsertFrame(RectangleFrame(kInch, kInch, 2), FrameID::Null, false);
    TXT_Statistics statistics;
    ASSERT_TRUE(roomy.GatherStatistics(statistics));
    EXPECT_EQ(std::tuple(statistics.frames, statistics.emptyFramesAtEnd, statistics.paragraphs, statistics.lines),
              std::tuple(2, 1, 2, 2));
    EXPECT_FALSE(statistics.overflows);
    EXPECT_TRUE(roomy.TextIsFullyContained(true));

    TextImp& cramped = ParagraphText({u"a", u"b"}, kInch, kInch / 4);
    ASSERT_TRUE(cramped.GatherStatistics(statistics));
    // The record still holds the first text: 2 + 1 words and 7 + 3 characters, to which "a" and
    // "b" add 2 of each.
    EXPECT_EQ(std::tuple(statistics.words, statistics.characters), std::tuple(5, 12));
    EXPECT_TRUE(statistics.overflows);
    EXPECT_FALSE(cramped.TextIsFullyContained(true));
}

TEST_F(Statistics, ListNoMoreLanguagesThanTheRecordHolds)
{
    // One place is left in the list. English takes it with the 2 characters of "ab"; German finds
    // no room, but its character still counts in the total of 3.
    TXT_Statistics statistics{.languageCount = TXT_Statistics::kMaxLanguages - 1};
    TextImp& text = ParagraphText({u"ab"});
    AppendChars(text._Paragraph(0), u"c", CGlbLang("DEU"));
    ASSERT_TRUE(text.GatherStatistics(statistics));
    EXPECT_EQ(statistics.languageCount, TXT_Statistics::kMaxLanguages);
    EXPECT_EQ(statistics.languages.back().characters, 2);
    EXPECT_EQ(statistics.characters, 3);
}

TEST_F(Statistics, ALineBreakPrintsInNoFontButAnOptionalHyphenPrintsInASymbolFont)
{
    const CGlbLang english("ENU");
    TextImp& text = ParagraphText({u"a\u2028\u00ADb"});
    PARAGRAPH& paragraph = text._Paragraph(0);
    // The count covers marked characters, so they are marked before each count, and again after
    // the attributes change.
    paragraph.MarkAllChars(EditMode::None);
    EXPECT_EQ(paragraph.CountMarkedPrintableChars(true), 2);

    TXT_Attributes symbol;
    symbol.SetTypeNum(english, HostControl::TypeNumOf(u"Wingdings", SYMBOL_CHARSET));
    symbol.SetUseTypeNum(english, true);
    ASSERT_TRUE(text.SetTextAttributes(symbol, false));
    // Character 1 is the line break. Making sure it has the symbol font proves that it is left out
    // for what it is: of the four characters, just the optional hyphen is gained, from 2 to 3.
    ASSERT_TRUE(paragraph.GetCharacter(1).IsSymbolFont());
    paragraph.MarkAllChars(EditMode::None);
    EXPECT_EQ(paragraph.CountMarkedPrintableChars(true), 3);
}

TEST_F(Statistics, AFrameAnswersForWhatItShows)
{
    TextImp& text = ParagraphText({u"first", u"a b cd"}, 6 * kInch, kInch / 4);
    text.InsertFrame(RectangleFrame(6 * kInch, kInch, 2), FrameID::Null, false);
    TXT_Attributes small;
    small.SetTypeSize(CGlbLang("ENU"), 30000);
    small.SetUseTypeSize(CGlbLang("ENU"), true);
    // Starts at 1 so that the first character keeps its size of 42333, which is then the largest
    // in the frame while the others have 30000.
    for (int32_t index = 1; index < 6; ++index)
        text._Paragraph(1).Characters().ApplyAttributes(index, small, text._Paragraph(1).GetAttributes());

    const TXT_StatusInfo status = text.GatherStatusInfo(FrameID{2});
    EXPECT_EQ(std::tuple(status.characters, status.printableCharacters), std::tuple(6, 4));
    EXPECT_EQ(std::tuple(status.typeSize, status.largestTypeSize), std::tuple(30000, 42333));

    // Lines are counted within the frame: 0 is the first line of frame 2, though the second of the
    // text. The range ends on the last character, 5, not behind it. A line or frame that does not
    // exist gives no result.
    EXPECT_EQ(text.GetFirstAndLastInFrame(FrameID{2}, 0)->characters, CharRange(1, 0, 1, 5));
    EXPECT_FALSE(text.GetFirstAndLastInFrame(FrameID{2}, 1));
    EXPECT_FALSE(text.GetFirstAndLastInFrame(FrameID{9}, -1));

    std::array<CGlbChar, 9> buffer;
    // Returns how many characters were filled in, not the 9 the buffer could hold.
    EXPECT_EQ(text.GetTextSample(buffer, FrameID{2}, {}), 6);
}

} // namespace

namespace {

TEST_F(Statistics, ATwoLanguageTextThatOverflowsIsCountedWholeAndFitsOnceAFrameIsAdded)
{
    // Four paragraphs of which a quarter-inch frame shows the first only.
    TextImp& text = ParagraphText({u"one two", u"three", u"four five six", u""}, 2 * kInch, kInch / 4);
    AppendChars(text._Paragraph(1), u" \u05E9\u05DC\u05D5\u05DD", CGlbLang("HEB"));
    AppendChars(text._Paragraph(3), u"\u05D0\u05D1", CGlbLang("HEB"));

    TXT_Statistics statistics;
    ASSERT_TRUE(text.GatherStatistics(statistics));
    // Words are 2 + 2 + 3 + 1 and characters 7 + 10 + 13 + 2, counted over all four paragraphs.
    // Lines cover what is laid out, hence 1.
    EXPECT_EQ(std::tuple(statistics.words, statistics.characters), std::tuple(8, 32));
    EXPECT_EQ(statistics.lines, 1);
    EXPECT_TRUE(statistics.overflows);
    ASSERT_EQ(statistics.languageCount, 2);
    EXPECT_EQ(statistics.languages[0].language, CGlbLang("ENU"));
    EXPECT_EQ(statistics.languages[0].characters, 25);
    EXPECT_EQ(statistics.languages[1].language, CGlbLang("HEB"));
    EXPECT_EQ(statistics.languages[1].characters, 7) << "the space typed in Hebrew counts as Hebrew";
    EXPECT_FALSE(text.TextIsFullyContained(true));

    text.InsertFrame(RectangleFrame(6 * kInch, 6 * kInch, 2), FrameID::Null, false);
    EXPECT_TRUE(text.TextIsFullyContained(true));
    TXT_Statistics after;
    ASSERT_TRUE(text.GatherStatistics(after));
    EXPECT_FALSE(after.overflows);
    EXPECT_EQ(after.lines, 4);
    EXPECT_EQ(after.emptyFramesAtEnd, 0);
}

} // namespace
