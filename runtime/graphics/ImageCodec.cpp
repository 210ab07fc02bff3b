/*
 * Chooses the PNG or JPEG codec from the leading bytes of the data, and passes pictures to the
 * matching encoder after checking that they still hold pixels. Decoding collects its message
 * locally, so callers may leave out the error string.
 */
#include "runtime/graphics/ImageCodec.h"

#include <bit>
#include <cstring>

#include "runtime/graphics/PngCodec.h"
#include "runtime/graphics/JpegCodec.h"

namespace rt {

ImageFormat detectImageFormat(const uint8_t* data, size_t size) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size is tested before the bytes are read, so null or short data ends up as None.
    if (data && size >= 8 && std::memcmp(data, png, 8) == 0) return ImageFormat::Png;
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::Jpeg;
    return ImageFormat::None;
}

std::shared_ptr<BitmapData> decodeImage(const uint8_t* data, size_t size, std::string* error) {
    std::string message;
    std::shared_ptr<BitmapData> picture;
    switch (detectImageFormat(data, size)) {
        case ImageFormat::Png: picture = codec::decodePng(data, size, message); break;
        case ImageFormat::Jpeg: picture = codec::decodeJpeg(data, size, message); break;
        case ImageFormat::None: message = "not a PNG or JPEG image"; break;
    }
    // A failure without a message gets a general one; on success *error is left untouched.
    if (!picture && error) *error = message.empty() ? "the image could not be decoded" : message;
    return picture;
}

std::vector<uint8_t> encodePng(const BitmapData& picture) {
    if (picture.disposed()) return {};
    return codec::encodePng(picture);
}

std::vector<uint8_t> encodeJpeg(const BitmapData& picture, int quality) {
    if (picture.disposed()) return {};
    // Quality 0 becomes 1 and 250 becomes 100.
    return codec::encodeJpeg(picture, quality < 1 ? 1 : quality > 100 ? 100 : quality);
}

}  // namespace rt
