/*
 * Implements the descriptors of style properties, which hold a default value, a version and a type
 * check, and turn values into JSON and back. Plain values travel as strings through a conversion
 * policy, substyles as nested objects through ToJson and DeserializeJson, and temporary ones are
 * not written at all. Serialize returns whether there is a member to write, and Deserialize
 * whether the JSON was accepted.
 */
#include <Styles/StyleProperty.h>

#include "StyleJson.h"

#include <BvnPref/ConversionPolicy.h>
#include <Styles/StyleManager.h>

namespace Styles {

using BvnUtils::Any;

BaseStyleProperty::BaseStyleProperty(Any defaultValue, int version, TypeCheck typeCheck,
                                     const StyleCategory* elementCategory)
    : m_defaultValue(std::move(defaultValue)),
      m_elementCategory(elementCategory),
      m_typeCheck(typeCheck),
      m_version(version)
{}

BaseStyleProperty::~BaseStyleProperty() = default;

PropertyKey BaseStyleProperty::GetElementCategoryName() const
{
    return m_elementCategory ? m_elementCategory->GetName() : PropertyKey::Empty;
}

StyleProperty::StyleProperty(Any defaultValue, int version, std::unique_ptr<BvnPref::Detail::IConversionPolicy> policy,
                             TypeCheck typeCheck)
    : BaseStyleProperty(std::move(defaultValue), version, typeCheck), m_policy(std::move(policy))
{}

StyleProperty::~StyleProperty() = default;

bool StyleProperty::Serialize(const StyleSheet&, const Style&, const Any& value, Json::Value& json) const
{
    if (!CheckType(value))
        throw std::bad_cast();
    json = m_policy->ToString(value);
    return true;
}

bool StyleProperty::Deserialize(const StyleSheet&, Style& style, const Json::Value& json) const
{
    const BvnPlatform::BvnStringT* text = json.AsString();
    if (!text)
        return false;
    // FromString runs before SetProperty, so text that cannot be converted leaves the style as it
    // was.
    try {
        style.SetProperty(GetKey(), m_policy->FromString(*text));
        return true;
    } catch (const BvnPref::Detail::BadConversion&) {
        return false;
    }
}

// The base reads the address of the default style before `m_defaultStyle` takes ownership, which
// works because bases are initialized before members.
StyleSetProperty::StyleSetProperty(PropertyKey elementCategory, std::unique_ptr<Style> defaultStyle, int version)
    : BaseStyleProperty(defaultStyle.get(), version, HoldsExactly<Style*>,
                        &StyleManager::Instance().GetCategory(elementCategory)),
      m_defaultStyle(std::move(defaultStyle))
{}

bool StyleSetProperty::Serialize(const StyleSheet& sheet, const Style&, const Any& value, Json::Value& json) const
{
    const Style* substyle = value.Get<Style*>();
    if (substyle)
        json = ToJson(sheet, *substyle);
    return substyle != nullptr;
}

bool StyleSetProperty::Deserialize(const StyleSheet& sheet, Style& style, const Json::Value& json) const
{
    const Json::Object* object = json.AsObject();
    // JSON that is not an object is refused before a substyle is created. If the nested reading
    // fails in part, what it had set stays.
    return object && style.GetOrCreateSubstyle(GetKey(), GetElementCategoryName()).DeserializeJson(sheet, *object);
}

TemporaryStyleProperty::TemporaryStyleProperty(Any defaultValue, TypeCheck typeCheck)
    : BaseStyleProperty(std::move(defaultValue), 0, typeCheck)
{}

bool TemporaryStyleProperty::Serialize(const StyleSheet&, const Style&, const Any&, Json::Value&) const
{
    return false;
}

bool TemporaryStyleProperty::Deserialize(const StyleSheet&, Style&, const Json::Value&) const
{
    // Ignored input still counts as success, so a temporary member does not make the whole style
    // incomplete.
    return true;
}

} // namespace Styles
