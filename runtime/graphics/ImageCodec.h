#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/graphics/BitmapData.h"

namespace rt {

enum class ImageFormat { None, Png, Jpeg };

// The format named by the bytes' signature; None when neither PNG nor JPEG.
ImageFormat detectImageFormat(const uint8_t* data, size_t size);

// Decodes PNG or JPEG bytes into a transparent picture. Returns nullptr and, when error is given,
// a message for unknown, corrupt or truncated data, or a picture over BitmapData's size cap
// (refused before any pixel memory is allocated).
std::shared_ptr<BitmapData> decodeImage(const uint8_t* data, size_t size, std::string* error = nullptr);

// PNG bytes of the picture (with alpha when it is transparent); empty for a disposed picture.
std::vector<uint8_t> encodePng(const BitmapData& picture);
// JPEG bytes (quality 1..100, clamped); alpha is dropped. Empty for a disposed picture.
std::vector<uint8_t> encodeJpeg(const BitmapData& picture, int quality = 90);

}  // namespace rt
