#pragma once
#include <string>

namespace qvgamewrapper {

// One direct store link of a context: the product's package id (the key of the lookup) and the
// link that opens its store page.
struct AppPurchasePageLinks {
    std::string packageName;
    std::string url;
    bool operator==(const AppPurchasePageLinks&) const = default;
};

}  // namespace qvgamewrapper
