#include <BvnClr/ColorContext.h>
#include <QmkGfx/Image.h>
#include <QmkRip/Raster.h>
#include <Windows/GlobalMemory.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<uint8_t>;

void PutU32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

/// A packed bitmap of 3 by 2 pixels, bottom row first, of the given depth, with the colour table for 8 bits.
Bytes Dib(uint16_t bitCount, int32_t height = 2)
{
    const uint32_t stride = (3 * bitCount + 31) / 32 * 4;
    const uint32_t table = bitCount == 8 ? 2 * 4 : 0;
    Bytes bytes(40 + table + stride * 2, 0);
    PutU32(bytes, 0, 40);
    PutU32(bytes, 4, 3);
    PutU32(bytes, 8, static_cast<uint32_t>(height));
    bytes[12] = 1;
    bytes[14] = static_cast<uint8_t>(bitCount);
    uint8_t* rows = &bytes[40 + table];
    if (bitCount == 8) {
        // Entry 1 is green; the bottom row's first pixel names it, the top row's first an index past the table.
        bytes[40 + 4 + 1] = 0xFF;
        PutU32(bytes, 32, 2);
        rows[0] = 1;
        rows[stride] = 7;
    } else {
        // Blue, green, red: the bottom row's first pixel is red, the top row's last is blue.
        rows[2] = 0xFF;
        rows[stride + 2 * (bitCount / 8)] = 0xFF;
    }
    return bytes;
}

HGLOBAL BlockOf(const Bytes& bytes)
{
    HGLOBAL block = GlobalAlloc(GHND, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

/// The pixels of a bitmap, as a port image shows them: rows from the top.
std::vector<uint32_t> PixelsOf(const Bytes& dib)
{
    HGLOBAL block = BlockOf(dib);
    RIMAGE* raster = RIPCreateImageFromDIB_New(block);
    GlobalFree(block);
    UDIIMG* image = UDIIMGCreateHeaderFromRIMAGE_Ex(raster, 1);
    RIPDestroyImage(raster);
    std::vector<uint32_t> pixels = image ? image->pixels : std::vector<uint32_t>{};
    UDIIMGDestroy(image);
    return pixels;
}

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

TEST(PackedBitmap, ReadsItsPixelsTopRowFirst)
{
    EXPECT_THAT(PixelsOf(Dib(24)), testing::ElementsAre(kBlack, kBlack, kBlue, kRed, kBlack, kBlack));
    EXPECT_THAT(PixelsOf(Dib(32)), testing::ElementsAre(kBlack, kBlack, kBlue, kRed, kBlack, kBlack));
    EXPECT_THAT(PixelsOf(Dib(8)), testing::ElementsAre(kBlack, kBlack, kBlack, kGreen, kBlack, kBlack));
    EXPECT_THAT(PixelsOf(Dib(24, -2)), testing::ElementsAre(kRed, kBlack, kBlack, kBlack, kBlack, kBlue))
        << "a negative height stores the top row first";
}

TEST(PackedBitmap, RefusesABlockThatIsNotOneWholeBitmap)
{
    const auto with = [](Bytes bytes, size_t at, uint32_t value) {
        PutU32(bytes, at, value);
        return bytes;
    };
    const Bytes good = Dib(24);
    const Bytes cases[] = {
        Bytes(good.begin(), good.end() - 1),    // a row cut short
        Bytes(good.begin(), good.begin() + 39), // a header cut short
        with(good, 0, 12),                      // a header too small
        with(good, 0, 0xFFFFFFF0),              // a header larger than the block
        with(good, 4, 0),                       // no width
        with(good, 4, 0x7FFFFFFF),              // a width whose rows cannot be there
        with(good, 8, 0),                       // no height
        with(good, 8, 0x80000000),              // the most negative height
        with(good, 14, 16),                     // a depth not read
        with(good, 16, 1),                      // compressed
    };
    for (const Bytes& bad : cases)
        EXPECT_TRUE(PixelsOf(bad).empty()) << bad.size();
    EXPECT_EQ(RIPCreateImageFromDIB_New(nullptr), nullptr);
}

/// Reads the bytes front to back only, as a stored text does.
struct ForwardReader
{
    explicit ForwardReader(const Bytes& bytes) : bytes(bytes)
    {
        reader.read = [this](std::span<uint8_t> out) {
            const size_t count = std::min(out.size(), this->bytes.size() - at);
            std::copy_n(this->bytes.begin() + static_cast<ptrdiff_t>(at), count, out.begin());
            at += count;
            return count;
        };
        reader.seek = [this](uint64_t position) {
            if (position < at || position > this->bytes.size())
                return false;
            at = position;
            return true;
        };
        reader.position = [this] { return static_cast<uint64_t>(at); };
    }

    const Bytes& bytes;
    size_t at = 0;
    UDIIReader reader;
};

UDIIMG Sample()
{
    UDIIMG image;
    image.width = 300;
    image.height = 2;
    image.pixels.assign(600, kRed);
    image.pixels[299] = 0x80123456;
    image.clip = RECT{1, 1, 20, 0};
    return image;
}

Bytes Written(const UDIIMG& image, int32_t format)
{
    Bytes bytes;
    const UDIIWriter writer = [&](std::span<const uint8_t> part) {
        bytes.insert(bytes.end(), part.begin(), part.end());
        return true;
    };
    EXPECT_TRUE(UDII_WriteImage(writer, &image, format, {}));
    return bytes;
}

TEST(StoredImage, ReadsBackEachFormInOnePassTakingExactlyItsBytes)
{
    const UDIIMG image = Sample();
    for (const int32_t format : {UdiImageFormat::kStream, UdiImageFormat::kPacked}) {
        Bytes bytes = Written(image, format);
        const size_t own = bytes.size();
        bytes.push_back(0xAB);
        ForwardReader forward(bytes);
        UDIIMG* read = UDII_ReadImage(forward.reader, kUdiImageType, {});
        ASSERT_NE(read, nullptr) << format;
        EXPECT_EQ(read->pixels, image.pixels);
        EXPECT_EQ(read->clip, image.clip);
        EXPECT_EQ(forward.at, own) << "the byte after the image is left for the next reader";
        UDIIMGDestroy(read);
    }
    EXPECT_LT(Written(image, UdiImageFormat::kPacked).size(), Written(image, UdiImageFormat::kStream).size());
    EXPECT_FALSE(UDII_WriteImage([](auto) { return true; }, &image, 2, {}));
}

TEST(StoredImage, RefusesEveryCutAndAnotherType)
{
    for (const int32_t format : {UdiImageFormat::kStream, UdiImageFormat::kPacked}) {
        const Bytes whole = Written(Sample(), format);
        for (size_t size = 0; size < whole.size(); size += 7) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size));
            ForwardReader forward(cut);
            EXPECT_EQ(UDII_ReadImage(forward.reader, kUdiImageType, {}), nullptr) << size;
        }
        ForwardReader forward(whole);
        EXPECT_EQ(UDII_ReadImage(forward.reader, 1, {}), nullptr);
    }
}

TEST(StoredImage, RefusesAPackedImageThatWouldSpreadItsBytesOverTooManyPixels)
{
    // 8193 by 8192 pixels, each row one run: some 49 kB that would make a quarter of a gigabyte.
    constexpr uint32_t kWidth = 8193;
    constexpr uint32_t kHeight = 8192;
    Bytes bytes{'Q', 'I', 'M', '4', 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutU32(bytes, 4, kWidth);
    PutU32(bytes, 8, kHeight);
    for (uint32_t row = 0; row < kHeight; ++row)
        bytes.insert(bytes.end(), {0x01, 0x20, 0xFF, 0x00, 0x00, 0xFF});
    ForwardReader forward(bytes);
    EXPECT_EQ(UDII_ReadImage(forward.reader, kUdiImageType, {}), nullptr);
}

TEST(StoredImage, TakesItsMaskFromWhatARasterImageHadPainted)
{
    HGLOBAL block = BlockOf(Dib(24));
    RIMAGE* painted = RIPCreateImageFromDIB_New(block);
    GlobalFree(block);
    RIMAGE* unpainted = RIPCreateImageEx2(1, 3, 2, 300, 300, 1, {});
    ASSERT_NE(unpainted, nullptr);
    EXPECT_EQ(RIPCreateImageEx2(2, 3, 2, 300, 300, 1, {}), nullptr);
    for (RIMAGE* raster : {painted, unpainted}) {
        UDIIMG* image = UDIIMGCreateHeaderFromRIMAGE_Ex(raster, 1);
        RIPALPHA* alpha = RIPTakeAlpha(raster);
        ASSERT_TRUE(UDIIMGSetMaskFromHBAVIMG(image, alpha));
        EXPECT_THAT(image->pixels, testing::Each(testing::Lt(raster == painted ? 0xFFFFFFFFu : 0x01000000u)));
        EXPECT_EQ(image->pixels[0] >> 24, raster == painted ? 0xFFu : 0u);
        // The plane taken out leaves one of nothing painted, whose mask hides everything.
        RIPALPHA* left = RIPTakeAlpha(raster);
        ASSERT_TRUE(UDIIMGSetMaskFromHBAVIMG(image, left));
        EXPECT_EQ(image->pixels[0] >> 24, 0u);
        RIPDestroyAlpha(alpha);
        RIPDestroyAlpha(left);
        RIPDestroyImage(raster);
        UDIIMGDestroy(image);
    }
}

} // namespace
