/*
 * Finds, reads and decodes generated game files for the tests, with library paths taken relative
 * to WOB_GAME_ASSETS_DIR. Pictures are decoded once and then shared through a cache.
 */
#include "tests/tools/art/GameAssets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "runtime/graphics/ImageCodec.h"

namespace wobtest {

std::string assetPath(const std::string& libraryPath) { return std::string(WOB_GAME_ASSETS_DIR) + "/" + libraryPath; }

std::string readAsset(const std::string& libraryPath) {
    std::ifstream in(assetPath(libraryPath), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::shared_ptr<rt::BitmapData> loadPicture(const std::string& libraryPath) {
    static std::map<std::string, std::shared_ptr<rt::BitmapData>> cache;
    if (auto it = cache.find(libraryPath); it != cache.end()) return it->second;
    const std::string bytes = readAsset(libraryPath);
    std::string error;
    auto picture = rt::decodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &error);
    if (!picture) ADD_FAILURE() << libraryPath << ": " << (bytes.empty() ? "missing" : error);
    // A failed decode is stored as null too, so a later request for the same path returns null
    // without reporting a second failure.
    cache[libraryPath] = picture;
    return picture;
}

}  // namespace wobtest
