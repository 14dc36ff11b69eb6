/*
 * Builds images from rasters, sets their alpha, and writes and reads them in two forms through
 * byte callbacks that the caller supplies. Writing puts a shared header before the pixels; reading
 * checks the tag and the size first, then lets the tag choose the row reader. A failed callback
 * ends the work at once, though bytes already passed stay written or consumed. Images returned by
 * the create and read functions belong to the caller, who hands them to UDIIMGDestroy.
 */
#include <QmkGfx/Image.h>

#include <BvnUtils/TempFiles.h>

#include "standin/QmkRip/RasterImage.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

// The stored forms: a tag of four bytes, the width and height, whether a clip follows and the clip, then the pixels
// as 0xAARRGGBB, each row from the left and the rows from the top. The stream form holds every pixel; the packed
// form holds each row as runs of a count and a pixel. Both read front to back, so neither needs a seek.

namespace {

constexpr std::array<uint8_t, 4> kStreamTag{'Q', 'I', 'M', '1'};
constexpr std::array<uint8_t, 4> kPackedTag{'Q', 'I', 'M', '4'};
// The side limit alone would admit 32768 by 32768, which is 2^30 pixels. The pixel limit below
// stops at 2^26, so 8192 by 8192 just passes and 16384 by 8192 is refused.
constexpr uint32_t kLargestSide = 32768;
/// A stored count cannot make more than this: the packed form spreads few bytes over many pixels.
constexpr uint64_t kMostPixels = uint64_t{1} << 26;
constexpr uint32_t kOpaque = 0xFF000000;
// The largest count that the 16-bit field of a run can hold; longer stretches of one color are
// split.
constexpr uint16_t kLongestRun = 0xFFFF;

class ImageWriter
{
public:
    // Only a reference is kept, so the callback must outlive this object.
    explicit ImageWriter(const UDIIWriter& writer) : m_writer(writer) {}

    bool U32(uint32_t value)
    {
        const std::array<uint8_t, 4> bytes{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                           static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        return Bytes(bytes);
    }
    bool U16(uint16_t value)
    {
        return Bytes(std::array<uint8_t, 2>{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
    }
    bool Bytes(std::span<const uint8_t> bytes) { return m_writer(bytes); }

private:
    const UDIIWriter& m_writer;
};

/// Reads exactly what it is asked, or fails for good.
class ImageReader
{
public:
    explicit ImageReader(const UDIIReader& reader) : m_reader(reader) {}

    std::optional<uint32_t> U32()
    {
        std::array<uint8_t, 4> b{};
        if (!Bytes(b))
            return std::nullopt;
        // The last byte is widened before the shift because 128 or more would reach the sign bit
        // of an int. Bytes 01 02 03 FF give 0xFF030201.
        return b[0] | b[1] << 8 | b[2] << 16 | uint32_t{b[3]} << 24;
    }
    std::optional<uint16_t> U16()
    {
        std::array<uint8_t, 2> b{};
        if (!Bytes(b))
            return std::nullopt;
        return static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    // A short read counts as failure, and so does a reader with no read function.
    bool Bytes(std::span<uint8_t> bytes) { return m_reader.read && m_reader.read(bytes) == bytes.size(); }

private:
    const UDIIReader& m_reader;
};

// The header takes 13 bytes without a clip: tag 4, width 4, height 4 and flag 1. A clip adds 16.
bool WriteHeader(ImageWriter& out, std::span<const uint8_t> tag, const UDIIMG& image)
{
    if (!out.Bytes(tag) || !out.U32(static_cast<uint32_t>(image.width)) ||
        !out.U32(static_cast<uint32_t>(image.height)))
        return false;
    const std::array<uint8_t, 1> hasClip{image.clip ? uint8_t{1} : uint8_t{0}};
    if (!out.Bytes(hasClip))
        return false;
    if (!image.clip)
        return true;
    const RECT& clip = *image.clip;
    // The casts keep the bits of negative sides: -5 is stored as 0xFFFFFFFB and becomes -5 again
    // when read.
    return out.U32(static_cast<uint32_t>(clip.left)) && out.U32(static_cast<uint32_t>(clip.top)) &&
           out.U32(static_cast<uint32_t>(clip.right)) && out.U32(static_cast<uint32_t>(clip.bottom));
}

// Runs stop at the end of a row. A row A A A B becomes (3, A) and (1, B), 12 bytes against 16 in
// the stream form; a row without repeats takes 6 bytes a pixel instead of 4.
bool WritePacked(ImageWriter& out, const UDIIMG& image)
{
    for (int32_t y = 0; y < image.height; ++y) {
        const uint32_t* row = &image.pixels[static_cast<size_t>(y) * image.width];
        for (int32_t x = 0; x < image.width;) {
            uint16_t run = 1;
            // The width is tested first so that row[x + run] stays within the row, and the run
            // limit stops the counter before it would wrap to 0.
            while (x + run < image.width && run < kLongestRun && row[x + run] == row[x])
                ++run;
            if (!out.U16(run) || !out.U32(row[x]))
                return false;
            x += run;
        }
    }
    return true;
}

// Needs width and height set and pixels empty. Pixels are added as they arrive, so a large size
// with little data behind it fails early instead of claiming the memory up front.
bool ReadStreamRows(ImageReader& in, UDIIMG& image)
{
    for (size_t i = 0, count = static_cast<size_t>(image.width) * image.height; i < count; ++i) {
        const std::optional<uint32_t> pixel = in.U32();
        if (!pixel)
            return false;
        image.pixels.push_back(*pixel);
    }
    return true;
}

bool ReadPackedRows(ImageReader& in, UDIIMG& image)
{
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width;) {
            const std::optional<uint16_t> run = in.U16();
            const std::optional<uint32_t> pixel = in.U32();
            // A run of 0 would never advance x, and one past the row's end would spill into the
            // next row: with width 4 and x at 3, a run of 2 is refused.
            if (!run || !pixel || *run == 0 || *run > image.width - x)
                return false;
            image.pixels.insert(image.pixels.end(), *run, *pixel);
            x += *run;
        }
    }
    return true;
}

} // namespace

UDIIMG* UDIIMGCreateHeaderFromRIMAGE_Ex(const RIMAGE* raster, int32_t mode)
{
    constexpr int32_t kOnlyMode = 1;
    if (!raster || mode != kOnlyMode)
        return nullptr;
    auto image = std::make_unique<UDIIMG>();
    image->width = raster->width;
    image->height = raster->height;
    image->pixels.reserve(static_cast<size_t>(raster->width) * raster->height);
    for (int32_t y = 0; y < raster->height; ++y) {
        for (int32_t x = 0; x < raster->width; ++x) {
            const uint8_t* rgb = raster->PixelAt(x, y);
            // Raster bytes 10 20 30 (hex) become 0xFF102030, fully opaque until a mask is set.
            image->pixels.push_back(kOpaque | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2]);
        }
    }
    return image.release();
}

// Needs one coverage byte for each pixel, in the same order; otherwise the image is left as it
// was. Coverage replaces the old alpha rather than scaling it: 0xFF102030 with coverage 0x80
// becomes 0x80102030.
bool UDIIMGSetMaskFromHBAVIMG(UDIIMG* image, const RIPALPHA* alpha)
{
    if (!image || !alpha || alpha->coverage.size() != image->pixels.size())
        return false;
    for (size_t i = 0; i < image->pixels.size(); ++i)
        image->pixels[i] = (image->pixels[i] & 0x00FFFFFF) | uint32_t{alpha->coverage[i]} << 24;
    return true;
}

void UDIIMGDestroy(UDIIMG* image)
{
    delete image;
}

bool UDII_WriteImage(const UDIIWriter& writer, const UDIIMG* image, int32_t format, const ColorSystem::ColorContext&)
{
    // Checked before any byte goes out, because WritePacked indexes the pixels by width and
    // height.
    if (!writer || !image || image->pixels.size() != static_cast<size_t>(image->width) * image->height)
        return false;
    ImageWriter out(writer);
    switch (format) {
    case UdiImageFormat::kStream: {
        if (!WriteHeader(out, kStreamTag, *image))
            return false;
        for (uint32_t pixel : image->pixels)
            if (!out.U32(pixel))
                return false;
        return true;
    }
    case UdiImageFormat::kPacked: return WriteHeader(out, kPackedTag, *image) && WritePacked(out, *image);
    }
    return false;
}

bool UDII_WriteImage_(uint32_t temporaryFile, const UDIIMG* image, int32_t format)
{
    const BvnUtils::Stream file = TMPOpenFile(temporaryFile);
    if (!file)
        return false;
    // A short write is reported as failure. The lambda refers to the local file, which is fine
    // because it is used only during the call below.
    const UDIIWriter writer = [&](std::span<const uint8_t> bytes) { return file->Write(bytes) == bytes.size(); };
    return UDII_WriteImage(writer, image, format, {});
}

UDIIMG* UDII_ReadImage(const UDIIReader& reader, int32_t type, const ColorSystem::ColorContext&)
{
    if (type != kUdiImageType)
        return nullptr;
    ImageReader in(reader);
    std::array<uint8_t, 4> tag{};
    std::array<uint8_t, 1> hasClip{};
    if (!in.Bytes(tag) || (tag != kStreamTag && tag != kPackedTag))
        return nullptr;
    const std::optional<uint32_t> width = in.U32();
    const std::optional<uint32_t> height = in.U32();
    if (!width || !height || *width == 0 || *height == 0 || *width > kLargestSide || *height > kLargestSide ||
        uint64_t{*width} * *height > kMostPixels || !in.Bytes(hasClip) || hasClip[0] > 1)
        return nullptr;
    auto image = std::make_unique<UDIIMG>();
    image->width = static_cast<int32_t>(*width);
    image->height = static_cast<int32_t>(*height);
    if (hasClip[0] == 1) {
        // A braced list is evaluated from left to right, so the four reads take left, top, right
        // and bottom in stored order; plain function arguments would not promise that.
        std::array<std::optional<uint32_t>, 4> sides{in.U32(), in.U32(), in.U32(), in.U32()};
        for (const auto& side : sides)
            if (!side)
                return nullptr;
        image->clip = RECT{static_cast<int32_t>(*sides[0]), static_cast<int32_t>(*sides[1]),
                           static_cast<int32_t>(*sides[2]), static_cast<int32_t>(*sides[3])};
    }
    // The tag was checked above, so one that is not the stream tag is the packed one. If the rows
    // fail, the unique_ptr frees the partly filled image.
    const bool read = tag == kStreamTag ? ReadStreamRows(in, *image) : ReadPackedRows(in, *image);
    return read ? image.release() : nullptr;
}
