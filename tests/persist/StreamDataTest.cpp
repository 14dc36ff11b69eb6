/*
 * Checks that the options of a text, carried as one TXT_StreamData, pass from text to text intact,
 * and that setting them disturbs finished lines only when something differs. The first test sets
 * altered options on a source text, reads them out, sets those on a target and compares what the
 * target gives back. The second works on a formatted text, where the order counts: its own options
 * go in first and must leave the lines valid, then a changed rule must mark each line for a new
 * break.
 */
#include <gmock/gmock.h>

#include <BvnFOM/Fill.h>
#include <QmkTxt/StreamData.h>

#include "format/Line.h"
#include "support/Layout.h"
#include "support/TextTest.h"

namespace {

const CGlbLang kEnglish("ENU");

/// The options of one text, none of them as a new text has it.
TXT_StreamData Unusual(const TXT_StreamData& start)
{
    TXT_StreamData data = start;
    data.flags = {TXT_StreamFlag::Artistic, TXT_StreamFlag::OriginOnBaseline, TXT_StreamFlag::ShowNonPrinting,
                  TXT_StreamFlag::HasAttributes};
    data.attributes.SetRangeKern(-40);
    data.attributes.SetTypeSize(kEnglish, 3 * kInch / 4);
    data.attributes.SetUseTypeSize(kEnglish, true);
    // The values differ in sign, so a trip that lost the sign of the first would show.
    data.hostState = {-8, 7};
    data.rules.SetVerticalText(1);
    // Written through without a test, so the start passed in must already hold an anchor
    // highlight.
    data.anchorHighlight->fill = std::make_shared<WFillHandle>(PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(1, 2, 3)));
    data.anchorHighlight->hostData[5] = std::byte{9};
    data.anchorHighlight->hostNumber = 2.5;
    // Absence has to travel too: if it were skipped, the target would keep whatever highlight it
    // had.
    data.hotLinkHighlight.reset();
    data.keyboardFollowsLanguage = true;
    return data;
}

} // namespace

class StreamData : public TextTest
{};

TEST_F(StreamData, MovesFromOneTextToAnotherUnchanged)
{
    TextImp& source = ParagraphText({u"one"});
    TXT_StreamData fresh;
    source.GetStreamData(fresh);
    source.SetStreamData(Unusual(fresh));
    TXT_StreamData taken;
    source.GetStreamData(taken);

    TextImp& target = ParagraphText({u"two"});
    target.SetStreamData(taken);
    TXT_StreamData back;
    target.GetStreamData(back);

    // Comparing with what the source gave back is not enough alone, as both could have dropped a
    // value; the literals below, such as -40 and 2.5, rule that out.
    EXPECT_EQ(back.flags, taken.flags);
    EXPECT_EQ(back.attributes.GetRangeKern(), -40);
    EXPECT_EQ(back.attributes.GetTypeSize(kEnglish), 3 * kInch / 4);
    EXPECT_TRUE(back.attributes.UseTypeSize(kEnglish));
    EXPECT_EQ(back.hostState, taken.hostState);
    EXPECT_TRUE(back.rules == taken.rules);
    EXPECT_EQ(back.rules.IsVerticalText(), 1);
    ASSERT_TRUE(back.anchorHighlight && taken.anchorHighlight);
    EXPECT_TRUE(back.anchorHighlight->fill->SameContentsAs(*taken.anchorHighlight->fill));
    EXPECT_EQ(back.anchorHighlight->hostData, taken.anchorHighlight->hostData);
    EXPECT_EQ(back.anchorHighlight->hostNumber, 2.5);
    EXPECT_EQ(back.anchorHighlight->useFill, taken.anchorHighlight->useFill);
    EXPECT_FALSE(back.hotLinkHighlight);
    EXPECT_TRUE(back.keyboardFollowsLanguage);
    EXPECT_TRUE(target.IsArtisticText());
}

TEST_F(StreamData, OnlyAChangeAsksForTheLinesAgain)
{
    TextImp& text = Formatted(ParagraphText({u"one", u"two"}));
    TXT_StreamData own;
    text.GetStreamData(own);
    ASSERT_TRUE(own.anchorHighlight && own.anchorHighlight->fill);
    const WFillHandle* fill = text.GetSharedData().anchorHighlight->fill.get();

    // Its own options, with an equal fill of another handle, leave the lines and the fill handle as they are.
    own.anchorHighlight->fill = std::make_shared<WFillHandle>(*own.anchorHighlight->fill);
    text.SetStreamData(own);
    EXPECT_EQ(text.GetSharedData().anchorHighlight->fill.get(), fill);
    // Without lines the loop would check nothing and still pass.
    ASSERT_GT(text._Lines().Count(), 1);
    for (int32_t line = 0; line < text._Lines().Count(); ++line)
        EXPECT_EQ(text._Line(line).GetRebreakType(), REBREAKTYPE::Valid) << line;

    // Turning the text upright is a change of its rules, which lays every line out again.
    own.rules.SetVerticalText(1);
    text.SetStreamData(own);
    ASSERT_GT(text._Lines().Count(), 1);
    for (int32_t line = 0; line < text._Lines().Count(); ++line)
        EXPECT_EQ(text._Line(line).GetRebreakType(), REBREAKTYPE::Rebreak) << line;
}
