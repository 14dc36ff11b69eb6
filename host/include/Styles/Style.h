#pragma once

#include <BvnPlatform/Export.h>
#include <BvnPlatform/String.h>
#include <BvnUtils/Any.h>
#include <BvnUtils/MaybeSortedSpan.h>
#include <Styles/PropertyKey.h>

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Json {
class Object;
}

namespace Styles {

class Style;
class StyleCategory;
class StyleSheet;

using StyleSpan = BvnUtils::maybe_sorted_span<const Style*>;

/// An object as it was known, and the one that takes its place. Both are pointers of one type.
using PointerPair = std::pair<BvnUtils::Any, BvnUtils::Any>;

struct SerializeOptions
{
    /// Write the inherited values instead of the names of the parents.
    bool flatten = false;
    /// Leave out the values that mean something to this process only.
    bool omitTemporary = false;
};

/// A bag of named values with a parent.
///
/// A property resolves to the style's own value, else to its parent's, else to that of the like-named substyle of its
/// owner's parent, else to the registered default.
///
/// A value that is a style is a substyle: its owner keeps a copy, which reads as a `Style*` and stays at its address
/// until that very property is removed. Assigning to the owner or storing another style under the key fills it anew.
///
/// A style does not own its parent. When the parent is destroyed the style is left without one; to keep the inherited
/// values, call RemoveDependency first.
///
/// Any number of threads may read a style, copy it or make it a parent at once; changing it needs it alone. Reading
/// takes no lock and allocates nothing. A reference to a value holds until the style that has the value is changed.
///
/// A style that allows it (AllowSharedSubstyles) may share, with the style it was copied from, the substyles below its
/// own substyles until it changes one: those read as they would in a copy, but are not the style's own objects.
class QMKHOST_API Style
{
public:
    /// Owns a substyle. Through a property that cannot be changed, the substyle cannot be changed either.
    class OwnedSubstyle
    {
    public:
        OwnedSubstyle() = default;
        OwnedSubstyle(std::nullptr_t) {}
        explicit OwnedSubstyle(std::unique_ptr<Style> style) : m_style(std::move(style)) {}

        const Style* get() const { return m_style.get(); }
        Style* get() { return m_style.get(); }
        const Style& operator*() const { return *m_style; }
        Style& operator*() { return *m_style; }
        const Style* operator->() const { return m_style.get(); }
        Style* operator->() { return m_style.get(); }
        explicit operator bool() const { return m_style != nullptr; }
        friend bool operator==(const OwnedSubstyle& owned, std::nullptr_t) { return owned.m_style == nullptr; }

        void reset() { m_style.reset(); }

    private:
        std::unique_ptr<Style> m_style;
    };

    /// A value that a style holds itself.
    struct Property
    {
        PropertyKey key;
        BvnUtils::Any value;
        /// Null for a plain value; else the style that `value` points to.
        OwnedSubstyle substyle;
    };

    Style(const Style* parent, PropertyKey category);

    /// Copying takes the category, the parent and, deeply, the properties, but not the owner. A style that is
    /// assigned one of its own descendants takes that one's values instead of becoming its own parent.
    Style(const Style& other);
    Style& operator=(const Style& other);
    ~Style();

    /// Exchanges category, parent and properties. Both styles keep their address, their owner and their children.
    void SwapData(Style& other);

    /// From now on, what is copied into this style or its substyles shares the substyles below those that it does not
    /// change with the source (a copy that the source made of itself once). Such a shared substyle reads as the copy
    /// would, but it is no object of this style's: it has another owner, a pointer to it that was taken for reading
    /// does not see this style's later changes, and a style that takes it as parent keeps the values it had. So a
    /// style whose substyles below the first are made parents, or kept for reading across changes, should not allow
    /// it. A substyle that is asked for in order to be changed (GetSubstyle of a style that is not const,
    /// GetOrCreateSubstyle, or any pointer after MakeSubstylesOwn) is always an object of the style's own.
    void AllowSharedSubstyles() { m_allowsShared = true; }

    /// Makes every substyle below, however deep, the style's own object, which may then be changed through any pointer
    /// that reading it gives.
    void MakeSubstylesOwn() { UnshareBelow(); }

    /// Same category, same parent and, deeply, the same own properties.
    bool operator==(const Style& other) const;

    /// A strict order in which exactly the equal styles are equivalent.
    bool operator<(const Style& other) const;

    /// Equal styles have equal hashes.
    size_t Hash() const;

    const StyleCategory* GetCategory() const { return m_category; } ///< Never null.
    PropertyKey GetCategoryName() const;

    Style* GetParent() const { return m_parent ? m_parent->style : nullptr; }

    /// Throws std::invalid_argument when the style, or one of the same owner, would come to inherit from itself.
    void SetParent(const Style* parent);

    /// The style that holds this one as a substyle, or null, and the key under which it does.
    Style* GetOwner() const { return m_owner; }
    PropertyKey GetKeyInOwner() const { return m_keyInOwner; }

    // Reading

    /// The own, inherited or default value; empty for a key that is neither set nor registered. A registered substyle
    /// that nobody sets and that has no default reads as a null `Style*`.
    const BvnUtils::Any& GetProperty(PropertyKey key) const;

    /// The own or inherited value, never a default; null when there is none.
    const BvnUtils::Any* FindProperty(PropertyKey key) const;
    bool GetProperty(PropertyKey key, BvnUtils::Any& value) const;

    const BvnUtils::Any* FindOwnProperty(PropertyKey key) const;

    /// Offers each own or inherited value, never a default, once a key: the one that FindProperty answers for it. In
    /// no set order; the style must not change meanwhile. Unlike a read of one key, this allocates.
    void ForEachFoundProperty(const std::function<void(const Property&)>& visit) const;
    bool DoesOverrideProperty(PropertyKey key) const { return FindOwnProperty(key) != nullptr; }
    bool DoesOverridePathProperty(std::span<const PropertyKey> path) const;

    /// In key order. Any change of the style ends the view.
    std::span<const Property> GetOwnProperties() const
    {
        const PropertyList* properties = m_properties.Get();
        return properties ? std::span<const Property>(*properties) : std::span<const Property>();
    }
    bool HasOwnProperties() const { return !GetOwnProperties().empty(); }

    /// The own substyle or, when `inherited`, also an inherited one; null when there is none. Never makes one, and
    /// never answers the registered default: ResolveSubstyle does.
    const Style* GetSubstyle(PropertyKey key, bool inherited = false) const;
    Style* GetSubstyle(PropertyKey key, bool inherited = false);

    /// The own, inherited or default substyle, or null. Throws std::bad_cast when the key does not name a substyle.
    const Style* ResolveSubstyle(PropertyKey key) const { return GetProperty(key).Get<Style*>(); }

    // Writing

    /// A `Style*` or `const Style*` is stored as by SetSubstyle; a null one, or an empty holder, clears the property.
    /// The type is not checked against the registered one.
    void SetProperty(PropertyKey key, BvnUtils::Any value);

    /// Stores a copy and returns it.
    Style& SetSubstyle(PropertyKey key, const Style& substyle);

    /// The own substyle, made empty and of the given category when it is missing.
    Style& GetOrCreateSubstyle(PropertyKey key, PropertyKey category);

    /// True when the style held the property.
    bool ClearProperty(PropertyKey key);

    /// Removes every own property and keeps the parent.
    void ClearAllProperties();

    /// Removes every own property and the parent.
    void Clear();

    /// Removes, deeply, the own values that `reference` holds or inherits too, so that those show through.
    /// Nothing happens for null.
    void ClearProperties(const Style* reference);

    /// Removes the own value at the path; true when that changed something. A substyle is emptied and stays, unless
    /// `removeEmptySubstyles` asks to remove the empty ones along the path.
    bool RevertPathProperty(std::span<const PropertyKey> path, bool removeEmptySubstyles = false);

    /// Makes the substyle at the key a copy of the source's own one, or removes it when the source has none.
    void CopySubstyleProperties(const Style& source, PropertyKey key);

    /// Copies the source's own value at each path, where it has one.
    void SetProperties(const Style& source, std::span<const PropertyPath> paths);

    /// Takes, deeply, the source's own values; those that this style holds too only when `overwrite`.
    void MergeProperties(const Style& source, bool overwrite);

    /// Makes every inherited value an own one and drops the parents, those of the substyles too.
    void Flatten();
    std::unique_ptr<Style> CreateFlattenedStyle() const;

    /// Offers the pairs to the descriptor of every own value, deeply.
    void RemapPointers(std::span<const PointerPair> pairs);

    // Dependencies. To depend on a substyle is to depend on its owner.

    /// The style or one of its substyles has a parent.
    bool HasParentalDependency() const;

    /// The parent of the style, or of one of its substyles, is one of the styles.
    bool HasDirectDependency(StyleSpan styles) const;

    /// The style or one of its substyles inherits from one of the styles, however far up.
    bool HasDependency(StyleSpan styles) const;

    /// Ends every direct dependency on the styles: the next ancestor becomes the parent. With `keepValues`, what was
    /// inherited from them becomes own, so nothing reads differently. True when there was such a dependency.
    bool RemoveDependency(StyleSpan styles, bool keepValues);

    // The JSON form

    /// The registered own properties that the sheet's version knows, with parents by their name in the sheet. What is
    /// inherited from a parent that is not in the sheet is written as own.
    BvnPlatform::BvnStringT Serialize(const StyleSheet& sheet, SerializeOptions options = {}) const;

    /// Adds what the object holds to the style. Unknown members are passed over. So are values that cannot be read and
    /// parents that the sheet lacks, which make the result false.
    bool DeserializeJson(const StyleSheet& sheet, const Json::Object& json);

private:
    // What children hold in place of their parent, so that it can go before them.
    struct Anchor
    {
        Style* style;
        std::atomic<uint32_t> holders;
    };

    /// A copy of a style and the path above it, which is never changed and lives while anyone shares a list of it.
    struct FrozenTree;
    Style(const StyleCategory* category, Anchor* parent);

    Anchor* GetAnchor() const;
    void LinkTo(Anchor* parent);
    static void Release(Anchor* anchor);
    bool WouldInheritFromItself(const Style& parent) const;

    using PropertyList = std::vector<Property>;

    /// A list of own properties. Copies of a style without substyles share it, and a list that more than one style
    /// holds is never changed: the style that changes it takes a copy. Copying only reads the source, so several
    /// threads may take shares of one list at once.
    class SharedList
    {
    public:
        SharedList() = default;
        SharedList(const SharedList& other) noexcept : m_block(other.m_block) { Share(); }
        SharedList& operator=(SharedList other) noexcept
        {
            Swap(other);
            return *this;
        }
        ~SharedList();
        void Swap(SharedList& other) noexcept { std::swap(m_block, other.m_block); }

        /// Null while there are none.
        const PropertyList* Get() const { return m_block ? &m_block->properties : nullptr; }
        /// Another style holds the list too. Only the holder that changes the list asks, and it holds it alone unless
        /// another holds a share, which no other thread can take from it meanwhile.
        bool IsShared() const { return m_block && m_block->holders.load(std::memory_order_acquire) > 1; }
        /// A new list of its own, empty.
        PropertyList& MakeFresh(size_t capacity);
        /// For the one holder.
        PropertyList& Own() const { return m_block->properties; }

    private:
        struct Block
        {
            std::atomic<uint32_t> holders{1};
            PropertyList properties;
        };

        void Share() const
        {
            if (m_block)
                m_block->holders.fetch_add(1, std::memory_order_relaxed);
        }

        Block* m_block = nullptr;
    };

    /// The list to change, no longer shared with any other style. Its substyles are the style's own.
    PropertyList& OwnProperties();
    Property& FindOrAdd(PropertyKey key);
    Style& Adopt(Property& property, std::unique_ptr<Style> substyle);
    void CopyData(const Style& source);
    void CopyDeeply(const Style& source);

    // Sharing the substyles of a frozen tree.

    /// The list holds substyles of a frozen tree, which this style reads as its own.
    bool SharesFrozenList() const { return m_tree && !m_frozen; }
    bool HasOwnSubstyles() const;
    bool MayShareWith(const Style& source) const;
    /// Whether the styles from `source` up to its root and those from this one up are alike in key, category and
    /// parent, so that a substyle below reads alike in both. This one has taken `source`'s category and parent.
    bool IsPlacedLike(const Style& source) const;
    /// The style's list in a frozen copy, and that copy; made once for as long as the style does not change.
    std::pair<const Style*, FrozenTree*> FrozenTwin() const;
    void ShareFrozenList(const Style& frozen, FrozenTree* tree);
    /// Every substyle below, however deep, becomes its own again.
    void UnshareBelow();
    void SetTree(FrozenTree* tree);
    /// Before a change: what was frozen of this style and of those above it no longer holds.
    void Touch();
    void DropSnapshot();
    void Freeze(FrozenTree* tree);

    /// A list that holds a substyle has one style alone, unless it is that of a frozen tree.
    SharedList m_properties;
    const StyleCategory* m_category;
    Anchor* m_parent = nullptr;
    Style* m_owner = nullptr;
    PropertyKey m_keyInOwner;
    mutable std::atomic<Anchor*> m_anchor = nullptr;
    /// Of a style that shares a frozen list with substyles: a share of the tree, which keeps those alive, and the
    /// style in it whose list that is. Of a style in a frozen tree: that tree, unshared.
    FrozenTree* m_tree = nullptr;
    const Style* m_shared = nullptr;
    /// A frozen copy of this style and the path above it, for copies to share; dropped at the first change.
    mutable std::atomic<FrozenTree*> m_snapshot = nullptr;
    /// The style belongs to a frozen tree.
    bool m_frozen = false;
    bool m_allowsShared = false;
};

/// The style that a value points to; null when it is a plain value.
QMKHOST_API const Style* AsSubstyle(const BvnUtils::Any& value);

/// The value of `key` in the substyle at `substyleKey`: own, inherited or default. The substyle need not exist.
QMKHOST_API const BvnUtils::Any& GetSubstyleProperty(const Style& style, PropertyKey substyleKey, PropertyKey key);

/// The same, own or inherited but never a default.
QMKHOST_API const BvnUtils::Any* FindSubstyleProperty(const Style& style, PropertyKey substyleKey, PropertyKey key);
QMKHOST_API bool GetSubstyleProperty(const Style& style, PropertyKey substyleKey, PropertyKey key,
                                     BvnUtils::Any& value);

/// DoesOverridePathProperty for a path of two keys, without making the path.
QMKHOST_API bool DoesOverrideSubstyleProperty(const Style& style, PropertyKey substyleKey, PropertyKey key);

/// Makes the substyle, of the given category, when it is missing.
QMKHOST_API void SetSubstyleProperty(Style& style, PropertyKey category, PropertyKey substyleKey, PropertyKey key,
                                     BvnUtils::Any value);

/// True when the own substyle held the property. The substyle stays.
QMKHOST_API bool ClearSubstyleProperty(Style& style, PropertyKey substyleKey, PropertyKey key);

/// The keys of the style's own properties.
QMKHOST_API std::vector<PropertyKey> GetOverriddenProperties(const Style& style);

/// The paths of the plain values that the own substyle holds, deeply. They start with `substyleKey` when `fromOwner`.
QMKHOST_API std::vector<PropertyPath> GetOverriddenSubstyleProperties(const Style& style, PropertyKey substyleKey,
                                                                      bool fromOwner);

/// Removes, deeply, the substyles that have neither properties nor a parent.
QMKHOST_API void ClearEmptySubstyles(Style& style);

/// The style itself when it is of the category, else its substyle under that key (see Style::GetSubstyle).
QMKHOST_API const Style* GetStyleOrSubstyle(const Style& style, PropertyKey category, bool inherited = false);
QMKHOST_API Style* GetStyleOrSubstyle(Style& style, PropertyKey category, bool inherited = false);

/// The order of `<`, and among equal styles the order of what their owners inherit from.
QMKHOST_API bool substyle_less_including_owner_based_inheritance(const Style& a, const Style& b);

} // namespace Styles
