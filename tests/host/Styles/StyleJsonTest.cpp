/*
 * Writes styles as JSON and reads them back, checking both the exact text and the equality of the
 * result. Parents are stored as a path that begins with a name in the sheet, so most tests lean on
 * the one named style of the fixture. Reading goes on past members it can't use and reports by its
 * result whether all went well.
 */
#include "ShirtStyles.h"

#include <BvnUtils/Json.h>
#include <Styles/StyleSheet.h>

namespace {

using namespace ShirtStyles;
using namespace Styles;

class StyleJson : public Fixture
{
protected:
    StyleJson()
    {
        ShirtOf(named).SetProperty(kSize, 44);
        CollarOf(ShirtOf(named)).SetProperty(kColour, 2);
    }

    bool ReadInto(Style& style, std::u16string_view text) const
    {
        return style.DeserializeJson(sheet, Json::Parse(text).value());
    }

    Style RoundTrip(const Style& style, SerializeOptions options = {}) const
    {
        // The new style gets only the category. Parent and values must come from the text.
        Style read(nullptr, style.GetCategoryName());
        EXPECT_TRUE(ReadInto(read, style.Serialize(sheet, options)));
        return read;
    }

    StyleSheet sheet;
    // The quotes in the name make every stored parent path depend on correct escaping.
    Style& named = *sheet.AddStyle(u"Sunday \"best\"", std::make_unique<Style>(nullptr, StyleCategoryName));
};

TEST_F(StyleJson, KeepsSubstylesAndParents)
{
    Style styleset = MakeStyleset(&named);
    Style& shirt = ShirtOf(styleset);
    shirt.SetProperty(kButtons, -3);
    // Creates a collar without values, which must still appear in the text as an empty object.
    CollarOf(shirt);
    // A substyle of a named style has no name of its own, so it is stored as the path from the
    // named style down to it.
    shirt.GetOrCreateSubstyle(kCuff, kTrim).SetParent(&CollarOf(ShirtOf(named)));

    EXPECT_EQ(styleset.Serialize(sheet), uR"({"$parent":["Sunday \"best\""],"shirt":{"buttons":"-3","collar":{},)"
                                         uR"("cuff":{"$parent":["Sunday \"best\"","shirt","collar"]}}})");
    EXPECT_TRUE(RoundTrip(styleset) == styleset);
    EXPECT_TRUE(RoundTrip(styleset, {.flatten = true}) == *styleset.CreateFlattenedStyle());
}

TEST_F(StyleJson, WritesTheValuesOfAParentThatHasNoName)
{
    Style unnamed = MakeStyleset(&named);
    ShirtOf(unnamed).SetProperty(kButtons, 3);

    // The parent is not in the sheet and can't be referred to. Its buttons are written as the
    // child's own, and the nearest named ancestor becomes the parent.
    Style read = RoundTrip(MakeStyleset(&unnamed));
    EXPECT_EQ(read.GetParent(), &named);
    EXPECT_EQ(GetOverriddenProperties(ShirtOf(read)), std::vector{kButtons});
    EXPECT_EQ(Read(read, kShirt, kButtons), 3);
}

TEST_F(StyleJson, NamesThePartsOfAnEmptyStyleset)
{
    // A styleset lists its parts even when it has none, yet reading them back adds no own values.
    // A style of another category is just empty.
    EXPECT_NE(MakeStyleset().Serialize(sheet).find(u"\"shirt\":"), std::u16string::npos);
    EXPECT_TRUE(RoundTrip(MakeStyleset()) == MakeStyleset());
    EXPECT_EQ(Style(nullptr, kShirt).Serialize(sheet), u"{}");
}

TEST_F(StyleJson, LeavesOutWhatAnOlderSheetDoesNotKnow)
{
    Style shirt(nullptr, kShirt);
    shirt.SetProperty(kSize, 42);
    shirt.SetProperty(kButtons, 3);
    // Buttons came with version 2200, one later than this sheet, while the size has version 0 and
    // stays.
    EXPECT_EQ(shirt.Serialize(StyleSheet(2199)), uR"({"size":"42"})");
}

TEST_F(StyleJson, CallsTheHooksOfTheDescriptors)
{
    Style shirt(&ShirtOf(named), kShirt);
    shirt.SetProperty(kSleeve, 64);
    // The size of 44 is inherited from the named shirt, so 64 is stored as 20, and the reader
    // needs the parent to get 64 again.
    EXPECT_NE(shirt.Serialize(sheet).find(uR"("sleeve":"20")"), std::u16string::npos);
    EXPECT_EQ(Read(RoundTrip(shirt), kSleeve), 64);
    shirt.ClearProperty(kSleeve);
    // The adjustment must not run for a sleeve that was not stored, as it would create an own
    // value.
    EXPECT_FALSE(RoundTrip(shirt).DoesOverrideProperty(kSleeve));

    Style styleset = MakeStyleset();
    ShirtOf(styleset).SetProperty(kTicket, 1);
    EXPECT_EQ(styleset.Serialize(sheet), uR"({"shirt":{"ticket":true}})");
    // Leaving out the ticket does not remove the shirt that held it.
    EXPECT_EQ(styleset.Serialize(sheet, {.omitTemporary = true}), uR"({"shirt":{}})");
    const PointerPair pairs[] = {{1, 2}};
    styleset.RemapPointers(pairs);
    EXPECT_EQ(Read(styleset, kShirt, kTicket), 2);
}

// Each broken member stands before a good size, which shows that reading continues after it. An
// unknown key does not count as damage, but a wrong type, an unresolved parent, or a parent path
// that ends in a plain value does.
TEST_F(StyleJson, ReadsWhatItCanOfADamagedText)
{
    const std::pair<std::u16string, bool> cases[] = {
        {uR"("unknown":{"a":1})", true},
        {uR"("buttons":"many")", false},
        {uR"("buttons":{})", false},
        {uR"("cuff":"3")", false},
        {uR"("$parent":["missing"])", false},
        {uR"("$parent":[])", false},
        {uR"("$parent":["Sunday \"best\"","shirt","size"])", false},
        {uR"("$parent":[3])", false},
    };
    for (const auto& [member, complete] : cases) {
        SCOPED_TRACE(BvnPlatform::ToUtf8(member));
        Style shirt(nullptr, kShirt);
        EXPECT_EQ(ReadInto(shirt, u"{" + member + uR"(,"size":"42"})"), complete);
        EXPECT_EQ(GetOverriddenProperties(shirt), std::vector{kSize});
        EXPECT_EQ(shirt.GetParent(), nullptr);
    }
    // The text names the style itself as its parent, which is refused as a circle.
    EXPECT_FALSE(ReadInto(named, MakeStyleset(&named).Serialize(sheet)));
}

} // namespace
