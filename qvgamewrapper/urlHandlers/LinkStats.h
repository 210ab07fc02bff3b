#pragma once
#include <functional>
#include <string>

namespace qvgamewrapper::urlHandlers {

// Where the handlers send their link statistic: the game-data client's logStat, connected by
// start-up. Until something is connected the statistic goes nowhere.
class LinkStats {
public:
    static constexpr int STAT_HANDLE_URL = 6;

    using Logger = std::function<void(int stat, const std::string& data)>;
    // None disconnects.
    static void setLogger(Logger logger);
    static void log(int stat, const std::string& data);
};

}  // namespace qvgamewrapper::urlHandlers
