/*
 * Checks which font a text settles on when a language, an overwriting record or vertical layout
 * calls for another one. Small records that carry one font for one language go in through the text
 * or its paragraph, and the font numbers that come out are compared with what the font manager
 * gives for known families. Vertical layout is switched through the stream data, and the tests
 * look at the paragraph and its characters after the switch.
 */
#include <QmkFnt/FontManager.h>
#include <QmkTxt/StreamData.h>

#include "support/TextTest.h"

namespace {

const CGlbLang kEnglish("ENU");
const CGlbLang kJapanese("JPN");
const CGlbLang kHebrew("HEB");

// The family has to be known to the font manager in that character set, since the result is
// dereferenced at once.
int TypeNumOf(std::u16string_view family, uint8_t charSet = ANSI_CHARSET)
{
    return NVKGetFaceFromFamily(family, charSet)->typeNum;
}

class LanguageFonts : public TextTest
{
protected:
    // Sets the font together with its use flag, because a merge takes over what is in use and
    // leaves the rest.
    static TXT_Attributes WithFont(CGlbLang language, int typeNum)
    {
        TXT_Attributes record;
        record.SetTypeNum(language, typeNum);
        record.SetUseTypeNum(language, true);
        return record;
    }

    // Reads the stream data back first and changes one rule in it, so the other settings are
    // written as they were.
    static void SetVertical(TextImp& text, bool vertical)
    {
        TXT_StreamData data;
        text.GetStreamData(data);
        data.rules.SetVerticalText(vertical);
        text.SetStreamData(data);
    }
};

TEST_F(LanguageFonts, ARecordGetsAFontThatCanWriteItsLanguage)
{
    const TextImp& text = ParagraphText({u"abc"});
    // Arial sits in the Japanese slot here but cannot write Japanese, so the call must put a Far
    // East font there, and an upright one because the text is horizontal.
    TXT_Attributes latinFont = WithFont(kJapanese, TypeNumOf(u"Arial"));
    EXPECT_TRUE(text.ModifyAttributesForLanguage(latinFont, kJapanese));
    EXPECT_EQ(latinFont.GetGlbLang(), kJapanese);
    EXPECT_TRUE(NVKIsFarEastFont(latinFont.GetTypeNum(kJapanese)));
    EXPECT_FALSE(NVKIsVerticalFont(latinFont.GetTypeNum(kJapanese)));

    TXT_Attributes again = latinFont;
    EXPECT_FALSE(text.ModifyAttributesForLanguage(again, kJapanese)) << "nothing left to change";
    EXPECT_EQ(again.GetTypeNum(kJapanese), latinFont.GetTypeNum(kJapanese));

    TXT_Attributes hebrew = WithFont(kHebrew, TypeNumOf(u"Arial"));
    EXPECT_TRUE(text.ModifyAttributesForLanguage(hebrew, kHebrew));
    EXPECT_EQ(NVKGetCharSet(hebrew.GetTypeNum(kHebrew)), HEBREW_CHARSET);

    // Without a Windows language there is no font to look for.
    TXT_Attributes unknown = WithFont(kEnglish, TypeNumOf(u"Arial"));
    // The result is still true, since the language itself changes.
    EXPECT_TRUE(text.ModifyAttributesForLanguage(unknown, CGlbLang("QQQ")));
    EXPECT_EQ(unknown.GetGlbLang(), CGlbLang("QQQ"));
    EXPECT_EQ(unknown.GetTypeNum(kEnglish), TypeNumOf(u"Arial"));
}

TEST_F(LanguageFonts, VerticalTextTakesTheVerticalFormOfAFoundFont)
{
    TextImp& text = ParagraphText({u"abc"});
    SetVertical(text, true);
    ASSERT_TRUE(text.IsVerticalText());

    TXT_Attributes latinFont = WithFont(kJapanese, TypeNumOf(u"Arial"));
    EXPECT_TRUE(text.ModifyAttributesForLanguage(latinFont, kJapanese));
    EXPECT_TRUE(NVKIsVerticalFont(latinFont.GetTypeNum(kJapanese)));

    const int upright = TypeNumOf(u"IPAGothic", SHIFTJIS_CHARSET);
    // This record already has a Japanese font, with its language set and in use, so there is
    // nothing to find and the upright font stays although the text is vertical.
    TXT_Attributes found = WithFont(kJapanese, upright);
    found.SetGlbLang(kJapanese);
    found.SetUseLangID(true);
    EXPECT_FALSE(text.ModifyAttributesForLanguage(found, kJapanese));
    EXPECT_EQ(found.GetTypeNum(kJapanese), upright);
}

TEST_F(LanguageFonts, OverwritingKeepsTheScriptOfTheTargetsFonts)
{
    TextImp& text = ParagraphText({u"abc"});
    TXT_Attributes source = WithFont(kEnglish, TypeNumOf(u"Courier New"));
    source.SetTypeNum(kJapanese, TypeNumOf(u"IPAGothic", SHIFTJIS_CHARSET));

    // With 0 in both slots there is no script to keep, so the source's fonts arrive unchanged.
    TXT_Attributes empty = WithFont(kEnglish, 0);
    empty.SetTypeNum(kJapanese, 0);
    EXPECT_TRUE(text.OverWriteTxtFontInfos(empty, source));
    EXPECT_EQ(empty.GetTypeNum(kEnglish), TypeNumOf(u"Courier New"));
    EXPECT_EQ(empty.GetTypeNum(kJapanese), source.GetTypeNum(kJapanese));

    TXT_Attributes hebrew = WithFont(kEnglish, TypeNumOf(u"Arial", HEBREW_CHARSET));
    // Cleared first, so that the check at the end shows that this call set it.
    text.SetTextAttributesStale(false);
    EXPECT_TRUE(text.OverWriteTxtFontInfos(hebrew, source));
    EXPECT_EQ(hebrew.GetGlbLang(), CGlbLang().SetFromCodePage(*NVKGetCodePage(TypeNumOf(u"Arial", HEBREW_CHARSET))));
    EXPECT_TRUE(text.AreTextAttributesStale());
}

TEST_F(LanguageFonts, VerticalTextSwitchesOnlyTheEastAsianFonts)
{
    TextImp& text = ParagraphText({u"ab"});
    PARAGRAPH& paragraph = text._Paragraph(0);
    const int upright = TypeNumOf(u"IPAGothic", SHIFTJIS_CHARSET);
    paragraph.MergeAttributes(WithFont(kJapanese, upright));
    // The letters take indices 0 and 1 and the Japanese characters 2 and 3, so {0, 2} is the first
    // one that must turn.
    AppendChars(paragraph, u"日本", kJapanese);
    const int latin = paragraph.GetAttributes().GetTypeNum(kEnglish);

    SetVertical(text, true);
    EXPECT_EQ(paragraph.GetAttributes().GetTypeNum(kJapanese), NVKGetAlternateFarEastFont(upright, true));
    EXPECT_TRUE(NVKIsVerticalFont(text._Character({0, 2}).GetTypeNum(LookMode::Stored)));
    EXPECT_EQ(paragraph.GetAttributes().GetTypeNum(kEnglish), latin);
    EXPECT_EQ(text._Character({0, 0}).GetTypeNum(LookMode::Stored), latin);
    EXPECT_TRUE(paragraph.IsShaped());

    // Going back has to give the number it started from, not just some upright font.
    SetVertical(text, false);
    EXPECT_EQ(paragraph.GetAttributes().GetTypeNum(kJapanese), upright);
    EXPECT_FALSE(NVKIsVerticalFont(text._Character({0, 2}).GetTypeNum(LookMode::Stored)));
    EXPECT_EQ(paragraph.GetAttributes().GetTypeNum(kEnglish), latin);
}

TEST_F(LanguageFonts, AFontTheFontManagerDoesNotKnowStaysAsItIsInVerticalText)
{
    constexpr int kUnknownFont = 999999;
    // A negative number means there is no vertical counterpart; storing it would lose the
    // paragraph's font.
    ASSERT_LT(NVKGetAlternateFarEastFont(kUnknownFont, true), 0);
    TextImp& text = ParagraphText({u"ab"});
    PARAGRAPH& paragraph = text._Paragraph(0);
    paragraph.MergeAttributes(WithFont(kJapanese, kUnknownFont));
    ASSERT_EQ(paragraph.GetAttributes().GetTypeNum(kJapanese), kUnknownFont);

    SetVertical(text, true);
    EXPECT_EQ(paragraph.GetAttributes().GetTypeNum(kJapanese), kUnknownFont);
}

TEST_F(LanguageFonts, ReplacementTextKeepsTheOrientationOfTheParagraphsEastAsianFont)
{
    TextImp& text = ParagraphText({u"abc"});
    PARAGRAPH& paragraph = text._Paragraph(0);
    const int vertical = NVKGetAlternateFarEastFont(TypeNumOf(u"IPAGothic", SHIFTJIS_CHARSET), true);
    paragraph.MergeAttributes(WithFont(kJapanese, vertical));

    const int chinese = TypeNumOf(u"宋体", GB2312_CHARSET);
    // The replacement font is upright, but the one it replaces is vertical, so its vertical form
    // is expected.
    TXT_Attributes replaced = WithFont(kJapanese, chinese);
    replaced.SetTypeSize(kEnglish, kInch / 3);
    replaced.SetUseTypeSize(kEnglish, true);
    EXPECT_TRUE(paragraph.ReplaceWithLanguageFont(replaced));

    EXPECT_EQ(paragraph.GetAttributes().GetTypeNum(kJapanese), NVKGetAlternateFarEastFont(chinese, true));
    for (int32_t index = 0; index < paragraph.NumCharacters(); ++index)
        EXPECT_EQ(text._Character({0, index}).GetTypeSize(LookMode::Stored), kInch / 3) << index;
    EXPECT_TRUE(paragraph.IsShaped());
}

} // namespace
