#pragma once

#include <BvnPlatform/String.h>
#include <QmkTxt/Attributes.h>

#include <cstdint>

class WFillHandle;
class WOutlineHandle;

/// A style of a version-6 document as the host hands it over: its place among the document's styles by id, and its
/// values as an attribute record with use flags. The handles stay the host's.
struct QUILLSTYLEINFO
{
    uint32_t type = 0; ///< A StyleType.
    uint32_t id = 0;
    uint32_t parentId = 0;
    uint32_t isDefault = 0;
    uint32_t named = 0;
    TXT_Attributes attributes;
    BvnPlatform::BvnStringT name;
    const WFillHandle* fill = nullptr;
    const WOutlineHandle* outline = nullptr;
};
