#pragma once
#include <functional>
#include <string>

namespace qvgamewrapper::assets {

// One request to load an asset module: the file as the caller named it (a packaged name or a
// link), the callback for when its entries are registered and, optionally, the one for when
// the file cannot be read.
struct AssetQue {
    std::string filePath;
    std::function<void()> successFunction;
    std::function<void()> failFunction;
};

}  // namespace qvgamewrapper::assets
