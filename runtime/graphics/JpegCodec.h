#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/graphics/BitmapData.h"

namespace rt::codec {

// JPEG through libjpeg; errors come back as a message, never as a crash or a half-made picture.
// A stream that ends before its last scan is refused.
std::shared_ptr<BitmapData> decodeJpeg(const uint8_t* data, size_t size, std::string& error);
std::vector<uint8_t> encodeJpeg(const BitmapData& picture, int quality);

}  // namespace rt::codec
