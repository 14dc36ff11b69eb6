/*
 * Style handles point at an inner style and pass nearly every call on to it; without one they
 * answer with false, null or an empty value and ignore changes. The Initialize functions share the
 * base handle's inner style when there is nothing to change, so a later change through one handle
 * shows in the other. Otherwise they create a new inner style, place it in the tree and then give
 * it its values. Where it ends up depends on whether the base is default, named or unnamed.
 */
#include <QmkTxt/Style.h>

#include "attributes/ParagraphGroups.h"
#include "stylelist/InnerStyle.h"

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkTxt/Attributes.h>
#include <QmkTxt/StyleList.h>

namespace {

// The type of the local pointer picks the GetProperties overload, fill or outline. True means that
// the style supports the value, not that a copy was made: when the handle found is null, copy
// keeps what it held before.
template <typename Handle>
bool CopyHandleOf(const WStyle& style, std::unique_ptr<Handle>& copy)
{
    const Handle* handle = nullptr;
    if (!style.GetProperties(handle))
        return false;
    if (handle)
        copy = std::make_unique<Handle>(*handle);
    return true;
}

/// A copy, since asking for another style's record may take this one out of the cache.
TXT_Attributes RecordOf(const WStyle& style)
{
    const TXT_Attributes* attributes = style.GetTextAttributes();
    return attributes ? *attributes : TXT_Attributes();
}

bool UsesValuesOfAStyle(const TXT_Attributes& attributes)
{
    return attributes.UsesLanguageCharacterProperties() || attributes.UseCharFill() || attributes.UseCharOutline() ||
           attributes.GetParagraphUseFlags().HasAny(QmkTxt::kStyleListUses);
}

// The search starts at the style itself, so a named style finds itself. Null comes back when
// nothing up to the root is named.
WInnerStyle* NearestNamed(WInnerStyle* style)
{
    while (style && !style->IsNamed())
        style = style->GetParent();
    return style;
}

WInnerStyle& RootOf(WInnerStyle& style)
{
    WInnerStyle* root = &style;
    while (root->GetParent())
        root = root->GetParent();
    return *root;
}

} // namespace

std::unique_ptr<WStyle> MakeStyleHandle(StyleType type)
{
    switch (type) {
    case StyleType::Graphic: return std::make_unique<WGraphicStyle>();
    case StyleType::ArtisticText: return std::make_unique<WArtisticTextStyle>();
    case StyleType::ParagraphText: return std::make_unique<WParagraphTextStyle>();
    default: return nullptr;
    }
}

// Coming by an inner style

void WStyle::InitializeNew(WStyleList& list)
{
    // m_type decides what the list creates, so it has to be set before this runs.
    m_inner = list.CreateInnerStyleOfType(m_type);
}

void WStyle::InitializeNamed(const WStyle& base, std::u16string_view name)
{
    WInnerStyle* model = base.m_inner;
    if (!model)
        return;

    InitializeNew(*model->GetOwner());
    if (model->IsDefault()) {
        m_inner->SetParent(model);
    } else {
        // With root R, named N under R and unnamed U under N, a style based on N becomes its
        // sibling under R, and one based on U goes straight under R as well.
        m_inner->SetParent(model->IsNamed() ? model->GetParent() : &RootOf(*model));
        // A sibling inherits nothing from the model, so it takes over the model's properties here.
        m_inner->SharePropertiesOf(*model);
    }
    m_inner->SetName(name);
}

void WStyle::Initialize(const WStyle& base, const TXT_Attributes* attributes)
{
    if (!attributes) {
        m_inner = base.m_inner;
    } else if (CreateInnerStyle(base)) {
        m_inner->ModifyProperties(*attributes);
        // This has to follow the change, since it compares the finished properties with the
        // parent's and may replace m_inner.
        KeepOnlyWhatDiffersFromParent(base);
    }
}

void WStyle::Initialize(const WStyle& base, const WFillHandle* fill, const WOutlineHandle* outline)
{
    if (!fill && !outline) {
        m_inner = base.m_inner;
    } else if (CreateInnerStyle(base)) {
        m_inner->ModifyProperties(fill, outline);
        KeepOnlyWhatDiffersFromParent(base);
    }
}

// The result is b's record with a's merged over it. With merge false, or when b has no inner
// style, the handle ends up with whatever b points at, possibly null.
void WStyle::InitializeMerged(const WStyle& a, const WStyle& b, bool merge)
{
    m_inner = b.m_inner;
    if (!merge || !CreateInnerStyle(b))
        return;

    TXT_Attributes merged = RecordOf(b);
    if (const TXT_Attributes* overrides = a.GetTextAttributes())
        QMKSTY_MergeTextAttributes(&merged, overrides);
    m_inner->ModifyProperties(merged);
}

void WStyle::InitializeDifference(const WStyle& a, const WStyle& b)
{
    // b's inner style stays the answer when a is the default style or when nothing that
    // UsesValuesOfAStyle looks for is left of a's record after the comparison with b's.
    m_inner = b.m_inner;
    if (a.IsDefault())
        return;

    TXT_Attributes difference = RecordOf(a);
    if (const TXT_Attributes* held = b.GetTextAttributes())
        QMKSTY_ClearCommonCharacterUses(&difference, held);
    if (UsesValuesOfAStyle(difference) && CreateInnerStyle(b))
        m_inner->ModifyProperties(difference);
}

// Nothing inherits from an unnamed style: what derives from one becomes its sibling, which keeps the tree shallow.
bool WStyle::CreateInnerStyle(const WStyle& base)
{
    WInnerStyle* model = base.m_inner;
    if (!model)
        return false;

    InitializeNew(*model->GetOwner());
    // A default or named base becomes the parent. For an unnamed U under N the new style goes
    // under N and takes over U's properties, as it does not inherit from U.
    if (model->IsDefault() || model->IsNamed()) {
        m_inner->SetParent(model);
    } else {
        m_inner->SetParent(model->GetParent());
        m_inner->SharePropertiesOf(*model);
    }
    return true;
}

// A style left with no properties of its own is given up for the nearest named style, counted from
// the base itself. If the base is a named N and the new values equal N's, the child of N ends up
// empty, leaves the list, and the handle points at N. When no style up to the root is named, the
// empty one stays in use.
void WStyle::KeepOnlyWhatDiffersFromParent(const WStyle& base)
{
    m_inner->DropPropertiesSharedWithParent();
    if (m_inner->GetAvailableProperties().Any())
        return;
    if (WInnerStyle* named = NearestNamed(base.m_inner)) {
        // The owner is reached through m_inner, so the removal has to come before the pointer
        // moves on.
        m_inner->GetOwner()->RemoveStyleFromTheList(*m_inner);
        m_inner = named;
    }
}

WGraphicStyle::WGraphicStyle(WStyleList* list, const WFillHandle* fill, const WOutlineHandle* outline) : WGraphicStyle()
{
    // list must not be null. The inner style has to exist before ModifyProperties, which would
    // otherwise ignore the values.
    InitializeNew(*list);
    ModifyProperties(fill, outline);
}

WGraphicStyle::WGraphicStyle(const WStyle& base, std::u16string_view name) : WGraphicStyle()
{
    InitializeNamed(base, name);
}

WGraphicStyle::WGraphicStyle(const WStyle& base, const WFillHandle* fill, const WOutlineHandle* outline)
    : WGraphicStyle()
{
    Initialize(base, fill, outline);
}

// The tree

WInnerStyle* WStyle::GetParentInnerStyle() const
{
    return m_inner ? m_inner->GetParent() : nullptr;
}

void WStyle::GetParentInnerStylesArray(std::vector<const WInnerStyle*>& styles) const
{
    if (const WInnerStyle* parent = GetParentInnerStyle())
        parent->GetParentInnerStylesArray(styles);
}

void WStyle::SetStyleList(WStyleList* list)
{
    if (m_inner)
        m_inner->SetOwner(list);
}

// Values

bool WStyle::GetProperties(TXT_Attributes& attributes) const
{
    return m_inner && m_inner->GetProperties(attributes);
}

bool WStyle::GetProperties(const WFillHandle*& fill, const WOutlineHandle*& outline) const
{
    // Support for fill stands for outline as well. The test also fails without an inner style, so
    // m_inner can be used below it.
    if (!DoesSupportProperty(PropertyKind::Fill))
        return false;
    m_inner->GetProperties(fill, outline);
    return true;
}

bool WStyle::GetProperties(const WFillHandle*& fill) const
{
    const WOutlineHandle* outline = nullptr;
    return GetProperties(fill, outline);
}

bool WStyle::GetProperties(const WOutlineHandle*& outline) const
{
    const WFillHandle* fill = nullptr;
    return GetProperties(fill, outline);
}

bool WStyle::GetPropertyCopy(std::unique_ptr<WFillHandle>& fill) const
{
    return CopyHandleOf(*this, fill);
}

bool WStyle::GetPropertyCopy(std::unique_ptr<WOutlineHandle>& outline) const
{
    return CopyHandleOf(*this, outline);
}

const TXT_Attributes* WStyle::GetTextAttributes() const
{
    // The handle's type is asked first, so a graphic handle gives null. To keep the record while
    // asking for others, copy it as RecordOf does.
    return m_inner && STY2IsTextStyle(this) ? m_inner->GetTextAttributes() : nullptr;
}

void WStyle::ModifyProperties(const TXT_Attributes& attributes)
{
    if (m_inner)
        m_inner->ModifyProperties(attributes);
}

void WStyle::ModifyProperties(const WFillHandle* fill, const WOutlineHandle* outline)
{
    if (DoesSupportProperty(PropertyKind::Fill))
        m_inner->ModifyProperties(fill, outline);
}

void WStyle::DeleteProperties()
{
    // The default style keeps its properties, since styles made from it are placed under it as
    // children.
    if (m_inner && !m_inner->IsDefault())
        m_inner->DeleteProperties();
}

PropertyKinds WStyle::GetAvailableProperties() const
{
    return m_inner ? m_inner->GetAvailableProperties() : PropertyKinds();
}

bool WStyle::DoesSupportProperty(PropertyKind kind) const
{
    return m_inner && m_inner->DoesSupportProperty(kind);
}

bool WStyle::IsEqualTo(const WStyle* other) const
{
    return m_inner && other && m_inner->IsEqualTo(other->m_inner);
}

bool WStyle::IsParentOf(const WStyle* other) const
{
    return m_inner && other && m_inner->IsParentOf(other->m_inner);
}

// Name and flags

const BvnPlatform::BvnStringT& WStyle::GetName() const
{
    // A reference is returned, so the empty name has to outlive the call.
    static const BvnPlatform::BvnStringT kNoName;
    return m_inner ? m_inner->GetName() : kNoName;
}

void WStyle::SetName(std::u16string_view name)
{
    if (m_inner)
        m_inner->SetName(name);
}

bool WStyle::HasAName() const
{
    return m_inner && m_inner->HasAName();
}

bool WStyle::IsUserDefined() const
{
    // This is the flag by which CreateInnerStyle decides whether a base may become a parent, so
    // SetUserDefined changes how later styles are derived.
    return m_inner && m_inner->IsNamed();
}

void WStyle::SetUserDefined(bool userDefined)
{
    if (m_inner)
        m_inner->SetNamed(userDefined);
}

bool WStyle::IsDefault() const
{
    return m_inner && m_inner->IsDefault();
}

void WStyle::SetDefault(bool isDefault)
{
    if (m_inner)
        m_inner->SetDefault(isDefault);
}

bool WStyle::IsSelected() const
{
    return m_inner && m_inner->IsSelected();
}

void WStyle::SetSelected(bool selected)
{
    if (m_inner)
        m_inner->SetSelected(selected);
}

// Loading

bool WStyle::HasNonTrivialFontMapping() const
{
    return m_inner && m_inner->HasNonTrivialFontMapping();
}

void WStyle::AddPropertiesToLoadedList()
{
    if (m_inner)
        m_inner->AddPropertiesToLoadedList();
}

bool STY2IsGraphicStyle(const WStyle* style)
{
    // Null is a valid argument here and in the type tests below, and answers false.
    return style && style->IsType(StyleType::Graphic);
}

bool STY2IsArtisticTextStyle(const WStyle* style)
{
    return style && style->IsType(StyleType::ArtisticText);
}

bool STY2IsParagraphTextStyle(const WStyle* style)
{
    return style && style->IsType(StyleType::ParagraphText);
}

bool STY2IsTextStyle(const WStyle* style)
{
    return STY2IsArtisticTextStyle(style) || STY2IsParagraphTextStyle(style);
}
