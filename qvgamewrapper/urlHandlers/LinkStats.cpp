/*
 * Passes each statistic to an installed logger if there is one, else to the game-data client.
 */
#include "qvgamewrapper/urlHandlers/LinkStats.h"

#include "runtime/core/Trace.h"
#include "runtime/dynamic/Value.h"
#include "services/apis/QVGameDataAPI.h"

namespace qvgamewrapper::urlHandlers {
namespace {
// A local static is built on first use, so the order of static initialisation does not matter.
LinkStats::Logger& replacement() {
    static LinkStats::Logger logger;
    return logger;
}
}  // namespace

void LinkStats::setLogger(Logger logger) { replacement() = std::move(logger); }

void LinkStats::log(int stat, const std::string& data) {
    // This call is outside the try block, so what a replacement throws reaches the caller.
    if (replacement()) {
        replacement()(stat, data);
        return;
    }
    try {
        services::QVGameDataAPI::logStat(stat, data);
    } catch (const rt::ScriptError& error) {
        rt::Trace::trace("Link statistic " + std::to_string(stat) + " not sent: " + error.what());
    }
}

}  // namespace qvgamewrapper::urlHandlers
