/*
 * Tests the array that holds the broken lines of a text. The fixture lays lines down by hand, each
 * as a paragraph, its last character and a frame, so no line breaking takes part. The index of the
 * last valid line is kept in the text's stream info and not in the array, so tests change it there
 * to see which lines a query still returns.
 */
#include "format/LineArray.h"
#include "support/TextTest.h"

#include <gmock/gmock.h>

using QmkTxt::LineRange;
using QmkTxt::LineScope;
using testing::ElementsAre;

namespace {

class LineContainer : public TextTest
{
protected:
    struct Laid
    {
        int32_t paragraph;
        int32_t lastChar;
        int32_t frame = 0;
    };

    void Store(int32_t index, Laid laid)
    {
        WLine built;
        built.paragraphIndex = laid.paragraph;
        built.lastChar = laid.lastChar;
        built.frameIndex = laid.frame;
        m_lines.StoreLine(index, built);
    }

    void Lay(std::initializer_list<Laid> lines)
    {
        int32_t index = 0;
        for (const Laid& laid : lines)
            Store(index++, laid);
        // Without this the queries limited to valid lines would not count the lines just stored.
        m_text.GetStreamInfo().lastValidLine = m_lines.Count() - 1;
    }

    std::vector<int32_t> ParagraphsOfLines() const
    {
        std::vector<int32_t> paragraphs;
        for (const WLine& line : m_lines)
            paragraphs.push_back(line.paragraphIndex);
        return paragraphs;
    }

    TextImp& m_text = ParagraphText({u"abcdefgh", u"ij", u"k", u"lm", u"nop", u"qr"});
    LINEARRAY& m_lines = m_text._Lines();
};

TEST_F(LineContainer, ALineStartsAfterThePreviousLineOfItsParagraph)
{
    Lay({{0, 3}, {0, 7}, {1, 1}, {2, 0}});
    const int32_t starts[] = {-1, 0, 4, 0, 0, -1};
    for (int32_t line = -1; line < 5; ++line)
        EXPECT_EQ(m_lines.GetLineStartChar(line), starts[line + 1]) << line;
    EXPECT_EQ(m_lines.GetLine(1).GetFirstCharIndex(), 4);

    const struct
    {
        QmkTxt::CharIndex index;
        std::optional<int32_t> line;
    } found[] = {{{0, 0}, 0}, {{0, 4}, 1}, {{0, 9}, 1}, {{1, 5}, 2}, {{3, 0}, std::nullopt}};
    for (const auto& [index, line] : found)
        EXPECT_EQ(m_lines.FindLineOfChar(index), line) << index.paragraph << "," << index.character;

    EXPECT_EQ(m_lines.GetParagraphLines(1), LineRange(0, 1));
    m_text.GetStreamInfo().lastValidLine = 0;
    EXPECT_EQ(m_lines.GetParagraphLines(0), LineRange(0, 0)) << "only valid lines";
    EXPECT_EQ(m_lines.GetParagraphLines(1), std::nullopt);
}

TEST_F(LineContainer, StoringALineRemovesTheLinesOfEarlierParagraphsInItsWay)
{
    Lay({{2, 0}, {3, 1}, {4, 2}, {5, 1}});
    // Paragraph 4 goes to index 0, so the lines of 2 and 3 are dropped and the old line of 4 is
    // replaced. The next store finds paragraph 5 at index 1, which is later, and is inserted
    // before it.
    Store(0, {4, 2});
    EXPECT_THAT(ParagraphsOfLines(), ElementsAre(4, 5)) << "in place of the first line of its paragraph";
    EXPECT_EQ(m_lines.GetLine(0).lastChar, 2);
    Store(1, {4, 3});
    EXPECT_THAT(ParagraphsOfLines(), ElementsAre(4, 4, 5)) << "before a later paragraph";
    for (int32_t i = 0; i < m_lines.Count(); ++i)
        EXPECT_EQ(m_lines.GetLine(i).GetIndex(), i);
}

TEST_F(LineContainer, AFrameEndsBeforeALineFromWhichAllAreBrokenAgain)
{
    Lay({{0, 7, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {4, 2, 2}});
    EXPECT_EQ(m_lines.GetFirstAndLastLinesInFrame(1, LineScope::Valid), LineRange(2, 3));

    // With no valid line, the scope for all lines still reaches up to the line marked below.
    m_text.GetStreamInfo().lastValidLine = -1;
    m_lines.GetLine(3).SetRebreakType(REBREAKTYPE::RebreakAll);
    EXPECT_EQ(m_lines.GetFirstAndLastLinesInFrame(1, LineScope::All), LineRange(2, 2));
    EXPECT_EQ(m_lines.GetFirstAndLastLinesInFrame(2, LineScope::All), std::nullopt) << "behind that line";
    EXPECT_EQ(m_lines.GetFirstAndLastLinesInFrame(1, LineScope::Valid), std::nullopt);
}

TEST_F(LineContainer, ALineMovesItsExtentsWithItAndKeepsThemForErasingWhenItIsBrokenAgain)
{
    Lay({{0, 7}});
    WLine& line = m_lines.GetLine(0);
    line.SetOrigin({100, -200});
    const RECT ink{90, -150, 400, -230};
    line.extents.ink = ink;

    // The origin moves by (30, -10), so the left edge goes from 90 to 120 and the top from -150 to
    // -160.
    line.SetOrigin({130, -210});
    EXPECT_EQ(line.extents.ink, (RECT{120, -160, 430, -240})) << "by the distance moved";
    line.SetBaselineY(-210);
    EXPECT_EQ(line.extents.ink, (RECT{120, -160, 430, -240}));

    line.SetRebreakType(REBREAKTYPE::Reposition);
    EXPECT_EQ(line.extents.ink, (RECT{120, -160, 430, -240}));
    // Breaking again unsets the ink, but the full extents still give the old area.
    line.SetRebreakType(REBREAKTYPE::Rebreak);
    EXPECT_TRUE(BvnMath::IsUnsetRect(line.extents.ink));
    EXPECT_EQ(line.GetFullExtents(), (RECT{120, -160, 430, -240}));
}

} // namespace
