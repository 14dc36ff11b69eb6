/*
 * Loads styles into a style list, converts that list into a BvnFOM style sheet, and checks which
 * named styles the sheet gained and what they hold. The fixture owns both sides: Load feeds
 * m_list, and a test then passes m_sheet to ConvertToNewStyles. The sheet starts out with three
 * styles, so a test can tell a style that was added from one that was there and got filled in.
 */
#include <BvnFOM/FOMStyleSheet.h>
#include <BvnFOM/PaintStyles.h>
#include <QmkTxt/PropertyKeys.h>
#include <QmkTxt/QuillStyleInfo.h>
#include <QmkTxt/StyleDefaults.h>
#include <Styles/StyleSheet.h>
#include <gmock/gmock.h>

#include "StyleListTest.h"
#include "support/Paints.h"

namespace {

class StyleSheetConversion : public StyleListTest
{
protected:
    StyleSheetConversion()
    {
        for (const std::u16string_view name : {u"~artistic~", u"~paragraph~", u"Taken"})
            m_sheet.AddStyle(name, std::make_unique<Styles::Style>(nullptr, Styles::StyleCategoryName));
    }

    /// A loaded style with a fill and a justification, named or not.
    void Load(StyleType type, std::u16string_view name, bool isDefault = false)
    {
        QUILLSTYLEINFO info;
        info.type = static_cast<uint32_t>(type);
        info.id = m_nextId++;
        info.isDefault = isDefault;
        info.name = name;
        info.attributes.SetCharFill(UniformFill(kRed), nullptr);
        info.attributes.SetJustify(TXT_Justify::Centre);
        info.attributes.SetUseJustify(true);
        info.fill = &m_fill;
        // A fatal assertion leaves Load but not the test that called it, so a test runs on after a
        // failed load.
        ASSERT_EQ(m_list.DealWithLoadedQuill6Style(&info), 1);
    }

    // Both substyles must be there; a style with just one of them does not count as having text.
    static bool HasText(const Styles::Style& style)
    {
        return style.GetSubstyle(GetCharacterStyleCategoryName()) && style.GetSubstyle(GetParagraphStyleCategoryName());
    }

    static bool HasFill(const Styles::Style& style) { return style.GetSubstyle(FillStyleCategoryName) != nullptr; }

    const WFillHandle m_fill = Red(255);
    BvnFOM::FOMStyleSheet m_sheet;
    uint32_t m_nextId = 100;
};

TEST_F(StyleSheetConversion, TwentyNamedStylesJoinTheSheetAndTheDefaultsTheirOwn)
{
    // The names run from "Style B" for i = 1 to "Style V" for i = 21, one more than the sheet
    // takes.
    for (int i = 1; i <= 21; ++i)
        Load(StyleType::ParagraphText, u"Style " + std::u16string(1, static_cast<char16_t>(u'A' + i)));
    Load(StyleType::ArtisticText, u"BavinDefaultID_5006", true);
    Load(StyleType::ParagraphText, u"BavinDefaultID_5003", true);

    m_list.ConvertToNewStyles(m_sheet);

    for (int i = 1; i <= 20; ++i) {
        const Styles::Style* style = m_sheet.GetStyle(u"Style " + std::u16string(1, static_cast<char16_t>(u'A' + i)));
        ASSERT_NE(style, nullptr) << i;
        EXPECT_TRUE(HasFill(*style));
        EXPECT_TRUE(HasText(*style));
    }
    EXPECT_EQ(m_sheet.GetStyle(u"Style V"), nullptr) << "the twenty-first";
    EXPECT_EQ(m_sheet.GetStyle(u"BavinDefaultID_5003"), nullptr);
    EXPECT_EQ(m_sheet.GetStyle(u"BavinDefaultID_5006"), nullptr);

    const Styles::Style& artistic = *m_sheet.GetStyle(u"~artistic~");
    EXPECT_TRUE(HasText(artistic));
    // Load gave this default a fill as well, but only its text reaches ~artistic~.
    EXPECT_FALSE(HasFill(artistic));
}

TEST_F(StyleSheetConversion, StylesThatTheSheetHasOrThatHaveNoNameChangeNothing)
{
    Load(StyleType::ParagraphText, u"Taken");
    Load(StyleType::ParagraphText, u"");
    m_list.ConvertToNewStyles(m_sheet);

    // The loaded style did carry text, so its absence here shows that the sheet's own style won.
    EXPECT_FALSE(HasText(*m_sheet.GetStyle(u"Taken")));
    EXPECT_EQ(m_sheet.GetStyle(u""), nullptr);
}

TEST_F(StyleSheetConversion, WithoutALoadNothingHappens)
{
    m_list.ConvertToNewStyles(m_sheet);
    EXPECT_FALSE(HasText(*m_sheet.GetStyle(u"~artistic~")));
}

} // namespace
