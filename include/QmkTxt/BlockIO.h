#pragma once

#include <cstdint>
#include <string>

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

/// The host's end of a text stream; nonzero means done. An object is handed to the writer by its address, and stays
/// the engine's. The reader stores the address of a new one, made with new, in the pointer that `block` points to; the
/// engine takes it over and deletes it when it is done with it.
using TEXTIO_Writer = int (*)(void* context, const void* block, int length, TEXTIO_BlockType type);
using TEXTIO_Reader = int (*)(void* context, void* block, int length, TEXTIO_BlockType type);

/// What a block of the style list's stream holds. Its kinds are not those of a text stream.
enum class STYLEIO_BlockType : int32_t
{
    Data = 0,           ///< The bytes as they are.
    Fill = 1,           ///< A WFillHandle; counts 4.
    Outline = 2,        ///< A WOutlineHandle; counts 4.
    NarrowString = 3,   ///< A NarrowStringBlock. The host may decline it, and the string then travels as data.
    RecordFill = 4,     ///< A WFillHandle in the property records of newer levels; counts 52.
    InnerStyleRef = 5,  ///< A WInnerStyle, which the host writes as its four-byte id; 0 for null.
    PropertyRef = 6,    ///< A WPROPERTY, likewise.
};

/// The record of a narrow-string block. The writer hands the text; the host puts the bytes that it moved in `byteCount`.
struct NarrowStringBlock
{
    std::string text;
    int32_t byteCount = 0;
};

/// The host's end of the style list's stream; nonzero means done. Every kind but data is passed with length 0.
using STYLEIO_Writer = int (*)(void* context, const void* block, int length, STYLEIO_BlockType type);
using STYLEIO_Reader = int (*)(void* context, void* block, int length, STYLEIO_BlockType type);

namespace QmkTxt {

/// What the host tells the readers of a text about the document it comes from, passed through as it is.
struct TextReadMetaData
{
    /// Its low byte nonzero: a style entry's fill and outline are bound through the style sheet at once.
    uint16_t paints = 0;
    /// Nonzero: the same for back fills.
    uint8_t backFills = 0;
};

} // namespace QmkTxt
