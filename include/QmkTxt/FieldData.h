#pragma once

#include <QmkTxt/BlockIO.h>
#include <QmkTxt/Export.h>

#include <BvnCharacter/GlbChar.h>

#include <cstdint>
#include <optional>

/// What a field stands for. Any other value is a type of the host's own, which the engine only stores and compares.
enum class FieldTypes : int32_t
{
    Custom = 0,        ///< Told from other custom fields by its name.
    Placeholder = 400, ///< Its text comes from the host.
    Edit = 500,        ///< The user may type into it.
};

/// What the marker character of a text field carries. An absent name or value is not the same as an empty one.
class QMKTXT_API FieldData
{
public:
    /// How a stream spells the name.
    enum class NameForm
    {
        Legacy, ///< The 16-bit characters of the system's code page, before stream version 6.
        Utf16,
    };

    /// An invalid record, to be read into.
    FieldData() = default;
    /// The name, which may be null, ends in a null character.
    FieldData(FieldTypes type, const CGlbChar* name);

    /// False for a record that was never filled or could not be read.
    bool IsValid() const { return m_valid; }

    FieldTypes GetType() const { return m_type; }
    void SetType(FieldTypes type) { m_type = type; }

    const std::optional<GlbString>& GetName() const { return m_name; }
    void ClearName() { m_name.reset(); }

    /// The text that the field shows.
    const std::optional<GlbString>& GetValue() const { return m_value; }
    /// Takes a text that ends in a null character. Null and an empty text both leave no value, but the empty text
    /// counts as a failure. An invalid record refuses everything.
    bool SetValue(const CGlbChar* value);

    /// Streams hold the type and the name, not the value. Both operations add the bytes they moved to `count`.
    /// Reading tells its outcome through IsValid(); writing refuses an invalid record and a name of more than 65535
    /// code units.
    void ReadFromIO(void* context, TEXTIO_Reader reader, int* count, NameForm form);
    bool SaveToIO(void* context, TEXTIO_Writer writer, int* count, NameForm form) const;

    /// The longest start of `name` that a stream holds in either form; the whole name when it fits. A name from
    /// outside goes through this before it is kept, so that one field never makes its text unsaveable.
    static GlbStringView StorableName(GlbStringView name);

private:
    FieldTypes m_type = FieldTypes::Custom;
    std::optional<GlbString> m_name;
    std::optional<GlbString> m_value;
    bool m_valid = false;
};

/// Equal type, name and value. A record that lacks a name or a value equals none, not even its own copy.
QMKTXT_API bool SameFieldData(const FieldData& a, const FieldData& b);
