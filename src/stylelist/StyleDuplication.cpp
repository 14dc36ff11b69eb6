/*
 * Copies handles and named styles from one list into another, with the context remembering which
 * copies exist already. Duplicate makes a new handle for each named, user-defined source style,
 * and DuplicateInnerStyle makes the inner style beneath it. Each finished copy is entered in the
 * context, so handles that share an inner style share its copy too.
 */
#include "stylelist/InnerStyle.h"

#include <QmkTxt/StyleDuplicationContext.h>
#include <QmkTxt/StyleList.h>

WStyle* QmkSty::DuplicationContextImpl::DuplicateStyleHandle(const WStyle* style)
{
    std::unique_ptr<WStyle> copy = style ? MakeStyleHandle(style->GetType()) : nullptr;
    if (copy) {
        copy->SetInnerStyle(style->GetInnerStyle());
        if (m_styleList)
            m_styleList->Add(copy.get());
    }
    return copy.release();
}

void WStyleList::Duplicate(const WStyleList& source, QmkSty::IDuplicationContext& context)
{
    std::vector<WStyle*> named;
    source.GetArrayOfNamedStyles(named);
    for (const WStyle* style : named) {
        if (!style->HasAName() || !style->IsUserDefined())
            continue;
        // A null inner copy gives a null handle, which both calls below pass over.
        std::unique_ptr<WStyle> copy = CreateStyleForInnerStyle(DuplicateInnerStyle(*style->GetInnerStyle(), context));
        Add(copy.get());
        AddUserDefinedStyle(copy.release());
    }
}

WInnerStyle* WStyleList::DuplicateInnerStyle(const WInnerStyle& source, QmkSty::IDuplicationContext& context)
{
    if (WInnerStyle* mapped = context.FindMappedStyle(&source))
        return mapped;

    WInnerStyle* copy = CreateInnerStyleOfType(source.GetStyleType());
    if (!copy)
        return nullptr;
    AddInnerStyleToList(*copy);
    copy->DuplicateFrom(source, context);
    // Only now does the copy have the ancestors that its use must count for.
    copy->IncrementUseCount();
    context.MapStyles(&source, copy);
    return copy;
}
