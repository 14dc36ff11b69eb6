/*
 * Checks what SetLanguageOfInsertAttributes prepares for the next typed character when the user
 * changes language. The new language's category gets its size, weight and italics from pending
 * attributes, from the text before the caret or from an empty paragraph, together with a font that
 * can write it. Results are read from the text's stream info, where insertAttributes holds the
 * values and insertAttributesPending says whether they apply. The tests plant distinct values in
 * the possible sources, so that the result shows which one was used.
 */
#include <QmkFnt/FontManager.h>
#include <control/Fonts.h>

#include "support/FormattingTest.h"

namespace {

using QmkTxt::CharRange;
using QmkTxt::FontProperty;

constexpr CGlbLang kHebrew{"HEB"};
constexpr CGlbLang kArabic{"ARA"};
constexpr int32_t kSize = 30 * 2540;

class InsertLanguage : public TextTest
{
protected:
    /// A text being edited, with the caret at a place and nothing pending.
    TextImp& Editing(std::u16string_view chars, int32_t caret)
    {
        TextImp& text = ParagraphText({chars});
        STREAMINFO& stream = text.GetStreamInfo();
        stream.selection = SELECTION(0, caret);
        // A new text starts with attributes already pending, as the last test shows. They are
        // cleared so that what a test finds comes from its own call.
        stream.insertAttributes.Clear();
        stream.insertAttributesPending = false;
        return text;
    }

    static const TXT_Attributes& Insert(TextImp& text) { return text.GetStreamInfo().insertAttributes; }

    static bool WritesLanguage(int typeNum, CGlbLang language)
    {
        // Offers the font as the preferred one. Getting the same number back means that it can
        // write the language, while another number means that it had to be replaced. The language
        // needs a Windows identifier, since the result of GetWinLangID is dereferenced.
        return NVKFindFontForLanguageID(*language.GetWinLangID(), typeNum, {}) == typeNum;
    }
};

TEST_F(InsertLanguage, NoLanguageIsRefused)
{
    TextImp& text = Editing(u"abc", 1);
    EXPECT_FALSE(text.SetLanguageOfInsertAttributes(CGlbLang()));
    EXPECT_FALSE(text.GetStreamInfo().insertAttributesPending);
}

TEST_F(InsertLanguage, WhereCategoriesShareOneStyleTheInsertAttributesAreOnlyCleared)
{
    TextImp& text = MakeText({u"abc"}, RectangleFrame(kInch, kInch), {.sameLanguageCategories = true});
    STREAMINFO& stream = text.GetStreamInfo();
    // Something has to be pending beforehand, or the clearing could not be seen.
    stream.insertAttributesPending = true;
    stream.insertAttributes.SetUseWeight(CGlbLang("ENU"), true);
    EXPECT_TRUE(text.SetLanguageOfInsertAttributes(kHebrew));
    EXPECT_FALSE(stream.insertAttributesPending);
    EXPECT_FALSE(stream.insertAttributes.UseWeight(CGlbLang("ENU")));
    // The call succeeds without recording Hebrew: with one shared style there is no separate
    // category to prepare.
    EXPECT_FALSE(stream.insertAttributes.UseLangID());
}

TEST_F(InsertLanguage, TheNewLanguageTakesTheLookOfTheTextBeforeTheCaret)
{
    TextImp& text = Editing(u"abc", 2);
    // Set for the Latin letters before the caret, so a Hebrew size or weight in the result must
    // have been carried over from them.
    text.SetTextAttributes(Sized(kSize), CharRange(0, 0, 0, 2));
    text.SetTextAttributes(Bold(), CharRange(0, 0, 0, 2));
    EXPECT_TRUE(text.SetLanguageOfInsertAttributes(kHebrew));

    const TXT_Attributes& insert = Insert(text);
    EXPECT_TRUE(text.GetStreamInfo().insertAttributesPending);
    EXPECT_TRUE(insert.UseLangID());
    EXPECT_EQ(insert.GetGlbLang(), kHebrew);
    EXPECT_TRUE(insert.UseTypeSize(kHebrew));
    EXPECT_EQ(insert.GetTypeSize(kHebrew), kSize);
    EXPECT_TRUE(insert.UseWeight(kHebrew));
    EXPECT_EQ(insert.GetWeight(kHebrew), kWeightBold);
    ASSERT_TRUE(insert.UseTypeNum(kHebrew));
    // Size and weight carry over, but the font is chosen by whether it can write Hebrew.
    EXPECT_TRUE(WritesLanguage(insert.GetTypeNum(kHebrew), kHebrew));
    EXPECT_FALSE(insert.UseWeight(CGlbLang("ENU"))) << "only the new language's category is written";
}

TEST_F(InsertLanguage, InAnEmptyParagraphTheNewLanguageTakesTheParagraphsLook)
{
    TextImp& text = Editing(u"", 0);
    PARAGRAPH& paragraph = text._Paragraph(0);
    paragraph.MergeAttributes(Sized(kSize));
    paragraph.MergeAttributes(Bold());
    // Another category's size is not what the paragraph's end shows.
    paragraph.MergeAttributes(Sized(2 * kSize, kHebrew));
    // The pending flag is still false here, so this italic counts as left over and must not reach
    // the result.
    text.GetStreamInfo().insertAttributes.SetItalic(kHebrew, true);

    EXPECT_TRUE(text.SetLanguageOfInsertAttributes(kHebrew));
    const TXT_Attributes& insert = Insert(text);
    EXPECT_EQ(insert.GetGlbLang(), kHebrew);
    EXPECT_TRUE(insert.UseTypeSize(kHebrew));
    EXPECT_EQ(insert.GetTypeSize(kHebrew), kSize);
    EXPECT_TRUE(insert.UseWeight(kHebrew));
    EXPECT_EQ(insert.GetWeight(kHebrew), kWeightBold);
    EXPECT_FALSE(insert.GetItalic(kHebrew)) << "what was pending before was cleared";
    ASSERT_TRUE(insert.UseTypeNum(kHebrew));
    EXPECT_TRUE(WritesLanguage(insert.GetTypeNum(kHebrew), kHebrew));
}

TEST_F(InsertLanguage, ANeighbourOfTheSameCategoryGivesTheFont)
{
    TextImp& text = Editing(u"", 0);
    AppendChars(text._Paragraph(0), u"\u0627\u0628", kArabic);
    const int naskh = HostControl::TypeNumOf(u"Noto Naskh Arabic", ARABIC_CHARSET);
    // The paragraph's own Arabic font has to differ, or the final check could pass without the
    // neighbouring letters being looked at.
    ASSERT_NE(text._Paragraph(0).GetAttributes().GetTypeNum(kArabic), naskh);
    text.SetTextAttributes(UsingFontProperty(FontProperty::TypeNum, &CharacterStyle::SetTypeNum, naskh, kArabic),
                           CharRange(0, 0, 0, 1));
    AppendChars(text._Paragraph(0), u"ab");
    // Places the caret after the two Arabic and two Latin letters, so the nearest characters
    // belong to another category.
    text.GetStreamInfo().selection = SELECTION(0, 4);

    EXPECT_TRUE(text.SetLanguageOfInsertAttributes(kArabic));
    EXPECT_EQ(Insert(text).GetTypeNum(kArabic), naskh) << "found looking back past the Latin letters";
}

TEST_F(InsertLanguage, PendingAttributesOfAnotherLanguageHandOnWhatTheySet)
{
    TextImp& text = Editing(u"abc", 1);
    STREAMINFO& stream = text.GetStreamInfo();
    const CGlbLang english("ENU");
    stream.insertAttributes.SetUseLangID(true);
    stream.insertAttributes.SetGlbLang(english);
    stream.insertAttributes.SetUseWeight(english, true);
    stream.insertAttributes.SetWeight(english, kWeightBold);
    stream.insertAttributes.SetUseItalic(english, true);
    stream.insertAttributes.SetItalic(english, true);
    // With the flag set, the values above count as pending and are handed on. The letters of "abc"
    // are not bold, so the weight found below can only come from here.
    stream.insertAttributesPending = true;

    EXPECT_TRUE(text.SetLanguageOfInsertAttributes(kHebrew));
    EXPECT_EQ(Insert(text).GetGlbLang(), kHebrew);
    EXPECT_EQ(Insert(text).GetWeight(kHebrew), kWeightBold);
    EXPECT_TRUE(Insert(text).GetItalic(kHebrew));
    EXPECT_EQ(Insert(text).GetWeight(english), kWeightBold) << "what they held stays";
}

TEST_F(InsertLanguage, TheSameRightToLeftLanguageAgainEnablesTheCaretsParagraph)
{
    TextImp& text = Editing(u"abc", 1);
    EXPECT_TRUE(text.SetLanguageOfInsertAttributes(kHebrew));
    // A copy, because Insert() returns a reference to the live attributes, which the next call may
    // change.
    const TXT_Attributes before = Insert(text);
    EXPECT_FALSE(text.IsRTLEnabled(0));
    // The first call chose the language and left the paragraph's direction alone. Repeating it
    // enables right-to-left for that paragraph and keeps the font.
    EXPECT_TRUE(text.SetLanguageOfInsertAttributes(kHebrew));
    EXPECT_TRUE(text.IsRTLEnabled(0));
    EXPECT_EQ(Insert(text).GetTypeNum(kHebrew), before.GetTypeNum(kHebrew));
}

TEST_F(InsertLanguage, ANewTextIsReadyToTypeItsLanguage)
{
    // Made without Editing(), which would clear the very state that this test looks at.
    TextImp& text = ParagraphText({u""});
    EXPECT_TRUE(text.GetStreamInfo().insertAttributesPending);
    EXPECT_EQ(Insert(text).GetGlbLang(), CGlbLang("ENU"));
}

} // namespace
