/*
 * Owns inner styles and keeps the tables that lead to them by name and by class. Adopt puts a new
 * inner style among the unlisted ones; Add moves it, with its ancestors, to the listed ones and
 * counts a use, and the Delete that takes the last use destroys it. m_places records where each
 * inner style stands, so moving or removing one needs no search of the lists. The default and
 * named tables hold plain handle pointers, so an entry must be gone before its handle is.
 */
#include <QmkTxt/StyleList.h>

#include "stylelist/InnerStyle.h"
#include "stylelist/LoadedStyleSet.h"
#include "stylelist/PropertyBag.h"
#include "stylelist/TextCache.h"
#include "stylelist/TreeDuplicate.h"

#include <QmkTxt/StyleDefaults.h>

#include <algorithm>
#include <ranges>

namespace {

WInnerStyle* InnerStyleOf(const WStyle* style)
{
    return style ? style->GetInnerStyle() : nullptr;
}

WStyle* Find(const auto& stylesByName, std::u16string_view name)
{
    const auto found = stylesByName.find(name);
    return found != stylesByName.end() ? found->second : nullptr;
}

} // namespace

WStyleList::WStyleList() : m_propertyBag(std::make_unique<WPropertyBag>()), m_textCache(std::make_unique<WTextCache>())
{}

WStyleList::~WStyleList()
{
    for (const auto& style : m_listed) {
        WStyle* handle = style->IsNamed() ? GetStyle(style->GetName()) : nullptr;
        // The name may meanwhile lead to a handle on another inner style; that handle is left for
        // the pass that reaches its own style.
        if (InnerStyleOf(handle) == style.get()) {
            // Unregister reads through every handle in the tables, so a deleted handle left there
            // would be touched by the next pass.
            Unregister(*style);
            DeleteHandle(handle);
        }
    }
}

bool WStyleList::CreateDefaultStyles()
{
    if (!InitDefaultFonts())
        return false;

    const auto install = [this](std::unique_ptr<WStyle> style, std::u16string_view name) {
        style->SetName(name);
        Add(style.get());
        // m_builtInHandles owns the handle; the default table only points at it.
        MakeDefaultStyle(m_builtInHandles.emplace_back(std::move(style)).get());
    };

    TXT_Attributes paragraph;
    GetDefaultParagraphTextAttribs(paragraph, false);
    install(std::make_unique<WParagraphTextStyle>(this, &paragraph), u"Default Paragraph Text");

    TXT_Attributes artistic;
    GetDefaultArtisticTextAttribs(artistic, false);
    install(std::make_unique<WArtisticTextStyle>(this, &artistic), u"Default Artistic Text");
    install(std::make_unique<WGraphicStyle>(this, artistic.GetCharFill(), artistic.GetCharOutline()),
            u"Default Graphic");
    return true;
}

// Uses

void WStyleList::Add(const WStyle* style)
{
    if (WInnerStyle* inner = InnerStyleOf(style))
        TakeUse(*inner);
}

void WStyleList::TakeUse(WInnerStyle& style)
{
    AddInnerStyleToList(style);
    style.IncrementUseCount();
}

void WStyleList::Delete(WStyle* style)
{
    WInnerStyle* inner = InnerStyleOf(style);
    // Null handles and handles without an inner style end here too, as m_places has no null key.
    if (!IsListed(inner))
        return;

    // Its holder lets go of the handle, which a running load must no longer reach.
    std::erase(m_remappedHandles, style);
    inner->DecrementUseCount();
    // With two uses, the first Delete leaves the handle its inner style; the second destroys the
    // inner style and empties the handle. The handle itself is not deleted here.
    if (inner->GetUseCount() == 0) {
        RemoveStyleFromTheList(*inner);
        style->SetInnerStyle(nullptr);
    }
}

bool WStyleList::IsValidStyle(const WStyle* style) const
{
    const WInnerStyle* inner = InnerStyleOf(style);
    // The inner style may be of a higher type than the handle asks for, but not of a lower one.
    return inner && inner->GetStyleType() >= style->GetType();
}

// Named and default styles

void WStyleList::AddUserDefinedStyle(WStyle* style)
{
    if (style)
        m_namedStyles[style->GetName()] = style;
}

void WStyleList::RemoveUserDefinedStyle(WStyle* style)
{
    // The name is the key, so the entry must go before the name is cleared.
    m_namedStyles.erase(style->GetName());
    style->SetName({});
}

WStyle* WStyleList::GetStyle(std::u16string_view name) const
{
    return Find(m_namedStyles, name);
}

bool WStyleList::GetArrayOfNamedStyles(std::vector<WStyle*>& styles) const
{
    styles.clear();
    // While the list is busy the caller gets an empty array as well as the failure.
    if (m_busy)
        return false;
    std::ranges::copy(std::views::values(m_namedStyles), std::back_inserter(styles));
    return true;
}

bool WStyleList::MakeDefaultStyle(WStyle* style)
{
    const WInnerStyle* inner = InnerStyleOf(style);
    // The handle is entered twice, under its own class name and under that of its inner style, so
    // GetDefaultStyle finds it by either.
    return inner && MakeDefaultStyle(style->getClassName(), style) && MakeDefaultStyle(inner->getClassName(), style);
}

bool WStyleList::MakeDefaultStyle(std::u16string_view name, WStyle* style)
{
    style->SetDefault(true);
    m_defaultStyles[BvnPlatform::BvnStringT(name)] = style;
    return true;
}

void WStyleList::RemoveDefaultStyle(WStyle* style)
{
    if (WInnerStyle* inner = InnerStyleOf(style)) {
        // This drops the named entries of the inner style as well, and those of other handles that
        // share it.
        Unregister(*inner);
        inner->SetDefault(false);
    }
}

void WStyleList::RemoveNamedStyle(WStyle& style)
{
    RemoveDefaultStyle(&style);
    style.SetName({});
}

WStyle* WStyleList::GetDefaultStyle(std::u16string_view name) const
{
    return Find(m_defaultStyles, name);
}

void WStyleList::Unregister(const WInnerStyle& style)
{
    const auto pointsAtStyle = [&](const auto& entry) { return entry.second->GetInnerStyle() == &style; };
    std::erase_if(m_defaultStyles, pointsAtStyle);
    std::erase_if(m_namedStyles, pointsAtStyle);
}

void WStyleList::DeleteHandle(WStyle* style)
{
    // Erasing a built-in handle from its owner already frees it; only a handle not found there is
    // deleted directly.
    if (std::erase_if(m_builtInHandles, [&](const auto& held) { return held.get() == style; }) == 0)
        delete style;
}

// The selection

void WStyleList::SelectStyle(const WStyle* style)
{
    WInnerStyle* inner = InnerStyleOf(style);
    if (!inner || inner->IsSelected())
        return;
    inner->SetSelected(true);
    if (WInnerStyle* parent = inner->GetParent())
        parent->SetSelected(true);
}

void WStyleList::SelectAllStyles(bool selected)
{
    for (const auto& style : m_listed)
        style->SetSelected(selected);
}

int WStyleList::NumberOfSelectedStyles() const
{
    return static_cast<int>(std::ranges::count_if(m_listed, &WInnerStyle::IsSelected));
}

// Inner styles

WInnerStyle* WStyleList::CreateInnerStyleOfType(StyleType type)
{
    // A type without property kinds gives null. Otherwise the list owns the new style, which stays
    // unlisted until AddInnerStyleToList reaches it.
    return KindsOf(type).empty() ? nullptr : &Adopt(std::make_unique<WInnerStyle>(type, this));
}

std::unique_ptr<WStyle> WStyleList::CreateStyleForInnerStyle(WInnerStyle* inner)
{
    std::unique_ptr<WStyle> style = inner ? MakeStyleHandle(inner->GetStyleType()) : nullptr;
    if (style)
        style->SetInnerStyle(inner);
    return style;
}

std::vector<WInnerStyle*> WStyleList::GetInnerStyles() const
{
    std::vector<WInnerStyle*> styles;
    styles.reserve(m_listed.size());
    for (const auto& style : m_listed)
        styles.push_back(style.get());
    return styles;
}

void WStyleList::CleanCache()
{
    m_textCache->Clear();
}

WInnerStyle& WStyleList::Adopt(std::unique_ptr<WInnerStyle> style)
{
    const auto position = m_unlisted.insert(m_unlisted.end(), std::move(style));
    m_places.emplace(position->get(), Place{position});
    return **position;
}

bool WStyleList::IsListed(const WInnerStyle* style) const
{
    const auto found = m_places.find(style);
    return found != m_places.end() && found->second.listed;
}

void WStyleList::AddInnerStyleToList(WInnerStyle& style)
{
    // The walk goes on past ancestors that are listed already or have no place here. A new child
    // whose parent is new too ends up ahead of that parent in the list.
    for (const WInnerStyle* next = &style; next; next = next->GetParent()) {
        const auto found = m_places.find(next);
        if (found == m_places.end() || found->second.listed)
            continue;
        // Splicing moves the node itself, so the stored position and all pointers to the style
        // stay valid.
        m_listed.splice(m_listed.end(), m_unlisted, found->second.position);
        found->second.listed = true;
    }
}

void WStyleList::RemoveStyleFromTheList(WInnerStyle& style)
{
    // Taking the entry out first makes a second removal of the same style do nothing.
    const auto entry = m_places.extract(&style);
    if (!entry)
        return;

    // The style is destroyed by the erase at the end, so everything that refers to it by address
    // has to let go before that.
    Unregister(style);
    ForgetLoaded(style);
    for (const auto& duplicate : m_treeDuplicates)
        duplicate->Forget(style);
    std::erase(m_lastLoadedStyles, &style);
    m_ids16.erase(&style);
    (entry.mapped().listed ? m_listed : m_unlisted).erase(entry.mapped().position);
}
