#pragma once

#include <cstdint>

/// What a block of a text stream holds. Every kind but raw bytes is passed with length 0.
enum class TEXTIO_BlockType : int32_t
{
    Bytes = 0,           ///< The bytes as they are.
    Fill = 1,            ///< A WFillHandle.
    Outline = 2,         ///< A WOutlineHandle.
    FillIdentity16 = 3,  ///< As FillIdentity, in the 16-bit form of the stream.
    Value = 4,           ///< A 64-bit value that takes four bytes in the stream; all ones is stored as 0.
    Style = 5,           ///< A WStyle.
    ExtendedFill = 7,    ///< A WFillHandle, in newer streams.
    FillIdentity = 8,    ///< An 8-byte cell with a fill handle. The writer may put its own number for it there.
    OutlineIdentity = 9, ///< As FillIdentity, for an outline handle.
};

/// The host's end of a text stream; nonzero means done. An object is handed to the writer by its address, and the
/// reader stores the address of a new one in the pointer that `block` points to.
using TEXTIO_Writer = int (*)(void* context, const void* block, int length, TEXTIO_BlockType type);
using TEXTIO_Reader = int (*)(void* context, void* block, int length, TEXTIO_BlockType type);
