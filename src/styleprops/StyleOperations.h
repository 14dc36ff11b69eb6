#pragma once

#include <functional>
#include <memory>

class WFillHandle;
class WOutlineHandle;

namespace Styles {
class Style;
}

namespace QmkTxt {

class IDuplicationContext;

/// Removes the style's own values when it has a parent, or belongs to a styleset whose parent formats text.
bool RevertToParent(Styles::Style& style);

/// Assigns the style; with a context and `remap`, the copy's parents become those of the destination.
void CopyStyle(Styles::Style& copy, const Styles::Style& source, IDuplicationContext* context, bool remap);

/// The handle for a copy to hold: the same one, unless the context copies between two style sheets.
std::shared_ptr<WFillHandle> HandleForCopy(const std::shared_ptr<WFillHandle>& fill, IDuplicationContext* context);
std::shared_ptr<WOutlineHandle> HandleForCopy(const std::shared_ptr<WOutlineHandle>& outline,
                                              IDuplicationContext* context);

/// Both absent, the same object, or two that pass the test.
template <typename T, typename Same>
bool BothAbsentOrSame(const T* a, const T* b, Same same)
{
    return a == b || (a && b && std::invoke(same, *a, *b));
}

} // namespace QmkTxt
