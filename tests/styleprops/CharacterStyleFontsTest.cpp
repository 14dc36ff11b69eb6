/*
 * Checks how a character style keeps font choices for its Latin, Far East and RTL categories. A
 * setter writes into the substyle of the language's category, and a getter may answer from a cache
 * in front of it, so tests that write to the substyle directly clear the cache before they read.
 * Having a value and using it are separate: usage flags are switched on by their own calls. The
 * later tests cover the combined setters, spreading one font over the categories, and copying,
 * swapping and clearing whole records.
 */
#include "CharacterRecord.h"
#include "support/StyleTest.h"

#include <control/Document.h>
#include <control/Fonts.h>

#include <functional>
#include <optional>

namespace {

using HostControl::TypeNumOf;
using QmkTxt::FontProperty;
using Styles::PropertyKey;

// The weight is passed raw, with the slant in it: a weight shifted left by one is its italic form.
// The decorations are set to values other than None, so that one lost on the way shows up.
FONTSTYLE Decorated(uint32_t weight)
{
    FONTSTYLE style(weight);
    style.underline = UNDERLINE::Thick;
    style.overline = OVERLINE::ThinWords;
    style.strikeOut = STRIKEOUT::DoubleThin;
    style.script = SCRIPT::Subscript;
    style.effect = EFFECT::SmallCaps;
    return style;
}

class CharacterFonts : public StyleTest
{
protected:
    CharacterRecord record;
    const int serif = TypeNumOf(u"Liberation Serif");
    const int mono = TypeNumOf(u"Liberation Mono");
};

TEST_F(CharacterFonts, LandInTheCategoryOfTheirLanguageAndAreInherited)
{
    const struct
    {
        CGlbLang lang;
        CGlbLang sibling;
        std::u16string_view category;
        std::u16string_view family;
        int32_t size;
        uint32_t weight;
    } cases[] = {
        {CGlbLang("ENU"), CGlbLang("RUS"), u"latin", u"Liberation Serif", 100, kWeightBold},
        {CGlbLang("JPN"), CGlbLang("KOR"), u"farEast", u"IPAPGothic", 200, kWeightLight},
        {CGlbLang("ARA"), CGlbLang("HEB"), u"RTL", u"Noto Naskh Arabic", 300, kWeightBlack},
    };
    for (const auto& c : cases) {
        record.SetTypeNum(c.lang, TypeNumOf(c.family, c.lang.GetCharSet()));
        record.SetTypeSize(c.lang, c.size);
        record.SetWeight(c.lang, c.weight);
    }
    // Storing a value does not put it to use.
    EXPECT_FALSE(record.GetUsageFlags().Any());

    CharacterRecord child;
    child.SetAppliedCharacterStyle(&record.style);
    for (const auto& c : cases) {
        const Styles::Style* font = record.style.GetSubstyle(PropertyKey(c.category));
        ASSERT_TRUE(font);
        EXPECT_EQ(font->GetProperty(PropertyKey(u"font")).Get<std::u16string>(), c.family);
        EXPECT_EQ(font->GetProperty(PropertyKey(u"size")).Get<int32_t>(), c.size);
        EXPECT_EQ(font->GetProperty(PropertyKey(u"weight")).Get<uint32_t>(), c.weight);

        // Reading goes through another language of the same category and through a child that
        // stores nothing itself, so the value must come from the shared category and by
        // inheritance. That is also why the child reports no override.
        EXPECT_EQ(child.GetTypeNum(c.sibling), TypeNumOf(c.family, c.lang.GetCharSet()));
        EXPECT_EQ(child.GetTypeSize(c.sibling), c.size);
        EXPECT_EQ(child.GetWeight(c.sibling), c.weight);
        EXPECT_FALSE(child.OverrideTypeSize(c.sibling));
    }
}

TEST_F(CharacterFonts, RefuseAValueOfAnotherType)
{
    record.SetTypeSize(kLatin, 100);
    // The number stays 100 and only its type changes from signed to unsigned. The getter must
    // throw instead of converting.
    record.style.GetSubstyle(Character_Latin)->SetProperty(Font_TypeSize, uint32_t{100});
    EXPECT_THROW(record.GetTypeSize(kLatin), std::bad_cast);
}

TEST_F(CharacterFonts, EachPropertyCopiesAndClearsByItself)
{
    CharacterRecord source;
    source.SetTypeNum(kFarEast, serif);
    source.SetTypeSize(kFarEast, 77);
    // The shift makes this bold italic, so weight and slant both have something to copy.
    source.SetTypeStyle(kFarEast, Decorated(kWeightBold << 1));
    source.SetVariableAxesProperty(kFarEast, {{1, {.value = 2}}});

    for (const FontProperty property : QmkTxt::kFontProperties) {
        CharacterRecord copy;
        copy.CopyFontProperty(kLatin, property, source, kFarEast);
        for (const FontProperty other : QmkTxt::kFontProperties)
            EXPECT_EQ(copy.OverrideFontProperty(kLatin, other), other == property);

        // The last argument decides whether switching a use off also removes the value. With false
        // the override stays, and with true the substyle ends up empty.
        copy.SetUseFontProperty(kLatin, property, true, true);
        copy.SetUseFontProperty(kLatin, property, false, false);
        EXPECT_TRUE(copy.OverrideFontProperty(kLatin, property));
        copy.SetUseFontProperty(kLatin, property, false, true);
        EXPECT_FALSE(copy.style.GetSubstyle(Character_Latin)->HasOwnProperties());

        // Gathers one property per pass. After the loop the two substyles must be equal, which
        // fails if the list of properties leaves out something that the setters store.
        record.CopyFontProperty(kLatin, property, source, kFarEast);
    }
    EXPECT_EQ(*record.style.GetSubstyle(Character_Latin), *source.style.GetSubstyle(Character_FarEast));
    EXPECT_EQ(record.GetTypeStyle(kLatin), source.GetTypeStyle(kFarEast));
}

TEST_F(CharacterFonts, TypeStyleKeepsTheSlantApartFromTheWeight)
{
    // 8 is 4 shifted left by one, so it splits into italic and weight 4.
    record.SetTypeStyle(kLatin, Decorated(8));
    EXPECT_TRUE(record.GetItalic(kLatin));
    EXPECT_EQ(record.GetWeight(kLatin), 4u);
    // The expected word is spelled out in bits because a round trip alone would not notice two
    // fields that changed places in both directions.
    EXPECT_EQ(record.GetTypeStyle(kLatin).ToWord(), 8u | 3u << 18 | 2u << 21 | 5u << 24 | 2u << 27 | 1u << 29);

    // A style without a weight clears the stored weight, but the slant is still stored. The weight
    // then reads back as normal.
    record.SetTypeStyle(kLatin, FONTSTYLE());
    EXPECT_FALSE(record.OverrideWeight(kLatin));
    EXPECT_TRUE(record.OverrideItalic(kLatin));
    EXPECT_EQ(record.GetTypeStyle(kLatin), FONTSTYLE(kWeightNormal));
}

TEST_F(CharacterFonts, OverrideTypeStyleTakesUnusedFieldsFromTheOther)
{
    CharacterRecord paragraph;
    paragraph.SetTypeStyle(kFarEast, Decorated(kWeightLight << 1));
    record.SetTypeStyle(kLatin, FONTSTYLE(kWeightBold));
    record.SetUseWeight(kLatin, true);
    record.SetUseOverline(kLatin, true);

    // Weight and overline are in use, so bold and the absent overline come from the record. The
    // slant and the other decorations come from the paragraph, and its light weight is ignored.
    FONTSTYLE expected = Decorated(kWeightBold << 1);
    expected.overline = OVERLINE::None;
    EXPECT_EQ(record.GetOverrideTypeStyle(kLatin, kFarEast, paragraph), expected);
}

TEST_F(CharacterFonts, TypeNumberComesBackFromNameAndCharacterSet)
{
    const int greek = TypeNumOf(u"Liberation Serif", GREEK_CHARSET);
    // Both faces have the same family name, so the rest proves something only if their numbers
    // differ.
    ASSERT_NE(greek, serif);
    record.SetTypeNum(kLatin, greek);
    // Forces the number to be found again from the stored name and character set.
    record.ClearCharacterStyleCache();
    EXPECT_EQ(record.GetTypeNum(kLatin), greek);

    SetValue(*record.style.GetSubstyle(Character_Latin), Font_TypeName, u"");
    record.ClearCharacterStyleCache();
    EXPECT_EQ(record.GetTypeNum(kLatin), -1);
    // The cache is deliberately not cleared here. The right number can come back only if the -1
    // was not remembered.
    SetValue(*record.style.GetSubstyle(Character_Latin), Font_TypeName, u"Liberation Serif");
    EXPECT_EQ(record.GetTypeNum(kLatin), greek) << "a failed look-up is not cached";

    // An unknown number removes the stored font instead of being stored.
    record.SetTypeNum(kLatin, HostControl::kUnknownTypeNum);
    EXPECT_FALSE(record.OverrideTypeNum(kLatin));
}

TEST_F(CharacterFonts, CachesOutliveTheValuesUntilTheyAreCleared)
{
    record.SetTypeNum(kLatin, serif);
    record.SetEffect(kLatin, EFFECT::AllCaps);
    record.ClearTypeNum(kLatin);
    record.ClearEffect(kLatin);

    // Clearing the value left its number in the cache, so setting the same number counts as no
    // change and stores nothing. Clear the cache after removing a value if the same one may be set
    // again.
    record.SetTypeNum(kLatin, serif);
    EXPECT_FALSE(record.OverrideTypeNum(kLatin));
    EXPECT_EQ(record.GetEffect(kLatin), EFFECT::AllCaps);

    record.ClearCharacterStyleCache();
    EXPECT_NE(record.GetTypeNum(kLatin), serif);
    EXPECT_EQ(record.GetEffect(kLatin), EFFECT::None);
}

TEST_F(CharacterFonts, TechnologyAndVersionAreStoredOnlyWithAWholeChoiceOfFont)
{
    const auto stored = [this] {
        // Adds two booleans: 0 means neither is stored, 2 means both are.
        return record.DoesOverrideLanguageProperty(kLatin, Font_Technology) +
               record.DoesOverrideLanguageProperty(kLatin, Font_Version);
    };
    record.SetTypeNum(kLatin, serif);
    record.SetWeight(kLatin, kWeightBold);
    EXPECT_EQ(stored(), 0);
    // An explicit false completes the choice, since face, weight and italic are now all stored.
    // Clearing the weight with 0 takes technology and version away again.
    record.SetItalic(kLatin, false);
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(record.GetFontTechnology(kLatin), FONTTECH::TrueType);
    record.SetWeight(kLatin, 0);
    EXPECT_EQ(stored(), 0);

    record.SetWeight(kLatin, kWeightBold);
    // With fonts refused, the new face cannot supply technology and version. The old ones must go,
    // as they described another face, but the name is still stored.
    const HostControl::ScopedFontSettings noFonts({.refuseFonts = true});
    record.SetTypeNum(kLatin, mono);
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(record.GetFontName(kLatin), u"Liberation Mono");
}

TEST_F(CharacterFonts, FaceWeightAndItalicTogetherLeaveWhatOneAfterTheOtherLeaves)
{
    const auto none = [](CharacterRecord&) {};
    const auto face = [this](CharacterRecord& r) { r.SetTypeNum(kLatin, serif); };
    const auto uncached = [this](CharacterRecord& r) {
        r.SetTypeNum(kLatin, serif);
        r.ClearCharacterStyleCache();
    };
    // Leaves a stored but empty name and no cached number, so the face can be neither remembered
    // nor found.
    const auto noFace = [this](CharacterRecord& r) {
        r.SetTypeNum(kLatin, serif);
        SetValue(*r.style.GetSubstyle(Character_Latin), Font_TypeName, u"");
        r.ClearCharacterStyleCache();
    };
    const auto unknown = [](CharacterRecord& r) { r.SetTypeNum(kLatin, HostControl::kUnknownTypeNum); };
    // Empty means that no face is set at all and the setter for weight and italic is used. That
    // differs from -1 and the unknown number, which are passed on as arguments.
    constexpr std::optional<int> kNoFace;
    const struct
    {
        const char* name;
        std::function<void(CharacterRecord&)> prepare;
        std::optional<int> typeNum;
        uint32_t weight;
        bool italic;
    } cases[] = {
        {"a face", face, kNoFace, kWeightBold, true},
        {"a face, weight cleared", face, kNoFace, 0, true},
        {"uncached number", uncached, kNoFace, kWeightBold, true},
        {"a name that finds no face", noFace, kNoFace, kWeightBold, true},
        {"an unknown number", unknown, kNoFace, kWeightLight, false},
        {"a new face", none, serif, kWeightBold, true},
        {"another face", face, mono, kWeightBold, false},
        {"the same face", face, serif, kWeightLight, true},
        {"the same face, uncached", uncached, serif, kWeightBold, true},
        {"the face after a name that finds none", noFace, serif, kWeightBold, true},
        {"an unknown face", face, HostControl::kUnknownTypeNum, kWeightBold, true},
        {"no number", face, -1, kWeightBold, true},
    };
    for (const auto& c : cases) {
        // Both records are new for each case and prepared alike, so neither values nor cached
        // numbers carry over.
        CharacterRecord apart;
        CharacterRecord together;
        c.prepare(apart);
        c.prepare(together);
        // The order matters for the comparison: face first, then weight, then italic, the order
        // that the combined setters must be equal to.
        if (c.typeNum)
            apart.SetTypeNum(kLatin, *c.typeNum);
        apart.SetWeight(kLatin, c.weight);
        apart.SetItalic(kLatin, c.italic);
        if (c.typeNum)
            together.SetTypeNumWeightAndItalic(kLatin, *c.typeNum, c.weight, c.italic);
        else
            together.SetWeightAndItalic(kLatin, c.weight, c.italic);

        EXPECT_EQ(together.style, apart.style) << c.name;
        EXPECT_EQ(together.GetTypeNum(kLatin), apart.GetTypeNum(kLatin)) << c.name;
    }
}

TEST_F(CharacterFonts, AClosedDocumentIsNeverHandedOut)
{
    auto document = std::make_unique<HostControl::Document>();
    record.SetFontSubstitutionDoc(kLatin, document.get());
    EXPECT_EQ(record.GetFontSubstitutionDoc(kLatin), document.get());
    // A host may store the pointer without const.
    record.style.GetSubstyle(Character_Latin)
        ->SetProperty(Font_SubstitutionDoc, static_cast<IBavinCmn_Doc*>(document.get()));
    // Unlike the type size, this property may be held as either of two types, and the getter has
    // to accept both.
    EXPECT_EQ(record.GetFontSubstitutionDoc(kLatin), document.get());
    document.reset();
    EXPECT_EQ(record.GetFontSubstitutionDoc(kLatin), nullptr);
}

TEST_F(CharacterFonts, OneFontSpreadsToAllCategoriesAndStaysInUseWhereItSuits)
{
    // The same family has a number of its own for the Far East character set. Spreading the Latin
    // font must arrive at this number and not copy the Latin one.
    const int japanese = TypeNumOf(u"IPAPGothic", kFarEast.GetCharSet());
    record.SetTypeNum(kLatin, TypeNumOf(u"IPAPGothic"));
    record.SetTypeSize(kLatin, 500);
    record.SetTypeStyle(kLatin, Decorated(kWeightNormal));
    record.MakeAllLangCatsTheSame(kLatin);
    for (const CGlbLang lang : CharacterStyle::Languages) {
        EXPECT_EQ(record.GetFontName(lang), u"IPAPGothic");
        EXPECT_EQ(record.GetTypeSize(lang), 500);
        EXPECT_EQ(record.GetTypeStyle(lang), Decorated(kWeightNormal));
    }
    EXPECT_EQ(record.GetTypeNum(kFarEast), japanese);

    record.EnableFontInfoAttrs(true);
    // Switching on affects every category, and validation then drops those that the font does not
    // suit. RTL goes first, and Far East follows once its font is Liberation Serif.
    record.ValidateFontInfo();
    EXPECT_EQ(record.GetUsageFlags(), QmkTxt::FontUsesOf(kLatin) | QmkTxt::FontUsesOf(kFarEast));

    record.SetTypeNum(kFarEast, serif);
    record.ValidateFontInfo();
    EXPECT_EQ(record.GetUsageFlags(), QmkTxt::FontUsesOf(kLatin));
}

TEST_F(CharacterFonts, ACopyOwnsTheAxesThatItsSourceInheritsAndUses)
{
    const VariableAxisMap axes{{1, {.value = 2}}};
    CharacterRecord named;
    named.SetVariableAxesProperty(kLatin, axes);
    record.styleset.SetParent(&named.styleset);
    record.SetUseVariableAxesProperties(kLatin, true);

    // The axes are stored in the parent styleset, not in the record. The copy has to hold them
    // itself to keep using them without that parent.
    const CharacterRecord copy(record);
    EXPECT_TRUE(copy.UseVariableAxesProperties(kLatin));
    EXPECT_TRUE(copy.OverrideVariableAxesProperties(kLatin));
    EXPECT_EQ(copy.GetVariableAxesProperty(kLatin), axes);

    // Axes of its own come over as they are.
    const VariableAxisMap own{{3, {.value = 4}}};
    record.SetVariableAxesProperty(kLatin, own);
    const CharacterRecord copyOfOwn(record);
    EXPECT_EQ(copyOfOwn.GetVariableAxesProperty(kLatin), own);
    EXPECT_EQ(copyOfOwn.style, record.style);
}

TEST_F(CharacterFonts, SwapAndClearTakeEverythingButThePendingFeatures)
{
    record.SetTypeNum(kLatin, mono);
    record.SetEffect(kLatin, EFFECT::AllCaps);
    record.SetCharBackFill(UniformFill(kRed), nullptr);
    // Pending automatic features are not part of the style, so neither Swap nor Clear moves or
    // removes them.
    record.SetCheckAutoOpenTypeFeature(Styles::OpenType::smcp, 1);

    CharacterRecord other;
    other.Swap(record);
    EXPECT_EQ(other.GetFontName(kLatin), u"Liberation Mono");
    EXPECT_EQ(other.GetEffect(kLatin), EFFECT::AllCaps);
    EXPECT_TRUE(other.UseCharBackFill() && Paints(other.GetCharBackFill(), kRed));
    EXPECT_NE(record.GetTypeNum(kLatin), mono);
    EXPECT_FALSE(other.UseCheckAutoOpenTypeFeature());

    record.Swap(other);
    record.Clear();
    EXPECT_FALSE(record.style.HasOwnProperties() || record.GetUsageFlags().Any() || record.GetCharBackFill());
    // Clear also empties the caches. After ClearEffect alone the old effect would still be
    // returned.
    EXPECT_EQ(record.GetEffect(kLatin), EFFECT::None);
    EXPECT_TRUE(record.UseCheckAutoOpenTypeFeature());
}

TEST(PropertyKeys, ComputedOnesHaveTheTextsThatDocumentsStore)
{
    // The index goes into the text unchanged, counted from 0. The tag liga must give the very key
    // of the predefined constant, and lzzz must keep its own four letters although it starts
    // alike.
    EXPECT_EQ(GetLevelStyleCategoryName(0).GetText(), u"levelStyle0");
    EXPECT_EQ(GetLevelListLevelPropKey(8).GetText(), u"level8");
    EXPECT_EQ(GetOpenTypeFeatureStyleProperty(MakeOpenTypeTag(u"liga")), Styles::OpenType::liga);
    EXPECT_EQ(GetOpenTypeFeatureStyleProperty(MakeOpenTypeTag(u"lzzz")).GetText(), u"lzzz");
}

} // namespace
