#pragma once
#include <string>

namespace qvgamewrapper {

// The store platforms: numbers kept in a context, strings used in addresses, file names and
// messages.
class PlatformType {
public:
    static constexpr int NOOK = 0;
    static constexpr int AMAZON = 1;
    static constexpr int DESKTOP = 2;
    static constexpr int SAMSUNG = 3;
    static constexpr int APPWORLD = 4;
    static constexpr int NABI = 5;
    static constexpr int GOOGLEPLAY = 6;
    static constexpr int ARK = 7;
    static constexpr int SNAPPCLOUD = 8;
    static constexpr int IOS = 9;
    static constexpr int MEEP = 10;
    static constexpr int MOBIROO = 11;
    static constexpr int TSTORE = 12;
    static constexpr int SYNAPSY = 13;
    static constexpr int APPEBEE = 14;
    static constexpr int MOBILE8 = 15;
    static constexpr int OPERA = 16;

    // The platform's string ("nook" ... "opera"), "unknown" for any other number.
    static std::string platformToString(int platform);
};

}  // namespace qvgamewrapper
