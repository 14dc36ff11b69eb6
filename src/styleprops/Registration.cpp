/*
 * Registers the font, character, paragraph, list level and frame categories with the StyleManager,
 * together with a default for each property. Constructing a Category registers it, and the Add
 * helpers then attach properties, so a function that receives a Category can rely on it being
 * registered already. Most paragraph defaults are read from the same default objects and functions
 * that the rest of the text code can use, not written out here. RegisterTextStyleCategories runs
 * the whole sequence.
 */
#include <QmkTxt/StyleDefaults.h>

#include "styleprops/ConversionPolicies.h"
#include "styleprops/CustomProperties.h"
#include "styleprops/DefaultFonts.h"
#include "styleprops/OpenTypeKeys.h"
#include "styleprops/ParagraphDefaults.h"

#include <QmkTxt/FontInfo.h>
#include <QmkTxt/LevelStyle.h>
#include <QmkTxt/PropertyKeys.h>

#include <BvnFOM/PaintStyles.h>
#include <BvnInternationalization/Keyboard.h>
#include <BvnInternationalization/Locale.h>
#include <BvnResources/Resources.h>
#include <QmkGfx/Paint.h>
#include <Styles/StyleManager.h>

using Framework::Resources::GetString;
using QmkTxt::SetValue;
using QmkTxt::TypedKey;
using Styles::PropertyKey;
using Styles::Style;

namespace {

// Names passed to GetString to look up the display names of the four main categories; the list
// level categories use literal names instead.
constexpr std::u16string_view kFontNameResource = u"2df9867f-9161-4e77-adc0-b011dff2cbcd";
constexpr std::u16string_view kCharacterNameResource = u"bda3ecd8-1a51-4ac6-85e5-a3c1dc084e80";
constexpr std::u16string_view kParagraphNameResource = u"7e23fd2c-968c-4638-be29-902d05d080de";
constexpr std::u16string_view kFrameNameResource = u"44e8b1c2-3b6e-417a-8bec-73abdc2229cf";

// Fonts are kept from the user's view, list levels are visible but stay outside stylesets, and
// character, paragraph and frame belong to a styleset.
constexpr Styles::CategoryTraits kHidden{};
constexpr Styles::CategoryTraits kVisible{.userVisible = true};
constexpr Styles::CategoryTraits kInStyleset{.userVisible = true, .partOfStyleset = true};

// The version given to properties that are not tied to a later sheet version; those that came with
// list levels pass kListLevelsSheetVersion.
constexpr int kEverySheetVersion = 0;

/// Registers a category, and then its properties one by one. The type of each follows from its key.
class Category
{
public:
    Category(PropertyKey name, BvnPlatform::BvnStringT displayName, Styles::CategoryTraits traits) : m_name(name)
    {
        // Registration happens in the constructor and the result lives in the StyleManager, so a
        // Category object may be a temporary that is dropped once its properties are added.
        Styles::StyleManager::Instance().RegisterCategory(name, std::move(displayName), traits);
    }

    void AddDescriptor(PropertyKey key, std::unique_ptr<Styles::BaseStyleProperty> descriptor) const
    {
        Styles::StyleManager::Instance().RegisterProperty(m_name, key, std::move(descriptor));
    }

    // The type_identity keeps the default value out of template deduction, so T comes from the key
    // alone. That is why callers can pass `{}` or a plain 0 and have it converted to the key's
    // type.
    template <typename T>
    void Add(TypedKey<T> key, std::type_identity_t<T> defaultValue, int version = kEverySheetVersion) const
    {
        // The conversion policy and the type test are made for the same T as the key, so the three
        // cannot disagree.
        AddDescriptor(key, std::make_unique<Styles::StyleProperty>(
                               std::move(defaultValue), version,
                               std::make_unique<BvnPref::Detail::ConversionPolicy<T>>(), Styles::HoldsExactly<T>));
    }

    // For a nested style with no default of its own: the descriptor gets the category and a null
    // style.
    void AddSubstyle(QmkTxt::SubstyleKey key, PropertyKey category, int version = kEverySheetVersion) const
    {
        AddDescriptor(key, std::make_unique<Styles::StyleSetProperty>(category, nullptr, version));
    }

    void AddSubstyle(QmkTxt::SubstyleKey key, const Style& defaultStyle) const
    {
        // The descriptor owns a copy of the style, so callers can pass a local one. The category
        // is taken from the style itself and cannot differ from it.
        AddDescriptor(key, std::make_unique<Styles::StyleSetProperty>(defaultStyle.GetCategoryName(),
                                                                      std::make_unique<Style>(defaultStyle)));
    }

private:
    PropertyKey m_name;
};

void RegisterFontCategory()
{
    const Category font(GetFontStyleCategoryName(), GetString(kFontNameResource), kHidden);
    font.Add(Font_TypeName, BvnPlatform::BvnStringT(kDefaultFontFamily));
    font.Add(Font_TypeAxes, {}, kListLevelsSheetVersion);
    font.AddDescriptor(Font_SubstitutionDoc, std::make_unique<SubstitutionTypeDocStyleProperty>());
    font.Add(Font_Charset, ANSI_CHARSET);
    font.Add(Font_Technology, FONTTECH::Any);
    font.Add(Font_Version, {});
    font.Add(Font_TypeSize, kTwelvePoints);
    font.Add(Font_Weight, kWeightNormal);
    font.Add(Font_Italic, false);
    font.Add(Font_Underline, UNDERLINE::None);
    font.Add(Font_Overline, OVERLINE::None);
    font.Add(Font_StrikeOut, STRIKEOUT::None);
    font.Add(Font_Script, SCRIPT::None);
    font.Add(Font_Effect, EFFECT::None);
}

/// Fills a new "font" style. What is not known of the face is left to the category's defaults.
void SetDefaultFontSubstyle(Style& style, const std::optional<FontFaceDescription>& face)
{
    if (!face)
        return;
    SetValue(style, Font_TypeName, face->family);
    SetValue(style, Font_Charset, face->charSet);
    // Family and character set come with every known face, while these three may be absent. An
    // absent one is not written at all, so no empty value hides the category's default.
    if (face->axes)
        SetValue(style, Font_TypeAxes, *face->axes);
    if (face->technology)
        SetValue(style, Font_Technology, *face->technology);
    if (face->version)
        SetValue(style, Font_Version, *face->version);
}

void AddLanguageFonts(const Category& character)
{
    // Each script's font goes from type number and style to a face description, and from there to
    // a font style that becomes the substyle's default. A font that cannot be described leaves the
    // style empty.
    const auto add = [&character](QmkTxt::SubstyleKey key, const TXT_FontInfo::Font& font) {
        Style style(nullptr, GetFontStyleCategoryName());
        SetDefaultFontSubstyle(style, DescribeFontFace(font.typeNum, font.typeStyle));
        character.AddSubstyle(key, style);
    };

    TXT_FontInfo fonts;
    fonts.SetToDefaults(false);
    add(Character_Latin, fonts.latin);
    add(Character_FarEast, fonts.farEast);
    add(Character_RTL, fonts.rtl);
}

void AddCharacterPaint(const Category& character)
{
    // By default text is filled with solid black and has an outline of width 0.
    Style blackFill(nullptr, FillStyleCategoryName);
    blackFill.SetProperty(FillStyleProperty::Fill_Type, PlmFillType::Uniform);
    blackFill.SetProperty(FillStyleProperty::PrimaryColor, CLR_COLORSPEC::MakeRGB(0, 0, 0));
    character.AddSubstyle(Character_Fill, blackFill);

    Style noOutline(nullptr, OutlineStyleCategoryName);
    noOutline.SetProperty(Outline_Width, 0);
    character.AddSubstyle(Character_Outline, noOutline);

    // Unlike the fill and the outline above, the back fill names its category without giving a
    // default style.
    character.AddSubstyle(Character_BackFill, FillStyleCategoryName);
}

void RegisterCharacterStyleCategories()
{
    // The font category goes first because the language fonts added below are styles of that
    // category.
    RegisterFontCategory();

    const Category character(GetCharacterStyleCategoryName(), GetString(kCharacterNameResource), kInStyleset);
    character.Add(Character_Angle, 0);
    character.Add(Character_HShift, 0);
    character.Add(Character_VShift, 0);
    AddCharacterPaint(character);
    AddLanguageFonts(character);
    // A feature added to the table is registered here with its own default, without a change to
    // this loop.
    for (const QmkTxt::SupportedFeature& feature : QmkTxt::OpenTypeFeatureKeyTable())
        character.Add(feature.key, feature.defaultValue);
}

/// `numberingVersion` is that of the properties which came with numbered lists.
void AddBullet(const Category& category, const WTXT_LevelStyle& level, int numberingVersion)
{
    // The keys are the same for every level; what tells levels apart is the category they are
    // registered in. Level 0 goes into the paragraph category and each higher level into a
    // category of its own.
    category.AddSubstyle(Paragraph_BulletFontInfo, GetFontStyleCategoryName());
    category.Add(Paragraph_BulletAngle, level.GetKernInfo().angle);
    category.Add(Paragraph_BulletHShift, level.GetKernInfo().hShift);
    category.Add(Paragraph_BulletVShift, level.GetKernInfo().vShift);
    category.Add(Paragraph_BulletFirstCharIndent, level.GetFirstCharIndent());
    category.Add(Paragraph_BulletFirstCharIndentIncludesBullet, level.GetFirstCharIndentIncludesBullet(),
                 numberingVersion);
    category.Add(Paragraph_BulletMultiColor, level.GetMultiColor() != 0);
    category.Add(Paragraph_BulletHanging, level.GetHanging() != 0);
    category.AddDescriptor(Paragraph_BulletChar, std::make_unique<BulletCharStyleProperty>(level.GetBulletChar()));
    category.Add(Paragraph_BulletFormat, level.GetBulletFormat(), numberingVersion);
    category.AddSubstyle(Paragraph_BulletOutline, OutlineStyleCategoryName);
    category.AddSubstyle(Paragraph_BulletFill, FillStyleCategoryName);
    // The level's list style is dereferenced without a test, so a level passed to this function
    // must have one.
    category.Add(Paragraph_BulletNumberStyle, level.GetLevelListStyle()->GetLevelListType(), numberingVersion);
    category.Add(Paragraph_BulletInheritFont, level.GetBulletInheritFont(), numberingVersion);
    category.Add(Paragraph_NumberInheritFont, level.GetNumberInheritFont(), numberingVersion);
}

void AddListLevels(const Category& paragraph)
{
    WTXT_LevelListStyle defaults;
    defaults.SetToDefaults(false);

    // Level 0 lives in the paragraph itself, where sheets from before list levels have their one bullet. They do not
    // say how its indent is measured, so the default has to be their way: from the end of the bullet.
    defaults.GetLevelStyle(0).SetFirstCharIndentIncludesBullet(false);
    AddBullet(paragraph, defaults.GetLevelStyle(0), kListLevelsSheetVersion);

    // The level list holds no bullets itself. It has one substyle per level from 1 up, each
    // pointing at that level's category.
    const Category levelList(LevelListStyleCategoryName, u"_ENG_LEVELLISTSTYLE", kVisible);
    // Starts at 1 because level 0 was added to the paragraph above. For level 1 this registers the
    // category "levelStyle1" with its bullet properties and then adds the key "level1" to the
    // level list, referring to that category.
    for (int level = 1; level < QmkTxt::kListLevelCount; ++level) {
        const PropertyKey name = GetLevelStyleCategoryName(level);
        // These categories are separate from the paragraph's, so their numbering properties need
        // no later version than the rest.
        AddBullet(Category(name, u"_ENG_LEVELSTYLE", kVisible), defaults.GetLevelStyle(level), kEverySheetVersion);
        levelList.AddSubstyle(QmkTxt::SubstyleKey(GetLevelListLevelPropKey(level)), name);
    }

    // Paragraph_LevelOn carries no special version, whereas the indent and the level list are
    // marked as having come with list levels.
    paragraph.Add(Paragraph_LevelOn, defaults.GetLevelOn() != 0);
    paragraph.Add(Paragraph_LevelIndent, 0, kListLevelsSheetVersion);
    // Added last, when the level list category it refers to has been registered and filled.
    paragraph.AddSubstyle(Paragraph_LevelListStyle, LevelListStyleCategoryName, kListLevelsSheetVersion);
}

void AddIndents(const Category& paragraph)
{
    paragraph.Add(Paragraph_LeftMargin, 0);
    paragraph.Add(Paragraph_RightMargin, 0);
    paragraph.Add(Paragraph_FirstLineIndent, 0);
    paragraph.Add(Paragraph_RestOfLinesIndent, 0);
}

void AddSpacing(const Category& paragraph)
{
    const TXT_Spacing spacing = QmkTxt::DefaultSpacing();
    paragraph.Add(Paragraph_InterCharSpacing, spacing.interCharSpacing);
    paragraph.Add(Paragraph_InterLangSpacing, spacing.interLangSpacing);
    paragraph.Add(Paragraph_InterWordSpacing, spacing.interWordSpacing);
    paragraph.Add(Paragraph_InterLineSpacing, spacing.interLineSpacing);
    paragraph.Add(Paragraph_BeforeParaSpacing, spacing.beforeParaSpacing);
    paragraph.Add(Paragraph_AfterParaSpacing, spacing.afterParaSpacing);
    paragraph.Add(Paragraph_MaxInterCharSpacing, spacing.maxInterCharSpacing);
    paragraph.Add(Paragraph_MinInterWordSpacing, spacing.minInterWordSpacing);
    paragraph.Add(Paragraph_MaxInterWordSpacing, spacing.maxInterWordSpacing);
    paragraph.Add(Paragraph_SpacingMethod, spacing.spacingMethod);
}

void AddLineMetrics(const Category& paragraph)
{
    TXT_Underlines underlines;
    GetDefaultUnderlines(underlines);
    // One index runs through both the key table and the default lines, so the two must list the
    // kinds in the same order. Otherwise a line would get the metrics of another kind.
    for (size_t kind = 0; kind < TXT_Underlines::kKindCount; ++kind) {
        paragraph.Add(QmkTxt::kUnderlineKeys[kind].absolute, underlines.line[kind].absolute);
        paragraph.Add(QmkTxt::kUnderlineKeys[kind].distance, underlines.line[kind].distance);
        paragraph.Add(QmkTxt::kUnderlineKeys[kind].thickness, underlines.line[kind].thickness);
    }
}

void AddTabs(const Category& paragraph)
{
    // There are no tab stops by default, and the null character stands for having no leader.
    paragraph.Add(Paragraph_Tabs, {});
    paragraph.Add(Paragraph_Tabs_LeaderSpacing, 0);
    paragraph.Add(Paragraph_Tabs_LeaderChar, GLBCHAR_NULL);
}

void AddHyphenation(const Category& paragraph)
{
    // These defaults depend in part on the user's keyboard language. They are read once, at
    // registration, so switching the keyboard later does not change the registered values.
    TXT_Hyphenate hyphenate;
    GetDefaultHyphenate(hyphenate);
    paragraph.Add(Paragraph_Hyphenate_AutoHyphenate, hyphenate.autoHyphenate);
    paragraph.Add(Paragraph_Hyphenate_BreakCapitalizedWords, hyphenate.breakCapitalizedWords);
    paragraph.Add(Paragraph_Hyphenate_BreakAllCapWords, hyphenate.breakAllCapWords);
    paragraph.Add(Paragraph_Hyphenate_MinWordLength, hyphenate.minWordLength);
    paragraph.Add(Paragraph_Hyphenate_MinCharsBefore, hyphenate.minCharsBefore);
    paragraph.Add(Paragraph_Hyphenate_MinCharsAfter, hyphenate.minCharsAfter);
    paragraph.Add(Paragraph_Hyphenate_HyphHotZone, hyphenate.hotZone);
}

void AddDropCap(const Category& paragraph)
{
    paragraph.Add(Paragraph_DropCap_DropCapOn, QmkTxt::kDefaultDropCap.dropCapOn);
    paragraph.Add(Paragraph_DropCap_HangingIndent, QmkTxt::kDefaultDropCap.hangingIndent);
    paragraph.Add(Paragraph_DropCap_LinesToDrop, QmkTxt::kDefaultDropCap.linesToDrop);
    paragraph.Add(Paragraph_DropCap_SpacingFromText, QmkTxt::kDefaultDropCap.spacingFromText);
}

void RegisterParagraphStyleCategories()
{
    const Category paragraph(GetParagraphStyleCategoryName(), GetString(kParagraphNameResource), kInStyleset);
    // Adds level 0 of the list to the paragraph category itself and registers the categories of
    // the other levels along the way.
    AddListLevels(paragraph);
    AddIndents(paragraph);
    paragraph.Add(Paragraph_Justify, TXT_Justify::None);
    AddSpacing(paragraph);
    AddLineMetrics(paragraph);
    AddTabs(paragraph);
    AddHyphenation(paragraph);
    AddDropCap(paragraph);
    // Either a right-to-left window or a right-to-left default keyboard language is enough. Like
    // the hyphenation default, this is settled at registration.
    paragraph.Add(Paragraph_RTL, BavIsRTLWindow() || WGlbKeyBoard::Instance().GetUserDefaultKeyBoardLanguage().IsRTL());
    paragraph.Add(Paragraph_UseEllipsis, false);
}

void RegisterFrameStyleCategory()
{
    constexpr int32_t kQuarterInch = QmkTxt::kHalfInch / 2;
    // Describes a single column; entries beyond the first are not spelled out and keep their
    // initial values.
    constexpr TXT_Columns kOneColumn{.count = 1, .equalWidth = true, .column = {{{.width = kQuarterInch}}}};

    const Category frame(GetFrameStyleCategoryName(), GetString(kFrameNameResource), kInStyleset);
    frame.Add(Frame_Margin, 0);
    frame.Add(Frame_Columns, kOneColumn);
    // Equal width is stored twice, here and inside the columns value, so the two defaults have to
    // agree.
    frame.Add(Frame_ColumnsEqualWidth, true);
    frame.Add(Frame_ColumnsRTL, false);
    frame.Add(Frame_VJustify, TXT_VJustify::Top);
    frame.Add(Frame_HotelText, false);
    frame.Add(Frame_FEVerticalText, false);
    frame.Add(Frame_BaselineGridSpacing, 0);
    frame.AddSubstyle(Frame_Fill, FillStyleCategoryName);
    frame.AddSubstyle(Frame_Outline, OutlineStyleCategoryName);
}

} // namespace

void RegisterTextStyleCategories()
{
    // This step also registers the font category, which the bullets of the paragraph step use for
    // their fonts, so it runs before that step.
    RegisterCharacterStyleCategories();
    RegisterParagraphStyleCategories();
    RegisterFrameStyleCategory();
}
