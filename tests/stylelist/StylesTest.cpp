/*
 * Exercises the style list, its handles and inner styles, the text cache and the conversion of old
 * bullet indents. A handle such as WParagraphTextStyle points to an inner style, which holds only
 * its own properties and takes the rest from its parent; GetTextAttributes gives the combined
 * record. Adding and deleting handles moves use counts on the inner styles, and tree duplicates
 * let the list go back to an earlier state. Most tests therefore look at both sides: the
 * properties a style holds itself and the values that its record shows.
 */
#include <QmkTxt/DuplicationContext.h>
#include <QmkTxt/StyleDefaults.h>
#include <control/Fonts.h>
#include <control/UserSettings.h>
#include <gmock/gmock.h>

#include <map>

#include "StyleListTest.h"
#include "stylelist/ConvertedProps.h"
#include "stylelist/TextCache.h"
#include "support/TextTest.h"

using enum PropertyKind;

namespace {

using StyleList = StyleListTest;

// The use flags decide which attributes a style takes from a record, so they are switched on here.
// A test can then set plain values and expect them to arrive.
TXT_Attributes WithEverything()
{
    TXT_Attributes record;
    GetDefaultParagraphTextAttribs(record, true);
    record.EnableAllStyleAttrs(true);
    record.SetUseLevelListStyle(true);
    record.SetUseDirection(true);
    return record;
}

/// A whole duplication context, whose style side keeps every style in its list.
struct StyleDuplication : QmkSty::DuplicationContextImpl, BvnUtl::DuplicationContextImpl, BvnFOM::DuplicationContextImpl
{
    explicit StyleDuplication(WStyleList* list = nullptr) : QmkSty::DuplicationContextImpl(list, nullptr) {}
    bool IsDeepCopy() const override { return true; }
};

using EngineStyleList = TextTest;

TEST_F(EngineStyleList, FindsItsDefaultsUnderBothClassNames)
{
    const WStyleList& list = *QmkTxt::Text::GetStyleList(m_info);
    const struct
    {
        const char16_t *handleClass, *innerClass, *name;
    } defaults[] = {
        {u"WParagraphTextStyle", u"WInnerParagraphTextStyle", u"Default Paragraph Text"},
        {u"WArtisticTextStyle", u"WInnerArtisticTextStyle", u"Default Artistic Text"},
        {u"WGraphicStyle", u"WInnerGraphicStyle", u"Default Graphic"},
    };
    for (const auto& [handleClass, innerClass, name] : defaults) {
        const WStyle* style = list.GetDefaultStyle(handleClass);
        ASSERT_NE(style, nullptr);
        // Both keys must lead to the same handle, not merely to equal ones.
        EXPECT_EQ(list.GetDefaultStyle(innerClass), style);
        EXPECT_EQ(style->GetName(), name);
    }
    EXPECT_EQ(list.GetDefaultStyle(u"WParagraphTextStyle")->GetTextAttributes()->GetTypeSize(kEnglish), 42333);
    EXPECT_EQ(list.GetDefaultStyle(u"WArtisticTextStyle")->GetTextAttributes()->GetTypeSize(kEnglish), 84667);
}

TEST_F(StyleList, AStyleGoesWithItsLastUseAndGivesItsParentsBack)
{
    const int parentUses = DefaultStyle().GetInnerStyle()->GetUseCount();
    WParagraphTextStyle style = UsedStyle(WithJustify(TXT_Justify::Right));
    m_list.Add(&style);
    // UsedStyle and Add each count a use, and each use of the child counts on its parent too.
    EXPECT_EQ(DefaultStyle().GetInnerStyle()->GetUseCount(), parentUses + 2);

    m_list.Delete(&style);
    // The first Delete only lowers the count, so the style is still listed; the second takes the
    // last use and removes it.
    EXPECT_EQ(m_list.GetInnerStyles().size(), 4u);
    m_list.Delete(&style);
    EXPECT_EQ(m_list.GetInnerStyles().size(), 3u);
    EXPECT_EQ(DefaultStyle().GetInnerStyle()->GetUseCount(), parentUses);
}

TEST_F(StyleList, ADeletedDefaultIsNoLongerTheParentOfNewStyles)
{
    m_list.Delete(&DefaultStyle());
    EXPECT_EQ(m_list.GetDefaultStyle(u"WInnerParagraphTextStyle"), nullptr);
    // With the default gone, a new paragraph style has no parent at all, so code that walks up the
    // parents must allow for null.
    EXPECT_EQ(UsedStyle({}).GetParentInnerStyle(), nullptr);
}

TEST_F(StyleList, AFormerDefaultIsFoundUnderNoKey)
{
    using Removal = void (*)(WStyleList&, WStyle&);
    // Three ways for a default to go: its last use is deleted, it is taken out of the defaults, or
    // it is deleted while a snapshot exists.
    const Removal removals[] = {
        [](WStyleList& list, WStyle& style) { list.Delete(&style); },
        [](WStyleList& list, WStyle& style) { list.RemoveDefaultStyle(&style); },
        [](WStyleList& list, WStyle& style) {
            WTreeDuplicate* snapshot = list.CreateTreeDuplicate(true);
            list.Delete(&style);
            // The snapshot keeps the deleted style reachable under its key; only deleting the
            // snapshot clears it.
            EXPECT_EQ(list.GetDefaultStyle(u"Favourite"), &style);
            list.DeleteTreeDuplicate(snapshot, true);
        },
    };
    for (const Removal remove : removals) {
        // Declared before the list, so that the handle is destroyed after it. The list hands back
        // the address of this very handle.
        WGraphicStyle unnamed;
        WStyleList list;
        unnamed = WGraphicStyle(&list, nullptr, nullptr);
        list.Add(&unnamed);
        list.MakeDefaultStyle(&unnamed);
        list.MakeDefaultStyle(u"Favourite", &unnamed);

        remove(list, unnamed);
        // One removal must clear the custom key and both class names, whichever of them the style
        // was registered under.
        for (const char16_t* key : {u"Favourite", u"WGraphicStyle", u"WInnerGraphicStyle"})
            EXPECT_EQ(list.GetDefaultStyle(key), nullptr);
    }
}

TEST_F(StyleList, ANewNamedStyleTakesTheOwnValuesOfItsBaseAndHangsBelowTheDefault)
{
    const WStyle& named = NamedStyle(u"Right", WithJustify(TXT_Justify::Right));
    const TXT_Attributes space = WithSpaceBefore(7);
    // Its parent is the named style, so it shows the justification but holds only the spacing.
    const WParagraphTextStyle unnamed(named, &space);

    const struct
    {
        const WStyle& base;
        PropertyKinds held;
    } cases[] = {{DefaultStyle(), {}}, {named, Justify}, {unnamed, Spacing}};
    // The new style copies what its base holds itself, not what the base inherits. From the
    // unnamed base it takes the spacing of 7 but not the justification of "Right", since it hangs
    // directly below the default.
    for (const auto& [base, held] : cases) {
        const WParagraphTextStyle style(base, u"New");
        EXPECT_EQ(style.GetParentInnerStyle(), DefaultStyle().GetInnerStyle());
        EXPECT_EQ(style.GetAvailableProperties(), held);
        EXPECT_TRUE(style.IsUserDefined());
    }
}

TEST_F(StyleList, SelectingAStyleReachesItsParentButNoFurther)
{
    const WStyle& named = NamedStyle(u"Right", WithJustify(TXT_Justify::Right));
    const TXT_Attributes space = WithSpaceBefore(7);
    const WParagraphTextStyle unnamed(named, &space);
    m_list.Add(&unnamed);
    m_list.SelectStyle(&unnamed);
    // The two are the unnamed style and its parent "Right"; the default above them stays
    // unselected.
    EXPECT_EQ(m_list.NumberOfSelectedStyles(), 2);
    // Selecting reaches the properties of the parent as well, not just the style itself.
    EXPECT_TRUE(PropertyIn(named, Justify)->IsSelected());
    EXPECT_FALSE(DefaultStyle().IsSelected());
}

TEST_F(StyleList, AHandleFitsAnInnerStyleOfItsOwnTypeOrOfARicherOne)
{
    // Neither value has an inner style to create, so the list answers null and the caller has to
    // check.
    for (const StyleType unknown : {StyleType::Plain, static_cast<StyleType>(4)})
        EXPECT_EQ(m_list.CreateInnerStyleOfType(unknown), nullptr);

    const struct
    {
        StyleType type;
        std::u16string_view handleClass;
        bool text;
    } types[] = {
        {StyleType::Graphic, u"WGraphicStyle", false},
        {StyleType::ArtisticText, u"WArtisticTextStyle", true},
        {StyleType::ParagraphText, u"WParagraphTextStyle", true},
    };
    std::map<StyleType, WInnerStyle*> inner;
    for (const auto& [type, handleClass, text] : types) {
        // These raw pointers stay usable after the handle of each round is destroyed, and the
        // second loop relies on that.
        inner[type] = m_list.CreateInnerStyleOfType(type);
        const std::unique_ptr<WStyle> handle = WStyleList::CreateStyleForInnerStyle(inner[type]);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->getClassName(), handleClass);
        EXPECT_EQ(STY2IsTextStyle(handle.get()), text);
        // Making a handle does not count a use; that is left to Add.
        EXPECT_EQ(inner[type]->GetUseCount(), 0);
    }

    const struct
    {
        // The inner style must offer at least what the handle's type expects. A paragraph inner
        // style serves any of the tried handles, while an artistic handle over a graphic inner
        // style lacks its text.
        StyleType handleType, innerType;
        bool valid;
    } pairs[] = {
        {StyleType::Graphic, StyleType::ParagraphText, true},
        {StyleType::ArtisticText, StyleType::ParagraphText, true},
        {StyleType::ArtisticText, StyleType::Graphic, false},
        {StyleType::ParagraphText, StyleType::ArtisticText, false},
    };
    for (const auto& [handleType, innerType, valid] : pairs) {
        const std::unique_ptr<WStyle> handle = WStyleList::CreateStyleForInnerStyle(inner[handleType]);
        // SetInnerStyle accepts a mismatched type without complaint, so IsValidStyle is what tells
        // the pairs apart.
        handle->SetInnerStyle(inner[innerType]);
        EXPECT_EQ(m_list.IsValidStyle(handle.get()), valid) << int(handleType) << " over " << int(innerType);
    }
    EXPECT_EQ(WStyleList::CreateStyleForInnerStyle(nullptr), nullptr);
    EXPECT_FALSE(m_list.IsValidStyle(nullptr));
}

TEST_F(StyleList, DeletedPropertiesShowNoLongerUnlessTheStyleIsADefault)
{
    WStyle& named = NamedStyle(u"Small", WithSize(10));
    const TXT_Attributes centred = WithJustify(TXT_Justify::Centre);
    const WParagraphTextStyle child(named, &centred);
    // Reading the record first matters: the value of 10 must not be served again once the parent's
    // properties are deleted.
    EXPECT_EQ(child.GetTextAttributes()->GetTypeSize(kEnglish), 10);

    named.DeleteProperties();
    // On a default the call has no effect, so the size still falls back to 42333.
    DefaultStyle().DeleteProperties();
    EXPECT_EQ(child.GetTextAttributes()->GetTypeSize(kEnglish), 42333);
}

TEST_F(StyleList, ADerivedStyleHoldsOnlyWhatDiffers)
{
    TXT_Attributes look = WithSize(5000);
    look.Merge(WithJustify(TXT_Justify::Right), nullptr);
    const WStyle& named = NamedStyle(u"Heading", look);

    const TXT_Attributes centred = WithJustify(TXT_Justify::Centre);
    const WParagraphTextStyle child(named, &centred);
    // The single bit 8 is Justify, the only kind in which the child differs from its parent.
    EXPECT_EQ(child.GetAvailableProperties().ToWord(), 8u);
    // An unnamed style answers with the name of its named parent.
    EXPECT_EQ(child.GetName(), u"Heading");
    // The default is the grandparent here, so IsParentOf looks further than one step up.
    EXPECT_TRUE(DefaultStyle().IsParentOf(&child));
    const TXT_Attributes* record = child.GetTextAttributes();
    EXPECT_EQ(record->GetTypeSize(kEnglish), 5000);
    EXPECT_EQ(record->GetFontName(kEnglish), u"Arial");
    // The record shows inherited values, but its use flags tell what the style itself defines: the
    // size is 5000, yet not flagged. Direction is flagged beside Justify although the style does
    // not hold it.
    EXPECT_FALSE(record->UseTypeSize(kEnglish));
    EXPECT_EQ(record->GetParagraphUseFlags(), ParagraphUseFlags({ParagraphUse::Justify, ParagraphUse::Direction}));

    const TXT_Attributes same = WithJustify(TXT_Justify::Right);
    // Nothing differs from the parent, so no new inner style is made and the handle shares the
    // parent's.
    EXPECT_EQ(WParagraphTextStyle(named, &same).GetInnerStyle(), named.GetInnerStyle());
}

TEST_F(StyleList, StylesAreMergedAndSubtracted)
{
    TXT_Attributes both = WithSpaceBefore(7);
    both.Merge(WithJustify(TXT_Justify::Right), nullptr);
    const WParagraphTextStyle a = UsedStyle(both);
    const WParagraphTextStyle b = UsedStyle(WithJustify(TXT_Justify::Centre));

    // With the third argument true, the first style wins where both define a value.
    EXPECT_EQ(WParagraphTextStyle(a, b, true).GetTextAttributes()->GetJustify(), TXT_Justify::Right);
    // Without it the second style wins: Centre comes from b, and the spacing of 7, which b lacks,
    // stays from a.
    const TXT_Attributes* difference = WParagraphTextStyle(a, b).GetTextAttributes();
    EXPECT_EQ(difference->GetJustify(), TXT_Justify::Centre);
    EXPECT_EQ(difference->GetBeforeParaSpacing(), 7);
    // Laying a over b changes everything that b holds, so the result equals a and shares its inner
    // style.
    EXPECT_EQ(WParagraphTextStyle(b, a).GetInnerStyle(), a.GetInnerStyle());
}

TEST_F(StyleList, ATextStyleGivesBackEveryKindThatItHoldsButNoLigatures)
{
    TXT_Attributes given = WithEverything();
    given.SetCharFill(std::make_shared<WFillHandle>(Red(9)), nullptr);
    given.SetSpacing({1, 2, 3, 4, 5, 6, 7, 8, 9, TXT_SpacingMethod::Absolute});
    given.SetIndents({11, 12, 13, 14});
    given.SetDropCap({true, true, 4, 15});
    given.SetHyphenate({true, false, true, 5, 4, 3, 16});
    given.SetTabs({1, 2, CGlbChar(U'-'), {{{true, TXT_TabAlign::Decimal, 17}}}});
    given.SetBulletFirstCharIndent(3, 18);
    given.SetRTL(true);
    given.SetJustify(TXT_Justify::Right);
    given.SetOpenTypeFeature(Styles::OpenType::liga, 1, true);

    const WParagraphTextStyle style = UsedStyle(given);
    // 4095 has the lowest twelve bits set, one for each kind that a paragraph style can hold here.
    EXPECT_EQ(style.GetAvailableProperties().ToWord(), 4095u);
    // From the same record an artistic style takes seven kinds: 2143 is 2048 + 64 + 16 + 8 + 4 + 2
    // + 1.
    EXPECT_EQ(WArtisticTextStyle(&m_list, &given).GetAvailableProperties().ToWord(), 2143u);

    const TXT_Attributes& back = *style.GetTextAttributes();
    EXPECT_EQ(RedOf(back.GetCharFill()), 9);
    EXPECT_EQ(back.GetFontInfo(), given.GetFontInfo());
    EXPECT_EQ(back.GetSpacing(), given.GetSpacing());
    EXPECT_EQ(back.GetIndents(), given.GetIndents());
    EXPECT_EQ(back.GetDropCap(), given.GetDropCap());
    EXPECT_EQ(back.GetHyphenate(), given.GetHyphenate());
    EXPECT_EQ(back.GetTabs(), given.GetTabs());
    EXPECT_EQ(back.GetUnderlines(), given.GetUnderlines());
    EXPECT_EQ(back.GetBulletFirstCharIndent(3), 18);
    EXPECT_TRUE(back.GetRTL());
    EXPECT_EQ(back.GetJustify(), TXT_Justify::Right);
    // The ligature feature was given as 1 and enabled, but a style does not keep it, so the record
    // reads 0.
    EXPECT_EQ(back.GetOpenTypeFeature(Styles::OpenType::liga), 0);
}

TEST_F(StyleList, AChangeKeepsWhatTheStyleDefinedBefore)
{
    TXT_Attributes first = WithSpaceBefore(7);
    first.SetTabs({1, 0, CGlbChar(U'.'), {{{false, TXT_TabAlign::Left, 100}}}});
    first.SetUseTabs(true);
    WParagraphTextStyle style = UsedStyle(first);

    TXT_Attributes second;
    second.SetAfterParaSpacing(8);
    second.SetTabs({0, 3, CGlbChar(U'-')});
    // Only the leaders of the tabs are flagged, not the tab stops. The record's other values are
    // unset and must not overwrite anything.
    second.SetParagraphUseFlags({ParagraphUse::AfterParaSpacing, ParagraphUse::Leaders}, true);
    style.ModifyProperties(second);

    const TXT_Attributes& record = *style.GetTextAttributes();
    EXPECT_EQ(record.GetBeforeParaSpacing(), 7);
    EXPECT_EQ(record.GetAfterParaSpacing(), 8);
    // The merge goes below the level of a property: 3 and the dash are new, while the leading 1
    // and the stop at 100 remain from the first record.
    EXPECT_EQ(record.GetTabs(), (TXT_Tabs{1, 3, CGlbChar(U'-'), {{{false, TXT_TabAlign::Left, 100}}}}));
    // A changed property must still hang below the default's, or values it does not define would
    // no longer be inherited.
    EXPECT_EQ(PropertyIn(style, Spacing)->GetParent(), PropertyIn(DefaultStyle(), Spacing));
}

TEST_F(StyleList, UndoingASnapshotShowsTheOldValuesEvenAfterAStyleHasGone)
{
    TXT_Attributes before = WithSpaceBefore(7);
    before.SetCharFill(std::make_shared<WFillHandle>(Red(1)), nullptr);
    WStyle& named = NamedStyle(u"Body", before);
    WParagraphTextStyle passing = UsedStyle(WithSize(10));
    WTreeDuplicate* snapshot = m_list.CreateTreeDuplicate(false);

    const WFillHandle fill = Red(2);
    named.ModifyProperties(WithSpaceBefore(8));
    named.ModifyProperties(&fill, nullptr);
    m_list.Delete(&passing);
    // This read also builds a record with the new fill, which the undo must not leave in place.
    EXPECT_EQ(RedOf(named.GetTextAttributes()->GetCharFill()), 2);

    ASSERT_TRUE(m_list.UndoTreeDuplicate(snapshot));
    // The style is looked up by name again instead of going through the handle from before the
    // undo.
    const TXT_Attributes* record = m_list.GetStyle(u"Body")->GetTextAttributes();
    EXPECT_EQ(RedOf(record->GetCharFill()), 1);
    EXPECT_EQ(record->GetBeforeParaSpacing(), 7);
    EXPECT_TRUE(m_list.DeleteTreeDuplicate(snapshot, false));
    // A snapshot that has been deleted is refused, not applied again.
    EXPECT_FALSE(m_list.UndoTreeDuplicate(snapshot));
}

TEST_F(StyleList, UndoingASnapshotGivesANameBackToItsStyle)
{
    WStyle& handle = NamedStyle(u"Body", WithSize(10));
    WInnerStyle* original = handle.GetInnerStyle();
    WTreeDuplicate* snapshot = m_list.CreateTreeDuplicate(true);

    WParagraphTextStyle usurper = UsedStyle(WithSize(20));
    usurper.SetName(u"Body");
    m_list.Delete(&handle);
    // The handle now points to the usurper, so undoing has to put back the pointer as well as the
    // name.
    handle.SetInnerStyle(usurper.GetInnerStyle());
    const int usesBefore = original->GetUseCount();

    ASSERT_TRUE(m_list.UndoTreeDuplicate(snapshot));
    EXPECT_EQ(m_list.GetStyle(u"Body")->GetInnerStyle(), original);
    // The usurper came after the snapshot, so the undo takes away its uses.
    EXPECT_EQ(usurper.GetInnerStyle()->GetUseCount(), 0);
    m_list.DeleteTreeDuplicate(snapshot, true);
    // The use that Delete took is given back, and deleting the snapshot leaves it in place.
    EXPECT_EQ(original->GetUseCount(), usesBefore + 1);
}

TEST_F(StyleList, TheCacheServesMoreStylesThanItHasEntries)
{
    std::vector<WParagraphTextStyle> styles;
    // Each size is 100 plus the index, so a record served for the wrong style shows at once.
    for (int size = 100; size < 125; ++size)
        styles.push_back(UsedStyle(WithSize(size)));
    for (int round = 0; round < 3; ++round) {
        // The strides of 1, 2 and 3 ask in different orders, so that hits and replacements mix.
        for (int i = 0; i < 25; i += round + 1)
            ASSERT_EQ(styles[i].GetTextAttributes()->GetTypeSize(kEnglish), 100 + i);
    }
}

TEST_F(StyleList, TheCacheGivesUpTheEntryAskedForLeastWhileTwoAskedInTurnStay)
{
    std::vector<std::unique_ptr<WInnerStyle>> styles;
    // One style more than the cache has entries, so that the last one must push another out.
    for (size_t i = 0; i <= WTextCache::kEntryCount; ++i)
        styles.push_back(std::make_unique<WInnerStyle>(StyleType::ParagraphText, nullptr));
    WTextCache cache;
    // A lookup never fills the cache by itself; after a miss the caller has to replace an entry.
    const auto ask = [&](size_t i) {
        if (!cache.FindEntry(*styles[i]))
            cache.ReplaceEntry(*styles[i]);
    };
    // Every miss wears down all entries, so the first style has fallen lowest, and the second lower than the last.
    for (size_t i = 0; i < WTextCache::kEntryCount; ++i)
        ask(i);
    const size_t last = WTextCache::kEntryCount - 1;
    // Asking for these two in turn lifts both above the second style, which becomes the one to
    // give up.
    for (int round = 0; round < 3; ++round) {
        ask(0);
        ask(last);
    }
    ask(WTextCache::kEntryCount);

    EXPECT_EQ(cache.FindEntry(*styles[1]), nullptr);
    for (const size_t kept : {size_t{0}, last, WTextCache::kEntryCount})
        EXPECT_NE(cache.FindEntry(*styles[kept]), nullptr) << kept;
}

TEST_F(StyleList, AStyleIsCopiedIntoAnotherOnlyAsFarAsBothTypesGo)
{
    using enum StyleType;
    const WParagraphTextStyle source = UsedStyle(WithJustify(TXT_Justify::Right));
    source.GetInnerStyle()->ModifyProperties(std::make_unique<WFillHandle>(Red(4)).get(), nullptr);
    const struct
    {
        // The result and the kinds taken are separate matters. Graphic from Plain succeeds and
        // takes nothing, whereas a text style from Plain is refused. From a paragraph style,
        // Graphic takes the fill but leaves the justification.
        StyleType into, from;
        bool copied;
        PropertyKinds taken;
    } cases[] = {
        {Plain, ParagraphText, false, {}},
        {ArtisticText, Plain, false, {}},
        {ParagraphText, Plain, false, {}},
        {Graphic, Plain, true, {}},
        {Graphic, ParagraphText, true, {Fill}},
        {ArtisticText, ParagraphText, true, {Fill, Justify}},
    };
    for (const auto& [into, from, copied, taken] : cases) {
        WInnerStyle destination(into, &m_list);
        const WInnerStyle plain(Plain, &m_list);
        const WInnerStyle& origin = from == Plain ? plain : *source.GetInnerStyle();
        EXPECT_EQ(CopyInnerStyleByType(destination, origin), copied) << int(into) << int(from);
        EXPECT_EQ(destination.GetAvailableProperties(), taken) << int(into) << int(from);
    }
}

TEST_F(StyleList, ADuplicatedHandleSharesItsInnerStyleAndCountsAUse)
{
    StyleDuplication context(&m_list);
    const WStyle plain;
    // A handle without an inner style gives null, the same as a null handle.
    EXPECT_EQ(context.DuplicateStyleHandle(&plain), nullptr);
    EXPECT_EQ(context.DuplicateStyleHandle(nullptr), nullptr);

    WParagraphTextStyle source = UsedStyle(WithSize(10));
    const int uses = source.GetInnerStyle()->GetUseCount();
    const std::unique_ptr<WStyle> copy(context.DuplicateStyleHandle(&source));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getClassName(), WParagraphTextStyle::kClassName);
    EXPECT_EQ(copy->GetInnerStyle(), source.GetInnerStyle());
    EXPECT_EQ(source.GetInnerStyle()->GetUseCount(), uses + 1);
    // Gives back the use that duplicating counted; the memory of the handle still belongs to the
    // unique_ptr.
    m_list.Delete(copy.get());
}

TEST_F(StyleList, AStyleKeepsItsDirectionWhenItDropsWhatItSharesWithItsParent)
{
    TXT_Attributes rightToLeft = WithSize(10);
    rightToLeft.SetRTL(true);
    rightToLeft.SetUseDirection(true);
    const WParagraphTextStyle parent = UsedStyle(rightToLeft);
    WInnerStyle child(StyleType::ParagraphText, &m_list);
    child.SetParent(parent.GetInnerStyle());
    // The child now holds the same properties as its parent, so dropping the shared ones could
    // empty it.
    child.SharePropertiesOf(*parent.GetInnerStyle());

    child.DropPropertiesSharedWithParent();
    // The size goes because the parent supplies it, but the direction stays even though the parent
    // has the same one.
    EXPECT_EQ(child.GetAvailableProperties(), PropertyKinds({Direction}));
}

TEST_F(StyleList, NamedStylesAreCopiedIntoAnotherListWithTheirAncestors)
{
    struct Context : StyleDuplication
    {
        void MapStyles(const WInnerStyle* source, WInnerStyle* copy) override { styles[source] = copy; }
        // An unmapped source yields null, because operator[] inserts an empty entry. That
        // insertion is why the maps are mutable in a const method.
        WInnerStyle* FindMappedStyle(const WInnerStyle* source) const override { return styles[source]; }
        void MapStyleProperties(const WPROPERTY* source, WPROPERTY* copy) override { properties[source] = copy; }
        WPROPERTY* FindMappedStyleProperty(const WPROPERTY* source) const override { return properties[source]; }

        mutable std::map<const WInnerStyle*, WInnerStyle*> styles;
        mutable std::map<const WPROPERTY*, WPROPERTY*> properties;
    } context;
    const WStyle& source = NamedStyle(u"Small", WithSize(10));
    WStyleList other;
    other.Duplicate(m_list, context);

    const WStyle* copy = other.GetStyle(u"Small");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqualTo(&source));
    EXPECT_NE(PropertyIn(*copy, Font), PropertyIn(source, Font));
    // The copied property must hang below the copied ancestor in the new list; a link to the
    // source's ancestor would tie the two lists together.
    EXPECT_EQ(PropertyIn(*copy, Font)->GetParent(), copy->GetParentInnerStyle()->GetOwnProperty(Font));
    EXPECT_EQ(copy->GetTextAttributes()->GetFontInfo(), source.GetTextAttributes()->GetFontInfo());
}

TEST_F(StyleList, AStyleMovedBelowItsNamedAncestorTakesAlongWhatTheUnnamedOnesGave)
{
    const WStyle& named = NamedStyle(u"Right", WithJustify(TXT_Justify::Right));
    TXT_Attributes between = WithSpaceBefore(7);
    between.SetCharFill(std::make_shared<WFillHandle>(Red(3)), nullptr);
    const WParagraphTextStyle middle = UsedStyle(between);
    TXT_Attributes own;
    own.SetAfterParaSpacing(8);
    own.SetUseAfterParaSpacing(true);
    const WParagraphTextStyle leaf = UsedStyle(own);
    // The chain is now leaf, middle, "Right", with middle as the unnamed link that is about to be
    // skipped.
    middle.GetInnerStyle()->SetParent(named.GetInnerStyle());
    leaf.GetInnerStyle()->SetParent(middle.GetInnerStyle());

    leaf.GetInnerStyle()->ConnectToNamedParent();
    EXPECT_EQ(leaf.GetParentInnerStyle(), named.GetInnerStyle());
    // The leaf takes the fill from middle and joins middle's 7 before to its own 8 after. Justify
    // is not copied, since "Right" still supplies it as the parent.
    EXPECT_EQ(leaf.GetAvailableProperties(), PropertyKinds({Fill, Spacing}));
    const TXT_Attributes& record = *leaf.GetTextAttributes();
    EXPECT_EQ(record.GetBeforeParaSpacing(), 7);
    EXPECT_EQ(record.GetAfterParaSpacing(), 8);
    EXPECT_EQ(RedOf(record.GetCharFill()), 3);
}

TEST_F(StyleList, BulletIndentsAreWrittenInTheOldModelAndReadBack)
{
    TXT_Attributes given = WithEverything();
    SetBulletWithGap(given);
    WParagraphTextStyle style = UsedStyle(given);
    WInnerStyle& inner = *style.GetInnerStyle();
    // Fetches the property anew on each call, because a conversion may give the style another one.
    const auto indents = [&] { return WPROPIndents::Cast(*inner.GetOwnProperty(Indents)).GetValue(); };
    const int32_t bulletWidth = style.GetTextAttributes()->GetBulletCharWidth(0, true);
    ASSERT_GT(bulletWidth, 0);

    ConvertedProps written(m_list.GetPropertyBag());
    inner.AdjustDependentStylesBeforeWriting(4, written);
    const TXT_Indents old = indents();
    // The old model counts the bullet into the text indent: 500, the bullet's width and the gap of
    // 200 make bulletWidth + 700, and the 500 moves to the first field.
    EXPECT_EQ(old, (TXT_Indents{500, 0, bulletWidth + 700, 0}));
    // Needs the same ConvertedProps that the adjustment filled, as it holds what has to be put
    // back.
    inner.RestoreDependentStylesAfterWriting(written);
    EXPECT_EQ(indents(), given.GetIndents());

    given.SetIndents(old);
    // Cleared first, so that the 200 found below can only come from the conversion.
    given.SetBulletFirstCharIndent(0, 0);
    style.ModifyProperties(given);
    ConvertedProps read(m_list.GetPropertyBag());
    inner.AdjustDependentStylesAfterReading(4, read);
    // Drops the text records, so that the next one is built from the converted properties.
    m_list.CleanCache();
    EXPECT_EQ(indents(), (TXT_Indents{0, 0, 500, 0}));
    // Reading reverses the sum: bulletWidth + 700, less the 500 and the bullet's width, leaves a
    // gap of 200.
    EXPECT_EQ(style.GetTextAttributes()->GetBulletFirstCharIndent(0), 200);
}

TEST_F(StyleList, AnOldBulletIndentStartsAfterTheBulletEvenWhenNothingElseIsConverted)
{
    TXT_Attributes given = WithEverything();
    given.SetLevelOn(true);
    given.SetBulletFirstCharIndentIncludesBullet(0, true);
    WParagraphTextStyle style = UsedStyle(given);

    ConvertedProps read(m_list.GetPropertyBag());
    style.GetInnerStyle()->AdjustDependentStylesAfterReading(6, read);
    // No indents needed converting, yet the flag set above must be cleared.
    EXPECT_FALSE(style.GetTextAttributes()->GetBulletFirstCharIndentIncludesBullet(0));
}

TEST_F(StyleList, ThePaintEnumerationReplacesAFillAndTheBulletsOfSeveralLevels)
{
    TXT_Attributes given = WithEverything();
    given.SetCharFill(std::make_shared<WFillHandle>(Red(1)), nullptr);
    given.SetBulletFill(0, std::make_shared<WFillHandle>(Red(2)));
    given.SetBulletFill(4, std::make_shared<WFillHandle>(Red(3)));
    const WParagraphTextStyle style = UsedStyle(given);
    // Builds the record before the enumeration, so that a stale one would still show 1, 2 and 3.
    style.GetTextAttributes();

    const auto brighten = [](const WFillHandle* fill, const WOutlineHandle*, WFillHandle** newFill, WOutlineHandle**,
                             void*) {
        // A fill is replaced only if the callback stores a new one; otherwise it stays. Returning
        // 1 lets the enumeration go on.
        if (RedOf(fill) > 0)
            *newFill = new WFillHandle(Red(100 + RedOf(fill)));
        return 1;
    };
    EXPECT_TRUE(m_list.Enumerate(brighten, nullptr, EnumerateType::All));

    const TXT_Attributes& record = *style.GetTextAttributes();
    // The exact values also show that no fill was visited twice: a second pass would turn 101 into
    // 201.
    EXPECT_EQ(RedOf(record.GetCharFill()), 101);
    EXPECT_EQ(RedOf(record.GetBulletFill(0)), 102);
    EXPECT_EQ(RedOf(record.GetBulletFill(4)), 103);
}

TEST_F(StyleList, TheFontEnumerationReportsParagraphStylesOfTheSelectionAskedFor)
{
    const auto inFamily = [](std::u16string_view family) {
        TXT_Attributes record;
        record.SetTypeNum(kEnglish, HostControl::TypeNumOf(family));
        record.SetUseTypeNum(kEnglish, true);
        return record;
    };
    const TXT_Attributes mono = inFamily(u"Liberation Mono"), serif = inFamily(u"Liberation Serif");
    const WArtisticTextStyle artistic(&m_list, &mono);
    m_list.Add(&artistic);
    UsedStyle(serif);

    std::vector<int> fonts;
    const auto collect = [](int font, FONTSTYLE, void* fonts) {
        static_cast<std::vector<int>*>(fonts)->push_back(font);
        return 1;
    };
    // Asks for selected styles only. None is selected, which is a success without calls, not a
    // failure.
    EXPECT_TRUE(m_list.Enumerate(true, collect, &fonts));
    EXPECT_TRUE(fonts.empty());
    EXPECT_TRUE(m_list.Enumerate(false, collect, &fonts));
    EXPECT_THAT(fonts, testing::Contains(serif.GetTypeNum(kEnglish)));
    // The artistic style is in the list too, but its font is not reported.
    EXPECT_THAT(fonts, testing::Not(testing::Contains(mono.GetTypeNum(kEnglish))));
    // A callback that returns 0 stops the enumeration and makes it return false.
    EXPECT_FALSE(m_list.Enumerate(
        false, [](int, FONTSTYLE, void*) { return 0; }, nullptr));
}

TEST_F(StyleList, AFontDeclinedForAnotherScriptStopsTheFontEnumerationOnlyInAWindowOfThatScript)
{
    const struct
    {
        CGlbLang script;
        HostControl::UserSettings window;
    } cases[] = {
        {CharacterStyle::FarEast, {.farEastWindow = true}},
        {CharacterStyle::RTL, {.rtlWindow = true}},
    };
    for (const auto& [script, window] : cases) {
        // A new list for each case keeps the font of one script out of the other case.
        WStyleList list;
        list.CreateDefaultStyles();
        TXT_Attributes record;
        record.SetTypeNum(script, HostControl::TypeNumOf(u"Liberation Mono"));
        record.SetUseTypeNum(script, true);
        WParagraphTextStyle style(&list, &record);
        list.Add(&style);

        const auto declineMono = [](int font, FONTSTYLE, void*) {
            return font == HostControl::TypeNumOf(u"Liberation Mono") ? 0 : 1;
        };
        // Without the window setting the script's font does not stop the enumeration, so the
        // refusal goes unnoticed.
        EXPECT_TRUE(list.Enumerate(false, declineMono, nullptr));
        // Lasts until the end of this round, so the next case starts without it, as its first
        // enumeration requires.
        const HostControl::ScopedUserSettings settings(window);
        EXPECT_FALSE(list.Enumerate(false, declineMono, nullptr));
    }
}

} // namespace
