#include <QmkTxt/StyleList.h>

#include "stylelist/InnerStyle.h"
#include "stylelist/Property.h"
#include "stylelist/PropertyBag.h"
#include "stylelist/StyleStream.h"

int StyleIOLevelFromVersion(const WDocVersion&)
{
    return 0;
}

// The list's block

int WStyleList::Write32(void*, STYLEIO_Writer, int*, const WDocVersion&, unsigned)
{
    return 0;
}

int WStyleList::Read32(void*, STYLEIO_Reader, int*, const WDocVersion&, unsigned)
{
    return 0;
}

int WStyleList::LoadStyle(void*, STYLEIO_Reader, int*, int, unsigned)
{
    return 0;
}

// Loaded styles

int WStyleList::AddStyleToLoadedList(WInnerStyle*)
{
    return 0;
}

int WStyleList::AddStyleToLoadedList(WStyle*)
{
    return 0;
}

int WStyleList::AddLoadedStyleToTheMap(uint32_t, WInnerStyle*)
{
    return 0;
}

int WStyleList::FixLoadedStylesParentPointers()
{
    return 0;
}

int WStyleList::FixLoadedStyles()
{
    return 0;
}

int WStyleList::RemapStyle(uint32_t, WStyle*)
{
    return 0;
}

int WStyleList::CreateStyleForTheLoadedInnerStyle(WInnerStyle*)
{
    return 0;
}

int WStyleList::EndLoad(int)
{
    return 0;
}

int WStyleList::ConnectAndOverrideLoadedStylesToTheList()
{
    return 0;
}

int WStyleList::ConnectAndDontOverrideLoadedStylesToTheList()
{
    return 0;
}

int WStyleList::CompressStyles()
{
    return 0;
}

void WStyleList::CleanUpLoadedInStyles()
{
}

void WStyleList::CleanUpLastLoadedInStyles()
{
}

