#pragma once

#include <BvnUtils/Any.h>
#include <Styles/PropertyKey.h>
#include <Styles/Style.h>

#include <type_traits>
#include <vector>

namespace QmkTxt {

/// A property key that knows the type of its value. Styles hold untyped values and refuse to read one as another type,
/// so whatever goes through a typed key is converted to exactly this type on the way in.
template <typename T>
class TypedKey : public Styles::PropertyKey
{
public:
    using Value = T;

    constexpr explicit TypedKey(std::u16string_view name) : Styles::PropertyKey(name) {}
    constexpr explicit TypedKey(Styles::PropertyKey key) : Styles::PropertyKey(key) {}
};

/// The key of a substyle. Its value is null when there is none.
using SubstyleKey = TypedKey<Styles::Style*>;

using PropertyPath = Styles::PropertyPath;
using PropertyPaths = std::vector<PropertyPath>;

/// The style's own value, else the inherited one, else the registered default. Nothing is copied: the reference holds
/// until the style that has the value is changed. Throws std::bad_cast when the value is of another type.
template <typename T>
const T& GetValue(const Styles::Style& style, TypedKey<T> key)
{
    return style.GetProperty(key).template Get<T>();
}

/// The same for a property of the substyle held under `substyle`, which need not exist.
template <typename T>
const T& GetValue(const Styles::Style& style, Styles::PropertyKey substyle, TypedKey<T> key)
{
    return Styles::GetSubstyleProperty(style, substyle, key).template Get<T>();
}

/// The own or inherited value; null where only the default would answer.
template <typename T>
const T* FindValue(const Styles::Style& style, TypedKey<T> key)
{
    const BvnUtils::Any* value = style.FindProperty(key);
    return value ? &value->Get<T>() : nullptr;
}

template <typename T>
void SetValue(Styles::Style& style, TypedKey<T> key, std::type_identity_t<T> value)
{
    style.SetProperty(key, std::move(value));
}

/// Stores a value in the substyle held under `substyle`, which is made with the given category when it is missing.
template <typename T>
void SetValue(Styles::Style& style, Styles::PropertyKey category, Styles::PropertyKey substyle, TypedKey<T> key,
              std::type_identity_t<T> value)
{
    Styles::SetSubstyleProperty(style, category, substyle, key, std::move(value));
}

} // namespace QmkTxt
