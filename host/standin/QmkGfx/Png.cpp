/*
 * Writes a port's image to disk as an RGBA PNG with eight bits a channel, row by row through
 * libpng, and answers false when the image, the file or libpng fails.
 */
#include <control/Ports.h>

#include <png.h>

#include <cstdio>
#include <memory>

namespace HostControl {

bool WritePng(const PortImage& image, const std::string& path)
{
    // Multiplied as size_t, since the product of two large 32-bit sides could overflow.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        return false;
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Made before setjmp: a libpng error jumps back there, and a jump must not skip the destructor
    // of a vector created later.
    std::vector<png_byte> row(static_cast<size_t>(image.width) * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            const uint32_t argb = image.At(x, y);
            // From an ARGB word to bytes in RGBA order: 0x80FF0000 is written as FF 00 00 80.
            row[x * 4 + 0] = static_cast<png_byte>(argb >> 16);
            row[x * 4 + 1] = static_cast<png_byte>(argb >> 8);
            row[x * 4 + 2] = static_cast<png_byte>(argb);
            row[x * 4 + 3] = static_cast<png_byte>(argb >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace HostControl
