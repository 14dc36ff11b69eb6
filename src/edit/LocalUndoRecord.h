#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include <QmkTxt/Attributes.h>
#include <QmkTxt/Selection.h>

#include <QmkTxt/DuplicationContext.h>

#include "core/FrameArray.h"
#include "core/LevelList.h"
#include "core/ParagraphArray.h"
#include "edit/UndoImp.h"

/// The indexes of the paragraphs, or frames, whose copies a record holds.
struct CopiedRange
{
    int32_t first = std::numeric_limits<int32_t>::max();
    int32_t last = std::numeric_limits<int32_t>::min();

    bool IsEmpty() const { return first > last; }
    bool Contains(int32_t from, int32_t to) const { return !IsEmpty() && first <= from && to <= last; }
    void Widen(int32_t index)
    {
        first = std::min(first, index);
        last = std::max(last, index);
    }
};

/// One edit, as it can be undone: the copies of what it changed, and the selection from before it.
struct LOCALUNDORECORD
{
    LOCALUNDORECORD(TextImp& text, UndoAPI::UNDOOPERATION operation, LocalUndoKind kind, int32_t id,
                    const SELECTION& selection)
        : operation(operation), kind(kind), selection(selection), paragraphs(&text), frames(text), id(id)
    {}

    bool ChangesFrames() const
    {
        return operation == UndoAPI::UNDOOPERATION::FormatFrame || operation == UndoAPI::UNDOOPERATION::EditFrame;
    }
    bool ChangesParagraphCount() const
    {
        return kind == LocalUndoKind::ParagraphsRemoved || kind == LocalUndoKind::ParagraphsAdded;
    }

    UndoAPI::UNDOOPERATION operation;
    LocalUndoKind kind;
    SELECTION selection;
    /// Those that the next character was to take.
    std::unique_ptr<TXT_Attributes> insertAttributes;

    CopiedRange paragraphRange;
    /// The lists that the copied paragraphs are numbered in. Declared first, so that the paragraphs leave it first.
    std::unique_ptr<QmkTxt::LEVELLISTARRAY> levelLists;
    PARAGRAPHARRAY paragraphs;
    CopiedRange frameRange;
    FRAMEARRAY frames;

    /// How many paragraphs the edit removed or added, and the index where.
    int32_t count = 0;
    int32_t at = QmkTxt::kNoIndex;

    std::unique_ptr<UndoImp::TEXTLOCALUNDO> group;
    int32_t id;
};

/// For the copies that a record keeps: the paragraphs stay in their lists, whose copies join a copy of the text's list
/// array only as they are reached.
QmkTxt::DuplicationContext LocalUndoBackupContext(TextImp& text);
