// JPEG bytes through the runtime's decoder. A picture it accepts is opaque and survives the
// runtime's own encoder with the same size.
#include <cstdio>
#include <cstdlib>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/JpegCodec.h"

namespace {
// Larger pictures are decoded but not sent round, to keep runs quick.
constexpr int64_t kRoundTripPixels = 512 * 512;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::shared_ptr<rt::BitmapData> picture = rt::codec::decodeJpeg(data, size, error);
    if (!picture) return 0;
    if (!rt::BitmapData::validSize(picture->width(), picture->height())) std::abort();
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            if ((picture->getPixel32(x, y) >> 24) != 0xFF) {
                std::fprintf(stderr, "pixel %d,%d of a JPEG picture is not opaque\n", x, y);
                std::abort();
            }
    if (int64_t{picture->width()} * picture->height() > kRoundTripPixels) return 0;

    std::vector<uint8_t> jpeg = rt::codec::encodeJpeg(*picture, 90);
    std::shared_ptr<rt::BitmapData> again = rt::codec::decodeJpeg(jpeg.data(), jpeg.size(), error);
    if (!again) {
        std::fprintf(stderr, "a decoded picture does not decode after encoding: %s\n", error.c_str());
        std::abort();
    }
    if (again->width() != picture->width() || again->height() != picture->height()) std::abort();
    return 0;
}
