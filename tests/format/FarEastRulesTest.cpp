/*
 * Checks the East Asian character lists and their switches, which TXT_FarEast holds for one
 * language and TXT_FarEastRules gathers by language. The tests follow them from their defaults
 * through copying and comparing, the preferences, and the older fixed-size TXT_FarEast_PRE_V12.
 * Find returns a pointer to the record inside a set, so a change made through it changes the set
 * itself.
 */
#include <QmkTxt/FarEastRules.h>

#include <BvnPref/Preferences.h>
#include <control/Preferences.h>
#include <control/UserSettings.h>

#include <gtest/gtest.h>

namespace {

using BvnCharacter::MakeLangName;
using EIniRule = TXT_FarEast::EIniRule;

constexpr CGlbLang kJapanese("JPN");

// The list setters take a bare pointer, so the text has to carry its own closing null. A temporary
// passed by data() lasts until the call is over.
GlbString Terminated(std::u16string_view text)
{
    GlbString chars = CGlbChar::WStrToGlbStr(text);
    chars.push_back(GLBCHAR_NULL);
    return chars;
}

std::u16string TextOf(GlbStringView chars)
{
    return CGlbChar::GlbStrToWStr(chars);
}

TXT_FarEastRules JapaneseRules()
{
    TXT_FarEastRules rules;
    rules.SetFarEastRules(kJapanese, TXT_FarEast(kJapanese.GetLangName()));
    return rules;
}

// The result starts as null, which is what the tests see for a language without a record.
TXT_FarEast* Find(const TXT_FarEastRules& rules, CGlbLang language)
{
    TXT_FarEast* found = nullptr;
    rules.GetFarEastRules(language, found);
    return found;
}

TEST(FarEastRules, EachLanguageStartsWithItsOwnListsSwitchedOn)
{
    const struct
    {
        CGlbLang language;
        size_t head, end;
        std::u16string burasage;
    } cases[] = {
        {CGlbLang("JPN"), 81, 20, u",.\uFF61\uFF64\u3001\u3002\uFF0C\uFF0E"},
        {CGlbLang("CHT"), 60, 26, u"!),.:;?]}"},
        {CGlbLang("CHS"), 44, 27, u"!),.:;?]"},
        {CGlbLang("KOR"), 35, 16, u"."},
    };
    // The index doubles as the ELangs number, so the cases must stay in that order.
    for (int index = 0; const auto& [language, head, end, burasage] : cases) {
        const TXT_FarEast rules(language.GetLangName());
        // Each switch starts as 1, so three of them add up to 3.
        EXPECT_EQ(rules.UseLineHeadProhibited() + rules.UseLineEndProhibited() + rules.UseBurasage(), 3);
        EXPECT_EQ(rules.GetLineHeadProhibitedChars().size(), head);
        EXPECT_EQ(rules.GetLineEndProhibitedChars().size(), end);
        EXPECT_EQ(TextOf(rules.GetBurasageChars()), burasage);
        EXPECT_EQ(TXT_FarEast::GetFarEastString(TXT_FarEast::ELangs{index++}, EIniRule::Burasage), burasage);
    }
    // An unknown language, rule or list number gives an empty string.
    EXPECT_EQ(TXT_FarEast::GetDefaultRuleString(MakeLangName("ENU"), EIniRule::LineHead), u"");
    EXPECT_EQ(TXT_FarEast::GetDefaultRuleString(MakeLangName("JPN"), EIniRule{3}), u"");
    EXPECT_EQ(TXT_FarEast::GetFarEastString(TXT_FarEast::ELangs{-1}, EIniRule::LineHead), u"");
}

TEST(FarEastRules, RegionsOfChineseShareTheirRules)
{
    constexpr CGlbLang kHongKong("ZHH");
    TXT_FarEast rules(kHongKong.GetLangName());
    // The constructor keeps the Hong Kong name and leaves the list empty; SetLangName turns it
    // into CHT and brings in the 60 characters.
    EXPECT_EQ(rules.GetLangName(), kHongKong.GetLangName());
    EXPECT_TRUE(rules.GetLineHeadProhibitedChars().empty());

    rules.SetLangName(kHongKong.GetLangName());
    EXPECT_EQ(rules.GetLangName(), MakeLangName("CHT"));
    EXPECT_EQ(rules.GetLineHeadProhibitedChars().size(), 60u);

    TXT_FarEastRules set;
    set.SetFarEastRules(kHongKong, rules);
    ASSERT_NE(Find(set, CGlbLang("CHT")), nullptr);
    // Hong Kong's rules are filed under one record that CHT and ZHM both reach, while CHS has
    // none.
    EXPECT_EQ(Find(set, CGlbLang("CHT")), Find(set, CGlbLang("ZHM")));
    EXPECT_EQ(Find(set, CGlbLang("CHS")), nullptr);
    EXPECT_EQ(GetLeadingPref(kHongKong), GetLeadingPref(CGlbLang("CHT")));
    EXPECT_EQ(GetLeadingPref(CGlbLang("ENU")), nullptr);
}

TEST(FarEastRules, TravelThroughThePreferences)
{
    constexpr CGlbLang kKorean("KOR");
    TXT_FarEast rules(kKorean.GetLangName());
    EXPECT_EQ(GetTrailingPref(kKorean)->GetName(), u"FarEast Text Options/KoreanEndProhibit");
    const HostControl::ScopedPreference on(u"FarEast Text Options/KoreanBurasage", true);
    const HostControl::ScopedPreference list(u"FarEast Text Options/KoreanBurasageCharacters",
                                             std::u16string(60, u'x'));
    rules.ReadFromPrefs();
    // The preference holds 60 characters, but a list takes 50 of them.
    EXPECT_EQ(TextOf(rules.GetBurasageChars()), std::u16string(50, u'x'));

    rules.SetBurasage(0);
    rules.SetBurasageChars(Terminated(u"\u3002").data());
    // A null pointer leaves the list alone, so U+3002 is still what gets written, even with the
    // switch off.
    rules.SetBurasageChars(nullptr);
    rules.WriteToPrefs();
    EXPECT_FALSE(GetBurasagePref(kKorean)->GetValue());
    EXPECT_EQ(GetBurasageCharsPref(kKorean)->GetValue(), u"\u3002");
}

TEST(FarEastRules, ListsThatAreSwitchedOffAreNeitherComparedNorCopied)
{
    TXT_FarEastRules source = JapaneseRules();
    Find(source, kJapanese)->SetLineEndProhibited(0);
    TXT_FarEastRules copy = source;
    const TXT_FarEast* record = Find(copy, kJapanese);
    // Copying a set gives it records of its own.
    EXPECT_NE(record, Find(source, kJapanese));

    Find(source, kJapanese)->SetLineEndProhibitedChars(Terminated(u"(").data());
    copy = source;
    // The sets differ just in a list that is switched off, so they count as equal and the
    // assignment leaves the copy's record in place, with its 20 characters.
    EXPECT_EQ(Find(copy, kJapanese), record);
    EXPECT_EQ(record->GetLineEndProhibitedChars().size(), 20u);

    // Going from 1 to -1 counts as a difference, though both mean on. The assignment then copies
    // the whole record, and the switched-off list comes along.
    Find(source, kJapanese)->SetBurasage(-1);
    EXPECT_NE(copy, source);
    copy = source;
    EXPECT_EQ(TextOf(Find(copy, kJapanese)->GetLineEndProhibitedChars()), u"(");
}

TEST(FarEastRules, SurviveTheOldRecordWithSwitchesOfMinusOne)
{
    // The old record's lists are exchanged under Japanese settings here; the last test shows what
    // a Western system does.
    const HostControl::ScopedUserSettings japan(kJapanese);
    TXT_FarEastRules source = JapaneseRules();
    source.SetVerticalText(1);
    Find(source, kJapanese)->SetLineEndProhibited(0);

    TXT_FarEast_PRE_V12 old;
    old.flags = 0x104;
    old = source;
    // Bit 0x4 belongs to the line end switch and is cleared, 0x1 is set for vertical text, and
    // 0x100, which the rules do not use, survives: 0x104 becomes 0x10B.
    EXPECT_EQ(old.flags, 0x10Bu);
    EXPECT_EQ(old.lineHeadLength, 81);
    EXPECT_EQ(old.burasage[4], 0x8141) << "U+3001 in the Japanese code page";

    TXT_FarEastRules loaded = JapaneseRules();
    TXT_FarEast& rules = *Find(loaded, kJapanese);
    // Emptied first, so that what is checked below can only have come from the import.
    rules.SetNULL();
    loaded.ImportOldRules(old);
    // Switches that are on come back from the old flags as -1, not 1, so callers should test for
    // nonzero.
    EXPECT_EQ(loaded.IsVerticalText(), -1);
    EXPECT_EQ(rules.UseLineHeadProhibited(), -1);
    EXPECT_EQ(rules.UseLineEndProhibited(), 0);
    EXPECT_EQ(TextOf(rules.GetLineHeadProhibitedChars()),
              TXT_FarEast::GetDefaultRuleString(kJapanese.GetLangName(), EIniRule::LineHead));
}

TEST(FarEastRules, OldListsStayInsideTheirAreas)
{
    const HostControl::ScopedUserSettings japan(kJapanese);
    TXT_FarEast_PRE_V12 old;
    // The areas are filled to the brim with no closing null, and two lengths are -1, so the import
    // has to stop by itself.
    old.lineHead.fill(u'a');
    old.lineEnd.fill(u'b');
    old.burasage.fill(u'c');
    old.lineEndLength = old.burasageLength = -1;

    TXT_FarEastRules set = JapaneseRules();
    set.ImportOldRules(old);
    const TXT_FarEast& rules = *Find(set, kJapanese);
    EXPECT_EQ(TextOf(rules.GetLineHeadProhibitedChars()), std::u16string(150, u'a'));
    EXPECT_EQ(TextOf(rules.GetLineEndProhibitedChars()), std::u16string(50, u'b'));
    EXPECT_EQ(TextOf(rules.GetBurasageChars()), std::u16string(50, u'c'));

    old = set;
    // Exporting keeps the last place for a closing 0, so 149 of the 150 characters fit.
    EXPECT_EQ(old.lineHeadLength, 149);
    EXPECT_EQ(old.lineHead[149], 0);
    EXPECT_EQ(old.burasageLength, 50);
    EXPECT_EQ(old.burasage.back(), 0);
}

TEST(FarEastRules, AWesternSystemExportsTheJapaneseRulesAndImportsOnlyTheDirection)
{
    TXT_FarEast_PRE_V12 old;
    old = JapaneseRules();
    EXPECT_EQ(old.flags, 0xEu);
    old = TXT_FarEastRules();
    // Exporting an empty set clears the 0xE left by the export before it.
    EXPECT_EQ(old.flags, 0u);

    old.flags = old.kVerticalText;
    TXT_FarEastRules set = JapaneseRules();
    set.ImportOldRules(old);
    EXPECT_EQ(set.IsVerticalText(), -1);
    // The old flags have this switch off, yet the set keeps its 1: here the import takes over the
    // direction and leaves the Japanese record as it was.
    EXPECT_EQ(Find(set, kJapanese)->UseBurasage(), 1);
}

} // namespace
