/*
 * Rebuilds the whole link, scheme included, hands it to Android's view intent, then passes the
 * same string to textDebug.
 */
#include "qvgamewrapper/urlHandlers/SnappCloudURLHandler.h"

#include "qvgamewrapper/QVGameWrapper.h"
#include "services/wrappertools/AndroidOS.h"

namespace qvgamewrapper::urlHandlers {

void SnappCloudURLHandler::handleOwnScheme(const SimpleURL& url) {
    const std::string link = url.toString();
    services::AndroidOS::launchViewIntent(link);
    QVGameWrapper::textDebug(link);
}

}  // namespace qvgamewrapper::urlHandlers
