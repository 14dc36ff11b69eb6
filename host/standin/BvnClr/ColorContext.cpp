/*
 * Supplies colour contexts; the active one comes from the active document, or is the application
 * default when there is no document.
 */
#include <BvnClr/ColorContext.h>

#include <BavinCmn/Doc.h>

namespace ColorSystem {

const ColorContext& ColorContext::GetApplicationDefaultColorContext()
{
    static const ColorContext context{u"sRGB", u"Generic CMYK"};
    return context;
}

ColorContext ColorContext::GetDisplayColorContext()
{
    return {u"sRGB", u""};
}

ColorContext ColorContext::GetActiveColorContext()
{
    const IBavinCmn_Doc* document = BavinCmn::GetActiveDocument();
    return document ? document->GetColorContext() : GetApplicationDefaultColorContext();
}

} // namespace ColorSystem
