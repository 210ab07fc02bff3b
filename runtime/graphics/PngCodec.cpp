/*
 * Converts between PNG bytes and pictures of 32-bit 0xAARRGGBB pixels with libpng's simplified
 * image API. Decoding reads the header first, so the size is checked and the picture allocated
 * before a pixel is decoded, and libpng then writes straight into the picture's buffer. Encoding
 * hands libpng either the picture's own pixels or, for an opaque picture, a packed RGB copy.
 */
#include "runtime/graphics/PngCodec.h"

#include <png.h>

#include <bit>

namespace rt::codec {
namespace {

// 32-bit pixels 0xAARRGGBB in memory order are B, G, R, A on little-endian machines.
constexpr png_uint_32 kPixelFormat = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

std::string sizeText(png_uint_32 w, png_uint_32 h) { return std::to_string(w) + " x " + std::to_string(h); }

}  // namespace

std::shared_ptr<BitmapData> decodePng(const uint8_t* data, size_t size, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = std::string("corrupt PNG image: ") + image.message;
        return nullptr;
    }
    if (!BitmapData::validSize(image.width, image.height)) {
        error = "PNG image too large or empty: " + sizeText(image.width, image.height);
        // A successful begin_read leaves libpng's read state attached to image, so an exit before
        // finish_read has to free it.
        png_image_free(&image);
        return nullptr;
    }
    auto picture = BitmapData::tryCreate(int(image.width), int(image.height), true, 0);
    if (!picture) {
        error = "out of memory for a PNG image of " + sizeText(image.width, image.height);
        png_image_free(&image);
        return nullptr;
    }
    image.format = kPixelFormat;
    // libpng counts the row step in channel values, not pixels, hence the stride times 4.
    if (!png_image_finish_read(&image, nullptr, picture->data(), picture->stride() * 4, nullptr)) {
        error = std::string("corrupt PNG image: ") + image.message;
        png_image_free(&image);
        return nullptr;
    }
    return picture;
}

std::vector<uint8_t> encodePng(const BitmapData& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width());
    image.height = png_uint_32(picture.height());
    const void* pixels = picture.data();
    std::vector<uint8_t> rgb;
    if (picture.transparent()) {
        image.format = kPixelFormat;
    } else {
        // Opaque pictures are written without an alpha channel.
        image.format = PNG_FORMAT_RGB;
        // Three bytes per pixel without row padding: 0xFF102030 becomes 10 20 30.
        rgb.resize(size_t(picture.width()) * picture.height() * 3);
        const uint32_t* p = picture.data();
        for (size_t i = 0, n = size_t(picture.width()) * picture.height(); i < n; ++i) {
            rgb[i * 3] = uint8_t(p[i] >> 16);
            rgb[i * 3 + 1] = uint8_t(p[i] >> 8);
            rgb[i * 3 + 2] = uint8_t(p[i]);
        }
        pixels = rgb.data();
    }
    // The null buffer makes this first call only work out the size; the second call writes. A row
    // step of 0 means tightly packed rows.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr)) return {};
    out.resize(size);
    return out;
}

}  // namespace rt::codec
