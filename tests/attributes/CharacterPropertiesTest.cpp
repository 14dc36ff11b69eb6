/*
 * Checks how the character part of a record copies, swaps, compares and merges its data, above all
 * the attachments: anchor, link, field and graphic. Copies get their own anchor, link and field,
 * while a graphic is shared and its references are counted. Whether an attachment is compared or
 * carried over depends on its use flag as well as on its value. The last test covers merging the
 * font of a single language into the language that the target uses.
 */
#include "support/AttributesTest.h"
#include "support/CountedGraphic.h"

#include <QmkTxt/EmbeddedGraphic.h>
#include <QmkTxt/FieldData.h>

namespace {

class CharacterPropertiesTest : public AttributesTest
{
protected:
    // Members are destroyed in reverse order, so declaring the picture first keeps it alive until
    // the graphic and both records have let go of it.
    CountedGraphic picture;
    const EmbeddedGraphic graphic = EmbeddedGraphic::Adopt(&picture);
    const FieldData field{FieldTypes::Edit, nullptr};
    TXT_Attributes source;
    TXT_Attributes target;
};

TEST_F(CharacterPropertiesTest, ACopyOwnsItsAnchorLinkAndFieldAndSharesTheGraphic)
{
    source.SetAnchor(u"top");
    source.SetHotLink(u"12");
    source.SetFieldData(&field);
    source.SetGraphic(&graphic);
    source.EnableAllCharAttrs(true);

    target = source;
    // The three references are those of the fixture's graphic, the source and the target. Clearing
    // the source gives one back.
    EXPECT_EQ(picture.references, 3);
    // Changing the source's field after the copy shows that the target has a field of its own,
    // which stays at Edit.
    source.GetFieldData()->SetType(FieldTypes::Custom);
    source.Clear();
    EXPECT_EQ(picture.references, 2);
    EXPECT_EQ(source.GetAnchor(), nullptr);

    // The record is assigned to itself through a reference. Releasing the old values before
    // copying would lose the attachments, and a miscounted reference would move the count away
    // from 2.
    const TXT_Attributes& same = target;
    target = same;
    EXPECT_EQ(std::u16string(target.GetAnchor()), u"top");
    EXPECT_EQ(std::u16string(target.GetHotLink()), u"12");
    EXPECT_EQ(target.GetFieldData()->GetType(), FieldTypes::Edit);
    EXPECT_EQ(*target.GetGraphic(), graphic);
    EXPECT_TRUE(target.UseEmbeddedGraphic() && target.UseFieldData());
    EXPECT_EQ(picture.references, 2);
}

TEST_F(CharacterPropertiesTest, AMissingGraphicOrFieldIsNotInUseInACopy)
{
    // All flags are on but nothing is attached. The copy turns off the flags of the graphic and
    // the field, and keeps the anchor's even though its text is null.
    source.EnableAllCharAttrs(true);
    target = source;
    EXPECT_FALSE(target.UseEmbeddedGraphic());
    EXPECT_FALSE(target.UseFieldData());
    EXPECT_TRUE(target.UseAnchor());
}

TEST_F(CharacterPropertiesTest, SwapExchangesValuesAndFlags)
{
    source.SetAnchor(u"top");
    source.SetUseAnchor(true);
    source.SetCharAngle(30);
    target.SetGlbLang(kFarEast);

    // The qualified name picks the swap of the CharacterProperties base, which exchanges flags
    // along with values.
    source.CharacterProperties::Swap(target);
    EXPECT_EQ(std::u16string(target.GetAnchor()), u"top");
    EXPECT_TRUE(target.UseAnchor());
    EXPECT_EQ(target.GetCharAngle(), 30);
    EXPECT_FALSE(source.UseAnchor());
    EXPECT_EQ(source.GetGlbLang(), kFarEast);
}

TEST_F(CharacterPropertiesTest, DataIsComparedByIdentityAndOnlyWhereInUse)
{
    source.SetAnchor(u"top");
    target.SetAnchor(u"top");
    target.SetGlbLang(kRTL);
    // The languages differ, but no flag is on, so nothing takes part in the comparison.
    EXPECT_TRUE(source.GetCharacterPropertiesData() == target.GetCharacterPropertiesData());

    source.SetUseAnchor(true);
    target.SetUseAnchor(true);
    const CharacterPropertiesData a = source.GetCharacterPropertiesData();
    const CharacterPropertiesData b = target.GetCharacterPropertiesData();
    EXPECT_TRUE(a == source.GetCharacterPropertiesData());
    // The texts are equal, but each record holds its own copy, and it is the identity that counts.
    EXPECT_TRUE(a != b);
    // Which of the two comes first is not fixed, only that exactly one order holds.
    EXPECT_NE(a < b, b < a);

    CharacterPropertiesData lowFlag;
    CharacterPropertiesData highFlag;
    lowFlag.SetUseHotLink(true);
    highFlag.SetUseAppliedStyleset(true);
    // The hot link flag is the lower one. It is off in highFlag and on in lowFlag, and off sorts
    // before on.
    EXPECT_TRUE(highFlag < lowFlag) << "the lowest flag that differs decides";
    EXPECT_FALSE(lowFlag < highFlag);
}

TEST_F(CharacterPropertiesTest, OnlyMergeSetCarriesAttachments)
{
    source.SetGraphic(&graphic);
    source.SetUseEmbeddedGraphic(true);
    // The flag is on without any field behind it. MergeSet takes that as an instruction to remove
    // the target's field, while the anchor stays because the source does not use one.
    source.SetUseFieldData(true);
    target.SetFieldData(&field);
    target.SetUseFieldData(true);
    target.SetAnchor(u"kept");
    target.SetCharFill(Fill(kRed), nullptr);

    target.Merge(source, nullptr);
    EXPECT_EQ(target.GetGraphic(), nullptr);

    target.MergeSet(source, nullptr, /*dropFillsFirst=*/true);
    EXPECT_TRUE(target.UseEmbeddedGraphic());
    EXPECT_FALSE(target.UseFieldData());
    EXPECT_EQ(target.GetFieldData(), nullptr);
    EXPECT_NE(target.GetAnchor(), nullptr);
    EXPECT_FALSE(target.UseCharFill());
}

TEST_F(CharacterPropertiesTest, OneLanguagesFontLandsInTheOwnCategory)
{
    source.SetTypeSize(kLatin, 100);
    source.SetTypeSize(kFarEast, 200);
    source.SetTypeSize(kRTL, 300);
    for (const CGlbLang lang : CharacterStyle::Languages)
        source.SetUseTypeSize(lang, true);
    source.SetCharBackFill(Fill(kBlue), nullptr);

    // The source has no language in use, so the fallback picks the Far Eastern 200. It is stored
    // under the target's own language, which is Latin here, and the Far Eastern slot stays unused.
    target.MergeIntoOwnLanguage(source, /*fallback=*/kFarEast);
    EXPECT_EQ(target.GetTypeSize(kLatin), 200);
    EXPECT_FALSE(target.UseTypeSize(kFarEast));
    EXPECT_EQ(target.GetCharBackFill(), source.GetCharBackFill());

    source.SetGlbLang(CGlbLang("HEB"));
    source.SetUseLangID(true);
    // Now the source's Hebrew is in use and overrides the fallback. The target takes over the
    // language and with it the right-to-left size of 300.
    target.MergeIntoOwnLanguage(source, /*fallback=*/kFarEast);
    EXPECT_EQ(target.GetGlbLang(), CGlbLang("HEB"));
    EXPECT_TRUE(target.UseTypeSizeForOwnLang());
    EXPECT_EQ(target.GetTypeSizeForOwnLang(), 300);
}

} // namespace
