// The JSON form of a style is an object with a member for each own property, as its descriptor writes it:
//
//     {"$parent":["Heading"],"character":{"$parent":["Emphasis","character"],"latin":{"size":"42333"}}}
//
// "$parent" is the name of a style of the sheet, then the keys that lead to a substyle of it. A null member is a
// property that is not set.

#include "StyleJson.h"

#include "Inheritance.h"

#include <Styles/StyleManager.h>
#include <Styles/StyleSheet.h>

namespace Styles {
namespace {

using BvnPlatform::BvnStringT;

constexpr std::u16string_view kParentMember = u"$parent";

Json::Array ReferenceTo(const StyleSheet& sheet, const Style& style)
{
    if (!style.GetOwner())
        return {BvnStringT(sheet.GetStyleName(style))};
    Json::Array reference = ReferenceTo(sheet, *style.GetOwner());
    reference.emplace_back(BvnStringT(style.GetKeyInOwner().GetText()));
    return reference;
}

const Style* FindSubstyleNamed(const Style& style, std::u16string_view name)
{
    for (const Style::Property& property : style.GetOwnProperties()) {
        if (property.key.GetText() == name)
            return property.substyle.get();
    }
    return nullptr;
}

const Style* FollowReference(const StyleSheet& sheet, const Json::Value& reference)
{
    const Json::Array* steps = reference.AsArray();
    if (!steps)
        return nullptr;
    const Style* style = nullptr;
    for (const Json::Value& step : *steps) {
        const BvnStringT* name = step.AsString();
        if (!name)
            return nullptr;
        style = style ? FindSubstyleNamed(*style, *name) : sheet.GetStyle(*name);
        if (!style)
            return nullptr;
    }
    return style;
}

void ClearTemporaryValues(Style& style)
{
    ClearPropertiesIf(style, [&style](const Style::Property& property) {
        const PropertyKey key = property.key;
        if (property.substyle)
            ClearTemporaryValues(*style.GetSubstyle(key));
        const BaseStyleProperty* descriptor = style.GetCategory()->GetStyleProperty(key);
        return descriptor && descriptor->IsTemporary();
    });
}

} // namespace

Json::Object ToJson(const StyleSheet& sheet, const Style& style)
{
    Json::Object json;
    if (const Style* parent = style.GetParent())
        json.Set(kParentMember, ReferenceTo(sheet, *parent));

    for (const Style::Property& property : style.GetOwnProperties()) {
        const BaseStyleProperty* descriptor = style.GetCategory()->GetStyleProperty(property.key);
        if (!descriptor || descriptor->GetVersion() > sheet.GetVersion())
            continue;
        if (Json::Value value; descriptor->Serialize(sheet, style, property.value, value))
            json.Set(property.key.GetText(), std::move(value));
    }

    // Readers tell a styleset from other styles by the names of its parts, so an empty one lists them too.
    if (style.GetCategoryName() == StyleCategoryName && !style.HasOwnProperties()) {
        for (const auto& part : style.GetCategory()->GetStyleProperties())
            json.Set(part->GetKey().GetText(), {});
    }
    return json;
}

BvnStringT Style::Serialize(const StyleSheet& sheet, SerializeOptions options) const
{
    const ParentTest isUnnamed = [&sheet](const Style& parent) { return sheet.GetStyleName(RootOf(parent)).empty(); };
    if (!options.flatten && !options.omitTemporary && !AnyParentWithin(*this, isUnnamed))
        return Json::Write(ToJson(sheet, *this));

    const std::unique_ptr<Style> copy = options.flatten ? CreateFlattenedStyle() : std::make_unique<Style>(*this);
    AbsorbParents(*copy, isUnnamed);
    if (options.omitTemporary)
        ClearTemporaryValues(*copy);
    return Json::Write(ToJson(sheet, *copy));
}

bool Style::DeserializeJson(const StyleSheet& sheet, const Json::Object& json)
{
    bool complete = true;

    // The parent comes first, because a descriptor may consult inherited values.
    if (const Json::Value* reference = json.Find(kParentMember)) {
        const Style* parent = FollowReference(sheet, *reference);
        complete = parent && !WouldInheritFromItself(*parent);
        if (complete)
            SetParent(parent);
    }

    std::vector<const BaseStyleProperty*> toAdjust;
    for (const auto& [name, value] : json.Members()) {
        const BaseStyleProperty* descriptor = m_category->FindStyleProperty(name);
        if (!descriptor || value.IsNull())
            continue;
        if (!descriptor->Deserialize(sheet, *this, value))
            complete = false;
        else if (descriptor->NeedAdjustementsForStyleIO())
            toAdjust.push_back(descriptor);
    }
    for (const BaseStyleProperty* descriptor : toAdjust)
        descriptor->AdjustAfterDeserialize(sheet, *this);
    return complete;
}

} // namespace Styles
