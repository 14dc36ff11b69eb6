#include <BvnUtils/Json.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Json {
namespace {

using BvnPlatform::FromUtf8;
using BvnPlatform::ToUtf8;

// Values are copied, destroyed and read by recursion, so outside text must not choose their depth.
constexpr int kMaxDepth = 64;

std::optional<Value> Import(const nlohmann::json& json, int depth);

std::optional<Object> ImportObject(const nlohmann::json& json, int depth)
{
    Object object;
    for (const auto& [name, member] : json.items()) {
        std::optional<Value> value = Import(member, depth + 1);
        if (!value)
            return std::nullopt;
        object.Set(FromUtf8(name), std::move(*value));
    }
    return object;
}

std::optional<Array> ImportArray(const nlohmann::json& json, int depth)
{
    Array array;
    for (const nlohmann::json& element : json) {
        std::optional<Value> value = Import(element, depth + 1);
        if (!value)
            return std::nullopt;
        array.push_back(std::move(*value));
    }
    return array;
}

std::optional<Value> Import(const nlohmann::json& json, int depth)
{
    if (depth > kMaxDepth)
        return std::nullopt;
    if (json.is_object())
        return ImportObject(json, depth);
    if (json.is_array())
        return ImportArray(json, depth);
    if (json.is_string())
        return FromUtf8(json.get_ref<const std::string&>());
    if (json.is_number())
        return Value(json.get<double>());
    if (json.is_boolean())
        return Value(json.get<bool>());
    return Value();
}

nlohmann::json Export(const Value& value);

nlohmann::json ExportObject(const Object& object)
{
    nlohmann::json json = nlohmann::json::object();
    for (const Member& member : object.Members())
        json[ToUtf8(member.name)] = Export(member.value);
    return json;
}

nlohmann::json ExportArray(const Array& array)
{
    nlohmann::json json = nlohmann::json::array();
    for (const Value& element : array)
        json.push_back(Export(element));
    return json;
}

nlohmann::json Export(const Value& value)
{
    if (const Object* object = value.AsObject())
        return ExportObject(*object);
    if (const Array* array = value.AsArray())
        return ExportArray(*array);
    if (const BvnPlatform::BvnStringT* text = value.AsString())
        return ToUtf8(*text);
    if (const double* number = value.AsNumber())
        return *number;
    if (const bool* truth = value.AsBool())
        return *truth;
    return nullptr;
}

bool ComesBefore(const Member& member, std::u16string_view name)
{
    return member.name < name;
}

} // namespace

const Value* Object::Find(std::u16string_view name) const
{
    const auto member = std::lower_bound(m_members.begin(), m_members.end(), name, ComesBefore);
    return member != m_members.end() && member->name == name ? &member->value : nullptr;
}

void Object::Set(std::u16string_view name, Value value)
{
    const auto member = std::lower_bound(m_members.begin(), m_members.end(), name, ComesBefore);
    if (member != m_members.end() && member->name == name)
        member->value = std::move(value);
    else
        m_members.insert(member, Member{BvnPlatform::BvnStringT(name), std::move(value)});
}

std::optional<Object> Parse(std::u16string_view text)
{
    const nlohmann::json json = nlohmann::json::parse(ToUtf8(text), nullptr, /*allow_exceptions=*/false);
    return json.is_object() ? ImportObject(json, 0) : std::nullopt;
}

BvnPlatform::BvnStringT Write(const Object& object)
{
    return FromUtf8(ExportObject(object).dump());
}

} // namespace Json
