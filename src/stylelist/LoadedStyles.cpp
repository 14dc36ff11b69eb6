// How styles that were read from a document join those of the list.

#include <QmkTxt/StyleList.h>

#include <algorithm>
#include <ranges>
#include <unordered_map>

#include "stylelist/FormatLevels.h"
#include "stylelist/InnerStyle.h"
#include "stylelist/LoadedStyleSet.h"
#include "stylelist/PropertyBag.h"

namespace {

// A property of these kinds can be present and still lack some of its fields, so an ancestor's
// values may complete it.
constexpr PropertyKinds kCompletable{PropertyKind::Font, PropertyKind::Spacing, PropertyKind::Indents};
// During a load, paint is taken from the unbroken run of anonymous ancestors directly above a
// style, and from nowhere further up.
constexpr PropertyKinds kPaint{PropertyKind::Fill, PropertyKind::Outline};

} // namespace

// Looks at the style's own font and bullet, not at inherited ones. A missing property counts as
// not mapped, and so does a remap result of 0.
bool WInnerStyle::HasNonTrivialFontMapping() const
{
    const auto wasMapped = [](const WPROPERTY* property) { return property && property->GetRemapResult() != 0; };
    return wasMapped(GetOwnProperty(PropertyKind::Font)) || wasMapped(GetOwnProperty(PropertyKind::Bullet));
}

void WInnerStyle::AddPropertiesToLoadedList()
{
    for (PropertyKind kind : KindsOf(m_type))
        Bag().AddUse(GetOwnProperty(kind));
}

// Replaces each own property by what the bag's Add returns for it, so a pointer got from
// GetOwnProperty before this call may be out of date. EndLoad runs it over the loaded styles
// before it ends the bag's load.
void WInnerStyle::ReshareProperties()
{
    for (PropertyKind kind : KindsOf(m_type))
        SetProperty(kind, Bag().Add(GetOwnProperty(kind)));
}

// Shares the property itself, without a copy. The source decides how the bag counts it: AddUse
// while a load runs, Add for the pool.
void WInnerStyle::TakeProperty(WPROPERTY& property, Source source)
{
    const PropertyKind kind = property.GetKind();
    SetProperty(kind, source == Source::Load ? Bag().AddUse(&property) : Bag().Add(&property));
}

// Puts an altered clone in the place of the own property of the same kind. The style must have
// such a property, since its remap result is read here; both callers have checked that.
void WInnerStyle::TakeChangedCopy(std::unique_ptr<WPROPERTY> copy, WPROPERTY* parent, Source source)
{
    // The kind has to be read before the copy is moved into the bag.
    const PropertyKind kind = copy->GetKind();
    // With the result carried over, HasNonTrivialFontMapping answers the same after the exchange.
    copy->SetRemapResult(GetOwnProperty(kind)->GetRemapResult());
    if (source == Source::Pool) {
        SetProperty(kind, Bag().AddWithParent(std::move(copy), parent));
    } else {
        copy->SetParent(parent);
        SetProperty(kind, Bag().AddUse(std::move(copy)));
    }
}

// There are three cases: a missing property is shared whole, an incomplete one is replaced by a
// clone with its gaps filled, and a complete one stays. The clone keeps the parent of the property
// it replaces. If the own indents define the left margin and the other's define left and right,
// the result has the own left margin and the other's right one.
void WInnerStyle::TakeMissingValues(WPROPERTY& other, Source source)
{
    const WPROPERTY* own = GetOwnProperty(other.GetKind());
    if (!own) {
        TakeProperty(other, source);
    } else if (!own->IsComplete()) {
        std::unique_ptr<WPROPERTY> copy = own->Clone();
        copy->FillMissingFrom(other);
        TakeChangedCopy(std::move(copy), own->GetParent(), source);
    }
}

// Copies no values from the default. Its property becomes the parent of a clone of the own one,
// and fields left undefined are resolved from there later. A style without a property of this kind
// gets none, and one that has a parent keeps it, so the nearest default wins.
void WInnerStyle::LeanOnDefault(WPROPERTY& defaultProperty, Source source)
{
    const PropertyKind kind = defaultProperty.GetKind();
    const WPROPERTY* own = GetOwnProperty(kind);
    if (!own || own->GetParent() || !own->NeedsParent())
        return;
    if (source == Source::Load) {
        TakeChangedCopy(own->Clone(), &defaultProperty, source);
        return;
    }
    // The use that Add gives is held until the copy has the pooled property as its parent, and is
    // released only then.
    WPROPERTY* pooled = Bag().Add(&defaultProperty);
    TakeChangedCopy(own->Clone(), pooled, source);
    Bag().Release(pooled);
    // The property is fetched again because the copy has taken the place of the one that `own`
    // points to.
    if (kind == PropertyKind::Font)
        GetOwnProperty(kind)->SetSelected(true);
}

// Goes one step only: it looks at the given style, not at that style's ancestors. A null style
// changes nothing. A font whose NeedsParent is false is left alone even when IsComplete would
// still find gaps in it.
void WInnerStyle::FillMissingProperties(const WInnerStyle* other)
{
    for (PropertyKind kind : KindsOf(m_type)) {
        const WPROPERTY* own = GetOwnProperty(kind);
        WPROPERTY* theirs = other ? other->GetOwnProperty(kind) : nullptr;
        if (theirs && (!own || own->NeedsParent()))
            TakeMissingValues(*theirs, Source::Pool);
    }
}

// Walks from the nearest ancestor to the root and fills gaps only, so a nearer value wins over a
// farther one. The parent links stay as they are. Take a style below anonymous A, named N and
// anonymous B, in that order: a load takes paint from A alone, while the pool source takes it from
// A and then B.
void WInnerStyle::TakePropertiesOfAncestors(Source source)
{
    // Version-6 documents hold named styles as differences too, and paint is not looked for beyond one of those.
    const bool version6 = source == Source::Load;
    bool paintReaches = true;
    // The walk ends only if the chain of parents has no cycle, which is why parents are tested
    // with WouldCloseACycle before they are set during a load.
    for (const WInnerStyle* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        const bool anonymous = !ancestor->m_named && !ancestor->m_default;
        // Once false it stays false, so an anonymous ancestor above a named one gives no paint in
        // a load. For the pool source it stays true.
        paintReaches = paintReaches && (anonymous || !version6);
        for (PropertyKind kind : KindsOf(m_type)) {
            WPROPERTY* theirs = ancestor->GetOwnProperty(kind);
            const bool completable = kCompletable.Has(kind);
            if (!theirs || (kPaint.Has(kind) && !paintReaches))
                continue;
            // A default's properties of the other kinds, such as justification, meet neither
            // branch and are not copied.
            if (completable && ancestor->m_default)
                LeanOnDefault(*theirs, source);
            else if (anonymous || (completable && version6))
                TakeMissingValues(*theirs, source);
        }
    }
}

// The walk does not stop at the first named ancestor. Those at and above it still complete the
// font, spacing and indents.
void WInnerStyle::TakePropertiesUpToNamedAncestor()
{
    TakePropertiesOfAncestors(Source::Load);
}

void WInnerStyle::TakePropertiesOfUnnamedAncestors()
{
    TakePropertiesOfAncestors(Source::Pool);
}

// Values come first and links second: once the unnamed ancestors are skipped, nothing in the style
// leads to their properties any more. A style below anonymous A below named N ends directly below
// N, with A's values filled in.
void WInnerStyle::ConnectToNamedParent()
{
    TakePropertiesOfUnnamedAncestors();
    // If no ancestor is named, the climb ends at null and the style has no parent.
    while (m_parent && !m_parent->m_named)
        SetParent(m_parent->m_parent);
}

// The list's side of a load

int WStyleList::AddStyleToLoadedList(WInnerStyle* style)
{
    if (!style)
        return 0;
    // The set is made with the first style, and its existence tells EndLoad that there are loaded
    // styles to join.
    if (!m_loadedStyles)
        m_loadedStyles = std::make_unique<WLoadedStyleSet>();
    // A style that is there already is not added twice, yet the call still returns 1.
    m_loadedStyles->Add(*style);
    return 1;
}

int WStyleList::AddStyleToLoadedList(WStyle* handle)
{
    m_loadingV6 = false;
    if (!handle)
        return 0;
    // Remembered so that EndLoad can take a use of the handle's style.
    m_remappedHandles.push_back(handle);
    // A style read on its own brings its ancestors, which are as new to the list as it is.
    for (WInnerStyle* style : AdoptArchivedStyles(*handle))
        AddStyleToLoadedList(style);
    return 1;
}

// Takes the style out of both records of the running load. The ids are searched by value, because
// the map is keyed by id and several ids may lead to the same style.
void WStyleList::ForgetLoaded(const WInnerStyle& style)
{
    // A load of the oldest form never ends, so a text bound to one of its styles may be gone long before the next.
    if (m_loadedStyles)
        m_loadedStyles->Remove(style);
    if (m_loadedIds)
        std::erase_if(*m_loadedIds, [&](const auto& entry) { return entry.second == &style; });
}

// Returns 1 also when the id was taken and the new style was therefore not stored.
int WStyleList::AddLoadedStyleToTheMap(uint32_t id, WInnerStyle* style)
{
    if (!style)
        return 0;
    if (!m_loadedIds)
        m_loadedIds = std::make_unique<std::map<uint32_t, WInnerStyle*>>();
    // The first style read under an id keeps it.
    m_loadedIds->emplace(id, style);
    return 1;
}

// A null parent closes no cycle, so a caller may pass the result of a failed lookup.
bool WStyleList::WouldCloseACycle(const WInnerStyle& style, const WInnerStyle* parent)
{
    return parent && (parent == &style || style.IsParentOf(parent));
}

// Gives null when the list has no default for the style's class; callers then leave the style
// without a parent.
WInnerStyle* WStyleList::DefaultInnerStyleFor(const WInnerStyle& style) const
{
    const WStyle* standard = GetDefaultStyle(style.getClassName());
    return standard ? standard->GetInnerStyle() : nullptr;
}

// Turns the stored parent ids into pointers. The stored parent is tried first, then the document's
// default of the same type, then the list's default.
int WStyleList::FixLoadedStylesParentPointers()
{
    if (!m_loadedIds)
        return 0;
    // Collected in a pass of its own, since a default may have a higher id than the styles that
    // need it. If the document has two defaults of one type, the one with the lower id is kept.
    std::map<StyleType, WInnerStyle*> loadedDefaults;
    for (WInnerStyle* style : *m_loadedIds | std::views::values) {
        if (style->IsDefault())
            loadedDefaults.emplace(style->GetStyleType(), style);
    }

    for (WInnerStyle* style : *m_loadedIds | std::views::values) {
        // If a style stores parent 3 and nothing was read under 3, the parent is null here and a
        // default is looked for below.
        const auto stored = m_loadedIds->find(style->GetStoredParentId());
        WInnerStyle* parent = stored != m_loadedIds->end() ? stored->second : nullptr;
        // A named style hangs below a default of the document, or below the list's.
        if (parent && style->IsNamed() && !parent->IsDefault())
            parent = nullptr;
        if (!parent && !style->IsDefault()) {
            const auto loadedDefault = loadedDefaults.find(style->GetStyleType());
            parent = loadedDefault != loadedDefaults.end() ? loadedDefault->second : DefaultInnerStyleFor(*style);
        }
        // A link that would close a cycle is dropped. If anonymous styles 1 and 2 name each other
        // and have no parents yet, 1 is put below 2, and 2 then gets no parent.
        style->SetParent(WouldCloseACycle(*style, parent) ? nullptr : parent);
    }
    return 1;
}

// The links must be set before the values are taken, because the values are found by following the
// links. Without ids or styles there is nothing to do, which counts as success.
int WStyleList::FixLoadedStyles()
{
    if (!m_loadedIds || !m_loadedStyles)
        return 1;
    if (!FixLoadedStylesParentPointers())
        return 0;
    for (WInnerStyle* style : m_loadedStyles->InOrder())
        style->TakePropertiesUpToNamedAncestor();
    return 1;
}

// Binds a handle to the style that was read under the id. An unknown id returns 0 and leaves the
// handle as it was. The use is not taken here but in EndLoad, which goes through
// m_remappedHandles.
int WStyleList::RemapStyle(uint32_t id, WStyle* handle)
{
    if (!m_loadedIds || !handle)
        return 0;
    const auto found = m_loadedIds->find(id);
    if (found == m_loadedIds->end() || !found->second)
        return 0;
    handle->SetInnerStyle(found->second);
    m_remappedHandles.push_back(handle);
    return 1;
}

// True means that the handle was still waiting for its use. Every entry goes, as a handle may have
// been noted more than once.
bool WStyleList::ForgetLoadedHandle(const WStyle* handle)
{
    // The load gives its handles their uses only at its end.
    return std::erase(m_remappedHandles, handle) > 0;
}

// The handle belongs to m_loadedHandles until RegisterLoadedHandles passes it on or EndLoad clears
// it away.
int WStyleList::CreateStyleForTheLoadedInnerStyle(WInnerStyle* style)
{
    std::unique_ptr<WStyle> handle = CreateStyleForInnerStyle(style);
    if (!handle)
        return 0;
    m_loadedHandles.push_back(std::move(handle));
    return 1;
}

void WStyleList::MakeHandleForLoadedStyle(WInnerStyle& style)
{
    CreateStyleForTheLoadedInnerStyle(&style);
}

// Sets `handle` in every case, to null when the name is not registered. A registered handle may
// have no inner style, so a null result alone does not mean that the name is free.
WInnerStyle* WStyleList::RegisteredInnerStyle(const StylesByName& styles, std::u16string_view name,
                                              WStyle*& handle) const
{
    const auto found = styles.find(name);
    handle = found != styles.end() ? found->second : nullptr;
    return handle ? handle->GetInnerStyle() : nullptr;
}

// Puts a loaded style in the place of a registered one. With fillFromOld the loaded style takes
// what it lacks from the old one; without it, the old style keeps its look by taking its parent's
// values.
void WStyleList::ReplaceByLoadedStyle(WInnerStyle& old, WStyle* oldHandle, WInnerStyle& loaded, bool fillFromOld)
{
    RemoveNamedStyle(*oldHandle);
    // This must happen before the old style is put below the loaded one, which cuts it off from
    // its present parent.
    if (!fillFromOld && old.GetParent())
        old.FillMissingProperties(old.GetParent());
    // One use is taken off before the rest are passed on: with a count of 3, the old style drops
    // to 2 and the loaded one gains 2.
    old.DecrementUseCount();
    for (int use = 0; use < old.GetUseCount(); ++use)
        loaded.IncrementUseCount();
    if (fillFromOld)
        loaded.FillMissingProperties(&old);
    // What used the old style now reaches the loaded one through it.
    if (!WouldCloseACycle(old, &loaded))
        old.SetParent(&loaded);
    // Last, because the handle was needed above. The caller must not use it afterwards.
    DeleteHandle(oldHandle);
}

// Named styles are joined in a first pass and defaults in a second. Styles that are neither get no
// handle here.
int WStyleList::ConnectAndOverrideLoadedStylesToTheList()
{
    if (!m_loadedStyles)
        return 1;
    for (WInnerStyle* style : m_loadedStyles->InOrder()) {
        if (!style->IsNamed() || style->IsDefault())
            continue;
        WStyle* handle = nullptr;
        if (WInnerStyle* old = RegisteredInnerStyle(m_namedStyles, style->GetName(), handle); old && old != style)
            ReplaceByLoadedStyle(*old, handle, *style, false);
        MakeHandleForLoadedStyle(*style);
    }
    for (WInnerStyle* style : m_loadedStyles->InOrder()) {
        if (!style->IsDefault())
            continue;
        WStyle* handle = nullptr;
        WInnerStyle* old = RegisteredInnerStyle(m_defaultStyles, style->GetName(), handle);
        // A default not found under its own name is looked up by its class name.
        if (!handle)
            old = RegisteredInnerStyle(m_defaultStyles, style->getClassName(), handle);
        if (old && old != style)
            ReplaceByLoadedStyle(*old, handle, *style, true);
        MakeHandleForLoadedStyle(*style);
    }
    return 1;
}

// Here a registered style stays as it is, and a loaded style gets a handle only when its name or
// class is still free.
int WStyleList::ConnectAndDontOverrideLoadedStylesToTheList()
{
    if (!m_loadedStyles)
        return 1;
    const auto belowTheListsDefault = [this](WInnerStyle& style) {
        // The parent's values are taken first, since the next step replaces that parent by the
        // list's default.
        style.FillMissingProperties(style.GetParent());
        WInnerStyle* standard = DefaultInnerStyleFor(style);
        style.SetParent(WouldCloseACycle(style, standard) ? nullptr : standard);
    };
    for (WInnerStyle* style : m_loadedStyles->InOrder()) {
        if (!style->IsNamed()) {
            belowTheListsDefault(*style);
            continue;
        }
        WStyle* handle = nullptr;
        WInnerStyle* existing = style->IsDefault()
                                    ? RegisteredInnerStyle(m_defaultStyles, style->getClassName(), handle)
                                    : RegisteredInnerStyle(m_namedStyles, style->GetName(), handle);
        // Tests the handle and not the inner style, so a name whose handle has no style still
        // counts as taken.
        if (!handle) {
            belowTheListsDefault(*style);
            MakeHandleForLoadedStyle(*style);
        } else if (existing && existing != style && !WouldCloseACycle(*style, existing)) {
            // The list's style wins, and the loaded one lives on below it without a name.
            style->SetName({});
            style->SetDefault(false);
            style->SetParent(existing);
        }
    }
    return 1;
}

// Removal waits until the used styles are connected, since one of them may still have to climb
// through an unused ancestor for its values.
int WStyleList::CompressStyles()
{
    std::vector<WInnerStyle*> unused;
    for (WInnerStyle* style : GetInnerStyles()) {
        if (style->GetUseCount() > 0)
            style->ConnectToNamedParent();
        else
            unused.push_back(style);
    }
    for (WInnerStyle* style : unused)
        RemoveStyleFromTheList(*style);
    return 1;
}

void WStyleList::RegisterLoadedHandles()
{
    for (std::unique_ptr<WStyle>& handle : m_loadedHandles) {
        const WInnerStyle* style = handle->GetInnerStyle();
        // A handle without a style is not moved on, and the clearing below deletes it.
        if (!style)
            continue;
        // A default that also has a name is registered as a default only.
        if (style->IsDefault())
            MakeDefaultStyle(handle.get());
        else if (style->IsNamed())
            AddUserDefinedStyle(handle.get());
        m_builtInHandles.push_back(std::move(handle));
    }
    m_loadedHandles.clear();
}

// Must run while m_loadedStyles exists.
void WStyleList::DeleteUnusedLoadedStyles()
{
    // A text that was dropped with the load may still point at a style that goes. The handles are sorted by their
    // styles once, rather than all looked through for each style, as a long text brings a style for each paragraph.
    std::unordered_multimap<const WInnerStyle*, WStyle*> handlesOf;
    for (WStyle* handle : m_remappedHandles)
        handlesOf.emplace(handle->GetInnerStyle(), handle);

    // Removing a style takes it out of the loaded ones.
    std::vector<WInnerStyle*> loaded;
    for (WInnerStyle* style : m_loadedStyles->InOrder())
        loaded.push_back(style);
    for (WInnerStyle* style : loaded) {
        // A style may have left the list since the copy was made. Only its address is compared
        // here, so nothing of it is read.
        if (!m_places.contains(style))
            continue;
        if (style->GetUseCount() > 0) {
            // This extra use keeps the style until CleanUpLastLoadedInStyles gives it back.
            style->IncrementUseCount();
            m_lastLoadedStyles.push_back(style);
            continue;
        }
        const auto [first, end] = handlesOf.equal_range(style);
        for (auto handle = first; handle != end; ++handle)
            handle->second->SetInnerStyle(nullptr);
        RemoveStyleFromTheList(*style);
    }
}

// Joins the loaded styles to the list, or drops them, and then resets the state of the load in
// either case. A discarded load takes no uses for its handles, so its styles go unless something
// else uses them.
int WStyleList::EndLoad(int discard)
{
    if (m_loadedStyles) {
        if (discard) {
            m_loadedHandles.clear();
        } else {
            for (WInnerStyle* style : m_loadedStyles->InOrder())
                style->ReshareProperties();
            GetPropertyBag().EndLoad();
            if (m_overrideDefaultStyles)
                ConnectAndOverrideLoadedStylesToTheList();
            else
                ConnectAndDontOverrideLoadedStylesToTheList();
            // The uses must be taken before RegisterLoadedHandles empties this list and before
            // CompressStyles removes what has no use.
            for (const std::unique_ptr<WStyle>& handle : m_loadedHandles) {
                if (WInnerStyle* style = handle->GetInnerStyle())
                    TakeUse(*style);
            }
            for (const WStyle* handle : m_remappedHandles) {
                if (WInnerStyle* style = handle->GetInnerStyle())
                    TakeUse(*style);
            }
            RegisterLoadedHandles();
            CompressStyles();
        }
        DeleteUnusedLoadedStyles();
        // Also after a discarded load, so that its properties go and its ids answer no later load.
        GetPropertyBag().EndLoad();
        m_loadedStyles.reset();
    }

    m_loadedIds.reset();
    ForgetIDs16();
    m_remappedHandles.clear();
    m_loadedHandles.clear();
    CleanCache();
    m_overrideDefaultStyles = false;
    if (m_formatLevel != styleio::kNoLevel)
        AdjustDependentStylesAfterReading(m_formatLevel);
    MarkStylesBeforeRead(false);
    m_formatLevel = styleio::kNoLevel;
    return 1;
}

// Forgets which styles were loaded without deleting them, as the set holds plain pointers.
void WStyleList::CleanUpLoadedInStyles()
{
    m_loadedStyles.reset();
    CleanUpLastLoadedInStyles();
}

// Gives back the uses that DeleteUnusedLoadedStyles took. Clearing the list keeps them from being
// given back twice.
void WStyleList::CleanUpLastLoadedInStyles()
{
    for (WInnerStyle* style : m_lastLoadedStyles)
        style->DecrementUseCount();
    m_lastLoadedStyles.clear();
}
