/*
 * Follows one styleset through changes to the styles it depends on. It inherits in two ways, by
 * its own parent and by the parent of its shirt, and the tests compare four values read from the
 * shirt before and after flattening, removal and redefinition. The fixture builds the same tree
 * for each test, so a test may destroy or rewire any part of it.
 */
#include "ShirtStyles.h"

#include <Styles/StyleSheet.h>

namespace {

using namespace ShirtStyles;
using namespace Styles;

// A styleset based on "derived", which is based on "base"; its shirt is based on the shirt of "accent".
class StyleDependencies : public Fixture
{
protected:
    StyleDependencies()
    {
        ShirtOf(base).SetProperty(kSize, 41);
        ShirtOf(derived).SetProperty(kButtons, 5);
        CollarOf(ShirtOf(derived)).SetProperty(kWidth, 2);
        CollarOf(ShirtOf(derived)).SetProperty(kColour, 6);
        CollarOf(ShirtOf(accent)).SetProperty(kWidth, 3);
        shirt.SetParent(&ShirtOf(accent));
    }

    static std::vector<int32_t> Look(const Style& style)
    {
        return {Read(style, kSize), Read(style, kButtons), Read(style, kCollar, kWidth), Read(style, kCollar, kColour)};
    }

    // Size 41 comes from base, buttons 5 and colour 6 from derived. Width is 3 and not 2, because
    // the shirt's own parent is asked before the parent of its owner.
    const std::vector<int32_t> look{41, 5, 3, 6};
    // The order of these members matters: each style is made from the ones above it, and the
    // styleset is destroyed before the sheet that owns its parents.
    StyleSheet sheet;
    Style& base = *sheet.AddStyle(u"base", std::make_unique<Style>(nullptr, StyleCategoryName));
    Style& derived = *sheet.AddStyle(u"derived", std::make_unique<Style>(&base, StyleCategoryName));
    Style& accent = *sheet.AddStyle(u"accent", std::make_unique<Style>(nullptr, StyleCategoryName));
    Style styleset = MakeStyleset(&derived);
    Style& shirt = ShirtOf(styleset);
};

TEST_F(StyleDependencies, AreDirectOrNot)
{
    Style stranger = MakeStyleset();
    const struct
    {
        const Style* style;
        Style* on;
        bool depends;
        bool directly;
    } cases[] = {
        {&styleset, &derived, true, true},    {&styleset, &base, true, false}, {&styleset, &accent, true, true},
        {&shirt, &accent, true, true},        {&shirt, &base, true, false},    {&base, &derived, false, false},
        {&styleset, &styleset, false, false},
    };
    for (const auto& [style, on, depends, directly] : cases) {
        // The unrelated style stands once behind and once before the one asked for, so the whole
        // list must be searched.
        for (const std::vector<Style*>& list : {std::vector{on, &stranger}, std::vector{&stranger, on}}) {
            EXPECT_EQ(style->HasDependency(list), depends);
            EXPECT_EQ(style->HasDirectDependency(list), directly);
        }
    }

    // The shirt is still based on accent, which is enough.
    styleset.SetParent(nullptr);
    EXPECT_TRUE(styleset.HasParentalDependency());
    EXPECT_FALSE(base.HasParentalDependency());
}

TEST_F(StyleDependencies, FlatteningKeepsTheLook)
{
    EXPECT_EQ(Look(*shirt.CreateFlattenedStyle()), look);
    styleset.Flatten();
    EXPECT_FALSE(styleset.HasParentalDependency());
    EXPECT_EQ(Look(shirt), look);
    // The sleeve had only its default, and flattening does not turn defaults into own values.
    EXPECT_FALSE(shirt.DoesOverrideProperty(kSleeve));
}

TEST_F(StyleDependencies, RemovingOneKeepsTheLookAndTheOthers)
{
    const std::vector gone{&derived};
    EXPECT_TRUE(styleset.RemoveDependency(gone, true));
    EXPECT_FALSE(styleset.RemoveDependency(gone, true));
    EXPECT_FALSE(styleset.HasDependency(gone));
    EXPECT_EQ(Look(shirt), look);

    // Only the values of derived were copied. Size still follows base and width still follows
    // accent, so later changes to both show through.
    ShirtOf(base).SetProperty(kSize, 50);
    CollarOf(ShirtOf(accent)).SetProperty(kWidth, 9);
    EXPECT_EQ(Look(shirt), (std::vector{50, 5, 9, 6}));

    styleset.RemoveDependency(std::vector{&accent}, false);
    // Without keeping the look, accent's width is lost. The width 2 of derived was hidden when
    // derived was removed and so was not copied, which leaves the 4 of the default collar.
    EXPECT_EQ(Read(shirt, kCollar, kWidth), 4);
}

TEST_F(StyleDependencies, ChildrenOutliveTheirParents)
{
    sheet.RemoveStyle(u"base");
    EXPECT_EQ(Look(shirt), look);

    sheet.RemoveStyle(u"derived");
    sheet.RemoveStyle(u"accent");
    EXPECT_FALSE(styleset.HasParentalDependency());
    // The copy has no owner to inherit from and shows plain defaults, so the removals wrote
    // nothing into the shirt itself.
    EXPECT_EQ(Look(Style(shirt)), (std::vector{40, 7, 4, 0}));
}

TEST_F(StyleDependencies, NeverFormACircle)
{
    // Each of these would close a loop: through the chain of parents, at once, through an own
    // substyle, or through the parent of a substyle.
    EXPECT_THROW(base.SetParent(&styleset), std::invalid_argument);
    EXPECT_THROW(styleset.SetParent(&styleset), std::invalid_argument);
    EXPECT_THROW(styleset.SetParent(&shirt), std::invalid_argument);
    EXPECT_THROW(accent.SetParent(&styleset), std::invalid_argument);

    // Redefining a named style from a text that is based on it.
    shirt.SetProperty(kSleeve, 60);
    EXPECT_EQ(sheet.AddStyle(u"derived", std::make_unique<Style>(styleset)), nullptr);
    // A taken name is refused unless replacing is asked for. Then derived keeps its address, takes
    // the look of the new style, and stays on base instead of becoming its own parent.
    EXPECT_EQ(sheet.AddStyle(u"derived", std::make_unique<Style>(styleset), true), &derived);
    EXPECT_EQ(derived.GetParent(), &base);
    EXPECT_EQ(Look(ShirtOf(derived)), look);
    EXPECT_EQ(Read(ShirtOf(derived), kSleeve), 60);
}

TEST(StyleNames, AreMadeValid)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"BavinDefaultID_5006", u"BavinDefaultID_5006"},
        {u" Body\x01 text\n", u"Body text"},
        {u"~~artistic~~", u"artistic"},
        {u"~", u"~"},
        {u" \t", u""},
    };
    for (const auto& [name, valid] : cases)
        EXPECT_EQ(ConvertToValidStyleName(name, true), valid);
    // Without the flag the tildes around a name stay.
    EXPECT_EQ(ConvertToValidStyleName(u"~artistic~", false), u"~artistic~");
}

} // namespace
