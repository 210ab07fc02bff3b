// PNG bytes through the runtime's decoder. A picture it accepts must survive the runtime's own
// encoder unchanged: the same size and every pixel the same (the format is lossless and
// pictures keep straight alpha).
#include <cstdio>
#include <cstdlib>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/PngCodec.h"

namespace {
// Larger pictures are decoded but not sent round, to keep runs quick.
constexpr int64_t kRoundTripPixels = 512 * 512;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::shared_ptr<rt::BitmapData> picture = rt::codec::decodePng(data, size, error);
    if (!picture) return 0;
    if (!rt::BitmapData::validSize(picture->width(), picture->height())) std::abort();
    if (int64_t{picture->width()} * picture->height() > kRoundTripPixels) return 0;

    std::vector<uint8_t> png = rt::codec::encodePng(*picture);
    std::shared_ptr<rt::BitmapData> again = rt::codec::decodePng(png.data(), png.size(), error);
    if (!again) {
        std::fprintf(stderr, "a decoded picture does not decode after encoding: %s\n", error.c_str());
        std::abort();
    }
    if (again->width() != picture->width() || again->height() != picture->height()) std::abort();
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            if (again->getPixel32(x, y) != picture->getPixel32(x, y)) {
                std::fprintf(stderr, "pixel %d,%d changed from %08X to %08X going round the encoder\n", x, y,
                             picture->getPixel32(x, y), again->getPixel32(x, y));
                std::abort();
            }
    return 0;
}
