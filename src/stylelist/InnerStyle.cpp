/*
 * Implements the node behind a style handle: its place in the tree, its name, and its property
 * slots. A value is looked up in the style's own slot and then up through its ancestors. Slots
 * hold counted uses of properties in the owner's bag, so changes build a new property, put it in
 * the slot and release the old one. Text records are made from the slots on demand and kept in the
 * list's cache, which has to forget a style once its properties change. The rest copies styles
 * within a list or between lists, and compares them.
 */
#include "stylelist/InnerStyle.h"

#include <algorithm>

#include <QmkTxt/StyleDuplicationContext.h>
#include <QmkTxt/StyleList.h>

#include "stylelist/Properties.h"
#include "stylelist/PropertyBag.h"
#include "stylelist/TextCache.h"

namespace {

using enum PropertyKind;

/// Each type of style holds the kinds of the type before it, and then some of its own.
constexpr PropertyKind kKindsInTypeOrder[] = {Fill,      Outline, Font,   Justify, Spacing,   Underlines,
                                              Direction, Tabs,    Bullet, Indents, Hyphenate, DropCap};

// Gives the length of the table's prefix that ends with the kind: Outline at index 1 gives 2,
// Direction at index 6 gives 7.
constexpr size_t KindsUpTo(PropertyKind last)
{
    return static_cast<size_t>(std::ranges::find(kKindsInTypeOrder, last) - std::begin(kKindsInTypeOrder)) + 1;
}

struct TypeTraits
{
    std::u16string_view className;
    std::u16string_view handleClassName;
    size_t kindCount;
};

// Indexed by the numeric value of StyleType, so the rows must keep the order of that enumeration.
constexpr TypeTraits kTypes[] = {
    {u"WInnerStyle", u"WStyle", 0},
    {u"WInnerGraphicStyle", WGraphicStyle::kClassName, KindsUpTo(Outline)},
    {u"WInnerArtisticTextStyle", WArtisticTextStyle::kClassName, KindsUpTo(Direction)},
    {u"WInnerParagraphTextStyle", WParagraphTextStyle::kClassName, KindsUpTo(DropCap)},
};
// A kind added to the enumeration must also get a place in the table, or no type of style would
// hold it.
static_assert(std::size(kKindsInTypeOrder) == kPropertyKindCount);

// A value outside the table, including a negative one, which the cast makes huge, is treated as a
// plain style.
const TypeTraits& TraitsOf(StyleType type)
{
    const auto index = static_cast<size_t>(type);
    return kTypes[index < std::size(kTypes) ? index : 0];
}

/// What the context maps it to, or else a copy in the bag, below the same of its parent. No use is taken.
WPROPERTY* DuplicateProperty(const WPROPERTY* source, WPropertyBag& bag, QmkSty::IDuplicationContext& context)
{
    if (!source)
        return nullptr;
    // Asking the context first means that a property shared by several styles, or by several
    // children, is copied once and stays shared.
    if (WPROPERTY* mapped = context.FindMappedStyleProperty(source))
        return mapped;
    WPROPERTY* copy = bag.Append(source->Clone(&context));
    // The clone has to hang below a property of the target bag rather than the source's. The
    // recursion ends at a property without a parent.
    copy->SetParent(DuplicateProperty(source->GetParent(), bag, context));
    context.MapStyleProperties(source, copy);
    return copy;
}

} // namespace

std::span<const PropertyKind> KindsOf(StyleType type)
{
    return {kKindsInTypeOrder, TraitsOf(type).kindCount};
}

// Without an owner, or when the list has no default style for the type, the new style stays at the
// top of the tree.
WInnerStyle::WInnerStyle(StyleType type, WStyleList* owner) : m_type(type), m_owner(owner)
{
    if (const WStyle* standard = owner ? owner->GetDefaultStyle(TraitsOf(type).handleClassName) : nullptr)
        SetParent(standard->GetInnerStyle());
}

WInnerStyle::~WInnerStyle()
{
    // Done while the owner is still set, because the uses go back to its bag.
    DeleteProperties();
    // SetParent erases the child from m_children, which would invalidate a running iterator, so
    // each round starts again at the first one.
    while (!m_children.empty())
        (*m_children.begin())->SetParent(m_parent);
    SetParent(nullptr);
}

std::u16string_view WInnerStyle::getClassName() const
{
    return ClassNameOf(m_type);
}

std::u16string_view WInnerStyle::ClassNameOf(StyleType type)
{
    return TraitsOf(type).className;
}

// Only the cached record is dealt with here. The slots keep their properties, so the caller must
// see that those belong to the new owner's bag.
void WInnerStyle::SetOwner(WStyleList* owner)
{
    if (m_owner && m_owner != owner)
        m_owner->GetTextCache().Forget(*this);
    m_owner = owner;
}

// Needs an owner; callers that may run without one check first.
WPropertyBag& WInnerStyle::Bag() const
{
    return m_owner->GetPropertyBag();
}

// The tree

void WInnerStyle::SetParent(WInnerStyle* parent)
{
    if (m_parent)
        m_parent->m_children.erase(this);
    m_parent = parent;
    if (m_parent)
        m_parent->m_children.insert(this);
}

// True for an ancestor at any distance, but not for the style itself. A null argument gives false.
bool WInnerStyle::IsParentOf(const WInnerStyle* other) const
{
    while (other && other->m_parent != this)
        other = other->m_parent;
    return other != nullptr;
}

void WInnerStyle::GetParentInnerStylesArray(std::vector<const WInnerStyle*>& styles) const
{
    for (const WInnerStyle* style = this; style; style = style->m_parent)
        styles.push_back(style);
}

// Ancestors are counted along with the style. Since SetParent moves no counts, a use taken under
// one parent and given back under another leaves both branches with wrong totals.
void WInnerStyle::IncrementUseCount()
{
    for (WInnerStyle* style = this; style; style = style->m_parent)
        ++style->m_useCount;
}

void WInnerStyle::DecrementUseCount()
{
    for (WInnerStyle* style = this; style; style = style->m_parent)
        style->m_useCount = std::max(style->m_useCount - 1, 0);
}

// Name and flags

const BvnPlatform::BvnStringT& WInnerStyle::GetName() const
{
    // Stops at the top when nobody has a name and then returns that empty one. The reference
    // points into the style that supplied it and lasts no longer than that style.
    const WInnerStyle* style = this;
    while (style->m_name.empty() && style->m_parent)
        style = style->m_parent;
    return style->m_name;
}

void WInnerStyle::SetName(std::u16string_view name)
{
    m_name = name;
    m_named = !name.empty();
}

void WInnerStyle::SetSelected(bool selected)
{
    m_selected = selected;
    SelectProperties(selected);
}

// Sets the selected flag directly, unlike SetSelected, so the flags of the properties are not
// changed. The use count is not copied either.
void WInnerStyle::CopyNameAndFlags(const WInnerStyle& other)
{
    m_name = other.m_name;
    m_named = other.m_named;
    m_default = other.m_default;
    m_selected = other.m_selected;
}

// Slots

PropertyKinds WInnerStyle::GetAvailableProperties() const
{
    PropertyKinds kinds;
    for (PropertyKind kind : KindsOf(m_type))
        kinds.Set(kind, GetOwnProperty(kind) != nullptr);
    return kinds;
}

bool WInnerStyle::DoesSupportProperty(PropertyKind kind) const
{
    return std::ranges::count(KindsOf(m_type), kind) != 0;
}

WPROPERTY* WInnerStyle::GetInheritedProperty(PropertyKind kind) const
{
    return m_parent ? m_parent->GetOwnOrInheritedProperty(kind) : nullptr;
}

WPROPERTY* WInnerStyle::GetOwnOrInheritedProperty(PropertyKind kind) const
{
    const WInnerStyle* style = this;
    while (!style->GetOwnProperty(kind) && style->m_parent)
        style = style->m_parent;
    return style->GetOwnProperty(kind);
}

void WInnerStyle::SetProperty(PropertyKind kind, WPROPERTY* property)
{
    // The new property is in place before the old one is released. Passing the property that the
    // slot already holds is fine as long as the caller brings a use of its own.
    WPROPERTY* previous = std::exchange(m_slots[IndexOf(kind)], property);
    if (!previous)
        return;
    // A style that was read from an archive and has no list yet frees what it read itself.
    if (m_owner)
        Bag().Release(previous);
    else if (m_archivedProperties[IndexOf(kind)].get() == previous)
        m_archivedProperties[IndexOf(kind)].reset();
}

void WInnerStyle::ShareProperty(PropertyKind kind, WPROPERTY* property)
{
    // Taken before the slot releases anything, so that sharing the same property again cannot drop
    // its last use.
    if (property)
        property->IncrementUseCount();
    SetProperty(kind, property);
}

// Empty slots are copied as well: where the other style inherits, this one gives up its own
// property and inherits from its own parent.
void WInnerStyle::SharePropertiesOf(const WInnerStyle& other)
{
    for (PropertyKind kind : KindsOf(m_type))
        ShareProperty(kind, other.GetOwnProperty(kind));
}

void WInnerStyle::DropPropertiesSharedWithParent()
{
    for (PropertyKind kind : KindsOf(m_type)) {
        if (m_parent && kind != PropertyKind::Direction && GetOwnProperty(kind) == m_parent->GetOwnProperty(kind))
            SetProperty(kind, nullptr);
    }
}

void WInnerStyle::DeleteProperties()
{
    if (m_owner)
        m_owner->GetTextCache().Forget(*this);
    for (PropertyKind kind : KindsOf(m_type))
        SetProperty(kind, nullptr);
}

// Values

bool WInnerStyle::GetProperties(TXT_Attributes& attributes) const
{
    // An own property may also mark its values as used in the record, as fonts do, while an
    // inherited one supplies values only. A plain style has no kinds and leaves the record
    // untouched.
    for (PropertyKind kind : KindsOf(m_type)) {
        if (WPROPERTY* own = GetOwnProperty(kind))
            own->ApplyToAttributes(attributes);
        else if (WPROPERTY* inherited = GetInheritedProperty(kind))
            inherited->ApplyInherited(attributes);
    }
    // These styles are older than OpenType features, and their text must not gain ligatures.
    if (IsTextStyle())
        attributes.SetOpenTypeFeature(Styles::OpenType::liga, 0, true);
    return m_type != StyleType::Plain;
}

// A handle without any property is not written, so callers must initialize both.
void WInnerStyle::GetProperties(const WFillHandle*& fill, const WOutlineHandle*& outline) const
{
    if (const WPROPERTY* property = GetOwnOrInheritedProperty(PropertyKind::Fill))
        fill = WPROPFill::Cast(*property).GetFill();
    if (const WPROPERTY* property = GetOwnOrInheritedProperty(PropertyKind::Outline))
        outline = WPROPOutline::Cast(*property).GetOutline();
}

const TXT_Attributes* WInnerStyle::GetTextAttributes() const
{
    if (!IsTextStyle() || !m_owner)
        return nullptr;
    WTextCache& cache = m_owner->GetTextCache();
    if (const TXT_Attributes* cached = cache.FindEntry(*this))
        return cached;
    // The entry belongs to the cache, and later calls return it unchanged until the cache forgets
    // the style. Code that changes the slots must therefore call Forget.
    TXT_Attributes& attributes = cache.ReplaceEntry(*this);
    GetProperties(attributes);
    return &attributes;
}

void WInnerStyle::ModifyProperty(std::unique_ptr<WPROPERTY> property)
{
    const PropertyKind kind = property->GetKind();
    // Keeps what the change does not mention: if the old font defines a typeface and size 12 and
    // the new one only size 14, the result has the old typeface at 14. This comes before
    // NeedsParent, whose answer may depend on the filled values.
    if (const WPROPERTY* previous = GetOwnProperty(kind))
        property->FillMissingFrom(*previous);
    WPROPERTY* parent = property->NeedsParent() ? GetInheritedProperty(kind) : nullptr;
    SetProperty(kind, Bag().AddWithParent(std::move(property), parent));
}

void WInnerStyle::ModifyProperties(const TXT_Attributes& attributes)
{
    for (PropertyKind kind : KindsOf(m_type)) {
        if (WPROPERTY::IsUsedIn(kind, attributes))
            ModifyProperty(WPROPERTY::From(kind, attributes));
    }
}

void WInnerStyle::ModifyProperties(const WFillHandle* fill, const WOutlineHandle* outline)
{
    // A plain style has neither slot, and returning here also avoids the use of the owner below.
    if (m_type == StyleType::Plain)
        return;
    if (fill)
        ModifyProperty(std::make_unique<WPROPFill>(fill));
    if (outline)
        ModifyProperty(std::make_unique<WPROPOutline>(outline));
    // Last, because the handles may be those of the cached record.
    m_owner->GetTextCache().Forget(*this);
}

// Copying and comparing

bool WInnerStyle::IsEqualTo(const WInnerStyle* other) const
{
    // For parent and owner only their presence is compared, so styles of different lists can be
    // equal.
    const auto identity = [](const WInnerStyle& style) {
        return std::tuple(style.m_named, style.m_default, std::u16string_view(style.m_name), !style.m_parent,
                          !style.m_owner);
    };
    const auto sameProperty = [&](PropertyKind kind) {
        const WPROPERTY* own = GetOwnProperty(kind);
        const WPROPERTY* theirs = other->GetOwnProperty(kind);
        return own && theirs ? own->SameContentsAs(*theirs) : own == theirs;
    };
    // The null check must come first, because both lambdas dereference the other style.
    return other && identity(*this) == identity(*other) && std::ranges::all_of(KindsOf(m_type), sameProperty);
}

namespace {

/// The property that GetProperties applies for the kind, settled; null when there is none.
WPROPERTY* SettledValue(const WInnerStyle& style, PropertyKind kind)
{
    WPROPERTY* value = style.GetOwnOrInheritedProperty(kind);
    if (value)
        value->Settle();
    return value;
}

} // namespace

WSettledValues::WSettledValues(const WInnerStyle& style) : m_type(style.GetStyleType()), m_owner(style.GetOwner())
{
    for (PropertyKind kind : KindsOf(m_type)) {
        const WPROPERTY* value = SettledValue(style, kind);
        // Cloned after settling, so the snapshot does not change when the style or its ancestors
        // do. The own flag is kept apart because the value alone does not tell where it came from.
        m_applied.push_back({kind, style.GetOwnProperty(kind) != nullptr, value ? value->Clone() : nullptr});
    }
}

// Defaulted here because the header only declares WPROPERTY, and deleting the held values needs
// the complete type.
WSettledValues::WSettledValues(WSettledValues&&) noexcept = default;
WSettledValues& WSettledValues::operator=(WSettledValues&&) noexcept = default;
WSettledValues::~WSettledValues() = default;

bool WSettledValues::Match(const WInnerStyle& style) const
{
    // An own property puts its defined values in use, where an inherited one does not.
    const auto appliesAlike = [&](const Applied& applied) {
        const WPROPERTY* value = SettledValue(style, applied.kind);
        return (style.GetOwnProperty(applied.kind) != nullptr) == applied.own &&
               (value && applied.value ? value->AppliesAlike(*applied.value) : !value && !applied.value);
    };
    // Type and list are checked first, so the kinds in m_applied are known to be those of the
    // style before any value is settled.
    return style.GetStyleType() == m_type && style.GetOwner() == m_owner && std::ranges::all_of(m_applied, appliesAlike);
}

// The owner changes last, because replacing the slots releases the old properties into the bag of
// the owner set at that time. Slots of kinds outside the part keep what they hold.
void WInnerStyle::Assign(const WInnerStyle& other, StyleType part)
{
    CopyNameAndFlags(other);
    SetParent(other.m_parent);
    for (PropertyKind kind : KindsOf(part))
        ShareProperty(kind, other.GetOwnProperty(kind));
    SetOwner(other.m_owner);
}

bool CopyInnerStyleByType(WInnerStyle& destination, const WInnerStyle& source)
{
    const StyleType into = destination.GetStyleType();
    const StyleType from = source.GetStyleType();
    if (into == StyleType::Plain || (destination.IsTextStyle() && from == StyleType::Plain))
        return false;
    // The narrower type decides: paragraph text into a graphic style copies fill and outline only.
    // A plain source counts as graphic and so empties those two slots. The check above keeps the
    // upper bound from falling below Graphic.
    destination.Assign(source, std::clamp(from, StyleType::Graphic, into));
    return true;
}

void WInnerStyle::DuplicateFrom(const WInnerStyle& source, QmkSty::IDuplicationContext& context)
{
    CopyNameAndFlags(source);
    // The ancestors are brought over first, through the list. A source at the top puts this style
    // at the top too, even if it was created below a default style.
    SetParent(source.m_parent ? m_owner->DuplicateInnerStyle(*source.m_parent, context) : nullptr);
    // DuplicateProperty takes no use, so ShareProperty adds the one that the slot holds.
    for (PropertyKind kind : KindsOf(m_type))
        ShareProperty(kind, DuplicateProperty(source.GetOwnProperty(kind), Bag(), context));
}
