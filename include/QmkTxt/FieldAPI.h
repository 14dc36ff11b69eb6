#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnCharacter/StringConversion.h>
#include <BvnUtl/SmartPtr.h>
#include <QmkTxt/Export.h>
#include <QmkTxt/FieldData.h>
#include <QmkTxt/Results.h>

#include <utility>
#include <vector>

struct __DVXDC;

/// The fields of a text: a marker character that carries the field's record, followed by member characters that show
/// its value, or its name between "<" and ">" while it has none. Where a device context is given, what changed is
/// drawn on it; it may be null. The operations that answer a TXT_RESULT answer Failed for a request they cannot serve.
class QMKTXT_API FieldAPI
{
public:
    using FieldTypes = ::FieldTypes;
    /// A custom field's name and its new value.
    using CustomValue = std::pair<BvnUtl::SmartPtr<CGLB_X2Y_STR>, BvnUtl::SmartPtr<CGLB_X2Y_STR>>;
    /// The host's text for a placeholder's name, ending in a zero character.
    using PlaceholderTextFunction = std::vector<CGlbChar> (*)(void* context, const CGlbChar* name);

    // Inserting at the caret, which only an edit session allows.

    /// A field of any type but Custom, without name or value.
    virtual TXT_RESULT Insert(FieldTypes type, __DVXDC* dc) = 0;
    /// With an empty name and the value, drawing nothing.
    virtual TXT_RESULT InsertAndSubstitute(FieldTypes type, const CGlbChar* value) = 0;
    virtual TXT_RESULT InsertCustom(const CGlbChar* name, __DVXDC* dc) = 0;

    // Filling, in an edit session or outside one.

    /// Every placeholder field gets the host's text for its name.
    virtual TXT_RESULT LoadPlaceholderText(void* context, PlaceholderTextFunction text) = 0;
    /// Every field of the type, which may not be Custom, gets the value, which may not be empty.
    virtual TXT_RESULT FillData(FieldTypes type, const CGlbChar* value, __DVXDC* dc) = 0;
    /// Every field shows its record again.
    virtual TXT_RESULT FillData() = 0;
    /// The custom fields that a pair names get its value; `makeEdit` makes them edit fields. Fields that no pair
    /// names are left alone.
    virtual TXT_RESULT FillCustomData(const std::vector<CustomValue>& values, bool makeEdit, __DVXDC* dc) = 0;
    /// Every custom field of the name gets the value; neither may be empty.
    virtual TXT_RESULT FillCustomData(const CGlbChar* name, const CGlbChar* value, __DVXDC* dc) = 0;
    /// Every custom field of the name loses its value, and shows its name again.
    virtual TXT_RESULT ClearCustomData(const CGlbChar* name, __DVXDC* dc) = 0;

    // Whether a character uses a field record of the kind. 1 when one does.

    virtual int HasField(FieldTypes type) const = 0;
    virtual int HasField() const = 0;
    virtual int HasCustomField(const CGlbChar* name) const = 0;

    /// Gives every field that shows nothing its members again.
    virtual void FixEmptyPlaceholders() = 0;

protected:
    ~FieldAPI() = default;
};
