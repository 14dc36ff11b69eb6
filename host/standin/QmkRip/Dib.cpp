#include "RasterImage.h"

#include <Windows/GlobalMemory.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kBitFields = 3;
constexpr int64_t kLargestSide = 32768;
/// Bitmaps of few bits a pixel grow to many more bytes as images: this many pixels at most.
constexpr int64_t kMostPixels = int64_t{1} << 26;
constexpr uint8_t kPainted = 255;

/// The fields of the header that say where the pixels are and how they read.
struct DibLayout
{
    int32_t width = 0;
    int32_t height = 0;
    bool topDown = false;
    uint32_t bitCount = 0;
    /// Where the colour table and the rows start, from the start of the block.
    uint64_t tableStart = 0;
    uint64_t tableEntries = 0;
    uint64_t rowsStart = 0;
    uint64_t stride = 0;
};

uint32_t U32(std::span<const uint8_t> bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
}

uint16_t U16(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool IsKnownBitCount(uint32_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

/// Whether 32-bit bit fields name the usual blue, green and red bytes, the only ones read here.
bool HasUsualMasks(std::span<const uint8_t> bytes)
{
    constexpr std::array<uint32_t, 3> kMasks{0xFF0000, 0xFF00, 0xFF};
    // After a plain header the masks follow it; a longer header holds them at the same place.
    constexpr size_t kMasksAt = kInfoHeaderSize;
    if (kMasksAt + 4 * kMasks.size() > bytes.size())
        return false;
    for (size_t i = 0; i < kMasks.size(); ++i)
        if (U32(bytes, kMasksAt + 4 * i) != kMasks[i])
            return false;
    return true;
}

/// The layout, checked against the bytes there are; nothing for a block that is not one whole bitmap.
std::optional<DibLayout> ReadLayout(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kInfoHeaderSize)
        return std::nullopt;
    const uint32_t headerSize = U32(bytes, 0);
    DibLayout layout;
    layout.width = static_cast<int32_t>(U32(bytes, 4));
    const auto height = static_cast<int32_t>(U32(bytes, 8));
    layout.bitCount = U16(bytes, 14);
    const uint32_t compression = U32(bytes, 16);
    const uint32_t colorsUsed = U32(bytes, 32);
    const int64_t rows = height < 0 ? -int64_t{height} : height;
    if (headerSize < kInfoHeaderSize || headerSize > bytes.size() || U16(bytes, 12) != 1 ||
        !IsKnownBitCount(layout.bitCount) || layout.width <= 0 || layout.width > kLargestSide || rows == 0 ||
        rows > kLargestSide || layout.width * rows > kMostPixels)
        return std::nullopt;
    const bool bitFields = compression == kBitFields && layout.bitCount == 32;
    if (compression != kUncompressed && !(bitFields && HasUsualMasks(bytes)))
        return std::nullopt;
    layout.height = static_cast<int32_t>(rows);
    layout.topDown = height < 0;
    layout.tableStart = headerSize + (bitFields && headerSize == kInfoHeaderSize ? 12 : 0);
    if (layout.bitCount <= 8) {
        const uint64_t full = uint64_t{1} << layout.bitCount;
        layout.tableEntries = colorsUsed == 0 || colorsUsed > full ? full : colorsUsed;
    }
    layout.rowsStart = layout.tableStart + 4 * layout.tableEntries;
    layout.stride = (uint64_t{static_cast<uint32_t>(layout.width)} * layout.bitCount + 31) / 32 * 4;
    if (layout.rowsStart + layout.stride * static_cast<uint64_t>(rows) > bytes.size())
        return std::nullopt;
    return layout;
}

/// Blue, green and red of one pixel.
std::array<uint8_t, 3> PixelOf(std::span<const uint8_t> bytes, const DibLayout& layout, std::span<const uint8_t> row,
                               int32_t x)
{
    if (layout.bitCount >= 24) {
        const size_t at = static_cast<size_t>(x) * (layout.bitCount / 8);
        return {row[at], row[at + 1], row[at + 2]};
    }
    const uint64_t bit = uint64_t{static_cast<uint32_t>(x)} * layout.bitCount;
    const uint32_t shift = 8 - layout.bitCount - bit % 8;
    const uint32_t index = row[bit / 8] >> shift & ((1u << layout.bitCount) - 1);
    // An index past the table is black, as it is when displayed.
    if (index >= layout.tableEntries)
        return {0, 0, 0};
    const size_t entry = layout.tableStart + 4 * index;
    return {bytes[entry], bytes[entry + 1], bytes[entry + 2]};
}

} // namespace

RIMAGE* RIPCreateImageFromDIB_New(HGLOBAL dib)
{
    const size_t size = GlobalSize(dib);
    const auto* locked = static_cast<const uint8_t*>(GlobalLock(dib));
    if (!locked)
        return nullptr;
    const std::span<const uint8_t> bytes(locked, size);
    const std::optional<DibLayout> layout = ReadLayout(bytes);
    std::unique_ptr<RIMAGE> image(layout ? RIPCreateImage(layout->width, layout->height) : nullptr);
    for (int32_t y = 0; image && y < layout->height; ++y) {
        const int32_t stored = layout->topDown ? y : layout->height - 1 - y;
        const std::span<const uint8_t> row = bytes.subspan(layout->rowsStart + layout->stride * stored, layout->stride);
        for (int32_t x = 0; x < layout->width; ++x) {
            const auto [blue, green, red] = PixelOf(bytes, *layout, row, x);
            uint8_t* rgb = image->PixelAt(x, y);
            rgb[0] = red;
            rgb[1] = green;
            rgb[2] = blue;
        }
    }
    if (image)
        std::fill(image->alpha.coverage.begin(), image->alpha.coverage.end(), kPainted);
    GlobalUnlock(dib);
    return image.release();
}

RIMAGE* RIPCreateImageEx2(int32_t mode, int32_t width, int32_t height, int32_t, int32_t, int32_t,
                          const ColorSystem::ColorContext&)
{
    constexpr int32_t kOnlyMode = 1;
    return mode == kOnlyMode ? RIPCreateImage(width, height) : nullptr;
}

RIPALPHA* RIPTakeAlpha(RIMAGE* image)
{
    if (!image)
        return nullptr;
    auto alpha = std::make_unique<RIPALPHA>(std::move(image->alpha));
    image->alpha.coverage.assign(static_cast<size_t>(image->width) * image->height, 0);
    return alpha.release();
}

void RIPDestroyAlpha(RIPALPHA* alpha)
{
    delete alpha;
}
