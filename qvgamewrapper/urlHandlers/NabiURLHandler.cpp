/*
 * Hands the link's text after the scheme, unchanged, to the Nabi store launcher, after writing a
 * debug line.
 */
#include "qvgamewrapper/urlHandlers/NabiURLHandler.h"

#include "qvgamewrapper/QVGameWrapper.h"
#include "services/wrappertools/WrapperTools.h"

namespace qvgamewrapper::urlHandlers {

void NabiURLHandler::handleOwnScheme(const SimpleURL& url) {
    QVGameWrapper::textDebug("opening package:" + url.rest);
    services::WrapperTools::launchNabiStore(url.rest);
}

}  // namespace qvgamewrapper::urlHandlers
