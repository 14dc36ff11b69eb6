/*
 * Exercises conversions that replace column breaks, optional hyphens and newer first-line
 * placement in a text with plainer constructs, along with queries that tell whether a text needs
 * them. The tests share one pattern: build a small text, record its lines or layout, run a
 * conversion, then format again and compare. Helpers that read lines call Formatted first, so that
 * they see the effect of the latest change. The first fixture lays text out in columns and frames;
 * the second builds paragraphs with given spacings and compares attribute values alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Paragraph.h"
#include "format/LineArray.h"
#include "support/Layout.h"
#include "support/Paints.h"
#include "support/TextTest.h"

namespace {

constexpr char16_t kColumnBreak = u'\u2063';
constexpr char16_t kOptionalHyphen = u'\u00AD';

class DownSaving : public TextTest
{
protected:
    TextImp& TwoColumns(Paragraphs paragraphs)
    {
        return MakeText(paragraphs, ColumnsFrame(2, 2 * kInch, kInch / 4, 3 * kInch));
    }

    /// The characters of the first line of each column of the first frame.
    static std::vector<std::u16string> ColumnStarts(TextImp& text)
    {
        // Formatting comes first, so that the strings from LinesOf and the line records describe
        // the same layout and can share one index.
        Formatted(text);
        const std::vector<std::u16string> lines = LinesOf(text);
        std::vector<std::u16string> starts;
        for (int32_t index = 0; index < text.NumLines(); ++index) {
            const WLine& line = text._Line(index);
            // The size of starts is the number of the next column still without a line. While it
            // is empty only column 0 matches; once that line is stored only column 1 does, so the
            // further lines of column 0 are passed over. A column that holds no line ends the
            // collecting, because the size then stays at its number.
            if (line.frameIndex == 0 && line.columnIndex == static_cast<int32_t>(starts.size()))
                starts.push_back(lines[index]);
        }
        return starts;
    }

    /// A line break belongs to the line that it starts.
    static bool StartsWith(std::u16string_view line, std::u16string_view start)
    {
        // At most one return is dropped, so a line that still has a second return ahead of the
        // words does not match.
        if (line.starts_with(u'\r'))
            line.remove_prefix(1);
        return line.starts_with(start);
    }
};

TEST_F(DownSaving, AnEmptyTextHasNothingToConvert)
{
    QmkTxt::Text& text = ParagraphText({u""});
    EXPECT_EQ(text.DoesContainColumnBreakCharacter(), 0);
    EXPECT_EQ(text.DoesContainOptionalHyphen(), 0);
    // The conversion answers 0 when there is nothing to convert, against the 1 expected further
    // down for texts that hold an optional hyphen.
    EXPECT_EQ(text.ConvertOptionalHyphen(), 0);
}

TEST_F(DownSaving, ColumnBreaksBecomeReturnsThatKeepTheNextColumnsStart)
{
    // A failed ASSERT returns only from this lambda, which therefore has to return void. The
    // second case still runs after the first one fails.
    const auto expectNextColumnStart = [](TextImp& text) {
        QmkTxt::Text& host = text;
        ASSERT_EQ(host.DoesContainColumnBreakCharacter(), 1);
        const std::vector<std::u16string> before = ColumnStarts(text);
        // Without a second column that the break itself opened, the comparison after the
        // conversion would prove nothing.
        ASSERT_EQ(before.size(), 2u);
        ASSERT_TRUE(StartsWith(before[1], u"second"));

        const int result = host.ConvertColumnBreakInfo();

        // The result carries two answers: bit 0 is expected to be set, and at least one higher bit
        // must be set once a break was replaced. A result of 3 would pass both checks, while 1
        // would fail the second.
        EXPECT_EQ(result & 1, 1);
        EXPECT_NE(result & ~1, 0) << "a break was converted";
        EXPECT_EQ(host.DoesContainColumnBreakCharacter(), 0);
        const std::vector<std::u16string> after = ColumnStarts(text);
        ASSERT_EQ(after.size(), 2u);
        EXPECT_TRUE(StartsWith(after[1], u"second"));
    };
    // The break is the last character of this string. Used as a paragraph of its own, it puts the
    // break at the paragraph's end, and the next column then opens with a new paragraph.
    const std::u16string first = std::u16string(u"the first column") + kColumnBreak;
    const std::u16string both = first + u"second column text";
    {
        SCOPED_TRACE("within a paragraph");
        expectNextColumnStart(TwoColumns({both}));
    }
    {
        // The returns then lengthen the paragraph, and push the next one on.
        SCOPED_TRACE("at a paragraph's end");
        expectNextColumnStart(TwoColumns({first, u"second column text"}));
    }
}

TEST_F(DownSaving, TheTextAfterABreakAtAFramesEndStaysInTheNextFrame)
{
    const std::u16string chars = std::u16string(u"first frame") + kColumnBreak + u"second frame";
    TextImp& text = MakeText({chars}, RectangleFrame(3 * kInch, 3 * kInch));
    // The appended frame has the identity 2 but the index 1, and the index is what the checks
    // below compare.
    AppendFrame(text, RectangleFrame(3 * kInch, 3 * kInch, 2));
    // Formats again at each call, so the same search serves before and after the conversion. It
    // looks for the word anywhere in a line, as a return may stand ahead of it, and answers -1,
    // which is no frame index, if the word is gone.
    const auto frameOfSecond = [&] {
        Formatted(text);
        const std::vector<std::u16string> lines = LinesOf(text);
        for (int32_t index = 0; index < text.NumLines(); ++index) {
            if (lines[index].find(u"second") != std::u16string::npos)
                return text._Line(index).frameIndex;
        }
        return -1;
    };
    ASSERT_EQ(frameOfSecond(), 1);

    EXPECT_NE(text.ConvertColumnBreakInfo(), 0);

    EXPECT_EQ(text.DoesContainColumnBreakCharacter(), 0);
    EXPECT_EQ(frameOfSecond(), 1);
}

TEST_F(DownSaving, ABreakInTheLastColumnBecomesALineBreak)
{
    const std::u16string chars = std::u16string(u"last") + kColumnBreak + u"after";
    TextImp& text = ParagraphText({chars});
    EXPECT_NE(text.ConvertColumnBreakInfo(), 0);
    // No column follows, so there is no column start to pad towards: one return takes the place of
    // the break, and both words stay in a single paragraph.
    EXPECT_EQ(ParagraphsOf(text), std::vector<std::u16string>{u"last\rafter"});
}

TEST_F(DownSaving, PaddingStopsWhereNoReturnCanBeInserted)
{
    // A paragraph cannot begin with a line break, so the caret at its start takes none.
    TextImp& text = TwoColumns({u"short"});
    text.MoveCaret(nullptr, 0, 0);
    // The call answers 1 although no return went in, so the paragraph is compared as well to show
    // that the text is unchanged.
    EXPECT_EQ(text.PadColumnBreakWithSoftReturn(0, 0), 1);
    EXPECT_EQ(ParagraphsOf(text), std::vector<std::u16string>{u"short"});
}

TEST_F(DownSaving, TheOptionalHyphenOfABrokenLineBecomesADash)
{
    // Too narrow for the whole word, wide enough for its first part.
    const std::u16string word = std::u16string(u"extra") + kOptionalHyphen + u"ordinary";
    // The two hyphens cover both outcomes. The one in the first word falls inside a line and is
    // dropped, while the one in the second word sits where the line breaks and turns into a
    // visible dash.
    const std::u16string chars = std::u16string(u"in") + kOptionalHyphen + u"side " + word;
    TextImp& text = MakeText({chars}, RectangleFrame(kInch, 4 * kInch));
    Formatted(text);
    QmkTxt::Text& host = text;
    ASSERT_EQ(host.DoesContainOptionalHyphen(), 1);
    // Guards the setup: if no line ended at a hyphen, the dash expected below would have no reason
    // to appear.
    ASSERT_TRUE(std::ranges::any_of(text._Lines(), [](const WLine& line) { return line.EndsWithHyphen(); }));

    EXPECT_EQ(host.ConvertOptionalHyphen(), 1);
    EXPECT_EQ(ParagraphsOf(text), std::vector<std::u16string>{u"inside extra-ordinary"});
    EXPECT_EQ(host.DoesContainOptionalHyphen(), 0);
}

TEST_F(DownSaving, AFrameThatShowsNothingStopsNoConversion)
{
    const std::u16string chars = std::u16string(u"in") + kOptionalHyphen + u"side";
    TextImp& text = ParagraphText({chars});
    AppendFrame(text, RectangleFrame(2 * kInch, 2 * kInch, 2));
    Formatted(text);
    // The text ends in the first frame, so the frame at index 1 has no first and last line to
    // offer. The conversion has to get past that missing range and still handle the hyphen in the
    // first frame.
    ASSERT_FALSE(text._Lines().GetFirstAndLastLinesInFrame(1, QmkTxt::LineScope::Valid));

    EXPECT_EQ(text.ConvertOptionalHyphen(), 1);
    EXPECT_EQ(ParagraphsOf(text), std::vector<std::u16string>{u"inside"});
}

TEST_F(DownSaving, AFirstLineOfTheOldKindCanBeSavedAsItIs)
{
    TextImp& text = TwoColumns({u"some text"});
    QmkTxt::Text& host = text;
    text._Frame(0).SetLegacyFirstLinePose(FRAMEDATA::LegacyFirstLinePose::Legacy);
    const std::vector<std::string> layout = LayoutOf(Formatted(text));
    EXPECT_TRUE(host.CanSaveFirstLinePosToV8(host.GetFrameID(0)));
    // With the old placement there is nothing to rewrite, so the conversion succeeds and the
    // layout stays as recorded.
    EXPECT_TRUE(host.ConvertFirstLinePosSpacingForV8(host.GetFrameID(0)));
    EXPECT_EQ(LayoutOf(Formatted(text)), layout);

    // Text and layout settings are the same as above, so the changed answer comes from the
    // placement stored in the frame.
    text._Frame(0).SetLegacyFirstLinePose(FRAMEDATA::LegacyFirstLinePose::Converted);
    EXPECT_FALSE(host.CanSaveFirstLinePosToV8(host.GetFrameID(0)));
}

TEST_F(DownSaving, TheNewFirstLineIsConvertedWithoutMovingALine)
{
    // Absolute spacing places a column's first line by the newer rule; a paragraph that runs on into the next column
    // is split where the column ends.
    TextImp& text = TwoColumns({Words(130)});
    TXT_Attributes spacing;
    spacing.SetSpacingMethod(TXT_SpacingMethod::Absolute);
    spacing.SetUseSpacingMethod(true);
    text._Paragraph(0).SetParagraphAttributes(spacing);
    const std::vector<std::string> layout = LayoutOf(Formatted(text));
    ASSERT_EQ(ColumnStarts(text).size(), 2u);
    // The frame must need the conversion, or its success below would say nothing.
    ASSERT_FALSE(text.CanSaveFirstLinePosToV8(text.Frame(0).GetID()));

    EXPECT_TRUE(text.ConvertFirstLinePosSpacingForV8(text.Frame(0).GetID()));
    // The layout was recorded while there was one paragraph. Finding it again after the split
    // shows that the new paragraph and its spacing leave the lines in place.
    EXPECT_EQ(LayoutOf(Formatted(text)), layout);
    ASSERT_EQ(text.NumParagraphs(), 2);
    // The new paragraph has to begin exactly where the second column begins. Only a prefix is
    // compared, because the paragraph runs on past the first line of its column.
    EXPECT_EQ(ParagraphsOf(text)[1].substr(0, 13), ColumnStarts(text)[1].substr(0, 13));
    EXPECT_TRUE(text.CanSaveFirstLinePosToV8(text.Frame(0).GetID()));
}

TEST_F(DownSaving, AShapedFrameWithTheNewFirstLineCannotBeConverted)
{
    // An empty outline holds no line, so the frame keeps the placement that it is given.
    TextImp& text = MakeText({u"some text"}, ShapedFrame(QmkCrv::Polycurve{}));
    text._Frame(0).SetLegacyFirstLinePose(FRAMEDATA::LegacyFirstLinePose::Converted);
    EXPECT_FALSE(text.ConvertFirstLinePosSpacingForV8(text.Frame(0).GetID()));
}

TEST_F(DownSaving, OnlyRightToLeftParagraphsLoseTheirIndents)
{
    // Both paragraphs get this same record, so the direction of the paragraph is what separates
    // the two answers.
    TXT_Attributes indent;
    indent.SetFirstLineIndent(kInch / 2);
    indent.SetUseFirstLineIndent(true);

    TextImp& leftToRight = ParagraphText({u"plain"});
    leftToRight._Paragraph(0).SetParagraphAttributes(indent);
    EXPECT_TRUE(leftToRight.CanSaveParaBidiFormattingForV8(leftToRight.Frame(0).GetID()));

    TextImp& rightToLeft = ParagraphText({u"\u05E9\u05DC\u05D5\u05DD"});
    rightToLeft.EnableRTLText(0);
    rightToLeft._Paragraph(0).SetParaRTL(true);
    rightToLeft._Paragraph(0).SetParagraphAttributes(indent);
    QmkTxt::Text& host = rightToLeft;
    EXPECT_FALSE(host.CanSaveParaBidiFormattingForV8(host.GetFrameID(0)));
}

TEST_F(DownSaving, CharacterBackgroundsAreCollectedAsOutlines)
{
    TextImp& text = ParagraphText({u"plain", u"marked"});
    QmkTxt::Text& host = text;
    std::vector<QmkTxt::CharOutlineInfo> backgrounds;
    // The return value reports success and is no count of outlines: it is 1 for an empty list as
    // well as for the list with one entry below.
    ASSERT_EQ(host.IOGetV9FrameBackgrounds(host.GetFrameID(0), backgrounds), 1);
    EXPECT_TRUE(backgrounds.empty());

    TXT_Attributes marker;
    marker.SetUseCharBackFill(true);
    marker.SetCharBackFill(UniformFill(kBlue), nullptr);
    PARAGRAPH& marked = text._Paragraph(1);
    for (int32_t i = 0; i < marked.NumCharacters(); ++i)
        marked.Characters().ApplyAttributes(i, marker, marked.GetAttributes());
    // The attributes were written straight into the characters of the paragraph, so the rebreak is
    // requested by hand before the outlines are collected again.
    text.SetRebreak(0, REBREAKTYPE::RebreakAll);

    ASSERT_EQ(host.IOGetV9FrameBackgrounds(host.GetFrameID(0), backgrounds), 1);
    ASSERT_FALSE(backgrounds.empty());
    // Only what lies behind the glyphs: the backgrounds sit on the second line, and no glyph is drawn.
    const RECT box = backgrounds.front().outline.GetTightBBox();
    // Values of y fall from one line down to the next, so a top below the position of the first
    // line puts the box on the second.
    EXPECT_LT(box.top, text._Line(0).GetPosition().y);
    // The characters of the marked word share one outline instead of bringing one each.
    EXPECT_EQ(backgrounds.size(), 1u);
}

class Version5Spacing : public TextTest
{
protected:
    /// Each paragraph with its spacing method and its space after.
    TextImp& Spaced(std::initializer_list<std::pair<TXT_SpacingMethod, int32_t>> paragraphs, bool artistic = false)
    {
        TextImp& text = artistic ? ArtisticText(u"p") : ParagraphText({u"p"});
        int32_t index = 0;
        for (const auto& [method, after] : paragraphs) {
            // The text already has one paragraph, so the first entry uses it and only later ones
            // insert: three entries lead to insertions at 1 and 2.
            if (index > 0)
                text._Paragraphs().InsertAt(index, std::make_unique<PARAGRAPH>(text, CGlbLang("ENU")));
            // A change of method restates the spacings that come with it, so the value is set on its own.
            TXT_Attributes spacing;
            spacing.SetSpacingMethod(method);
            spacing.SetUseSpacingMethod(true);
            text._Paragraph(index).SetParagraphAttributes(spacing);
            // Cleared so that the second record carries the space after and nothing else. With the
            // method still in it, applying the record could restate the spacing.
            spacing.Clear();
            spacing.SetAfterParaSpacing(after);
            spacing.SetUseAfterParaSpacing(true);
            text._Paragraph(index++).SetParagraphAttributes(spacing);
        }
        return text;
    }

    static std::vector<int32_t> After(const TextImp& text)
    {
        std::vector<int32_t> values;
        for (const PARAGRAPH& paragraph : text._Paragraphs().All())
            values.push_back(paragraph.GetAttributes().GetAfterParaSpacing());
        return values;
    }
};

TEST_F(Version5Spacing, TheSpaceAfterMovesToTheParagraphBefore)
{
    using enum TXT_SpacingMethod;
    struct Case
    {
        // An initializer_list does not own its elements. Those written in braces in the array
        // below live as long as that array, but a Case built in a function and returned would
        // refer to dead storage.
        std::initializer_list<std::pair<TXT_SpacingMethod, int32_t>> paragraphs;
        std::vector<int32_t> after;
    };
    // An Absolute paragraph takes the space after of the one that follows it, and the last keeps
    // its own, so 10, 20, 30 becomes 20, 30, 30. In the third case the middle paragraph is not
    // Absolute and keeps its 20 instead of taking 30, while the first still takes 20 from it.
    const Case cases[] = {
        {{{Absolute, 10}}, {10}},
        {{{Absolute, 10}, {Absolute, 20}, {Absolute, 30}}, {20, 30, 30}},
        {{{Absolute, 10}, {CharacterHeight, 20}, {Absolute, 30}}, {20, 20, 30}},
    };
    for (const auto& [paragraphs, after] : cases) {
        TextImp& text = Spaced(paragraphs);
        EXPECT_EQ(text.ConvertFromQuill5Spacing(), 1);
        EXPECT_EQ(After(text), after);
    }
}

TEST_F(Version5Spacing, ArtisticTextIsLeftAlone)
{
    TextImp& text = Spaced({{TXT_SpacingMethod::Absolute, 10}, {TXT_SpacingMethod::Absolute, 20}}, true);
    EXPECT_EQ(static_cast<QmkTxt::Text&>(text).ConvertFromQuill5Spacing(), 1);
    // Moving the spaces would have given 20, 20. The values stay at 10, 20 although the call
    // answers 1, so that answer does not mean that something changed.
    EXPECT_EQ(After(text), (std::vector<int32_t>{10, 20}));
}

} // namespace
