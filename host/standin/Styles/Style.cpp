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

std::weak_ordering Compare(const Style& a, const Style& b)
{
    if (a.GetCategory() != b.GetCategory())
        return a.GetCategoryName() <=> b.GetCategoryName();
    if (a.GetParent() != b.GetParent())
        return std::compare_three_way()(a.GetParent(), b.GetParent());
    const std::span<const Style::Property> ofA = a.GetOwnProperties();
    const std::span<const Style::Property> ofB = b.GetOwnProperties();
    if (ofA.size() != ofB.size())
        return ofA.size() <=> ofB.size();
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

} // namespace

Style::Style(const Style* parent, PropertyKey category) : m_category(&StyleManager::Instance().GetCategory(category))
{
    if (parent)
        LinkTo(parent->GetAnchor());
}

Style::Style(const Style& other) : m_category(other.m_category)
{
    CopyData(other);
}

Style& Style::operator=(const Style& other)
{
    if (this == &other)
        return *this;

    const Style& root = RootOf(*this);
    if (&root != &RootOf(other) && !root.m_anchor.load(std::memory_order_relaxed)) {
        CopyData(other);
        return *this;
    }

    // The source may be about to be overwritten, or may inherit from this style.
    Style copy(other);
    AbsorbParents(copy, [this](const Style& parent) { return WouldInheritFromItself(parent); });
    CopyData(copy);
    return *this;
}

Style::~Style()
{
    Release(m_parent);
    if (Anchor* anchor = m_anchor.load(std::memory_order_acquire)) {
        anchor->style = nullptr;
        Release(anchor);
    }
}

void Style::SwapData(Style& other)
{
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
        for (const Property& property : owner->GetOwnProperties()) {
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

void Style::SetParent(const Style* parent)
{
    if (parent && parent != GetParent() && WouldInheritFromItself(*parent))
        throw std::invalid_argument("a style cannot inherit from itself");
    LinkTo(parent ? parent->GetAnchor() : nullptr);
}

void Style::SetProperty(PropertyKey key, BvnUtils::Any value)
{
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
    if (Style* existing = FindOwnSubstyle(*this, key))
        return *existing = substyle;

    auto copy = std::make_unique<Style>(substyle);
    AbsorbParents(*copy, [this](const Style& parent) { return WouldInheritFromItself(parent); });
    return Adopt(FindOrAdd(key), std::move(copy));
}

Style& Style::GetOrCreateSubstyle(PropertyKey key, PropertyKey category)
{
    if (Style* existing = FindOwnSubstyle(*this, key))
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
    own.erase(own.begin() + (place - properties.begin()));
    return true;
}

void Style::ClearAllProperties()
{
    m_properties = {};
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
    if (m_owner)
        m_owner->GetAnchor();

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
    const Style& root = RootOf(*this);
    return root.m_anchor.load(std::memory_order_relaxed) ? InheritsFromTree(parent, root) : &RootOf(parent) == &root;
}

Style::PropertyList& Style::OwnProperties()
{
    // Few styles hold just one value, and growing one by one would allocate three times for four.
    constexpr size_t kFirstCapacity = 4;

    const PropertyList* held = m_properties.Get();
    if (!held)
        return m_properties.MakeFresh(kFirstCapacity);
    if (m_properties.IsShared()) {
        // A shared list holds no substyle, so its values copy as they stand.
        SharedList copy;
        PropertyList& values = copy.MakeFresh(held->size());
        for (const auto& [key, value, substyle] : *held)
            values.push_back(Property{key, value, nullptr});
        m_properties = std::move(copy);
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
    property.substyle = std::move(substyle);
    return *property.substyle;
}

// A source without substyles lends its list. Otherwise this works in place, so that the substyles which both styles
// have keep their addresses.
void Style::CopyData(const Style& source)
{
    const std::span<const Property> from = source.GetOwnProperties();
    if (std::ranges::none_of(from, [](const Property& property) { return property.substyle != nullptr; })) {
        m_properties = source.m_properties;
    } else
        CopyDeeply(source);

    m_category = source.m_category;
    LinkTo(source.m_parent);
}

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
            Adopt(*own, std::make_unique<Style>(*substyle));
        }
        ++own;
    }
}

bool substyle_less_including_owner_based_inheritance(const Style& a, const Style& b)
{
    if (const std::weak_ordering order = Compare(a, b); order != 0)
        return order < 0;
    return std::ranges::lexicographical_compare(LayersThroughOwner(a), LayersThroughOwner(b));
}

} // namespace Styles
