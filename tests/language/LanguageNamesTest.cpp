/*
 * Checks the table of language rows: each row's key is unique and resolves to a non-empty string,
 * and a lookup by language answers with the key of the first matching row, or with an empty key
 * when no row matches.
 */
#include <BvnResources/Resources.h>

#include <set>

#include "language/LanguageNames.h"

#include <gtest/gtest.h>

TEST(LanguageNames, EveryRowNamesItsLanguageThroughItsOwnResource)
{
    const auto rows = LanguageNameTable::Rows();
    EXPECT_EQ(rows.size(), 123u);
    std::set<std::u16string_view> keys;
    for (const LanguageNameTable::Row& row : rows) {
        // A language may have two rows, as ARA has, but a key may not: `second` is false for a key
        // already in the set.
        EXPECT_TRUE(keys.insert(row.nameKey).second);
        EXPECT_FALSE(Framework::Resources::GetString(row.nameKey).empty()) << row.language.GetLanguageTag();
    }
    EXPECT_EQ(Framework::Resources::GetString(LanguageNameTable::NameKeyOf(CGlbLang("HEB"))), u"Hebrew");
    EXPECT_EQ(Framework::Resources::GetString(LanguageNameTable::NameKeyOf(CGlbLang("DEA"))), u"German (Austria)");
}

TEST(LanguageNames, ALanguageThatStandsTwiceAnswersWithItsFirstRow)
{
    const auto rows = LanguageNameTable::Rows();
    EXPECT_EQ(rows[13].language, CGlbLang("ARA"));
    EXPECT_EQ(rows[16].language, CGlbLang("ARA"));
    EXPECT_EQ(LanguageNameTable::NameKeyOf(CGlbLang("ARA")), rows[13].nameKey);
    EXPECT_TRUE(LanguageNameTable::NameKeyOf(CGlbLang("XYZ")).empty());
    EXPECT_TRUE(LanguageNameTable::NameKeyOf(CGlbLang()).empty());
}
