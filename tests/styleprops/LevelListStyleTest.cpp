/*
 * Turns list numbers into text in many scripts, puts that text into a paragraph's bullet format,
 * and finds a font able to show it. Plain tests feed numbers and kinds straight to the token
 * function, whereas the fixture's tests go through style objects and a paragraph set to one fixed
 * level. The font tests compare the host's count of held fonts before and after, so that a font
 * left open is noticed.
 */
#include <QmkTxt/LevelListStyle.h>

#include "support/StyleTest.h"

#include <QmkTxt/Attributes.h>

#include <QmkFnt/Font.h>
#include <control/Fonts.h>

namespace {

using BvnPlatform::ToUtf8;
using QmkTxt::NumberedListLevelListStyle;
using QmkTxt::SimpleLevelListStyle;
using enum TXT_LevelListType;

std::string Token(unsigned int number, TXT_LevelListType type)
{
    // Starting with text in the string shows that a token replaces what was there, even when the
    // token is empty.
    BvnPlatform::BvnStringT token = u"stale";
    NumberedListLevelListStyle::GetLevelStyleToken(number, type, token);
    return ToUtf8(token);
}

TEST(LevelStyleToken, EachStoredKindCountsInItsOwnScript)
{
    // Twelve separates schemes that agree on three: one kind writes the digits 一二, another writes
    // ten and two as 十二. Kind 13 has no sign for twelve and falls back to decimal, while kind 14
    // reaches its twelfth sign, 亥. The kinds are plain integers so that values such as 99 and -1
    // can be tried too; these count in decimal.
    const struct
    {
        int kind;
        const char* three;
        const char* twelve;
    } cases[] = {
        {0, "3", "12"},
        {1, "iii", "xii"},
        {2, "III", "XII"},
        {3, "c", "l"},
        {4, "C", "L"},
        {5, "३", "१२"},
        {6, "三", "一二"},
        {7, "三", "十二"},
        {8, "参", "拾弐"},
        {9, "參", "拾貳"},
        {10, "三", "十二"},
        {11, "叁", "拾贰"},
        {12, "三", "十二"},
        {13, "丙", "12"},
        {14, "寅", "亥"},
        {15, "ｳ", "ｼ"},
        {16, "ウ", "シ"},
        {17, "ﾊ", "ｦ"},
        {18, "ハ", "ヲ"},
        {19, "03", "12"},
        {20, "다", "타"},
        {21, "в", "м"},
        {22, "В", "М"},
        {23, "３", "１２"},
        {24, "③", "⑫"},
        {25, "\u062A", "\u0633"},
        {26, "", ""},
        {27, "3", "12"},
        {28, "3", "12"},
        {29, "3", "12"},
        {30, "\u05D2", "\u05D9\u05D1"},
        {99, "3", "12"},
        {-1, "3", "12"},
    };
    for (const auto& [kind, three, twelve] : cases) {
        EXPECT_EQ(Token(3, TXT_LevelListType{kind}), three) << "kind " << kind;
        EXPECT_EQ(Token(12, TXT_LevelListType{kind}), twelve) << "kind " << kind;
    }
}

TEST(LevelStyleToken, WhatAKindCannotExpressIsDecimal)
{
    // Latin letters count without a zero: 26 is z, and 27 is 26 + 1, hence aa. That scheme has no
    // upper limit, so even UINT32_MAX gets letters, while Roman stops after 3999 and Circled after
    // 50. Hebrew 15 is written as 9 + 6, not as 10 + 5.
    const struct
    {
        TXT_LevelListType type;
        unsigned int number;
        const char* token;
    } cases[] = {
        {UpperRoman, 0, "0"},
        {UpperRoman, 3999, "MMMCMXCIX"},
        {UpperRoman, 4000, "4000"},
        {LowerLatin, 0, "0"},
        {LowerLatin, 26, "z"},
        {LowerLatin, 27, "aa"},
        {LowerLatin, UINT32_MAX, "mwlqkwu"},
        {Circled, 50, "㊿"},
        {Circled, 51, "51"},
        {Hebrew, 15, "\u05D8\u05D5"},
        {Hebrew, 1000, "1000"},
        {TraditionalChineseCounting, 10000, "一萬"},
        {SimplifiedChineseCounting, 10000, "一万"},
    };
    for (const auto& [type, number, token] : cases)
        EXPECT_EQ(Token(number, type), token);
}

// Keeps one paragraph at kLevel; formats and bullets must be set on that same level, because
// GetLevelString takes the level from the paragraph.
class LevelListStyle : public StyleTest
{
protected:
    static constexpr int kLevel = 2;

    LevelListStyle() { m_paragraph.SetLevelIndent(kLevel); }

    std::string Numbered(TXT_LevelListType type, const char16_t* format, const std::vector<int>& counters)
    {
        m_paragraph.SetBulletFormat(kLevel, format);
        return ToUtf8(NumberedListLevelListStyle(type).GetLevelString(counters, m_paragraph));
    }

    static std::shared_ptr<INVKFONT> Arial()
    {
        return INVKFONT::Create(HostControl::TypeNumOf(u"Arial"), FONTSTYLE(kWeightNormal));
    }

    TXT_Attributes m_paragraph;
};

TEST_F(LevelListStyle, TheNumberGoesIntoTheFormatOfTheParagraphsLevel)
{
    // Legal joins the counters with full stops, and the format adds the last one.
    EXPECT_EQ(Numbered(Legal, u"•.", {1, 2, 3}), "1.2.3.");
    // Decimal shows the last counter, 1, although only two counters are given for a paragraph on
    // level 2.
    EXPECT_EQ(Numbered(Decimal, u"(•)", {2, 1}), "(1)");
    // Each • in the format is replaced, so the 4 appears twice as IV.
    EXPECT_EQ(Numbered(UpperRoman, u"•-•", {1, 4}), "IV-IV");
    EXPECT_EQ(Numbered(Legal, u"§", {1, 2}), "§§");
    // Without counters the whole string is empty; not even the format's full stop remains.
    EXPECT_EQ(Numbered(Decimal, u"•.", {}), "");
}

TEST_F(LevelListStyle, ABulletIgnoresTheCounters)
{
    m_paragraph.SetBulletChar(kLevel, CGlbChar(U'*'));
    EXPECT_EQ(SimpleLevelListStyle().GetLevelString(std::vector{4, 5, 6}, m_paragraph), u"*");
}

TEST_F(LevelListStyle, StylesAreEqualByTypeAndDuplicatesKeepIt)
{
    const NumberedListLevelListStyle roman(LowerRoman);
    // A numbered style made with the type Bullet equals a simple one, so the type decides and not
    // the class.
    EXPECT_TRUE(NumberedListLevelListStyle(Bullet).IsEqualTo(SimpleLevelListStyle()));
    EXPECT_FALSE(roman.IsEqualTo(NumberedListLevelListStyle(UpperRoman)));

    // Duplicate hands over a raw pointer that the caller must delete; the cast to a reference
    // below throws if the copy has another class.
    const std::unique_ptr<BvnUtl::IDuplicatable> copy(roman.Duplicate(nullptr));
    EXPECT_TRUE(roman.IsEqualTo(dynamic_cast<NumberedListLevelListStyle&>(*copy)));
}

TEST_F(LevelListStyle, AFontThatLacksTheScriptGivesWayToOneThatHasIt)
{
    const int64_t fontsHeld = HostControl::GetFontActivity().fontsHeld;
    for (const TXT_LevelListType type : {Hindi, KanjiCounting, FullWidthAiueo, KoreanGanada, AlifBaTah}) {
        SCOPED_TRACE(static_cast<int>(type));
        const NumberedListLevelListStyle style(type);
        EXPECT_FALSE(style.IsSupportedByFont(Arial()));
        const std::shared_ptr<INVKFONT> font = style.FindValidFont();
        ASSERT_TRUE(font);
        // The handle lives for one round of the loop, so it is released before the count of held
        // fonts is compared.
        const ScopedFont handle({font->GetTypeNum(), font->GetStyle()});
        // The first character of the token for nine stands in for the script: a font that lacks it
        // would not be able to show the numbering.
        EXPECT_TRUE(NVKIsCharDefined(handle, CGlbChar(BvnPlatform::FromUtf8(Token(9, type)).front(), {})));
    }
    EXPECT_EQ(HostControl::GetFontActivity().fontsHeld, fontsHeld);
}

TEST_F(LevelListStyle, TheDefaultFontStaysWhereItWillDo)
{
    for (const TXT_LevelListType type : {Decimal, UpperRoman, Nothing}) {
        const NumberedListLevelListStyle style(type);
        EXPECT_TRUE(style.IsSupportedByFont(Arial()));
        EXPECT_EQ(style.FindValidFont()->GetTypeNum(), NVKGetDefaultFontNum());
    }
}

TEST_F(LevelListStyle, AFontThatCannotBeAskedCountsAsSupported)
{
    // Arial is created before the host starts to refuse fonts, so the refusal meets only the
    // question of support. Hindi is used because Arial is otherwise reported as lacking it.
    const std::shared_ptr<INVKFONT> arial = Arial();
    const HostControl::ScopedFontSettings settings({.refuseFonts = true});
    EXPECT_TRUE(NumberedListLevelListStyle(Hindi).IsSupportedByFont(arial));
}

} // namespace
