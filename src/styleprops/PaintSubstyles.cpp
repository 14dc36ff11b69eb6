/*
 * Turns the fill or outline substyle under a key into a handle, and writes a handle's properties
 * back into such a substyle. Building first checks whether there is anything to paint and then
 * reads the property itself, defaults included; applying creates the substyle where it is missing.
 */
#include <QmkTxt/PaintSubstyles.h>

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnFOM/PaintStyles.h>
#include <Styles/Style.h>

namespace {

// With the registered default, so that text whose style names no fill is black and not invisible.
const Styles::Style* SubstyleOrDefault(const Styles::Style& style, Styles::PropertyKey key)
{
    return Styles::AsSubstyle(style.GetProperty(key));
}

bool HasFill(const Styles::Style* fill)
{
    // A substyle whose type is None counts as no fill, just like an absent one.
    return fill && fill->GetProperty(FillStyleProperty::Fill_Type).Get<PlmFillType>() != PlmFillType::None;
}

bool HasOutline(const Styles::Style* outline)
{
    return outline && outline->GetProperty(Outline_Width).Get<int32_t>() != 0;
}

} // namespace

std::shared_ptr<WFillHandle> BuildFillHandleFromSubstyle(const Styles::Style& style, Styles::PropertyKey key,
                                                         const BvnFOM::FOMStyleSheet* sheet, bool force)
{
    // With `force` the check is skipped, so a style without a visible fill still gets its handle
    // built from the property or its default. Otherwise the result is null.
    if (!force && !HasFill(style.GetSubstyle(key, true)))
        return nullptr;
    return BvnFOM::BuildFillFromStyle(SubstyleOrDefault(style, key), sheet);
}

std::shared_ptr<WOutlineHandle> BuildOutlineHandleFromSubstyle(const Styles::Style& style, Styles::PropertyKey key,
                                                               const BvnFOM::FOMStyleSheet* sheet, bool force)
{
    if (!force && !HasOutline(style.GetSubstyle(key, true)))
        return nullptr;
    // A width of 0 gets this far only when forced.
    return BvnFOM::BuildOutlineFromStyle(SubstyleOrDefault(style, key), sheet);
}

void ApplyFillToSubstyle(Styles::Style& style, Styles::PropertyKey key, const WFillHandle* fill,
                         const BvnFOM::FOMStyleSheet* sheet)
{
    BvnFOM::ApplyFillPropertiesToStyle(style.GetOrCreateSubstyle(key, FillStyleCategoryName), fill, sheet);
}

void ApplyOutlineToSubstyle(Styles::Style& style, Styles::PropertyKey key, const WOutlineHandle* outline)
{
    BvnFOM::ApplyOutlinePropertiesToStyle(style.GetOrCreateSubstyle(key, OutlineStyleCategoryName), outline);
}

void SetStyleLinkProperty(Styles::Style& style, Styles::PropertyKey key, const Styles::Style* linked)
{
    style.SetProperty(key, linked);
}
