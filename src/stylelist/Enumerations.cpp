/*
 * Walks the styles of a list so that a host callback can inspect their fonts, or inspect and
 * replace their paint. The font walk reads selected or unselected paragraph styles and ends at the
 * first refusal that counts, while the paint walk goes on to the end and returns the last answer.
 * For paint, one PaintOffer carries the answer and the returned handles from a style on to its
 * bullets. The last two functions hand the host's callbacks to the property bag without going
 * through the styles.
 */
#include <algorithm>
#include <optional>

#include <BvnInternationalization/Locale.h>
#include <QmkTxt/StyleList.h>

#include "stylelist/InnerStyle.h"
#include "stylelist/Properties.h"
#include "stylelist/PropertyBag.h"
#include "stylelist/TextCache.h"

namespace {

constexpr int kLevels = WTXT_LevelListStyle::nLevelListSize;

// A refusal of the Far East or RTL font counts only when BavIsFarEastWindow or BavIsRTLWindow
// holds; otherwise the next font follows. A refused Latin font or bullet level always ends the
// walk.
bool ReportFonts(const WInnerStyle& style, StyleFontCallback callback, void* context)
{
    const auto report = [&](const auto& font) { return callback(font.typeNum, font.typeStyle, context) != 0; };
    if (WPROPERTY* property = style.GetOwnProperty(PropertyKind::Font)) {
        property->Resolve();
        const TXT_FontInfo fonts = WPROPFont::Cast(*property).GetFontInfo();
        if (!report(fonts.latin) || (!report(fonts.farEast) && BavIsFarEastWindow()) ||
            (!report(fonts.rtl) && BavIsRTLWindow()))
            return false;
    }
    const WPROPERTY* bullet = style.GetOwnProperty(PropertyKind::Bullet);
    for (int level = 0; bullet && level < kLevels; ++level) {
        if (!report(WPROPBullet::Cast(*bullet).GetValue().GetLevelStyle(level).GetFontInfo()))
            return false;
    }
    return true;
}

/// Offers paint to the host, and remembers its last answer.
class PaintOffer
{
public:
    PaintOffer(StylePaintCallback callback, void* context) : m_callback(callback), m_context(context) {}

    void OfferStyle(WInnerStyle& style)
    {
        // Both start as null because GetProperties leaves a handle alone when neither the style
        // nor an ancestor has the property.
        const WFillHandle* fill = nullptr;
        const WOutlineHandle* outline = nullptr;
        style.GetProperties(fill, outline);
        // The kinds passed are those of the style's own slots, so an inherited fill or outline
        // reaches the host as null. A refusal skips the bullets too.
        if (!Offer(fill, outline, style.GetAvailableProperties()))
            return;
        style.ModifyProperties(m_newFill.get(), m_newOutline.get());
        if (style.GetOwnProperty(PropertyKind::Bullet))
            OfferBullets(style);
    }

    bool LastAccepted() const { return m_accepted; }

private:
    bool Offer(const WFillHandle* fill, const WOutlineHandle* outline, PropertyKinds offered)
    {
        const bool withFill = offered.Has(PropertyKind::Fill);
        const bool withOutline = offered.Has(PropertyKind::Outline);
        WFillHandle* newFill = nullptr;
        WOutlineHandle* newOutline = nullptr;
        m_accepted = m_callback(withFill ? fill : nullptr, withOutline ? outline : nullptr,
                                withFill ? &newFill : nullptr, withOutline ? &newOutline : nullptr, m_context);
        // A refusal also clears what the previous offer left here, so OfferBullets cannot put one
        // level's paint on the next.
        m_newFill.reset(m_accepted ? newFill : nullptr);
        m_newOutline.reset(m_accepted ? newOutline : nullptr);
        return m_accepted;
    }

    // A refused level keeps its paint and the next one is still offered, so for a style with
    // bullets the answer to the last level is the one that remains.
    void OfferBullets(WInnerStyle& style)
    {
        TXT_Attributes record;
        style.GetProperties(record);
        bool replaced = false;
        for (int level = 0; level < kLevels; ++level) {
            Offer(record.GetBulletFill(level), record.GetBulletOutline(level),
                  {PropertyKind::Fill, PropertyKind::Outline});
            // Noted before the moves below, which leave both members empty.
            replaced = replaced || m_newFill || m_newOutline;
            if (m_newFill)
                record.SetBulletFill(level, std::move(m_newFill));
            if (m_newOutline)
                record.SetBulletOutline(level, std::move(m_newOutline));
        }
        if (!replaced)
            return;
        WStyleList& list = *style.GetOwner();
        style.SetProperty(PropertyKind::Bullet, list.GetPropertyBag().Add(std::make_unique<WPROPBullet>(record)));
        // SetProperty does not touch the cache, whose record would still show the old bullets.
        list.GetTextCache().Forget(style);
    }

    StylePaintCallback m_callback;
    void* m_context;
    // Remains true when there is no style to offer, for example when LastLoaded is asked for and
    // no styles were loaded.
    bool m_accepted = true;
    std::unique_ptr<WFillHandle> m_newFill;
    std::unique_ptr<WOutlineHandle> m_newOutline;
};

} // namespace

bool WStyleList::Enumerate(bool selected, StyleFontCallback callback, void* context)
{
    return std::ranges::all_of(m_listed, [&](const auto& style) {
        const bool visited = style->IsSelected() == selected && style->GetStyleType() == StyleType::ParagraphText;
        return !visited || ReportFonts(*style, callback, context);
    });
}

bool WStyleList::Enumerate(StylePaintCallback callback, void* context, EnumerateType type)
{
    if (!callback || m_listed.empty())
        return false;

    std::vector<WInnerStyle*> styles = type == EnumerateType::LastLoaded ? m_lastLoadedStyles : GetInnerStyles();
    if (type == EnumerateType::AllButLastLoaded) {
        const std::unordered_set loaded(m_lastLoadedStyles.begin(), m_lastLoadedStyles.end());
        std::erase_if(styles, [&](WInnerStyle* style) { return loaded.contains(style); });
    }
    PaintOffer offer(callback, context);
    for (WInnerStyle* style : styles)
        offer.OfferStyle(*style);
    return offer.LastAccepted();
}

bool WStyleList::EnumerateStylesInfo(void* context, StyleFontCallback callback)
{
    m_propertyBag->EnumerateFonts(context, callback);
    return true;
}

bool WStyleList::RemapStyleInfo(void* context, FontRemapCallback remapFont, HandleRemapCallback remapFill,
                                HandleRemapCallback remapOutline)
{
    return m_propertyBag->RemapStyleInfo(context, remapFont, remapFill, remapOutline);
}
