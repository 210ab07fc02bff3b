/*
 * Passes the part of the link after "://" to the current shop's details view.
 */
#include "qvgamewrapper/urlHandlers/NookURLHandler.h"

#include "qvgamewrapper/urlHandlers/NookShop.h"

namespace qvgamewrapper::urlHandlers {

void NookURLHandler::handleOwnScheme(const SimpleURL& url) { NookShop::current().showDetails(url.rest); }

}  // namespace qvgamewrapper::urlHandlers
