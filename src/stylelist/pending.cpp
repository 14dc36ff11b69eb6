/*
 * Gives these WStyleList members bodies that do nothing: arguments are ignored, and those that
 * return a value return 0, so a call changes no list or style.
 */
#include <QmkTxt/StyleList.h>

#include "stylelist/InnerStyle.h"
#include "stylelist/Property.h"
#include "stylelist/PropertyBag.h"
#include "stylelist/StyleStream.h"

// The list's block

int WStyleList::WriteV6_32(void*, STYLEIO_Writer, int*)
{
    return 0;
}

int WStyleList::ReadV6_32(void*, STYLEIO_Reader, int*)
{
    return 0;
}

// Loaded styles

int WStyleList::RemapV6Style(uint32_t, WStyle*)
{
    return 0;
}

int WStyleList::GetID16ForStyle(WStyle*)
{
    return 0;
}

void WStyleList::ConvertToNewStyles(Styles::StyleSheet&)
{
}

void WStyleList::ForgetIDs16()
{
}
