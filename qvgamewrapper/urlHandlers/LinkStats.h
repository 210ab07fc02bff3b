#pragma once
#include <functional>
#include <string>

namespace qvgamewrapper::urlHandlers {

// Where the handlers send their link statistic: the game-data client's logStat, unless a test
// points it elsewhere. A statistic that cannot be sent (the client not initialised yet) writes
// a trace line and never keeps the link from opening.
class LinkStats {
public:
    using Logger = std::function<void(int stat, const std::string& data)>;
    // None puts the game-data client back.
    static void setLogger(Logger logger);
    static void log(int stat, const std::string& data);
};

}  // namespace qvgamewrapper::urlHandlers
