/*
 * Checks a language value held as a three-letter name against the other identifiers it converts
 * to: Windows language id, code page, character set, two-letter code and OpenType tag. Main
 * languages must survive each of these conversions both ways, while the category follows from the
 * name. Input that names no language must clear the value.
 */
#include <BvnCharacter/GlbLang.h>

#include <gtest/gtest.h>

using Category = CGlbLang::LangCat;

TEST(GlbLang, MainLanguagesConvertBothWays)
{
    const struct
    {
        CGlbLang language;
        Category category;
        LANGID id;
        uint32_t codePage;
        uint8_t charSet;
    } cases[] = {
        {CGlbLang("ENU"), Category::Latin, 1033, 1252, 0},    {CGlbLang("RUS"), Category::Latin, 1049, 1251, 204},
        {CGlbLang("ARA"), Category::RTL, 1025, 1256, 178},    {CGlbLang("HEB"), Category::RTL, 1037, 1255, 177},
        {CGlbLang("JPN"), Category::FarEast, 1041, 932, 128}, {CGlbLang("KOR"), Category::FarEast, 1042, 949, 129},
        {CGlbLang("CHS"), Category::FarEast, 2052, 936, 134}, {CGlbLang("CHT"), Category::FarEast, 1028, 950, 136},
    };
    for (const auto& [language, category, id, codePage, charSet] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(language.GetLangCat(), category);
        EXPECT_EQ(language.GetWinLangID(), id);
        EXPECT_EQ(language.GetCodePage(), codePage);
        EXPECT_EQ(language.GetCharSet(), charSet);
        // Each setter starts from an empty language, so the result can come from nothing but the
        // identifier passed in.
        EXPECT_EQ(CGlbLang().SetFromWinLangID(id), language);
        EXPECT_EQ(CGlbLang().SetFromCodePage(codePage), language);
        EXPECT_EQ(CGlbLang().SetFromCharSet(charSet), language);
        EXPECT_EQ(CGlbLang().SetFromIO_StrFmt(language.GetIO_StrFmt()), language);
        EXPECT_EQ(CGlbLang().SetFromOpenTypeLang(language.GetOpenTypeLang()), language);
    }
}

TEST(GlbLang, EveryLanguageIsInTheCategoryOfItsCodePage)
{
    int known = 0;
    for (LANGID id = 0; id < 0x6000; ++id) {
        const CGlbLang language = CGlbLang().SetFromWinLangID(id);
        // Skips ids that are unknown or fall back to another language. An unknown id gives an
        // empty optional, which never equals a number.
        if (language.GetWinLangID() != id)
            continue;
        ++known;
        // The character set leads to its main language, whose category must match: Urdu, for
        // instance, has to land with Arabic.
        EXPECT_EQ(language.GetLangCat(), CGlbLang().SetFromCharSet(language.GetCharSet()).GetLangCat()) << id;
        EXPECT_EQ(language.IsCT(), language.GetCodePage() == 950) << id;
    }
    // Guards against a loop that skips nearly all ids and so passes without checking anything.
    EXPECT_GT(known, 100);
}

TEST(GlbLang, TheFirstTwoLettersNameTheCategory)
{
    const struct
    {
        // Near misses matter here: UKR beside URD, FRA beside FAR and KAZ beside KOR. The name arA
        // shows that case counts.
        CGlbLang language;
        Category category;
    } cases[] = {
        {CGlbLang("URD"), Category::RTL},   {CGlbLang("FAR"), Category::RTL},   {CGlbLang("ZHI"), Category::FarEast},
        {CGlbLang("AFK"), Category::Latin}, {CGlbLang("FRA"), Category::Latin}, {CGlbLang("HUN"), Category::Latin},
        {CGlbLang("CSY"), Category::Latin}, {CGlbLang("KAZ"), Category::Latin}, {CGlbLang("JAX"), Category::Latin},
        {CGlbLang("UKR"), Category::Latin}, {CGlbLang("ZZZ"), Category::Latin}, {CGlbLang("arA"), Category::Latin},
    };
    for (const auto& [language, category] : cases) {
        SCOPED_TRACE(language.GetLangName());
        EXPECT_EQ(language.GetLangCat(), category);
        EXPECT_EQ(language.IsRTL(), category == Category::RTL);
        EXPECT_EQ(language.IsFarEast(), category == Category::FarEast);
        EXPECT_EQ(language.IsLatin(), category == Category::Latin);
    }
}

TEST(GlbLang, HasTheValuesThatFilesHold)
{
    // The first letter is in the lowest byte: J is 0x4A, P is 0x50 and N is 0x4E.
    EXPECT_EQ(CGlbLang("JPN").GetLangName(), 0x004E504Au);
    // 21333 is 0x5355, that is U in the low byte and S in the high byte.
    EXPECT_EQ(CGlbLang("ENU").GetWTLang(), 21333);
    EXPECT_EQ(CGlbLang().SetFromWTLang('U' | 'K' << 8), CGlbLang("ENG"));
    EXPECT_EQ(CGlbLang().SetFromIO_StrFmt(u"xyz"), CGlbLang("XYZ"));
    // The low ten bits of 0x7C07 are 0x07, German, so the primary language decides when the rest
    // matches no more exact entry.
    EXPECT_EQ(CGlbLang().SetFromWinLangID(0x7C07), CGlbLang("DEU"));
}

TEST(GlbLang, WhatNamesNoLanguageGivesNone)
{
    // Copies start as English so that a setter which merely leaves the old value in place would
    // fail.
    const CGlbLang english("ENU");
    EXPECT_TRUE(CGlbLang(english).SetFromCharSet(SYMBOL_CHARSET).IsNULL());
    // Cut to a byte, 256 would become 0, the character set of ENU, so the range has to be checked
    // before narrowing.
    EXPECT_TRUE(CGlbLang(english).SetFromCharSet(256).IsNULL());
    EXPECT_TRUE(CGlbLang(english).SetFromCodePage(42).IsNULL());
    EXPECT_TRUE(CGlbLang(english).SetFromWTLang(0).IsNULL());
    EXPECT_TRUE(CGlbLang(english).SetFromWinLangID(0).IsNULL());
    EXPECT_TRUE(CGlbLang(english).SetFromIO_StrFmt(u"ENUS").IsNULL());
    EXPECT_EQ(CGlbLang().GetLangCat(), Category::Latin);
    EXPECT_EQ(CGlbLang().GetWinLangID(), std::nullopt);
    EXPECT_EQ(CGlbLang().GetIO_StrFmt(), u"");
}
