#pragma once

#include <Styles/Style.h>

#include <functional>
#include <memory>
#include <span>
#include <string_view>

class WFillHandle;
class WOutlineHandle;

namespace QmkTxt {

class IDuplicationContext;

/// The parent of the styleset that holds the style, or null.
const Styles::Style* AppliedStylesetOf(const Styles::Style& style);

/// Sets the parent. A new one replaces the style's own values; the present one, or none, leaves them.
void ApplyParent(Styles::Style& style, const Styles::Style* parent);

/// Removes the own values at the paths. True when there was one.
bool RevertPaths(Styles::Style& style, std::span<const Styles::PropertyPath> paths);

/// Replaces the style's values and parent by those that the object holds.
void ReplaceFromJson(Styles::Style& style, const Styles::StyleSheet& sheet, const Json::Object& json);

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

/// The same for two texts that end in a null character.
inline bool SameText(const char16_t* a, const char16_t* b)
{
    return a == b || (a && b && std::u16string_view(a) == b);
}

} // namespace QmkTxt
