#pragma once

#include <optional>

#include <QmkTxt/Attributes.h>

/// What an undo record of a change of attributes tells the editor. The numbers are those of the host's list of undo
/// names.
enum class AttributeUndoKind : int32_t
{
    Several = 11,
    Justification = 12,
    Spacing = 13,
    Tabs = 14,
    List = 15,
    Indents = 16,
    Hyphenation = 17,
    Paint = 18,
    Font = 19,
    FontStyle = 20,
    TypeSize = 21,
    Angle = 22,
    Shift = 23,
    RangeKerning = 24,
    Underlines = 25,
    DropCap = 26,
    Frame = 29,
    Anchor = 31,
    HotLink = 32,
    Direction = 34,
    Language = 38,
};

/// The kind of the one group of values that the record changes, Several for more, and nothing for none.
/// `changesFrames` says whether the record reaches the frames.
std::optional<AttributeUndoKind> AttributeUndoKindOf(const TXT_Attributes& record, bool changesFrames);

/// Whether the record changes values of the frames, or the styles that they follow.
bool ChangesFrames(const TXT_Attributes& record);
