#pragma once

#include <cstdint>

/// How an editing, formatting, rendering or field operation ended.
enum class TXT_RESULT : int32_t
{
    Done = 0,
    Failed = 1,
    CaretOutOfView = 2, ///< Done, and the host should scroll to the caret.
    Interrupted = 3,    ///< A key press is waiting. Work remains and a redraw is owed.
    NothingDone = 4,
    BufferFull = 5,
    NotSupported = 6,
    MoreFollows = 7, ///< A copy of text stopped at the end of its unit, or where the language or spelling changes.
};

/// The few queries that answer an int give this for true, as hosts have always seen it.
inline constexpr int kAllBitsTrue = -1;
