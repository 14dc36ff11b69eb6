/*
 * Checks when two CHARINFO entries count as equal, and what copying and swapping them carries
 * along. A value normally counts when its use flag is set, while the reference count and the
 * measured metrics stay out of the comparison. Under an applied named style, values without a flag
 * count too. An entry also owns a styleset, so the copy and swap tests look at which styleset its
 * parts belong to afterwards.
 */
#include "chars/CharInfo.h"
#include "support/StyleTest.h"

#include <QmkTxt/FieldData.h>
#include <control/Fonts.h>

#include <functional>

namespace {

using CharInfoTest = StyleTest;
using HostControl::TypeNumOf;

constexpr CGlbLang kEnglish("ENU");

// Sets the flag together with the value, since a face without its flag would not be in use.
void SetFace(CHARINFO& entry, int typeNum)
{
    entry.SetUseTypeNum(kEnglish, true);
    entry.SetTypeNum(kEnglish, typeNum);
}

TEST_F(CharInfoTest, EntriesDifferByEveryValueInUse)
{
    // Each gives the entry the first or the second of two values.
    using Set = std::function<void(CHARINFO&, bool second)>;
    // Both variants set the same flags, so a comparison that looked at flags alone would find them
    // equal. The feature has no separate flag to set.
    const std::pair<const char*, Set> cases[] = {
        {"face", [](CHARINFO& e, bool second) { SetFace(e, TypeNumOf(second ? u"Inter" : u"EB Garamond")); }},
        {"size",
         [](CHARINFO& e, bool second) {
             e.SetUseTypeSize(kEnglish, true);
             e.SetTypeSize(kEnglish, second ? 2000 : 1000);
         }},
        {"axes",
         [](CHARINFO& e, bool second) {
             e.SetUseVariableAxesProperties(kEnglish, true);
             e.SetVariableAxesProperty(kEnglish, {{1, {.tag = 1, .value = second ? 2.0 : 1.0}}});
         }},
        {"shift",
         [](CHARINFO& e, bool second) {
             e.SetUseCharVShift(true);
             e.SetCharVShift(second ? 2 : 1);
         }},
        {"language",
         [](CHARINFO& e, bool second) {
             e.SetUseLangID(true);
             e.SetGlbLang(second ? CGlbLang("DEU") : kEnglish);
         }},
        {"anchor",
         [](CHARINFO& e, bool second) {
             e.SetUseAnchor(true);
             e.SetAnchor(second ? u"y" : u"x");
         }},
        {"field",
         [](CHARINFO& e, bool second) {
             const CGlbChar name[] = {CGlbChar(U'p'), {}};
             const CGlbChar value[] = {CGlbChar(second ? U'2' : U'1'), {}};
             FieldData field(FieldTypes::Custom, name);
             field.SetValue(value);
             e.SetUseFieldData(true);
             e.SetFieldData(&field);
         }},
        {"feature",
         [](CHARINFO& e, bool second) { e.SetOpenTypeFeature(Styles::PropertyKey(u"salt"), second ? 2 : 1, false); }},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        CHARINFO first, twin, second;
        set(first, false);
        set(twin, false);
        set(second, true);
        // The twin differs from the first entry in count and metrics, which say who uses an entry
        // and how it measures, not how it looks.
        twin.refCount = 7;
        twin.metrics.ascent = 100;

        EXPECT_TRUE(first.IsEqual(twin));
        EXPECT_FALSE(first.IsEqual(second));
        // Compared in both directions, because a check that walked through the values of one side
        // alone would miss what just the other side has.
        EXPECT_FALSE(first.IsEqual(CHARINFO()));
        EXPECT_FALSE(CHARINFO().IsEqual(first));
    }
}

TEST_F(CharInfoTest, ValuesOutOfUseCountOnlyUnderANamedStyle)
{
    const Styles::Style named(nullptr, GetCharacterStyleCategoryName());
    CHARINFO a, b;
    a.SetAnchor(u"x");
    a.SetCharAngle(5);
    // The anchor and the angle have values but no flag, and the size has a flag for the Far East
    // category but no value. None of this tells the entries apart.
    a.SetUseTypeSize(CharacterStyle::FarEast, true);
    EXPECT_TRUE(a.IsEqual(b));

    a.SetAppliedCharacterStyle(&named);
    EXPECT_FALSE(a.IsEqual(b));
    b.SetAppliedCharacterStyle(&named);
    // Equal again although a was given an anchor and an angle earlier, so applying the style has
    // dropped them. The same angle set once more, now under the style, makes the difference even
    // without its flag.
    EXPECT_TRUE(a.IsEqual(b));
    a.SetCharAngle(5);
    EXPECT_FALSE(a.IsEqual(b));
}

TEST_F(CharInfoTest, TwoCharacterSetsOfAFamilyAreOneFontButTwoEntries)
{
    CHARINFO western, cyrillic, other;
    SetFace(western, TypeNumOf(u"Liberation Serif"));
    // One family has a font number for each character set, so the numbers differ and with them the
    // entries.
    SetFace(cyrillic, TypeNumOf(u"Liberation Serif", RUSSIAN_CHARSET));
    SetFace(other, TypeNumOf(u"Liberation Mono"));

    EXPECT_FALSE(western.IsEqual(cyrillic));
    EXPECT_TRUE(TXTUTL_IsSameFontIgnoringCharset(western, cyrillic));
    EXPECT_FALSE(TXTUTL_IsSameFontIgnoringCharset(western, other));

    // Ignoring the character set excuses the font number alone: one more value in use on either
    // side still makes the answer false.
    cyrillic.SetUseTypeSize(kEnglish, true);
    EXPECT_FALSE(TXTUTL_IsSameFontIgnoringCharset(western, cyrillic));
}

TEST_F(CharInfoTest, ACopyStandsAloneWithTheCountAndWithoutParagraphValues)
{
    const Styles::Style styleset(nullptr, Styles::StyleCategoryName);
    // Held on the heap so that it can be destroyed before the copy is examined. A copy that shared
    // any part of its source would then be caught.
    auto source = std::make_unique<CHARINFO>();
    source->ResetStyle(&styleset);
    // Adds a paragraph part on purpose, which the copy has to leave behind.
    source->MutableStyleset().GetOrCreateSubstyle(ParagraphStyleCategoryName, ParagraphStyleCategoryName);
    source->SetCharAngle(9);
    source->refCount = 3;

    const CHARINFO copy(*source);
    source.reset();

    EXPECT_EQ(copy.GetCharAngle(), 9);
    // The count is copied as it stands, so code that gives the copy to other users has to set it
    // anew.
    EXPECT_EQ(copy.refCount, 3);
    EXPECT_EQ(copy.GetAppliedStyleset(), &styleset);
    EXPECT_FALSE(copy.GetStyleset().DoesOverrideProperty(ParagraphStyleCategoryName));
}

TEST_F(CharInfoTest, SwappingLeavesTheAppliedStylesets)
{
    const Styles::Style styleset(nullptr, Styles::StyleCategoryName);
    CHARINFO a, b;
    a.ResetStyle(&styleset);
    a.SetCharAngle(9);
    a.refCount = 2;

    a.Swap(b);

    // The pairs show that the look and the count change places together, so each count stays with
    // the look its users refer to.
    EXPECT_EQ(std::pair(a.GetCharAngle(), a.refCount), std::pair(0, 0));
    EXPECT_EQ(std::pair(b.GetCharAngle(), b.refCount), std::pair(9, 2));
    EXPECT_EQ(a.GetAppliedStyleset(), &styleset);
    // The style that came over from a has to name b's own styleset as its owner, or b would reach
    // into the other entry.
    EXPECT_EQ(b.GetCharacterStyle().GetOwner(), &b.GetStyleset());
}

} // namespace
