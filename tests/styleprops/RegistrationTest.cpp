/*
 * Checks the text style categories as they are registered: which defaults an empty style answers
 * with, whether values survive being written as JSON and read back, and what a sheet of an older
 * version lets through. The fixture supplies one empty style for each of four categories, and the
 * round trips go through WrittenAndRead, which writes and reads against a single sheet version.
 * Defaults depend on the user settings at the time of registration, so the tests for other
 * settings register anew in a fresh process.
 */
#include <QmkTxt/StyleDefaults.h>

#include "styleprops/ConversionPolicies.h"
#include "support/FreshProcess.h"
#include "support/StyleTest.h"

#include <QmkTxt/LevelListStyle.h>
#include <QmkTxt/PropertyKeys.h>

#include <BvnFOM/PaintStyles.h>
#include <BvnUtils/Json.h>
#include <QmkFnt/OpenType.h>
#include <QmkGfx/Paint.h>
#include <Styles/StyleManager.h>
#include <Styles/StyleSheet.h>
#include <control/Document.h>
#include <control/UserSettings.h>

#include <typeinfo>

namespace {

using BvnPlatform::ToUtf8;
using BvnUtils::Any;
using QmkTxt::GetValue;
using QmkTxt::SetValue;
using Styles::Style;
using Styles::StyleSheet;

// At this version the tests below expect list levels and numbering to be dropped on the way
// through text, and an ordinary bullet to be replaced.
constexpr int kSheetBeforeListLevels = 2100;

Style Empty(Styles::PropertyKey category)
{
    return {nullptr, category};
}

// A failed read marks the test as failed but still returns the style, so the caller's own checks
// run too. The text has to parse, since the result is unwrapped with value().
Style Read(Styles::PropertyKey category, std::u16string_view json, const StyleSheet& sheet = StyleSheet())
{
    Style style = Empty(category);
    EXPECT_TRUE(style.DeserializeJson(sheet, Json::Parse(json).value()));
    return style;
}

// The one sheet serves both directions, so a test sees the combined effect of writing and reading
// at that version, not which of the two made a change.
Style WrittenAndRead(const Style& style, int version = StyleSheet::kCurrentVersion)
{
    const StyleSheet sheet(version);
    return Read(style.GetCategoryName(), style.Serialize(sheet), sheet);
}

class Registration : public StyleTest
{
protected:
    // The character belongs to the paragraph itself, while the charset sits in the font style
    // nested under Paragraph_BulletFontInfo.
    void SetBullet(char32_t ch, int32_t charSet)
    {
        SetValue(m_paragraph, Paragraph_BulletChar, CGlbChar(ch));
        SetValue(m_paragraph, GetFontStyleCategoryName(), Paragraph_BulletFontInfo, Font_Charset, charSet);
    }

    // Works on a style read back from text and leaves m_paragraph as it was, so one test can ask
    // for several versions in turn.
    char32_t BulletAfterReading(int version) const
    {
        return GetValue(WrittenAndRead(m_paragraph, version), Paragraph_BulletChar).CodePoint();
    }

    Style m_font = Empty(GetFontStyleCategoryName());
    Style m_character = Empty(GetCharacterStyleCategoryName());
    Style m_paragraph = Empty(GetParagraphStyleCategoryName());
    Style m_frame = Empty(GetFrameStyleCategoryName());
};

TEST_F(Registration, EmptyStylesAnswerWithTheDefaults)
{
    EXPECT_EQ(GetValue(m_character, Character_Latin, Font_TypeName), u"Arial");
    EXPECT_EQ(GetValue(m_character, Character_Latin, Font_Technology), FONTTECH::TrueType);
    EXPECT_EQ(GetValue(m_character, Character_FarEast, Font_Charset), SHIFTJIS_CHARSET);
    EXPECT_EQ(GetValue(m_character, Character_RTL, Font_Charset), ARABIC_CHARSET);
    EXPECT_EQ(GetValue(m_character, Character_RTL, Font_TypeSize), 42333);
    EXPECT_EQ(GetValue(m_character, Character_FarEast, Font_Weight), 64u);
    EXPECT_EQ(GetValue(m_character, Styles::OpenType::smcp), 0);
    // This getter hands back an untyped value, hence the Any around the expected enumerator.
    EXPECT_EQ(GetSubstyleProperty(m_character, Character_Fill, FillStyleProperty::Fill_Type),
              Any(PlmFillType::Uniform));
    EXPECT_EQ(GetValue(m_character, Character_BackFill), nullptr);

    EXPECT_EQ(GetValue(m_paragraph, Paragraph_DropCap_LinesToDrop), 3);
    EXPECT_EQ(GetValue(m_paragraph, Paragraph_Hyphenate_HyphHotZone), 127000);
    EXPECT_EQ(GetValue(m_paragraph, Paragraph_Underline_DblUnderline2_Distance), -181819);
    EXPECT_EQ(GetValue(m_paragraph, Paragraph_InterCharSpacing), 0);
    EXPECT_EQ(GetValue(m_paragraph, Paragraph_MinInterWordSpacing), 600000);
    EXPECT_EQ(GetValue(m_paragraph, Paragraph_BulletFirstCharIndent), 63500);
    EXPECT_FALSE(GetValue(m_paragraph, Paragraph_Hyphenate_BreakCapitalizedWords));
    EXPECT_FALSE(GetValue(m_paragraph, Paragraph_RTL));

    EXPECT_EQ(GetValue(m_frame, Frame_Columns),
              (TXT_Columns{.count = 1, .equalWidth = true, .column = {{{63500, 0}}}}));
}

TEST_F(Registration, EachListLevelHasDefaultsOfItsOwn)
{
    // Outside a level list both flags default to false; the loop then shows the first of them as
    // true for the levels from 1 up.
    EXPECT_FALSE(GetValue(m_paragraph, Paragraph_BulletFirstCharIndentIncludesBullet));
    EXPECT_FALSE(GetValue(m_paragraph, Paragraph_BulletInheritFont));
    const Style levels = Empty(LevelListStyleCategoryName);
    for (int level = 1; level < QmkTxt::kListLevelCount; ++level) {
        const Styles::PropertyKey key = GetLevelListLevelPropKey(level);
        EXPECT_TRUE(GetValue(levels, key, Paragraph_BulletFirstCharIndentIncludesBullet));
        // The glyphs repeat every three levels: level 1 gives ◦, level 2 gives ▪, and level 3
        // wraps round to •.
        EXPECT_EQ(GetValue(levels, key, Paragraph_BulletChar).CodePoint(), U"•◦▪"[level % 3]);
    }
}

TEST_F(Registration, EveryPropertyIsThereAndItsDefaultSurvivesAsText)
{
    // The number of character properties varies with the OpenType features supported, so that part
    // is asked for at run time. The other counts are fixed and must change together with the
    // registration.
    const size_t features = GAPIOpenTypeFeatures::Instance().GetSupportedOpenTypeFeatures().size();
    const std::pair<Styles::PropertyKey, size_t> categories[] = {
        {GetFontStyleCategoryName(), 14},      {GetCharacterStyleCategoryName(), 9 + features},
        {GetParagraphStyleCategoryName(), 85}, {LevelListStyleCategoryName, 8},
        {GetLevelStyleCategoryName(8), 15},    {GetFrameStyleCategoryName(), 10},
    };
    for (const auto& [name, count] : categories) {
        const auto properties = Styles::StyleManager::Instance().GetCategory(name).GetStyleProperties();
        EXPECT_EQ(properties.size(), count) << ToUtf8(name.GetText());

        Style style = Empty(name);
        for (const auto& property : properties) {
            // An empty style would give the round trip little to compare, so each property is
            // given its default explicitly.
            style.SetProperty(property->GetKey(), property->GetDefaultValue());
            // Unless it is a substyle, a property has to refuse a double, which shows that its
            // type check does not accept everything.
            EXPECT_TRUE(property->IsSubstyle() || !property->CheckType(1.5)) << ToUtf8(property->GetKey().GetText());
        }
        EXPECT_TRUE(WrittenAndRead(style) == style) << ToUtf8(name.GetText());
    }
}

TEST_F(Registration, OlderSheetsGetNeitherLevelsNorNumbering)
{
    SetValue(m_paragraph, Paragraph_LevelOn, true);
    // Copied after the one property that the older sheet keeps and before the three that it drops,
    // so this is exactly what should come back.
    const Style known = m_paragraph;
    SetValue(m_paragraph, Paragraph_LevelIndent, 3);
    SetValue(m_paragraph, Paragraph_BulletNumberStyle, TXT_LevelListType::Decimal);
    m_paragraph.SetSubstyle(Paragraph_LevelListStyle, Empty(LevelListStyleCategoryName));
    EXPECT_TRUE(WrittenAndRead(m_paragraph, kSheetBeforeListLevels) == known);
}

TEST_F(Registration, ASymbolBulletIsStoredAsItsCodeInTheFont)
{
    SetBullet(U'\uF0A7', SYMBOL_CHARSET);
    // The code is stored without its 0xF000 part, as four bytes in hexadecimal with the low byte
    // first: U+F0A7 becomes 0xA7, written A7000000.
    EXPECT_TRUE(m_paragraph.Serialize(StyleSheet()).find(u"A7000000") != std::u16string::npos);
    EXPECT_EQ(BulletAfterReading(StyleSheet::kCurrentVersion), U'\uF0A7');
    EXPECT_EQ(BulletAfterReading(kSheetBeforeListLevels), U'\uF0A7');
}

TEST_F(Registration, OlderSheetsGetASymbolInPlaceOfAnyOtherBullet)
{
    SetBullet(U'◦', ANSI_CHARSET);
    EXPECT_EQ(BulletAfterReading(StyleSheet::kCurrentVersion), U'◦');
    // Only the older version swaps the character: ◦ comes back as U+F09F, in the same private-use
    // area as the symbol code in the test above.
    EXPECT_EQ(BulletAfterReading(kSheetBeforeListLevels), U'\uF09F');
}

TEST_F(Registration, AFontKeepsItsDocumentThroughTextAndFollowsARemapping)
{
    HostControl::Document first, second, third;
    SetValue(m_font, Font_SubstitutionDoc, &first);
    Style read = WrittenAndRead(m_font);
    EXPECT_EQ(GetValue(read, Font_SubstitutionDoc), &first);

    const auto pair = [](IBavinCmn_Doc* from, const IBavinCmn_Doc* to) { return Styles::PointerPair(from, to); };
    // A pair of pointers to something other than documents must be passed over without a throw and
    // without touching the font.
    read.RemapPointers(std::vector{Styles::PointerPair(&m_font, &read)});
    // Both pairs go in one call. First becomes second, and that result must not be matched against
    // the next pair, which would carry it on to third.
    read.RemapPointers(std::vector{pair(&first, &second), pair(&second, &third)});
    EXPECT_EQ(GetValue(read, Font_SubstitutionDoc), &second);
    // The font holds second by now, so the leading pair does not match it and cannot settle the
    // matter before the pair of integers, which has to throw.
    EXPECT_THROW(read.RemapPointers(std::vector{pair(&first, &third), Styles::PointerPair(1, 2)}), std::bad_cast);
}

TEST_F(Registration, AForgedDocumentKeepsItsIdentityButIsNotLive)
{
    // The digits are eight bytes with the low one first, so EF BE AD DE and four zero bytes give
    // 0xDEADBEEF. No document lives there: the value can be compared as an identity, but the
    // lookup of a live document gives null.
    const Style forged = Read(GetFontStyleCategoryName(), uR"({"fontdoc":"EFBEADDE00000000"})");
    EXPECT_EQ(BavinCmn::GetDocumentIdentity(GetValue(forged, Font_SubstitutionDoc)), 0xDEADBEEF);
    EXPECT_EQ(BavinCmn::LiveDocumentOrNull(GetValue(forged, Font_SubstitutionDoc)), nullptr);
    // A value of the wrong type is skipped, not treated as an error: Read still expects success,
    // and the style ends up with no property of its own.
    EXPECT_FALSE(Read(GetFontStyleCategoryName(), uR"({"fontdoc":7})").HasOwnProperties());
}

TEST(RegistrationAbroad, AnEastAsianWindowSpacesCharactersAndNarrowsTheBulletIndent)
{
    InFreshProcess([] {
        HostControl::SetUserSettings({.farEastWindow = true});
        RegisterStylesOnce();
        const Style paragraph = Empty(GetParagraphStyleCategoryName());
        // The three values stand in place of 0, 600000 and 63500, which
        // EmptyStylesAnswerWithTheDefaults expects.
        EXPECT_EQ(GetValue(paragraph, Paragraph_InterCharSpacing), 200000);
        EXPECT_EQ(GetValue(paragraph, Paragraph_MinInterWordSpacing), 1000000);
        EXPECT_EQ(GetValue(paragraph, Paragraph_BulletFirstCharIndent), 37500);
    });
}

TEST(RegistrationAbroad, TheKeyboardAndTheWindowDecideDirectionAndHyphenation)
{
    InFreshProcess([] {
        // Each call registers the categories again, so its default comes from its own settings and
        // not from an earlier call's. Nothing here puts settings or categories back, which the
        // separate process makes unnecessary.
        const auto defaultFor = [](const HostControl::UserSettings& settings, QmkTxt::TypedKey<bool> key) {
            HostControl::SetUserSettings(settings);
            RegisterTextStyleCategories();
            return GetValue(Empty(GetParagraphStyleCategoryName()), key);
        };
        EXPECT_TRUE(defaultFor({.rtlWindow = true}, Paragraph_RTL));
        EXPECT_TRUE(defaultFor({.defaultKeyboard = CGlbLang("HEB")}, Paragraph_RTL));
        EXPECT_TRUE(defaultFor({.defaultKeyboard = CGlbLang("DEU")}, Paragraph_Hyphenate_BreakCapitalizedWords));
    });
}

} // namespace
