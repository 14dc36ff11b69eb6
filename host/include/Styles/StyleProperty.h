#pragma once

#include <BvnPlatform/Export.h>
#include <BvnUtils/Any.h>
#include <Styles/PropertyKey.h>
#include <Styles/Style.h>

#include <memory>
#include <span>

namespace BvnPref::Detail {
class IConversionPolicy;
}

namespace Json {
class Value;
}

namespace Styles {

/// Tells whether a holder has a type that the property may have. Null accepts all.
using TypeCheck = bool (*)(const BvnUtils::Any& value);

template <typename T>
bool HoldsExactly(const BvnUtils::Any& value)
{
    return value.Is<T>();
}

/// Describes one property of a category: its default and how it is written and read.
class QMKHOST_API BaseStyleProperty
{
public:
    BaseStyleProperty(const BaseStyleProperty&) = delete;
    BaseStyleProperty& operator=(const BaseStyleProperty&) = delete;
    virtual ~BaseStyleProperty();

    /// Known from the registration on.
    PropertyKey GetKey() const { return m_key; }
    const BvnUtils::Any& GetDefaultValue() const { return m_defaultValue; }

    /// The first sheet version that knows the property. It is not written for older sheets.
    int GetVersion() const { return m_version; }

    /// The category of the substyle; null and empty for a plain property.
    const StyleCategory* GetElementCategory() const { return m_elementCategory; }
    PropertyKey GetElementCategoryName() const;
    bool IsSubstyle() const { return m_elementCategory != nullptr; }

    /// Puts the form of `value`, which `style` holds, into `json`. False leaves the property out.
    virtual bool Serialize(const StyleSheet& sheet, const Style& style, const BvnUtils::Any& value,
                           Json::Value& json) const = 0;

    /// Stores the value that `json` stands for in the style. False when it cannot be read.
    virtual bool Deserialize(const StyleSheet& sheet, Style& style, const Json::Value& json) const = 0;

    /// When true, AdjustAfterDeserialize runs for a style in which the property was read, once all of it is read.
    virtual bool NeedAdjustementsForStyleIO() const { return false; }
    virtual void AdjustAfterDeserialize(const StyleSheet& /*sheet*/, Style& /*style*/) const {}

    virtual const BvnPref::Detail::IConversionPolicy* GetConversionPolicy() const { return nullptr; }

    /// Lets a value that points to an object follow that object's replacement.
    virtual void RemapPointer(BvnUtils::Any& /*value*/, std::span<const PointerPair> /*pairs*/) const {}

    virtual bool CheckType(const BvnUtils::Any& value) const { return !m_typeCheck || m_typeCheck(value); }
    virtual bool IsTemporary() const { return false; }

protected:
    BaseStyleProperty(BvnUtils::Any defaultValue, int version, TypeCheck typeCheck,
                      const StyleCategory* elementCategory = nullptr);

private:
    friend class StyleCategory;

    PropertyKey m_key;
    BvnUtils::Any m_defaultValue;
    const StyleCategory* m_elementCategory;
    TypeCheck m_typeCheck;
    int m_version;
};

/// A plain value, written as the JSON string that its policy makes.
class QMKHOST_API StyleProperty : public BaseStyleProperty
{
public:
    StyleProperty(BvnUtils::Any defaultValue, int version, std::unique_ptr<BvnPref::Detail::IConversionPolicy> policy,
                  TypeCheck typeCheck);
    ~StyleProperty() override;

    /// Throws std::bad_cast for a value of the wrong type.
    bool Serialize(const StyleSheet& sheet, const Style& style, const BvnUtils::Any& value,
                   Json::Value& json) const override;
    bool Deserialize(const StyleSheet& sheet, Style& style, const Json::Value& json) const override;
    const BvnPref::Detail::IConversionPolicy* GetConversionPolicy() const override { return m_policy.get(); }

private:
    std::unique_ptr<BvnPref::Detail::IConversionPolicy> m_policy;
};

/// A substyle, written as a JSON object. Its default value is a `Style*`, null when there is no default style.
class QMKHOST_API StyleSetProperty : public BaseStyleProperty
{
public:
    explicit StyleSetProperty(PropertyKey elementCategory, std::unique_ptr<Style> defaultStyle = nullptr,
                              int version = 0);

    bool Serialize(const StyleSheet& sheet, const Style& style, const BvnUtils::Any& value,
                   Json::Value& json) const override;
    bool Deserialize(const StyleSheet& sheet, Style& style, const Json::Value& json) const override;

private:
    std::unique_ptr<Style> m_defaultStyle;
};

/// A value that means something only while the process runs. It is not written unless a subclass says how.
class QMKHOST_API TemporaryStyleProperty : public BaseStyleProperty
{
public:
    TemporaryStyleProperty(BvnUtils::Any defaultValue, TypeCheck typeCheck);

    bool Serialize(const StyleSheet& sheet, const Style& style, const BvnUtils::Any& value,
                   Json::Value& json) const override;
    bool Deserialize(const StyleSheet& sheet, Style& style, const Json::Value& json) const override;
    bool IsTemporary() const override { return true; }
};

} // namespace Styles
