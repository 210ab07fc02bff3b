/*
 * Turns a platform number into its string by indexing a table kept in the order of the
 * PlatformType constants: 6 gives "googleplay", while -1 and 17 give "unknown".
 */
#include "qvgamewrapper/PlatformType.h"

#include <array>

namespace qvgamewrapper {

std::string PlatformType::platformToString(int platform) {
    static constexpr std::array<const char*, 17> kNames = {
        "nook", "amazon", "desktop", "samsung", "appworld", "nabi",    "googleplay", "ark",  "snappcloud",
        "ios",  "meep",   "mobiroo", "tstore",  "synapsy",  "appebee", "mobile8",    "opera",
    };
    if (platform < 0 || platform >= static_cast<int>(kNames.size())) return "unknown";
    return kNames[static_cast<std::size_t>(platform)];
}

}  // namespace qvgamewrapper
