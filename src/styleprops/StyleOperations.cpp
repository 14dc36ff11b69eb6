/*
 * Implements the parent, revert, load and copy steps for styles. They differ mainly in what
 * happens to the values a style holds itself, as opposed to those it takes from its parent.
 */
#include "styleprops/StyleOperations.h"

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkTxt/DuplicationContext.h>
#include <QmkTxt/PropertyKeys.h>

namespace QmkTxt {

const Styles::Style* AppliedStylesetOf(const Styles::Style& style)
{
    return style.GetOwner() ? style.GetOwner()->GetParent() : nullptr;
}

void ApplyParent(Styles::Style& style, const Styles::Style* parent)
{
    // Compared before SetParent, since afterwards the two would always be equal. Applying the same
    // parent again must not wipe the style's own values.
    if (parent && parent != style.GetParent())
        style.ClearAllProperties();
    style.SetParent(parent);
}

bool RevertPaths(Styles::Style& style, std::span<const Styles::PropertyPath> paths)
{
    bool reverted = false;
    // The `|=` does not short-circuit, so the remaining paths are still reverted after one has
    // succeeded.
    for (const Styles::PropertyPath& path : paths)
        reverted |= style.RevertPathProperty(path);
    return reverted;
}

void ReplaceFromJson(Styles::Style& style, const Styles::StyleSheet& sheet, const Json::Object& json)
{
    // Cleared first, or old values that the JSON does not mention would survive the load.
    style.Clear();
    style.DeserializeJson(sheet, json);
}

bool RevertToParent(Styles::Style& style)
{
    if (!style.GetParent()) {
        // A text styleset is known by its character part, whichever part is being reverted.
        const Styles::Style* applied = AppliedStylesetOf(style);
        if (!applied || !applied->GetSubstyle(GetCharacterStyleCategoryName()))
            return false;
    }
    style.ClearAllProperties();
    // The answer is true even if the style had no values of its own to remove.
    return true;
}

void CopyStyle(Styles::Style& copy, const Styles::Style& source, IDuplicationContext* context, bool remap)
{
    copy = source;
    if (context && remap)
        context->RemapStyleDependencies(&copy, true);
}

std::shared_ptr<WFillHandle> HandleForCopy(const std::shared_ptr<WFillHandle>& fill, IDuplicationContext* context)
{
    // Within one sheet the copy shares the handle. A duplicate is made only when there is a handle
    // and the context crosses sheets.
    if (fill && context && context->CrossesStyleSheets())
        return context->DuplicateFillHandle(fill.get());
    return fill;
}

std::shared_ptr<WOutlineHandle> HandleForCopy(const std::shared_ptr<WOutlineHandle>& outline,
                                              IDuplicationContext* context)
{
    if (outline && context && context->CrossesStyleSheets())
        return context->DuplicateOutlineHandle(outline.get());
    return outline;
}

} // namespace QmkTxt
