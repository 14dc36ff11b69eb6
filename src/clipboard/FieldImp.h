#pragma once

#include <QmkTxt/EditingUnits.h>
#include <QmkTxt/FieldAPI.h>
#include <QmkTxt/Ranges.h>

#include "core/BaseImp.h"

#include <optional>

class CHARACTER;
struct __DVXDC;

class FieldImp final : public FieldAPI, private BaseImp
{
public:
    explicit FieldImp(TextImp& text) : BaseImp(text) {}

    TXT_RESULT Insert(FieldTypes type, __DVXDC* dc) override;
    TXT_RESULT InsertAndSubstitute(FieldTypes type, const CGlbChar* value) override;
    TXT_RESULT InsertCustom(const CGlbChar* name, __DVXDC* dc) override;
    TXT_RESULT LoadPlaceholderText(void* context, PlaceholderTextFunction text) override;
    TXT_RESULT FillData(FieldTypes type, const CGlbChar* value, __DVXDC* dc) override;
    TXT_RESULT FillData() override;
    TXT_RESULT FillCustomData(const std::vector<CustomValue>& values, bool makeEdit, __DVXDC* dc) override;
    TXT_RESULT FillCustomData(const CGlbChar* name, const CGlbChar* value, __DVXDC* dc) override;
    TXT_RESULT ClearCustomData(const CGlbChar* name, __DVXDC* dc) override;
    int HasField(FieldTypes type) const override;
    int HasField() const override;
    int HasCustomField(const CGlbChar* name) const override;
    void FixEmptyPlaceholders() override;

    /// Shows the record of the field whose marker stands at the position again, in place of the members that follow
    /// it. `count`, when given, grows by the characters added and shrinks by those removed.
    TXT_RESULT InsertMemberChars(__DVXDC* dc, int32_t paragraph, int32_t marker, int32_t* count);
    /// Whether the character there is a field's marker or member.
    bool IsFieldMember(const QmkTxt::CharIndex& position) const;
    /// For a field's character, the marker at or before it; invalid for any other position.
    QmkTxt::CharIndex GetFieldMarkerIndexForMemberChar(QmkTxt::CharIndex position) const;
    /// Null where GetFieldMarkerIndexForMemberChar finds none.
    const CHARACTER* GetFieldMarkerForMemberChar(const QmkTxt::CharIndex& position) const;
    /// Whether the position lies among a field's members; `edit` then tells whether that field is an edit field.
    bool IsEditFieldIndex(const QmkTxt::CharIndex& position, bool& edit) const;
    /// From the marker of the field at the position to its last member. The range is left alone where there is none.
    bool GetFieldCharRange(const QmkTxt::CharIndex& position, QmkTxt::CharRange& range) const;
    /// True when it has placed the caret or the selection at a field itself, so that the caller must not.
    bool HandleFieldSelection(__DVXDC* dc, MOVEMENTTYPE move, QmkTxt::CharIndex caret, bool extend);
    /// The movable point that a change of the selection being drawn is heading for; invalid otherwise.
    void SetTempRenderMovableSelPoint(const QmkTxt::CharIndex& point);

private:
    /// When the characters of a rebuilt field are laid out: at once, or by the caller once all fields are done.
    enum class Layout
    {
        Now,
        Deferred,
    };

    /// A field at the caret, in an edit session only. The value may be null.
    TXT_RESULT GenericInsert(__DVXDC* dc, FieldTypes type, const CGlbChar* name, const CGlbChar* value);
    /// Gives the fields that the filter takes, or all of them, a new copy of their record and rebuilds their members.
    /// A Custom filter needs a name, which it compares too. With `setValue` the value, which may be null, replaces the
    /// old one; with `onlyEmpty` only fields without members are touched.
    TXT_RESULT GenericFillData(__DVXDC* dc, std::optional<FieldTypes> filter, const CGlbChar* value,
                               const CGlbChar* name, bool setValue, bool onlyEmpty);
    /// The custom fields that a pair names take the first such pair's value.
    TXT_RESULT GenericFillData(__DVXDC* dc, const std::vector<CustomValue>& values, bool makeEdit);
    TXT_RESULT RebuildMembers(__DVXDC* dc, int32_t paragraph, int32_t marker, int32_t* count, Layout layout);
    /// Gives the marker the record as its field, and rebuilds the members.
    TXT_RESULT ReplaceRecord(__DVXDC* dc, int32_t paragraph, int32_t marker, const FieldData& record, Layout layout);
    /// The character before the position: one back, or the last one of an earlier paragraph that has any.
    std::optional<QmkTxt::CharIndex> PreviousPosition(QmkTxt::CharIndex position) const;
    /// Where a caret just after a marker goes instead, once it is placed there; nothing when it stands elsewhere.
    std::optional<QmkTxt::CharIndex> StepOverMarker(__DVXDC* dc, QmkTxt::CharIndex caret, bool forward, bool extend);
    /// Selects the whole of a field other than an edit field, where the caret stands among its members.
    bool SelectWholeField(__DVXDC* dc, QmkTxt::CharIndex caret, bool forward, bool extend);
};
