/*
 * Checks how style properties are pooled, shared, inherited and loaded. WPROPERTY::From makes a
 * property from attributes, the bag adds it to the pool of its kind or finds an equal one there,
 * and uses are counted until Release gives them back. Loaded properties take another path: they
 * enter with a stored id, gain uses, are remapped to this system by RemapStyleInfo, and EndLoad
 * then drops those without a use. The second fixture repeats the load with whole styles, whose
 * fonts take open values from their ancestors.
 */
#include <QmkFnt/FontManager.h>
#include <control/Fonts.h>
#include <gmock/gmock.h>

#include "StyleListTest.h"

using enum PropertyKind;

namespace {

class Properties : public StyleListTest
{
protected:
    /// A font as a reader would bring it, with these Latin fields.
    WPROPERTY& LoadFont(int64_t id, int storedNumber, FontFields latin)
    {
        WPropertyPool& pool = m_bag.PoolOf(Font);
        // The size 777 is stored even when `latin` does not name it as defined.
        const TXT_FontInfo fonts{.latin = {storedNumber, 777, FONTSTYLE(0x40)}};
        // The pool owns the font from here on, so the reference is good only while the pool keeps
        // it. Loading adds no use: a font that no one uses is skipped by the remapping and dropped
        // at the end of the load.
        WPROPERTY& font = pool.Adopt(std::make_unique<WPROPFont>(fonts, WPROPFont::Defined{{{}, {}, latin}}));
        pool.AddLoaded(id, font);
        return font;
    }

    WPropertyBag m_bag;
};

TEST_F(Properties, EqualValuesAreSharedButOutlinesOnlyWhenTheyAreOneObject)
{
    // Called once per style, so the two records hold equal values in separate objects.
    const auto record = [] {
        TXT_Attributes given = WithSpaceBefore(7);
        given.SetUseTabs(true);
        given.SetCharFill(std::make_shared<WFillHandle>(Red(5)), nullptr);
        const PLM_OUTLINE pen = PLM_OUTLINE::MakeSolid(10, CLR_COLORSPEC::MakeRGB(1, 2, 3));
        given.SetCharOutline(std::make_shared<WOutlineHandle>(std::make_shared<WRefCountOutline>(pen)));
        return given;
    };
    const WParagraphTextStyle a = UsedStyle(record()), b = UsedStyle(record());
    for (PropertyKind kind : {Fill, Spacing, Tabs}) {
        EXPECT_EQ(PropertyIn(a, kind), PropertyIn(b, kind));
        // One use for each of the two styles.
        EXPECT_EQ(PropertyIn(a, kind)->GetUseCount(), 2);
    }
    // The pens are equal, but each record made its own outline object, and for outlines the object
    // decides.
    EXPECT_NE(PropertyIn(a, Outline), PropertyIn(b, Outline));
}

TEST_F(Properties, UndefinedValuesCountForSpacingButNotForFonts)
{
    // Changes a copy of the record and compares the properties made from both, without a pool.
    const auto stillEqual = [](PropertyKind kind, const TXT_Attributes& record, auto change) {
        TXT_Attributes changed = record;
        change(changed);
        return WPROPERTY::From(kind, record)->SameContentsAs(*WPROPERTY::From(kind, changed));
    };
    // The underline is set but not taken into use, so the font ignores it. The next line does the
    // reverse: the flag alone is enough to make a difference.
    EXPECT_TRUE(stillEqual(Font, WithSize(10), [](auto& r) { r.SetUnderline(kEnglish, UNDERLINE::Thin); }));
    EXPECT_FALSE(stillEqual(Font, WithSize(10), [](auto& r) { r.SetUseUnderline(kEnglish, true); }));
    EXPECT_FALSE(stillEqual(Font, WithSize(10), [](auto& r) { r.SetTypeSize(kEnglish, 11); }));
    // Spacing compares its values whether or not they are in use.
    EXPECT_FALSE(stillEqual(Spacing, WithSpaceBefore(7), [](auto& r) { r.SetAfterParaSpacing(1); }));
    EXPECT_TRUE(stillEqual(Bullet, {}, [](auto& r) { r.SetBulletFormat(1, u"(•)"); }));
    EXPECT_FALSE(stillEqual(Bullet, {}, [](auto& r) { r.SetBulletFirstCharIndent(8, 1); }));
    // Nothing is changed here, and still two fills made from empty records do not count as equal.
    EXPECT_FALSE(stillEqual(Fill, {}, [](auto&) {}));
}

TEST_F(Properties, AFontTakesWhatItLeavesOpenFromItsParentAndUsesOnlyTheRest)
{
    TXT_Attributes bold;
    bold.SetTypeNum(kEnglish, HostControl::TypeNumOf(u"Liberation Serif"));
    bold.SetWeight(kEnglish, 0x1000);
    bold.EnableFontInfoAttrs(true);
    WPROPERTY* parent = m_bag.Add(WPROPERTY::From(Font, bold));

    TXT_Attributes applied;
    // The child defines only its size. Font name and weight come from the parent, but the usage
    // flags checked below are the child's own.
    m_bag.AddWithParent(WPROPERTY::From(Font, WithSize(999)), parent)->ApplyToAttributes(applied);
    EXPECT_EQ(applied.GetFontName(kEnglish), u"Liberation Serif");
    EXPECT_EQ(applied.GetWeight(kEnglish), 0x1000u);
    EXPECT_EQ(applied.GetTypeSize(kEnglish), 999);
    EXPECT_EQ(applied.GetUsageFlags(), WithSize(999).GetUsageFlags());

    // The same font without a parent is now applied over the same record.
    WPROPERTY::From(Font, WithSize(999))->ApplyToAttributes(applied);
    EXPECT_EQ(applied.GetTypeSize(CharacterStyle::FarEast), 84667);
}

TEST_F(Properties, AFillWithoutAValidColourIsAppliedAsBlack)
{
    const WFillHandle invalid(PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeInvalid()));
    TXT_Attributes applied;
    WPROPFill(&invalid).ApplyToAttributes(applied);
    EXPECT_EQ(applied.GetCharFill()->GetPLMFill()->color, CLR_COLORSPEC::MakeRGB(0, 0, 0));
}

TEST_F(Properties, EqualChildrenOfDifferentParentsStayApartAndNoneOutlivesItsParent)
{
    const auto add = [&](int32_t space, WPROPERTY* parent) {
        return m_bag.AddWithParent(WPROPERTY::From(Spacing, WithSpaceBefore(space)), parent);
    };
    WPROPERTY* one = add(1, nullptr);
    WPROPERTY* two = add(2, nullptr);
    WPROPERTY* child = add(3, one);
    // The value 3 is already in the pool, but under another parent. Sharing it would let the child
    // inherit from the wrong one.
    EXPECT_NE(add(3, two), child);
    WPROPERTY* grandchild = add(4, child);
    // One use of its own, one through the child and one through the grandchild, since a use counts
    // for all ancestors.
    EXPECT_EQ(one->GetUseCount(), 3);

    // The child is still needed by the grandchild at this point, so the order of the two releases
    // does not matter to it.
    m_bag.Release(child);
    m_bag.Release(grandchild);
    // Five properties were added and one has gone. Releasing `one` then takes it out together with
    // its last descendant, which leaves `two` and its child.
    EXPECT_EQ(m_bag.PoolOf(Spacing).CountListed(), 4u);
    m_bag.Release(one);
    EXPECT_EQ(m_bag.PoolOf(Spacing).CountListed(), 2u);
}

TEST_F(Properties, ALoadRemapsEachUsedFontOnceAndChildrenFirst)
{
    WPROPERTY& parent = LoadFont(1, 501, FontFields::FromWord(0xFF));
    // Defines a weight but no type number, so its number has to come from the parent.
    WPROPERTY& child = LoadFont(2, 0, FontField::Weight);
    WPROPERTY& sizeOnly = LoadFont(3, 503, FontField::Size);
    LoadFont(4, 504, FontField::TypeNum);
    child.SetParent(&parent);
    // Using the child uses its parent too. The fourth font gets no use and is therefore not asked
    // about.
    m_bag.AddUse(&child);
    m_bag.AddUse(&sizeOnly);

    std::vector<int> asked;
    // The first argument given to RemapStyleInfo comes back as the second parameter here, which is
    // how the list is reached without a capture.
    const auto toSerif = [](FONTREMAPDATA* font, void* asked) {
        static_cast<std::vector<int>*>(asked)->push_back(font->typeNum);
        font->typeNum = HostControl::TypeNumOf(u"Liberation Serif");
        font->result = 1;
        return 1;
    };
    EXPECT_TRUE(m_bag.RemapStyleInfo(&asked, toSerif, nullptr, nullptr));
    // The child goes first, with the 501 that it takes from its parent; after the parent's turn
    // that number would already be replaced. The third font defines only a size and has no number
    // to ask about.
    EXPECT_THAT(asked, testing::ElementsAre(501, 501));
    EXPECT_EQ(parent.GetRemapResult(), 1u);

    const WPROPFont& font = WPROPFont::Cast(parent);
    EXPECT_TRUE(font.IsComplete());
    EXPECT_TRUE(NVKIsFarEastFont(font.GetFontInfo().farEast.typeNum));
    EXPECT_TRUE(NVKIsRTLFont(font.GetFontInfo().rtl.typeNum));
    // The remapping also fills the other scripts, and their size is taken over from the Latin one.
    EXPECT_EQ(font.GetFontInfo().farEast.typeSize, 777);
}

TEST_F(Properties, ARefusedFillStopsTheRemappingUntilItIsTriedAgain)
{
    const WFillHandle stored = Red(1);
    const auto& fill = WPROPFill::Cast(*m_bag.AddUse(std::make_unique<WPROPFill>(&stored)));
    // A return of 0 refuses the fill and makes the whole remapping report false.
    const auto refuse = [](void**, void*) { return 0; };
    const auto brighten = [](void** handle, void*) {
        *handle = new WFillHandle(Red(RedOf(static_cast<WFillHandle*>(*handle)) + 1));
        return 1;
    };
    EXPECT_FALSE(m_bag.RemapStyleInfo(nullptr, nullptr, refuse, nullptr));
    // The first pass brightens the fill from 1 to 2. The second finds it already remapped, or the
    // result would be 3.
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_TRUE(m_bag.RemapStyleInfo(nullptr, nullptr, brighten, nullptr));
    EXPECT_EQ(RedOf(fill.GetFill()), 2);
}

TEST_F(Properties, TheEndOfALoadTakesWhatIsUnusedOutOfThePool)
{
    WPROPERTY& parent = LoadFont(1, 501, FontField::TypeNum);
    WPROPERTY& child = LoadFont(2, 502, FontField::TypeNum);
    WPROPERTY& kept = LoadFont(3, 503, FontField::TypeNum);
    child.SetParent(&parent);
    m_bag.AddUse(&child);
    // Adds a second use and gives it back at once; the child is still held by the first.
    m_bag.Release(m_bag.Add(&child));
    m_bag.Release(&child);
    m_bag.Add(&kept);
    // Nothing uses the parent or the child any more, but loaded properties stay listed until the
    // load ends.
    EXPECT_EQ(m_bag.PoolOf(Font).CountListed(), 3u);

    m_bag.EndLoad();
    EXPECT_EQ(m_bag.PoolOf(Font).CountListed(), 1u);
    // The font itself is kept for its use, but its stored id no longer finds it.
    EXPECT_EQ(m_bag.PoolOf(Font).FindLoaded(3), nullptr);
    EXPECT_EQ(kept.GetUseCount(), 1);
}

// Builds styles with fonts of their own and lets them take over or share properties as at the end
// of a load.
class LoadedStyles : public StyleListTest
{
protected:
    static constexpr FontFields kAll = FontFields::FromWord(0xFF);

    /// A style as a reader would bring it, with one font.
    WInnerStyle& Load(WInnerStyle* parent, const TXT_FontInfo& fonts, FontFields latin, FontFields farEast = {})
    {
        // The list creates the style and returns a pointer, so only a reference is passed on.
        WInnerStyle& style = *m_list.CreateInnerStyleOfType(StyleType::ArtisticText);
        style.SetParent(parent);
        auto font = std::make_unique<WPROPFont>(fonts, WPROPFont::Defined{{{}, farEast, latin}});
        // The use added here is the one that the style holds.
        style.SetProperty(Font, m_list.GetPropertyBag().AddUse(std::move(font)));
        return style;
    }

    // The style must have a font of its own, since the property is dereferenced without a check.
    static const WPROPFont& FontOf(const WInnerStyle& style) { return WPROPFont::Cast(*style.GetOwnProperty(Font)); }
};

TEST_F(LoadedStyles, AFullLatinFontStillTakesTheOtherScriptsOfItsAncestors)
{
    WInnerStyle& parent = Load(nullptr, {.farEast = {502, 20, FONTSTYLE()}}, {}, kAll);
    // All Latin fields are defined, so only the Far East ones are open. The search must not stop
    // at the full Latin part, or 502 would be missed.
    WInnerStyle& style = Load(&parent, {.latin = {501, 10, FONTSTYLE()}}, kAll);

    style.TakePropertiesUpToNamedAncestor();
    EXPECT_EQ(FontOf(style).GetFontInfo().latin.typeNum, 501);
    EXPECT_EQ(FontOf(style).GetFontInfo().farEast.typeNum, 502);
}

TEST_F(LoadedStyles, OnlyAFontThatLeavesLatinValuesOpenLeansOnTheDefault)
{
    // A stored number may happen to be that of an East-Asian font of this system.
    const TXT_FontInfo fonts{.farEast = {NVKGetDefaultFarEastFontNum(), 10, FONTSTYLE()}};
    WInnerStyle& standard = Load(nullptr, fonts, kAll, kAll);
    standard.SetDefault(true);
    WInnerStyle& open = Load(&standard, fonts, FontField::Size);
    // The style in between defines every Latin field. It closes what the size-only font leaves
    // open before the search reaches the default, so no parent is needed.
    WInnerStyle& completed = Load(&Load(&standard, fonts, kAll), fonts, FontField::Size);

    open.TakePropertiesUpToNamedAncestor();
    completed.TakePropertiesUpToNamedAncestor();
    // Here the default is the direct ancestor and Latin values are still open, so the link to it
    // remains.
    EXPECT_EQ(FontOf(open).GetParent(), &FontOf(standard));
    EXPECT_EQ(FontOf(completed).GetParent(), nullptr);
}

TEST_F(LoadedStyles, EqualPropertiesBecomeOneWhenTheLoadEnds)
{
    const TXT_FontInfo fonts{.latin = {501, 10, FONTSTYLE()}};
    WInnerStyle& a = Load(nullptr, fonts, kAll);
    WInnerStyle& b = Load(nullptr, fonts, kAll);

    // Each style came with a font object of its own. Both must be shared again before EndLoad,
    // which drops what is no longer used.
    a.ReshareProperties();
    b.ReshareProperties();
    m_list.GetPropertyBag().EndLoad();
    EXPECT_EQ(&FontOf(a), &FontOf(b));
    // One use for each style, with none left over from loading.
    EXPECT_EQ(FontOf(a).GetUseCount(), 2);
}

} // namespace
