#pragma once

#include <BvnPlatform/Export.h>
#include <BvnPlatform/String.h>

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace Json {

class Value;
struct Member;
using Array = std::vector<Value>;

/// Named values, in the order of their names.
class QMKHOST_API Object
{
public:
    /// Null when there is no member of that name.
    const Value* Find(std::u16string_view name) const;

    /// Adds the member or replaces its value.
    void Set(std::u16string_view name, Value value);

    const std::vector<Member>& Members() const { return m_members; }

private:
    std::vector<Member> m_members;
};

/// Null, a truth value, a number, a string, an array or an object. Each As... answers null for the other kinds.
class QMKHOST_API Value
{
public:
    Value() = default;
    explicit Value(bool truth);
    explicit Value(double number);
    explicit Value(const char16_t* text);
    Value(BvnPlatform::BvnStringT text);
    Value(Array array);
    Value(Object object);

    bool IsNull() const { return std::holds_alternative<std::monostate>(m_value); }
    const bool* AsBool() const { return std::get_if<bool>(&m_value); }
    const double* AsNumber() const { return std::get_if<double>(&m_value); }
    const BvnPlatform::BvnStringT* AsString() const { return std::get_if<BvnPlatform::BvnStringT>(&m_value); }
    const Array* AsArray() const { return std::get_if<Array>(&m_value); }
    const Object* AsObject() const { return std::get_if<Object>(&m_value); }

private:
    std::variant<std::monostate, bool, double, BvnPlatform::BvnStringT, Array, Object> m_value;
};

struct Member
{
    BvnPlatform::BvnStringT name;
    Value value;
};

// Defined once a member is complete, since making a value may have to destroy an object.
inline Value::Value(bool truth) : m_value(truth) {}
inline Value::Value(double number) : m_value(number) {}
inline Value::Value(const char16_t* text) : m_value(BvnPlatform::BvnStringT(text)) {}
inline Value::Value(BvnPlatform::BvnStringT text) : m_value(std::move(text)) {}
inline Value::Value(Array array) : m_value(std::move(array)) {}
inline Value::Value(Object object) : m_value(std::move(object)) {}

/// Nothing when the text is malformed, is nested absurdly deep, or has anything but an object at its root.
QMKHOST_API std::optional<Object> Parse(std::u16string_view text);

/// The text form, without any white space.
QMKHOST_API BvnPlatform::BvnStringT Write(const Object& object);

} // namespace Json
