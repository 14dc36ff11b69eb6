#pragma once

#include <QmkTxt/Export.h>
#include <Styles/PropertyKey.h>

#include <memory>

// A fill or an outline exists twice: as a substyle, which documents store and styles inherit, and as the handle that
// is drawn with. These make either from the other. The sheet may be null throughout.

class WFillHandle;
class WOutlineHandle;
namespace BvnFOM {
class FOMStyleSheet;
}
namespace Styles {
class Style;
}

/// The handle of the own or inherited substyle at `key`. Null when there is none or it paints nothing, unless `force`
/// asks for a handle in any case; a missing substyle then gives the default.
QMKTXT_API std::shared_ptr<WFillHandle> BuildFillHandleFromSubstyle(const Styles::Style& style, Styles::PropertyKey key,
                                                                    const BvnFOM::FOMStyleSheet* sheet, bool force);
QMKTXT_API std::shared_ptr<WOutlineHandle> BuildOutlineHandleFromSubstyle(const Styles::Style& style,
                                                                          Styles::PropertyKey key,
                                                                          const BvnFOM::FOMStyleSheet* sheet,
                                                                          bool force);

/// Makes the own substyle at `key`, which is created when missing, describe the handle. Null writes "none".
QMKTXT_API void ApplyFillToSubstyle(Styles::Style& style, Styles::PropertyKey key, const WFillHandle* fill,
                                    const BvnFOM::FOMStyleSheet* sheet);
QMKTXT_API void ApplyOutlineToSubstyle(Styles::Style& style, Styles::PropertyKey key, const WOutlineHandle* outline);

/// Makes a copy of `linked` the substyle at `key`. Null removes the substyle.
QMKTXT_API void SetStyleLinkProperty(Styles::Style& style, Styles::PropertyKey key, const Styles::Style* linked);
