#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/graphics/BitmapData.h"

namespace rt::codec {

// PNG through libpng; errors come back as a message, never as a crash or a half-made picture.
std::shared_ptr<BitmapData> decodePng(const uint8_t* data, size_t size, std::string& error);
std::vector<uint8_t> encodePng(const BitmapData& picture);

}  // namespace rt::codec
