#pragma once

#include <QmkTxt/FieldData.h>

#include "chars/CharInfo.h"
#include "chars/Character.h"
#include "core/Paragraph.h"

/// Null, or a text that ends at once.
inline bool IsEmptyText(const CGlbChar* text)
{
    return !text || text->IsNull();
}

/// The record of the field whose marker stands at the index, or null where no marker with a record stands.
inline const FieldData* FieldRecordAt(const PARAGRAPH& paragraph, int32_t index)
{
    if (!paragraph.HasCharacter(index))
        return nullptr;
    const CHARACTER& character = paragraph.GetCharacter(index);
    if (!character.IsFieldMarker())
        return nullptr;
    const CHARINFO& entry = paragraph.Characters().GetCharInfo(character.GetStyleIndex());
    return entry.UseFieldData() ? entry.GetFieldData() : nullptr;
}

/// Whether the character at the index is one of a field's members.
inline bool IsMemberAt(const PARAGRAPH& paragraph, int32_t index)
{
    return paragraph.HasCharacter(index) && paragraph.GetCharacter(index).IsFieldMember();
}

/// The first index after the run of members that starts at `first`.
inline int32_t EndOfMembers(const PARAGRAPH& paragraph, int32_t first)
{
    int32_t end = first;
    while (IsMemberAt(paragraph, end))
        ++end;
    return end;
}
