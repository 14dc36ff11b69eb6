#pragma once

#include <QmkGfx/Port.h>

/// The table of a callback port that takes text from a player: its closing and drawing entries, the two entries a
/// player may ask its questions through (one answering 1, the other 0), and the context.
inline UDI_CALLBACKTABLE CallbackPortTable(UDICallbackFunction close, UDICallbackFunction draw, void* context)
{
    constexpr int kAnswersOne = 2;
    constexpr int kAnswersZero = 11;
    UDI_CALLBACKTABLE table;
    table.functions[UDI_CALLBACKTABLE::kClose] = close;
    table.functions[kAnswersOne] = [](void*, int32_t, const void*) { return static_cast<UDI_RC>(1); };
    table.functions[kAnswersZero] = [](void*, int32_t, const void*) { return UDI_RC::Ok; };
    table.functions[UDI_CALLBACKTABLE::kDrawing] = draw;
    table.context = context;
    return table;
}
