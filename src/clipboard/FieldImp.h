#pragma once

#include <QmkTxt/EditingUnits.h>
#include <QmkTxt/FieldAPI.h>
#include <QmkTxt/Ranges.h>

#include "core/BaseImp.h"

struct __DVXDC;

class FieldImp final : public FieldAPI, private BaseImp
{
public:
    explicit FieldImp(TextImp& text) : BaseImp(text) {}

    bool HasField() const override;
    void FixEmptyPlaceholders() override;

    /// Whether the position lies among a field's members; `edit` then tells whether that field is an edit field.
    bool IsEditFieldIndex(const QmkTxt::CharIndex& position, bool& edit) const;
    /// From the marker of the field at the position to its last member. The range is left alone where there is none.
    bool GetFieldCharRange(const QmkTxt::CharIndex& position, QmkTxt::CharRange& range) const;
    /// True when it has placed the caret or the selection at a field itself, so that the caller must not.
    bool HandleFieldSelection(__DVXDC* dc, MOVEMENTTYPE move, QmkTxt::CharIndex caret, bool extend);
};
