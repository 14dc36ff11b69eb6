#pragma once

#include <BvnPlatform/Export.h>
#include <Styles/StyleSheet.h>

namespace BvnFOM {

/// The style sheet of a document that has fills and outlines.
class QMKHOST_API FOMStyleSheet : public Styles::StyleSheet
{
public:
    using StyleSheet::StyleSheet;
};

} // namespace BvnFOM
