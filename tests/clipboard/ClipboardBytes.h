/*
 * Builds the byte images that the clipboard tests compare with or feed in: wide and plain text,
 * the contents of a global block, a recorded drawing and a small bitmap. The builders return
 * vectors of their own, so a caller can free the block it read from at once and still compare the
 * copy.
 */
#pragma once

#include <QmkGfx/Budi.h>
#include <Windows/GlobalMemory.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "support/TextTest.h"

/// Text as a block holds it: UTF-16 units, little-endian, and a zero unit.
inline std::vector<uint8_t> WideBytes(std::u16string_view text)
{
    std::vector<uint8_t> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

/// The bytes of the text, without a terminator.
inline std::vector<uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

/// All the bytes of a block.
inline std::vector<uint8_t> BlockBytes(HGLOBAL block)
{
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    // The length is the one that GlobalSize reports, so a terminator stored in the block is part
    // of the result.
    std::vector<uint8_t> copy(bytes, bytes + GlobalSize(block));
    GlobalUnlock(block);
    return copy;
}

/// A stored drawing of one filled square.
inline std::vector<uint8_t> Square()
{
    std::vector<uint8_t> block;
    UDI_BLOCKWRITER writer;
    writer.output = BvnUtils::MemStream::Create(block);
    UDIPort* port = UDICreatePort(UdiPortKind::BlockWriter, &writer);
    static const PLM_FILL fill = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(0, 0, 255));
    DISPATTRIB attributes;
    attributes.SetSimpleFill(&fill);
    const QmkCrv::NodeType types[] = {QmkCrv::Node::kMove | QmkCrv::Node::kClosed, QmkCrv::Node::kLine,
                                      QmkCrv::Node::kLine | QmkCrv::Node::kClosed};
    const POINT points[] = {{0, 0}, {0, kInch / 10}, {kInch / 10, 0}};
    const RECT box{0, kInch / 10, kInch / 10, 0};
    UDIPolyCurve(port, attributes, 3, points, types, box, box);
    UDIDestroyPort(port);
    return block;
}

// The vector must already hold four bytes from `at` on; nothing is grown or checked here. The copy
// needs no alignment.
inline void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(&bytes[at], &value, sizeof value);
}

/// A packed bitmap of 24-bit pixels, all red.
inline std::vector<uint8_t> RedDib(int32_t width, int32_t height)
{
    // Rows are padded to a multiple of four bytes: a width of 3 gives 9 bytes of pixels and a
    // stride of (9 + 3) / 4 * 4 = 12.
    const uint32_t stride = (3 * static_cast<uint32_t>(width) + 3) / 4 * 4;
    // The zero fill already gives the padding and two of the three bytes of a pixel their value,
    // so the loop sets just the third, which is red.
    std::vector<uint8_t> bytes(40 + stride * static_cast<uint32_t>(height), 0);
    PutU32(bytes, 0, 40);
    PutU32(bytes, 4, static_cast<uint32_t>(width));
    PutU32(bytes, 8, static_cast<uint32_t>(height));
    bytes[12] = 1;
    bytes[14] = 24;
    for (int32_t row = 0; row < height; ++row)
        for (int32_t x = 0; x < width; ++x)
            bytes[40 + row * stride + 3 * x + 2] = 0xFF;
    return bytes;
}
