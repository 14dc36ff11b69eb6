#pragma once

#include <BvnPlatform/Export.h>

namespace Styles {

class Style;

/// The side of a duplication context that concerns style sheets.
class QMKHOST_API IStyleSheetDuplicationContext
{
public:
    virtual ~IStyleSheetDuplicationContext() = default;

    /// Makes a copied style refer to the destination's styles in place of the source's.
    virtual void RemapStyleDependencies(Style* style, bool includeSubstyles) const = 0;

protected:
    IStyleSheetDuplicationContext() = default;
    IStyleSheetDuplicationContext(const IStyleSheetDuplicationContext&) = default;
    IStyleSheetDuplicationContext& operator=(const IStyleSheetDuplicationContext&) = default;
};

} // namespace Styles
