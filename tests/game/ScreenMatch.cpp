/*
 * Decides whether a rendered frame looks like a stored PNG by counting the pixels that are clearly
 * off. The stored picture is decoded first and its size compared, since the pixel loop reads both
 * pictures at the same coordinates. Each failure returns its own text, and the update mode returns
 * before any comparison takes place.
 */
#include "tests/game/ScreenMatch.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"

namespace wob::gametest {
namespace {

// The largest difference still accepted in a channel: 24 passes, 25 counts the pixel as off.
constexpr int kChannelTolerance = 24;
constexpr double kAllowedShare = 0.005;  // of all pixels

// Takes the worst of the four 8-bit channels, alpha included, rather than their sum: differences
// of 3, 0, 10 and 5 give 10.
int channelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        worst = std::max(worst, d < 0 ? -d : d);
    }
    return worst;
}

}  // namespace

std::string matchExpected(const rt::BitmapData& frame, const std::string& name) {
    const std::string path = std::string(WOB_TEST_DATA_DIR) + "/" + name + ".png";
    if (std::getenv("WOB_UPDATE_EXPECTED")) {
        std::vector<uint8_t> png = rt::encodePng(frame);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    auto expected = rt::decodeImage(bytes.data(), bytes.size(), &error);
    if (!expected) return "no expected picture " + path + ": " + error;
    if (expected->width() != frame.width() || expected->height() != frame.height())
        return "size " + std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + ", expected " +
               std::to_string(expected->width()) + "x" + std::to_string(expected->height());
    long off = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (channelDistance(frame.getPixel32(x, y), expected->getPixel32(x, y)) > kChannelTolerance) ++off;
    const long total = static_cast<long>(frame.width()) * frame.height();
    // A 1024 by 600 frame has 614400 pixels, so 3072 may be off and 3073 fail.
    if (off > static_cast<long>(total * kAllowedShare))
        return std::to_string(off) + " of " + std::to_string(total) + " pixels differ from " + path;
    return {};
}

}  // namespace wob::gametest
