/*
 * Exercises the core of the style system: how a value is looked up, how styles are copied, how
 * they are edited, and how copies share substyles. A read goes from the own value to the parents
 * and then to the defaults, and a substyle also reads through whatever its owner inherits. Most
 * tests give every layer a different number, so the number read tells which layer answered. The
 * sharing tests reach substyles through const access, because asking for a changeable one
 * separates it from the others.
 */
#include "ShirtStyles.h"

#include <gmock/gmock.h>

#include <map>
#include <set>
#include <thread>

namespace {

using namespace ShirtStyles;
using namespace Styles;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

using StyleReading = Fixture;
using StyleCopying = Fixture;
using StyleEditing = Fixture;
using StyleSharing = Fixture;

TEST(PropertyKey, IsTheSameForTheSameText)
{
    std::u16string text = u"collar";
    const PropertyKey made(text);
    // Overwrites the source text after the key was made, to show that the key does not depend on
    // the caller's buffer.
    text.assign(100, u'x');
    EXPECT_EQ(made, kCollar);
    EXPECT_EQ(made.GetText(), u"collar");
    EXPECT_EQ(PropertyKey(text.substr(0, 0)), PropertyKey::Empty);

    std::set<uint64_t> ids;
    constexpr int kCount = 50'000;
    for (int i = 0; i < kCount; ++i)
        ids.insert(PropertyKey::IdOf(BvnPlatform::FormatInt(i)));
    // A repeated id would make the set smaller, so this shows that no two of the 50,000 texts
    // collide.
    EXPECT_EQ(ids.size(), size_t{kCount});
}

TEST(StyleManager, FindsEveryPropertyOfALargeCategoryEvenForOlderStyles)
{
    const PropertyKey category(u"large");
    // Made before the category has any properties, so it must see registrations that come later.
    const Style early(nullptr, category);
    const auto keyOf = [](int32_t i) { return PropertyKey(BvnPlatform::FormatInt(i)); };
    constexpr int32_t kCount = 200;
    // The second pass registers the same keys again with negated defaults. They must replace the
    // first ones, which the count of 200 afterwards confirms.
    for (const int32_t sign : {1, -1}) {
        for (int32_t i = 0; i < kCount; ++i)
            StyleManager::Instance().RegisterProperty(category, keyOf(i),
                                                      std::make_unique<TemporaryStyleProperty>(sign * i, nullptr));
        for (int32_t i = 0; i < kCount; ++i)
            ASSERT_EQ(Read(early, keyOf(i)), sign * i);
    }
    EXPECT_EQ(early.GetCategory()->GetStyleProperties().size(), size_t{kCount});
    // A key that the category lacks gives an empty value instead of an error.
    EXPECT_TRUE(early.GetProperty(kSize).IsEmpty());
}

TEST_F(StyleReading, TakesOwnThenInheritedThenDefault)
{
    Style grandparent(nullptr, kShirt);
    Style parent(&grandparent, kShirt);
    Style style(&parent, kShirt);
    BvnUtils::Any found;
    EXPECT_EQ(Read(style, kSize), 40);
    // A default is not something found, so this form reports false although the read above gives
    // 40.
    EXPECT_FALSE(style.GetProperty(kSize, found));

    // Sets 41, 42 and 43 from the farthest layer to the nearest, and each new value hides the one
    // before. Only the last is the style's own.
    int32_t size = 40;
    for (Style* layer : {&grandparent, &parent, &style}) {
        layer->SetProperty(kSize, ++size);
        EXPECT_EQ(Read(style, kSize), size);
        EXPECT_TRUE(style.GetProperty(kSize, found));
        EXPECT_EQ(found.Get<int32_t>(), size);
        EXPECT_EQ(style.DoesOverrideProperty(kSize), layer == &style);
    }
    // The type must match exactly. An int32_t is not converted, even to the unsigned type of the
    // same size.
    EXPECT_THROW(style.GetProperty(kSize).Get<uint32_t>(), std::bad_cast);
}

TEST_F(StyleReading, ResolvesASubstyleThroughEveryLayerInOrder)
{
    Style appliedSet = MakeStyleset();
    Style appliedShirt(nullptr, kShirt);
    Style appliedTrim(nullptr, kTrim);
    Style styleset = MakeStyleset(&appliedSet);
    Style& shirt = ShirtOf(styleset);
    shirt.SetParent(&appliedShirt);
    EXPECT_EQ(Read(shirt, kCollar, kWidth), 4);
    EXPECT_EQ(Read(shirt, kCuff, kWidth), 1);
    // The 4 above came from the default collar, and defaults are not reported as found.
    EXPECT_EQ(FindSubstyleProperty(shirt, kCollar, kWidth), nullptr);

    Style& collar = CollarOf(shirt);
    collar.SetParent(&appliedTrim);
    // The new parent has no width and so does not block the way to the default collar.
    EXPECT_EQ(Read(collar, kWidth), 4);
    // A copy has no owner, so neither the default collar nor the owner's parents can be reached.
    // What remains is the 1 of the property itself.
    EXPECT_EQ(Read(Style(collar), kWidth), 1);

    int32_t width = 10;
    // From weakest to strongest: the collar under the styleset's parent gets 11, the one under the
    // shirt's parent 12, the collar's own parent 13 and the collar itself 14. Every way of reading
    // must agree at each step, and flattening must keep the winner.
    for (Style* layer : {&CollarOf(ShirtOf(appliedSet)), &CollarOf(appliedShirt), &appliedTrim, &collar}) {
        layer->SetProperty(kWidth, ++width);
        EXPECT_EQ(Read(collar, kWidth), width);
        EXPECT_EQ(Read(shirt, kCollar, kWidth), width);
        EXPECT_EQ(Read(*styleset.CreateFlattenedStyle()->GetSubstyle(kShirt), kCollar, kWidth), width);
        EXPECT_EQ(styleset.DoesOverridePathProperty(MakePath(kShirt, kCollar, kWidth)), layer == &collar);
    }
}

TEST_F(StyleReading, OffersEachFoundValueOnceAsAReadOfItsKeyFindsIt)
{
    Style appliedSet = MakeStyleset();
    Style appliedTrim(nullptr, kTrim);
    Style styleset = MakeStyleset(&appliedSet);
    Style& collar = CollarOf(ShirtOf(styleset));
    collar.SetParent(&appliedTrim);
    const auto found = [&collar] {
        std::map<PropertyKey, int32_t> values;
        collar.ForEachFoundProperty([&values](const Style::Property& property) {
            // The insertion fails for a key that is already there, which catches a hidden value
            // that is offered after the one hiding it.
            EXPECT_TRUE(values.emplace(property.key, property.value.Get<int32_t>()).second) << "offered twice";
        });
        return values;
    };
    // Only defaults: nothing is found.
    EXPECT_TRUE(found().empty());

    // Through the owner's parent, through the own parent, and the own value, each nearer one hiding the farther.
    CollarOf(ShirtOf(appliedSet)).SetProperty(kColour, 5);
    CollarOf(ShirtOf(appliedSet)).SetProperty(kWidth, 11);
    EXPECT_EQ(found(), (std::map<PropertyKey, int32_t>{{kColour, 5}, {kWidth, 11}}));
    appliedTrim.SetProperty(kWidth, 12);
    EXPECT_EQ(found(), (std::map<PropertyKey, int32_t>{{kColour, 5}, {kWidth, 12}}));
    collar.SetProperty(kColour, 6);
    EXPECT_EQ(found(), (std::map<PropertyKey, int32_t>{{kColour, 6}, {kWidth, 12}}));
    // Enumerating and looking up are separate ways to a value, so they are compared for each key.
    for (const auto& [key, value] : found())
        EXPECT_EQ(collar.FindProperty(key)->Get<int32_t>(), value);
}

TEST_F(StyleReading, TellsOwnInheritedDefaultAndAbsentSubstylesApart)
{
    Style parent(nullptr, kShirt);
    const Style style(&parent, kShirt);
    // The cuff has no default, so its value is a null pointer and not an empty style.
    EXPECT_EQ(style.GetProperty(kCuff).Get<Style*>(), nullptr);
    // With the flag the parents are searched too, but not the default, which only ResolveSubstyle
    // falls back to.
    EXPECT_EQ(style.GetSubstyle(kCollar, true), nullptr);
    EXPECT_EQ(Read(*style.ResolveSubstyle(kCollar), kWidth), 4);

    const Style& inherited = CollarOf(parent);
    EXPECT_EQ(style.GetSubstyle(kCollar, false), nullptr);
    EXPECT_EQ(style.GetSubstyle(kCollar, true), &inherited);
    EXPECT_EQ(style.ResolveSubstyle(kCollar), &inherited);
    // None of the reads above may have created a substyle in the style as a side effect.
    EXPECT_FALSE(style.HasOwnProperties());
}

TEST_F(StyleReading, IsSafeOnManyThreads)
{
    Style named = MakeStyleset();
    const Style& namedShirt = ShirtOf(named);
    CollarOf(ShirtOf(named)).SetProperty(kWidth, 9);
    ShirtOf(named).SetProperty(kTicket, std::u16string(u"a value too large to lie inline"));

    // Declared after the styles, so the threads are joined before the styles they read are
    // destroyed.
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            for (int round = 0; round < 500; ++round) {
                // Every round adds a child to the shared parent and takes it away again, at the
                // same time as the other threads.
                const Style child(&namedShirt, kShirt);
                EXPECT_EQ(Read(Style(child), kCollar, kWidth), 9);
                EXPECT_TRUE(Style(named) == named);

                Style mine(named);
                // Changes a private copy while others read the original, which must stay at 9.
                CollarOf(ShirtOf(mine)).SetProperty(kWidth, round);
                EXPECT_EQ(Read(*mine.GetSubstyle(kShirt), kCollar, kWidth), round);
                EXPECT_EQ(Read(namedShirt, kCollar, kWidth), 9);
            }
        });
    }
}

TEST_F(StyleCopying, StoresACopyOfASubstyleThatKeepsItsAddress)
{
    Style trim(nullptr, kTrim);
    trim.SetProperty(kWidth, 2);
    Style shirt(nullptr, kShirt);
    shirt.SetProperty(kCuff, &trim);
    // The shirt has stored a copy, so this change to the source does not reach its cuff.
    trim.SetProperty(kWidth, 3);
    const Style* cuff = shirt.GetSubstyle(kCuff);
    EXPECT_EQ(Read(*cuff, kWidth), 2);

    Style other(&shirt, kShirt);
    // More properties may move the shirt's storage, but the cuff must stay where callers already
    // point to it.
    for (const PropertyKey key : {kSize, kButtons, kTicket, kSleeve, kWidth})
        shirt.SetProperty(key, 0);
    shirt.SetSubstyle(kCuff, trim);
    shirt.Flatten();
    other.Flatten();
    other.ClearProperty(kSize);
    CollarOf(other);
    // Both sides have a cuff, and the one in the target is overwritten in place rather than
    // replaced. The collar is new here and must get the target as its owner.
    shirt = other;
    EXPECT_EQ(shirt.GetSubstyle(kCuff), cuff);
    EXPECT_EQ(Read(*cuff, kWidth), 3);
    EXPECT_TRUE(shirt == other);
    EXPECT_EQ(shirt.GetSubstyle(kCollar)->GetOwner(), &shirt);

    // A null pointer in a substyle property means that there is none, so the property is removed.
    shirt.SetProperty(kCuff, static_cast<Style*>(nullptr));
    EXPECT_FALSE(shirt.DoesOverrideProperty(kCuff));
}

TEST_F(StyleCopying, CopiesOfPlainValuesChangeApart)
{
    Style original(nullptr, kShirt);
    original.SetProperty(kSize, 42);
    original.SetProperty(kTicket, 1);
    using Change = void (*)(Style&);
    // The different ways to change a style, each tried on one of three equal styles. The other two
    // must keep both of their values.
    const Change changes[] = {
        [](Style& style) { style.SetProperty(kSize, 44); },
        [](Style& style) { style.ClearProperty(kTicket); },
        [](Style& style) { style.ClearAllProperties(); },
        [](Style& style) { CollarOf(style).SetProperty(kWidth, 6); },
        [](Style& style) {
            const PointerPair pairs[] = {{1, 2}};
            style.RemapPointers(pairs);
        },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        Style copy = original;
        Style second(copy);
        changes[i](copy);
        for (const Style* untouched : {&original, &second}) {
            EXPECT_EQ(untouched->GetOwnProperties().size(), 2u);
            EXPECT_EQ(Read(*untouched, kSize), 42);
            EXPECT_EQ(Read(*untouched, kTicket), 1);
        }
        EXPECT_FALSE(copy == original);

        // The same change on the original makes it equal to the changed copy, which shows that the
        // change did all that was expected and nothing else. Then the original is restored for the
        // next round.
        changes[i](original);
        EXPECT_TRUE(copy == original);
        EXPECT_FALSE(second == original);
        original = second;
    }
}

TEST_F(StyleCopying, TakesAStyleFromItsOwnTree)
{
    Style shirt(nullptr, kShirt);
    CollarOf(shirt).SetProperty(kWidth, 6);
    const Style before = shirt;

    // The source contains the place that is written to. The cuff must receive the shirt as it was
    // before, not one that already holds a cuff.
    EXPECT_TRUE(shirt.SetSubstyle(kCuff, shirt) == before);
    // The source lives inside the target, so its content has to survive the clearing of the
    // target's old values.
    shirt = *shirt.GetSubstyle(kCuff);
    EXPECT_TRUE(shirt == before);
}

TEST_F(StyleCopying, SwapsDataButNotOwnersOrChildren)
{
    // The child makes a difference to what the swap has to keep: it stays attached to the first
    // shirt and so sees that shirt's new data.
    for (const bool withChild : {false, true}) {
        Style applied = MakeStyleset();
        CollarOf(ShirtOf(applied)).SetProperty(kColour, 5);
        Style parent(nullptr, kShirt);
        Style first = MakeStyleset();
        Style second = MakeStyleset(&applied);
        Style& a = ShirtOf(first);
        Style& b = ShirtOf(second);
        a.SetParent(&parent);
        CollarOf(a).SetProperty(kWidth, 8);
        b.SetProperty(kSize, 44);
        const Style child(withChild ? &a : nullptr, kShirt);

        a.SwapData(b);
        EXPECT_EQ(a.GetParent(), nullptr);
        EXPECT_EQ(b.GetParent(), &parent);
        EXPECT_EQ(a.GetOwner(), &first);
        EXPECT_EQ(Read(*b.GetSubstyle(kCollar), kWidth), 8);
        // The collar moved to another owner, and now finds its colour through the parent of that
        // owner's styleset.
        EXPECT_EQ(Read(*b.GetSubstyle(kCollar), kColour), 5);
        // The child reads the 44 that came over from the second shirt. Without a parent it gives
        // the default of 40.
        EXPECT_EQ(Read(child, kSize), withChild ? 44 : 40);
    }
}

TEST_F(StyleCopying, EqualityOrderAndHashAgree)
{
    const Style parent(nullptr, kShirt);
    // The styles differ in one point each: category, parent, an own value equal to the default,
    // the same value under another key, or a value inside the collar. The first stays plain.
    std::vector<Style> styles(7, parent);
    styles[1] = Style(nullptr, kTrim);
    styles[2].SetParent(&parent);
    styles[3].SetProperty(kSize, 40);
    styles[4].SetProperty(kButtons, 40);
    CollarOf(styles[5]).SetProperty(kWidth, 1);
    CollarOf(styles[6]).SetProperty(kWidth, 2);

    // Comparing with copies instead of the same objects makes sure that addresses play no part.
    const std::vector<Style> copies = styles;
    for (size_t i = 0; i < styles.size(); ++i) {
        for (size_t j = 0; j < styles.size(); ++j) {
            SCOPED_TRACE(testing::Message() << i << ' ' << j);
            EXPECT_EQ(styles[i] == copies[j], i == j);
            EXPECT_EQ(styles[i].Hash() == copies[j].Hash(), i == j);
            // Of two different styles exactly one comes first, and equal styles come in neither
            // order.
            EXPECT_EQ((styles[i] < copies[j]) + (copies[j] < styles[i]), i == j ? 0 : 1);
        }
    }
}

TEST_F(StyleCopying, OrdersEqualSubstylesByWhatTheirOwnersInherit)
{
    Style applied = MakeStyleset();
    ShirtOf(applied).SetProperty(kSize, 44);
    Style plain = MakeStyleset();
    Style first = MakeStyleset(&applied);
    Style second = MakeStyleset(&applied);
    // Two styles are equivalent in this order when neither comes before the other.
    const auto differ = [](const Style& a, const Style& b) {
        return substyle_less_including_owner_based_inheritance(a, b) !=
               substyle_less_including_owner_based_inheritance(b, a);
    };
    // Plain equality looks at the shirts alone. The special order also sees that only one of them
    // inherits a size of 44 through its owner.
    EXPECT_TRUE(ShirtOf(plain) == ShirtOf(first));
    EXPECT_TRUE(differ(ShirtOf(plain), ShirtOf(first)));
    EXPECT_FALSE(differ(ShirtOf(first), ShirtOf(second)));
}

TEST_F(StyleEditing, ClearsWithOrWithoutTheParentAndByReference)
{
    Style grandparent(nullptr, kShirt);
    grandparent.SetProperty(kSize, 41);
    Style parent(&grandparent, kShirt);
    CollarOf(parent).SetProperty(kWidth, 2);
    Style style(&parent, kShirt);
    style.SetProperty(kSize, 42);
    style.SetProperty(kButtons, 3);
    CollarOf(style).SetProperty(kWidth, 5);
    CollarOf(style).SetProperty(kColour, 6);

    style.ClearProperties(nullptr);
    EXPECT_EQ(Read(style, kSize), 42);
    // Removes the own values for which the parent finds one, even if they differ: size, which the
    // parent inherits, and the collar's width. Buttons and colour have no counterpart there and
    // stay.
    style.ClearProperties(&parent);
    EXPECT_THAT(GetOverriddenProperties(style), UnorderedElementsAre(kButtons, kCollar));
    EXPECT_THAT(GetOverriddenSubstyleProperties(style, kCollar, true), ElementsAre(MakePath(kCollar, kColour)));

    style.ClearAllProperties();
    // Clearing the properties keeps the parent, while Clear drops both.
    EXPECT_FALSE(style.HasOwnProperties());
    EXPECT_EQ(style.GetParent(), &parent);
    style.Clear();
    EXPECT_EQ(style.GetParent(), nullptr);
}

TEST_F(StyleEditing, RevertsAPathAndLeavesTheSubstylesInPlace)
{
    Style styleset = MakeStyleset();
    Style& shirt = ShirtOf(styleset);
    CollarOf(shirt).SetProperty(kWidth, 5);
    shirt.SetProperty(kSize, 42);

    // Nothing is reverted for an empty path, for a value that is not overridden, or for a path
    // that leads through a plain number.
    for (const PropertyPath& path : {PropertyPath(), MakePath(kShirt, kButtons), MakePath(kShirt, kSize, kWidth)})
        EXPECT_FALSE(styleset.RevertPathProperty(path));
    EXPECT_TRUE(styleset.RevertPathProperty(MakePath(kShirt, kCollar, kWidth)));
    // The collar has lost its last value but is still there, until the empty substyles are
    // cleared.
    EXPECT_TRUE(shirt.DoesOverrideProperty(kCollar));
    ClearEmptySubstyles(shirt);
    EXPECT_THAT(GetOverriddenProperties(shirt), ElementsAre(kSize));

    // Reverting a substyle empties it in place, so references to it stay valid. A second try finds
    // nothing to do, and only the flag removes the substyle itself.
    EXPECT_TRUE(styleset.RevertPathProperty(MakePath(kShirt)));
    EXPECT_FALSE(styleset.RevertPathProperty(MakePath(kShirt)));
    EXPECT_EQ(styleset.GetSubstyle(kShirt), &shirt);
    EXPECT_TRUE(styleset.RevertPathProperty(MakePath(kShirt), true));
    EXPECT_FALSE(styleset.HasOwnProperties());
}

TEST_F(StyleEditing, TakesValuesFromAnotherStyle)
{
    Style source(nullptr, kShirt);
    source.SetProperty(kSize, 42);
    CollarOf(source).SetProperty(kWidth, 5);
    Style target(nullptr, kShirt);
    CollarOf(target).SetProperty(kWidth, 2);
    CollarOf(target).SetProperty(kColour, 3);

    // Applies each change to a fresh copy of the target, so the results don't build on one
    // another.
    const auto after = [&target](const auto& change) {
        Style style = target;
        change(style);
        return std::vector{Read(style, kSize), Read(style, kCollar, kWidth), Read(style, kCollar, kColour)};
    };
    const std::vector paths{MakePath(kCollar, kWidth), MakePath(kCollar, kColour), MakePath(kCuff, kWidth)};
    // With true the source wins where both have a width, 5 over 2. With false only gaps are
    // filled, here the size.
    EXPECT_THAT(after([&](Style& style) { style.MergeProperties(source, true); }), ElementsAre(42, 5, 3));
    EXPECT_THAT(after([&](Style& style) { style.MergeProperties(source, false); }), ElementsAre(42, 2, 3));
    // The source has neither a colour nor a cuff, and the listed paths without a value there leave
    // the target as it is. The size is not listed and keeps its default.
    EXPECT_THAT(after([&](Style& style) { style.SetProperties(source, paths); }), ElementsAre(40, 5, 3));
    // Replaces the collar as a whole, so the colour 3 is lost. A source without a collar takes
    // away the target's, and the default width of 4 shows.
    EXPECT_THAT(after([&](Style& style) { style.CopySubstyleProperties(source, kCollar); }), ElementsAre(40, 5, 0));
    EXPECT_THAT(after([&](Style& style) { style.CopySubstyleProperties(Style(nullptr, kShirt), kCollar); }),
                ElementsAre(40, 4, 0));
}

/// A styleset that lets copies into it share what they do not change.
Style SharingStyleset(const Style* parent = nullptr)
{
    Style styleset = MakeStyleset(parent);
    styleset.AllowSharedSubstyles();
    return styleset;
}

const Style& ReadOnly(const Style& style, PropertyKey key)
{
    // Goes through the const overload, which hands out a shared substyle as it is. A changeable
    // access would give the styleset its own one and spoil the test.
    return *style.GetSubstyle(key);
}

TEST_F(StyleSharing, CopiesShareWhatTheyDoNotChangeAndChangeApart)
{
    Style source = MakeStyleset();
    CollarOf(ShirtOf(source)).SetProperty(kWidth, 6);
    Style first = SharingStyleset();
    Style second = SharingStyleset();
    ShirtOf(first) = ShirtOf(source);
    ShirtOf(second) = ReadOnly(first, kShirt);
    // The same address proves that the two stylesets share one collar instead of holding equal
    // ones.
    EXPECT_EQ(&ReadOnly(ReadOnly(first, kShirt), kCollar), &ReadOnly(ReadOnly(second, kShirt), kCollar));

    // The first change is made in a styleset that shares, the second in the source of the copies.
    // Neither may reach the second styleset, which still reads 6, and a copy made afterwards sees
    // the new 8.
    CollarOf(ShirtOf(first)).SetProperty(kWidth, 7);
    CollarOf(ShirtOf(source)).SetProperty(kWidth, 8);
    Style third = SharingStyleset();
    ShirtOf(third) = ShirtOf(source);
    EXPECT_EQ(Read(ShirtOf(first), kCollar, kWidth), 7);
    EXPECT_EQ(Read(ShirtOf(second), kCollar, kWidth), 6);
    EXPECT_EQ(Read(ShirtOf(third), kCollar, kWidth), 8);
}

TEST_F(StyleSharing, ASharedSubstyleReadsThroughItsOwnersParents)
{
    Style applied = MakeStyleset();
    CollarOf(ShirtOf(applied)).SetProperty(kColour, 5);
    Style other = MakeStyleset();
    CollarOf(ShirtOf(other)).SetProperty(kColour, 7);

    Style source = MakeStyleset(&applied);
    CollarOf(ShirtOf(source)).SetProperty(kWidth, 6);
    // One copy has the same parent as the source and the other has none, so reading through the
    // source's owner would only show in the second.
    Style alike = SharingStyleset(&applied);
    Style unlike = SharingStyleset();
    ShirtOf(alike) = ShirtOf(source);
    ShirtOf(unlike) = ShirtOf(source);

    // The copy takes the shirt's own values, and its collar reads on through its own owner's parent.
    EXPECT_EQ(Read(ReadOnly(ReadOnly(alike, kShirt), kCollar), kColour), 5);
    EXPECT_EQ(Read(ReadOnly(ReadOnly(unlike, kShirt), kCollar), kColour), 0);
    EXPECT_EQ(Read(ReadOnly(ReadOnly(unlike, kShirt), kCollar), kWidth), 6);

    // A new parent must take effect at once in the shared collar too, without changing what the
    // source reads.
    alike.SetParent(&other);
    EXPECT_EQ(Read(ReadOnly(ReadOnly(alike, kShirt), kCollar), kColour), 7);
    EXPECT_EQ(Read(ReadOnly(ReadOnly(source, kShirt), kCollar), kColour), 5);
    alike.SetParent(nullptr);
    EXPECT_EQ(Read(ReadOnly(ReadOnly(alike, kShirt), kCollar), kColour), 0);
}

TEST_F(StyleSharing, GivesItsOwnSubstylesToChange)
{
    Style source = MakeStyleset();
    CollarOf(ShirtOf(source)).SetProperty(kWidth, 6);
    // The plus signs turn the lambdas into function pointers of one type, which the list needs.
    const auto changes = {
        +[](Style& styleset) { return ShirtOf(styleset).GetSubstyle(kCollar); },
        +[](Style& styleset) { return &ShirtOf(styleset).GetOrCreateSubstyle(kCollar, kTrim); },
        +[](Style& styleset) { return GetStyleOrSubstyle(ShirtOf(styleset), kCollar); },
        +[](Style& styleset) {
            // After this call the collar belongs to the copy, so the const access returns one that
            // may be changed.
            styleset.MakeSubstylesOwn();
            return const_cast<Style*>(&ReadOnly(ReadOnly(styleset, kShirt), kCollar));
        },
    };
    for (const auto change : changes) {
        Style copy = SharingStyleset();
        ShirtOf(copy) = ShirtOf(source);
        Style* collar = change(copy);
        ASSERT_NE(collar, nullptr);
        // The owner tells that the collar was separated before it was handed out. If it were still
        // shared, the 9 would also appear in the source.
        EXPECT_EQ(collar->GetOwner(), &ShirtOf(copy));
        collar->SetProperty(kWidth, 9);
        EXPECT_EQ(Read(ShirtOf(copy), kCollar, kWidth), 9);
        EXPECT_EQ(Read(ShirtOf(source), kCollar, kWidth), 6);
    }
}

TEST_F(StyleSharing, IsSafeOnManyThreads)
{
    Style named = MakeStyleset();
    CollarOf(ShirtOf(named)).SetProperty(kWidth, 9);
    // Taken once by const access before the threads start, so they only ever read the shared
    // shirt.
    const Style& namedShirt = ReadOnly(named, kShirt);

    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            for (int round = 0; round < 200; ++round) {
                Style mine = SharingStyleset();
                ShirtOf(mine) = namedShirt;
                Style copy = SharingStyleset();
                ShirtOf(copy) = ReadOnly(mine, kShirt);
                // Separates the collar of one styleset while its copy and the other threads may
                // still be using the shared one, which has to keep its 9.
                CollarOf(ShirtOf(mine)).SetProperty(kWidth, round);
                EXPECT_EQ(Read(ReadOnly(mine, kShirt), kCollar, kWidth), round);
                EXPECT_EQ(Read(ReadOnly(copy, kShirt), kCollar, kWidth), 9);
            }
        });
    }
}

} // namespace
