// The life of a style: its links, its substyles, copying and comparing.

#include <Styles/Style.h>

#include <BvnPlatform/Hash.h>

#include "Inheritance.h"

#include <Styles/StyleManager.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace Styles {
namespace {

// True when `style` lies in the tree of `root` or leads there through parents at any depth. The
// search starts at its own root because a substyle also inherits through its owners.
bool InheritsFromTree(const Style& style, const Style& root)
{
    const Style& ownRoot = RootOf(style);
    return &ownRoot == &root ||
           AnyParentWithin(ownRoot, [&root](const Style& parent) { return InheritsFromTree(parent, root); });
}

std::weak_ordering Compare(const Style& a, const Style& b);

std::weak_ordering CompareProperties(const Style::Property& a, const Style::Property& b)
{
    if (a.key != b.key)
        return a.key <=> b.key;
    if (a.substyle && b.substyle)
        return Compare(*a.substyle, *b.substyle);
    if (a.substyle || b.substyle)
        return a.substyle ? std::weak_ordering::greater : std::weak_ordering::less;
    if (a.value == b.value)
        return std::weak_ordering::equivalent;
    return a.value < b.value ? std::weak_ordering::less : std::weak_ordering::greater;
}

// Cheap tests come first, so of two styles with the same category and parent, one with two
// properties sorts before one with three, whatever their keys. Parents compare by address, so the
// order holds within one run of the program only.
std::weak_ordering Compare(const Style& a, const Style& b)
{
    if (&a == &b)
        return std::weak_ordering::equivalent;
    if (a.GetCategory() != b.GetCategory())
        return a.GetCategoryName() <=> b.GetCategoryName();
    if (a.GetParent() != b.GetParent())
        return std::compare_three_way()(a.GetParent(), b.GetParent());
    const std::span<const Style::Property> ofA = a.GetOwnProperties();
    const std::span<const Style::Property> ofB = b.GetOwnProperties();
    if (ofA.size() != ofB.size())
        return ofA.size() <=> ofB.size();
    // Copies share one list of properties, or the substyles below their own, until they change them.
    if (ofA.data() == ofB.data())
        return std::weak_ordering::equivalent;
    return std::lexicographical_compare_three_way(ofA.begin(), ofA.end(), ofB.begin(), ofB.end(), CompareProperties);
}

std::vector<const Style*> LayersThroughOwner(const Style& style)
{
    std::vector<const Style*> layers;
    VisitLayersThroughOwner(style, nullptr, [&layers](const Style& layer) {
        layers.push_back(&layer);
        return false;
    });
    return layers;
}

using BvnPlatform::MixHash;

/// The styles above `style`, its root first.
std::vector<const Style*> PathTo(const Style& style)
{
    std::vector<const Style*> path;
    for (const Style* above = style.GetOwner(); above; above = above->GetOwner())
        path.push_back(above);
    std::ranges::reverse(path);
    return path;
}

} // namespace

// The path above the source is kept as bare styles of the same category and parent, which is all that a substyle
// reads of the styles above it.
struct Style::FrozenTree
{
    // Builds the chain from the root down. For a source at root / character / latin it places a
    // bare root, a bare character under its key, and then a full copy of latin as `twin`. The copy
    // of a source without an owner becomes the root itself.
    explicit FrozenTree(const Style& source)
    {
        Style* tip = nullptr;
        const auto place = [this, &tip](std::unique_ptr<Style> style, PropertyKey key) -> Style& {
            if (!tip)
                return *(root = std::move(style));
            return tip->Adopt(tip->FindOrAdd(key), std::move(style));
        };
        for (const Style* above : PathTo(source))
            tip = &place(std::unique_ptr<Style>(new Style(above->m_category, above->m_parent)), above->m_keyInOwner);
        twin = &place(std::make_unique<Style>(source), source.m_keyInOwner);
        root->Freeze(this);
    }

    static void Release(FrozenTree* tree)
    {
        if (tree && tree->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete tree;
    }

    std::atomic<uint32_t> holders{1};
    std::unique_ptr<Style> root;
    /// The copy of the source.
    const Style* twin = nullptr;
};

Style::Style(const Style* parent, PropertyKey category) : m_category(&StyleManager::Instance().GetCategory(category))
{
    if (parent)
        LinkTo(parent->GetAnchor());
}

Style::Style(const StyleCategory* category, Anchor* parent) : m_category(category)
{
    LinkTo(parent);
}

Style::Style(const Style& other) : m_category(other.m_category)
{
    CopyData(other);
}

Style& Style::operator=(const Style& other)
{
    if (this == &other)
        return *this;

    // Without an anchor at the root nothing inherits from this tree, so a source from another tree
    // cannot lead back here and its links can be copied directly.
    const Style& root = RootOf(*this);
    if (&root != &RootOf(other) && !root.m_anchor.load(std::memory_order_relaxed)) {
        CopyData(other);
        return *this;
    }

    // The source may be about to be overwritten, or may inherit from this style.
    Style copy(other);
    // Parents that lead back into this tree go to AbsorbParents first, since CopyData links to the
    // source's parent without a check for cycles.
    AbsorbParents(copy, [this](const Style& parent) { return WouldInheritFromItself(parent); });
    CopyData(copy);
    return *this;
}

Style::~Style()
{
    DropSnapshot();
    // The shared list goes before the tree that keeps its substyles.
    m_properties = {};
    if (!m_frozen)
        FrozenTree::Release(m_tree);
    Release(m_parent);
    // Children may still hold the anchor. They find its style null once the parent is gone, and
    // the last holder to let go deletes it.
    if (Anchor* anchor = m_anchor.load(std::memory_order_acquire)) {
        anchor->style = nullptr;
        Release(anchor);
    }
}

// Exchanges category, parent and properties, while each style keeps its owner, its key there and
// its anchor. Both are unshared all the way down first, so the substyles handled below are their
// own and not frozen ones.
void Style::SwapData(Style& other)
{
    // A shared substyle reads as one in its place, which changes here.
    for (Style* style : {this, &other}) {
        style->Touch();
        style->UnshareBelow();
    }

    // Children may inherit from the substyles, which then have to stay where they are.
    if (RootOf(*this).m_anchor.load(std::memory_order_relaxed) ||
        RootOf(other).m_anchor.load(std::memory_order_relaxed)) {
        const Style copy(*this);
        *this = other;
        other = copy;
        return;
    }

    std::swap(m_category, other.m_category);
    std::swap(m_parent, other.m_parent);
    m_properties.Swap(other.m_properties);
    for (Style* owner : {this, &other}) {
        if (!owner->HasOwnSubstyles())
            continue;
        // The substyles moved along with their lists, so their owner pointers must follow; their
        // keys stay right.
        for (Property& property : owner->m_properties.Own()) {
            if (property.substyle)
                property.substyle->m_owner = owner;
        }
    }
}

bool Style::operator==(const Style& other) const
{
    return this == &other || Compare(*this, other) == 0;
}

bool Style::operator<(const Style& other) const
{
    return Compare(*this, other) < 0;
}

// Equal styles must hash alike, so a substyle counts by its content. Its `value` is an address,
// which differs between two equal copies.
size_t Style::Hash() const
{
    size_t hash = MixHash(GetCategoryName().GetId(), std::hash<Style*>()(GetParent()));
    for (const auto& [key, value, substyle] : GetOwnProperties())
        hash = MixHash(MixHash(hash, key.GetId()), substyle ? substyle->Hash() : value.Hash());
    return hash;
}

PropertyKey Style::GetCategoryName() const
{
    return m_category->GetName();
}

// The check comes before any change, so a refused parent leaves the style as it was. A null parent
// ends the inheritance.
void Style::SetParent(const Style* parent)
{
    if (parent && parent != GetParent() && WouldInheritFromItself(*parent))
        throw std::invalid_argument("a style cannot inherit from itself");
    Anchor* anchor = parent ? parent->GetAnchor() : nullptr;
    if (anchor != m_parent) {
        // A shared substyle below reads through this style's parent as it was.
        Touch();
        UnshareBelow();
    }
    LinkTo(anchor);
}

void Style::SetProperty(PropertyKey key, BvnUtils::Any value)
{
    // A style pointer is stored as a copy of the style it points to. Where AsSubstyle finds no
    // style, the property is cleared instead.
    if (value.IsEmpty() || value.Is<Style*>() || value.Is<const Style*>()) {
        if (const Style* substyle = AsSubstyle(value))
            SetSubstyle(key, *substyle);
        else
            ClearProperty(key);
        return;
    }
    Property& property = FindOrAdd(key);
    property.substyle.reset();
    property.value = std::move(value);
}

Style& Style::SetSubstyle(PropertyKey key, const Style& substyle)
{
    // Assigning in place keeps the address of the substyle, so references to it and styles that
    // inherit from it stay valid.
    if (Style* existing = GetSubstyle(key))
        return *existing = substyle;

    // Copied before FindOrAdd changes this style, because the source may be this style itself.
    auto copy = std::make_unique<Style>(substyle);
    AbsorbParents(*copy, [this](const Style& parent) { return WouldInheritFromItself(parent); });
    return Adopt(FindOrAdd(key), std::move(copy));
}

Style& Style::GetOrCreateSubstyle(PropertyKey key, PropertyKey category)
{
    if (Style* existing = GetSubstyle(key))
        return *existing;
    auto substyle = std::make_unique<Style>(nullptr, category);
    return Adopt(FindOrAdd(key), std::move(substyle));
}

bool Style::ClearProperty(PropertyKey key)
{
    const std::span<const Property> properties = GetOwnProperties();
    const auto place = PlaceOf(properties, key);
    if (place == properties.end() || place->key != key)
        return false;
    PropertyList& own = OwnProperties();
    // The position carries over as an offset, since OwnProperties may have put a copy in place of
    // the list that was searched.
    own.erase(own.begin() + (place - properties.begin()));
    return true;
}

void Style::ClearAllProperties()
{
    Touch();
    m_properties = {};
    SetTree(nullptr);
}

void Style::Clear()
{
    ClearAllProperties();
    LinkTo(nullptr);
}

// A style gets its anchor when it first becomes a parent, and so do its owners: a root without an anchor proves that
// nothing inherits from its tree.
Style::Anchor* Style::GetAnchor() const
{
    Anchor* anchor = m_anchor.load(std::memory_order_acquire);
    if (anchor)
        return anchor;
    // The owners come first, so a substyle never shows an anchor while its root still lacks one.
    if (m_owner)
        m_owner->GetAnchor();

    // The count of 1 is the style's own hold, given back in the destructor. If two threads get
    // here at once, the loser drops its fresh anchor and returns the winner's, which the failed
    // exchange wrote into `anchor`.
    auto fresh = std::make_unique<Anchor>(const_cast<Style*>(this), 1);
    const bool first = m_anchor.compare_exchange_strong(anchor, fresh.get(), std::memory_order_acq_rel);
    return first ? fresh.release() : anchor;
}

void Style::LinkTo(Anchor* parent)
{
    if (parent == m_parent)
        return;
    if (parent)
        parent->holders.fetch_add(1, std::memory_order_relaxed);
    Release(std::exchange(m_parent, parent));
}

void Style::Release(Anchor* anchor)
{
    if (anchor && anchor->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete anchor;
}

bool Style::WouldInheritFromItself(const Style& parent) const
{
    // A tree whose root has no anchor has no heirs, so only a parent in this same tree could close
    // a cycle and comparing roots is enough. Otherwise the parents have to be followed.
    const Style& root = RootOf(*this);
    return root.m_anchor.load(std::memory_order_relaxed) ? InheritsFromTree(parent, root) : &RootOf(parent) == &root;
}

// Gives a list that this style alone holds: a new one if there is none, a copy if it is shared, or
// the one in place. Spans and iterators taken earlier may refer to the old list afterwards.
Style::PropertyList& Style::OwnProperties()
{
    // Few styles hold just one value, and growing one by one would allocate three times for four.
    constexpr size_t kFirstCapacity = 4;

    Touch();
    const PropertyList* held = m_properties.Get();
    if (!held)
        return m_properties.MakeFresh(kFirstCapacity);
    if (m_properties.IsShared()) {
        // The values copy as they stand. A substyle of a frozen tree gives way to one of this style's own, which
        // shares the frozen one's list in turn, so only the path to a change is copied.
        SharedList copy;
        PropertyList& values = copy.MakeFresh(held->size());
        for (const auto& [key, value, substyle] : *held) {
            values.push_back(Property{key, value, nullptr});
            if (substyle) {
                Style& own = Adopt(values.back(),
                                   std::unique_ptr<Style>(new Style(substyle->m_category, substyle->m_parent)));
                // The substyle takes its own hold on the tree if it needs one, so `m_tree` may be
                // let go only after the loop.
                own.ShareFrozenList(*substyle, m_tree);
            }
        }
        m_properties = std::move(copy);
        SetTree(nullptr);
    }
    return m_properties.Own();
}

Style::SharedList::~SharedList()
{
    if (m_block && m_block->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete m_block;
}

Style::PropertyList& Style::SharedList::MakeFresh(size_t capacity)
{
    auto block = std::make_unique<Block>();
    block->properties.reserve(capacity);
    *this = {};
    m_block = block.release();
    return m_block->properties;
}

// Inserting at the place that PlaceOf returns keeps the list ordered by key, as the lookups and
// the merge in CopyDeeply need. The reference holds until the list next changes.
Style::Property& Style::FindOrAdd(PropertyKey key)
{
    PropertyList& properties = OwnProperties();
    const auto place = PlaceOf(properties, key);
    if (place != properties.end() && place->key == key)
        return *place;
    return *properties.insert(place, Property{key, {}, nullptr});
}

Style& Style::Adopt(Property& property, std::unique_ptr<Style> substyle)
{
    substyle->m_owner = this;
    substyle->m_keyInOwner = property.key;
    property.value = substyle.get();
    property.substyle = OwnedSubstyle(std::move(substyle));
    return *property.substyle;
}

// A source without substyles lends its list, and so does a frozen copy of the source where this style may share it.
// Otherwise this works in place, so that the substyles which both styles have keep their addresses.
void Style::CopyData(const Style& source)
{
    Touch();
    m_category = source.m_category;
    LinkTo(source.m_parent);

    const std::span<const Property> from = source.GetOwnProperties();
    if (std::ranges::none_of(from, [](const Property& property) { return property.substyle != nullptr; })) {
        m_properties = source.m_properties;
        SetTree(nullptr);
        return;
    }
    if (MayShareWith(source)) {
        const auto [twin, tree] = source.FrozenTwin();
        // Frozen substyles read through the bare styles above the twin, so they can stand in only
        // where the path above this style is alike.
        if (IsPlacedLike(*twin)) {
            // With substyles to keep, the copy goes level by level, and each of them may still
            // share the frozen list below it.
            if (HasOwnSubstyles())
                CopyDeeply(*twin);
            else
                ShareFrozenList(*twin, tree);
            return;
        }
    }
    CopyDeeply(source);
}

// Merges two lists ordered by key. With own keys A and C and source keys A and B, C is erased, A
// is overwritten in place, and B is inserted at the end.
void Style::CopyDeeply(const Style& source)
{
    PropertyList& properties = OwnProperties();
    std::erase_if(properties, [&source](const Property& own) { return !FindOwn(source, own.key); });
    const std::span<const Property> from = source.GetOwnProperties();
    properties.reserve(from.size());

    auto own = properties.begin();
    for (const auto& [key, value, substyle] : from) {
        if (own == properties.end() || own->key != key)
            own = properties.insert(own, Property{key, {}, nullptr});
        if (!substyle) {
            own->substyle.reset();
            own->value = value;
        } else if (own->substyle) {
            own->substyle->CopyData(*substyle);
        } else {
            // In its place first, where it may share the source's.
            Adopt(*own, std::unique_ptr<Style>(new Style(substyle->m_category, nullptr))).CopyData(*substyle);
        }
        ++own;
    }
}

bool Style::HasOwnSubstyles() const
{
    return !SharesFrozenList() && std::ranges::any_of(GetOwnProperties(), [](const Property& property) {
               return property.substyle != nullptr;
           });
}

bool Style::MayShareWith(const Style& source) const
{
    return RootOf(*this).m_allowsShared && &RootOf(source) != &RootOf(*this);
}

// Climbs both paths in step and compares category, parent and key at each level. Both must reach
// their roots together, so a style one level down never matches one two levels down.
bool Style::IsPlacedLike(const Style& other) const
{
    const auto alike = [](const Style& a, const Style& b) {
        return a.m_category == b.m_category && a.m_parent == b.m_parent;
    };
    const Style* mine = this;
    const Style* theirs = &other;
    for (; alike(*mine, *theirs); mine = mine->m_owner, theirs = theirs->m_owner) {
        if (!mine->m_owner || !theirs->m_owner)
            return !mine->m_owner && !theirs->m_owner;
        if (mine->m_keyInOwner != theirs->m_keyInOwner)
            return false;
    }
    return false;
}

// A frozen style is its own twin, one that shares a frozen list names the style it came from, and
// otherwise a snapshot is made once and kept until it is dropped. The pair carries no hold, so the
// caller takes one through SetTree.
std::pair<const Style*, Style::FrozenTree*> Style::FrozenTwin() const
{
    if (m_frozen)
        return {this, m_tree};
    if (SharesFrozenList())
        return {m_shared, m_tree};

    FrozenTree* snapshot = m_snapshot.load(std::memory_order_acquire);
    if (!snapshot) {
        auto fresh = std::make_unique<FrozenTree>(*this);
        if (m_snapshot.compare_exchange_strong(snapshot, fresh.get(), std::memory_order_acq_rel))
            snapshot = fresh.release();
    }
    return {snapshot->twin, snapshot};
}

// A list of plain values lives by its own count, so the tree is held only for substyles. The list
// is replaced before SetTree lets go of the tree that may own the old substyles.
void Style::ShareFrozenList(const Style& frozen, FrozenTree* tree)
{
    m_properties = frozen.m_properties;
    const bool holdsSubstyles = std::ranges::any_of(
        GetOwnProperties(), [](const Property& property) { return property.substyle != nullptr; });
    SetTree(holdsSubstyles ? tree : nullptr);
    m_shared = holdsSubstyles ? &frozen : nullptr;
}

// OwnProperties unshares one level and leaves the new substyles sharing the next, so this repeats
// on each of them. Their snapshots go too, since those include the path above, which is about to
// change.
void Style::UnshareBelow()
{
    if (SharesFrozenList())
        OwnProperties();
    if (!HasOwnSubstyles())
        return;
    for (Property& property : m_properties.Own()) {
        if (property.substyle) {
            property.substyle->DropSnapshot();
            property.substyle->UnshareBelow();
        }
    }
}

void Style::SetTree(FrozenTree* tree)
{
    if (tree == m_tree)
        return;
    if (tree)
        tree->holders.fetch_add(1, std::memory_order_relaxed);
    FrozenTree::Release(std::exchange(m_tree, tree));
    if (!tree)
        m_shared = nullptr;
}

void Style::Touch()
{
    if (m_frozen)
        throw std::logic_error("a frozen style cannot change");
    // The snapshot of an owner contains a copy of this style, so each one up to the root is out of
    // date.
    for (Style* style = this; style; style = style->m_owner)
        style->DropSnapshot();
}

void Style::DropSnapshot()
{
    if (m_snapshot.load(std::memory_order_relaxed))
        FrozenTree::Release(m_snapshot.exchange(nullptr, std::memory_order_acq_rel));
}

// Frozen styles point to their tree without a hold. With one, the tree would own styles that keep
// it alive and would never be deleted.
void Style::Freeze(FrozenTree* tree)
{
    m_frozen = true;
    m_tree = tree;
    if (m_properties.Get() && !m_properties.IsShared()) {
        for (Property& property : m_properties.Own()) {
            if (property.substyle)
                property.substyle->Freeze(tree);
        }
    }
}

// Two substyles can be equal in themselves and still inherit differently through their owners.
// Such ties are settled by the addresses of their layers, in the order of the visit.
bool substyle_less_including_owner_based_inheritance(const Style& a, const Style& b)
{
    if (const std::weak_ordering order = Compare(a, b); order != 0)
        return order < 0;
    return std::ranges::lexicographical_compare(LayersThroughOwner(a), LayersThroughOwner(b));
}

} // namespace Styles
