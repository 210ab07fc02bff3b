#include "runtime/graphics/ImageCodec.h"

namespace rt {

ImageFormat detectImageFormat(const uint8_t*, size_t) { return ImageFormat::None; }
std::shared_ptr<BitmapData> decodeImage(const uint8_t*, size_t, std::string* error) {
    if (error) *error = "image decoding is not available yet";
    return nullptr;
}
std::vector<uint8_t> encodePng(const BitmapData&) { return {}; }
std::vector<uint8_t> encodeJpeg(const BitmapData&, int) { return {}; }

}  // namespace rt
