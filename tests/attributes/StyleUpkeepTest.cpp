/*
 * Checks how a text follows a named style that is edited, unlinked or deleted after paragraphs
 * were formatted with it. The fixture's styleset plays both parts: records apply it to paragraphs,
 * and the list given to the dependency and update calls points to it. A test can therefore edit
 * the style in place and then ask the text to update. The last tests turn to paragraph increments,
 * frame styles and a paragraph style changed through its handle.
 */
#include <QmkTxt/Style.h>
#include <QmkTxt/StyleList.h>

#include "support/Layout.h"
#include "support/TextTest.h"

namespace {

const CGlbLang kEnglish("ENU");

class StyleUpkeep : public TextTest
{
protected:
    StyleUpkeep() { m_named.SetTypeSize(kEnglish, kInch); }

    /// A record that applies the named style.
    TXT_Attributes Applying() const
    {
        TXT_Attributes record;
        record.SetAppliedStyleset(&m_named.GetStyleset(), nullptr);
        record.SetUseAppliedStyleset(true);
        return record;
    }

    // The style is merged while the paragraph is still empty, so the characters come into a
    // paragraph that has it already.
    TextImp& StyledText(std::u16string_view chars)
    {
        TextImp& text = ParagraphText({u""});
        text._Paragraph(0).MergeAttributes(Applying());
        AppendChars(text._Paragraph(0), chars);
        return text;
    }

    static int32_t SizeOf(const TextImp& text) { return text._Character({0, 0}).GetTypeSize(LookMode::Stored); }

    /// Its styleset stands for a named style of the document.
    TXT_Attributes m_named;
    // Points into m_named and so has to be declared after it, since members are initialised in the
    // order of their declaration.
    const std::vector<const Styles::Style*> m_styles{&m_named.GetStyleset()};
};

TEST_F(StyleUpkeep, WhileEditingAStylesetBecomesTheParagraphsOnlyWhenAllOfItIsMarked)
{
    TextImp& text = ParagraphText({u"abc"});
    PARAGRAPH& paragraph = text._Paragraph(0);
    text.GetSharedData().editMode = EditMode::TextTool;

    // Both ends of the range count: 0 to 1 marks a and b but leaves c, while 0 to 2 marks the
    // whole of abc.
    paragraph.MarkCharsInRange(0, 1);
    paragraph.MergeAttributes(Applying());
    EXPECT_FALSE(text.HasStyleDependency(m_styles));

    paragraph.MarkCharsInRange(0, 2);
    paragraph.MergeAttributes(Applying());
    EXPECT_TRUE(text.HasStyleDependency(m_styles));
    EXPECT_TRUE(text.HasStyleParentalDependency());
    text.GetSharedData().editMode = EditMode::None;
}

TEST_F(StyleUpkeep, AnEditedStyleReachesOnlyTheTextsThatDependOnIt)
{
    TextImp& styled = StyledText(u"abc");
    TextImp& plain = ParagraphText({u"abc"});
    // Kept as a number, since the update below changes the metrics it is read from.
    const int32_t ascent = styled._Paragraph(0).GetCharAscentDescent(0).ascent;

    m_named.SetTypeSize(kEnglish, 2 * kInch);
    EXPECT_TRUE(styled.UpdateStyles(m_styles));
    EXPECT_EQ(SizeOf(styled), 2 * kInch);
    EXPECT_NEAR(styled._Paragraph(0).GetCharAscentDescent(0).ascent, 2 * ascent, 4);

    // Cleared first, so that the last line shows UpdateStyles setting the flag even where it
    // returns false.
    plain.SetTextAttributesStale(false);
    EXPECT_FALSE(plain.UpdateStyles(m_styles));
    EXPECT_TRUE(plain.AreTextAttributesStale());
}

TEST_F(StyleUpkeep, AnEditedStyleBreaksTheLinesAnew)
{
    // Set before the text is built, so that the first line breaks belong to the small size. Four
    // times that size then needs more lines.
    m_named.SetTypeSize(kEnglish, kInch / 8);
    TextImp& text = StyledText(u"one summer a heron stood by the watermills");
    const std::vector<std::u16string> before = LinesOf(Formatted(text));

    m_named.SetTypeSize(kEnglish, kInch / 2);
    EXPECT_TRUE(text.HasStyleDependency(m_styles));
    EXPECT_TRUE(text.UpdateStyles(m_styles));
    EXPECT_EQ(SizeOf(text), kInch / 2);
    EXPECT_GT(LinesOf(Formatted(text)).size(), before.size());
}

TEST_F(StyleUpkeep, TheValuesStayWhenAStyleIsUnlinkedOrDeleted)
{
    TXT_Attributes unlink;
    unlink.SetUseUnlinkStyles(true);
    TXT_Attributes deletion;
    deletion.SetDeletedNamedStyles({&m_named.MutableStyleset()});

    for (const TXT_Attributes* record : {&unlink, &deletion}) {
        // Each record gets a new text, because one merge is enough to end the dependency.
        TextImp& text = StyledText(u"abc");
        text._Paragraph(0).MergeAttributes(*record);
        EXPECT_FALSE(text.HasStyleDependency(m_styles));
        EXPECT_EQ(SizeOf(text), kInch);
    }
}

TEST_F(StyleUpkeep, AnIncrementAddsToTheSizeThatTheParagraphHad)
{
    PARAGRAPH& paragraph = ParagraphText({u""})._Paragraph(0);
    paragraph.GetAttributes().SetTypeSize(kEnglish, 1000);
    TXT_Attributes record;
    record.SetUseTypeSize(kEnglish, true);
    record.SetUseIncrementFontSize(true);
    record.SetIncrementFontSize(20.9);
    // The 1000 has to be read before clearFirst wipes it. The fraction of the increment is
    // dropped, so 1000 and 20.9 give 1020.
    paragraph.MergeAttributes(record, /*clearFirst=*/true);
    EXPECT_EQ(paragraph.GetCharTypeSize(), 1020);
}

TEST_F(StyleUpkeep, AnUnknownFrameIsNotTakenForTheFirst)
{
    TextImp& text = ParagraphText({u""});
    text._Frame(0).SetStyleset(&m_named.GetStyleset(), nullptr);
    // The style sits on the first frame, so a lookup that fell back to that frame would answer
    // true here.
    EXPECT_FALSE(text.UpdateFrameStyles(m_styles, QmkTxt::FrameID{7}));
    EXPECT_TRUE(text.UpdateFrameStyles(m_styles, text.GetFirstFrameID()));
}

TEST_F(StyleUpkeep, AParagraphsOwnHandleCanNameTheStyleToChange)
{
    TextImp& text = ParagraphText({u"a", u"b", u"c"});
    TXT_Attributes centred;
    centred.SetJustify(TXT_Justify::Centre);
    centred.SetUseJustify(true);
    text._Paragraph(0).MergeAttributes(centred);
    // Paragraphs 0 and 2 now look alike and 1 differs, so a change that starts from the handle of
    // paragraph 0 should reach 2 as well and pass over 1.
    text._Paragraph(2).MergeAttributes(centred);

    TXT_Attributes large;
    large.SetTypeSize(kEnglish, kInch);
    large.SetUseTypeSize(kEnglish, true);
    WParagraphTextStyle to(m_info->styleList, &large);
    // The list is given the address of a local, so the style has to be taken out again before the
    // test ends.
    m_info->styleList->Add(&to);

    EXPECT_FALSE(text.ChangeTextStyle(nullptr, &to, true));
    EXPECT_TRUE(text.ChangeTextStyle(text._Paragraph(0).GetLegacyStyle(), &to, true));
    for (int32_t i = 0; i < 3; ++i) {
        const TXT_Attributes& attributes = text._Paragraph(i).GetAttributes();
        EXPECT_EQ(attributes.GetTypeSize(kEnglish) == kInch, i != 1) << i;
        // The new style sets no justification, so the centring has to survive the change of size.
        EXPECT_EQ(attributes.GetJustify() == TXT_Justify::Centre, i != 1) << i;
    }
    m_info->styleList->Delete(&to);
}

} // namespace
