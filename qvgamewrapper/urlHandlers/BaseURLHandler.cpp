/*
 * Sends a parsed link either to the store's own action or, joined back into text, to the system's
 * opener.
 */
#include "qvgamewrapper/urlHandlers/BaseURLHandler.h"

#include "qvgamewrapper/urlHandlers/LinkStats.h"
#include "runtime/system/SystemPorts.h"
#include "services/apis/QVGameDataAPI.h"

namespace qvgamewrapper::urlHandlers {

void BaseURLHandler::handleURL(const SimpleURL& url) {
    if (countsLinks()) LinkStats::log(services::QVGameDataAPI::STAT_HANDLE_URL, url.rest);
    const std::string_view own = ownScheme();
    // A link without a scheme, or a store without one, falls through to the opener.
    if (url.protocol && !own.empty() && *url.protocol == own) {
        handleOwnScheme(url);
        return;
    }
    rt::openLink(url.toString());
}

}  // namespace qvgamewrapper::urlHandlers
