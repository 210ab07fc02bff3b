#include "qvgamewrapper/urlHandlers/LinkStats.h"

namespace qvgamewrapper::urlHandlers {
namespace {
LinkStats::Logger& connected() {
    static LinkStats::Logger logger;
    return logger;
}
}  // namespace

void LinkStats::setLogger(Logger logger) { connected() = std::move(logger); }

void LinkStats::log(int stat, const std::string& data) {
    if (connected()) connected()(stat, data);
}

}  // namespace qvgamewrapper::urlHandlers
