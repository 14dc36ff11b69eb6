#include <gmock/gmock.h>

#include "support/TextTest.h"

namespace {

using namespace QmkTxt;

class BreakingApart : public TextTest
{
};

TEST_F(BreakingApart, AParagraphHoldsSeveralWordsOnlyWhenASecondFollowsTheFirst)
{
    const struct {
        std::u16string_view chars;
        bool several;
    } cases[] = {
        {u"", false},
        {u"   ", false},
        {u"one", false},
        {u"one  ", false},
        {u"  \u00A0one", false},
        {u"one two", true},
        {u"  a b", true},
        {u"\u00A0\u00A0one two  ", true},
        {u"one\ttwo", true},
    };
    for (const auto& [chars, several] : cases)
        EXPECT_EQ(ParagraphText({chars})._Paragraph(0).HasSeveralWords(), several) << testing::PrintToString(chars);
}

} // namespace
