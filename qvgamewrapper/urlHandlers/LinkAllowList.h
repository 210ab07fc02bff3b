#pragma once
#include <string_view>

#include "qvgamewrapper/urlHandlers/IURLHandler.h"

namespace qvgamewrapper::urlHandlers {

// The check for links that come from outside sources (house adverts from the selector, pages
// inside the more-games view, push payloads) before they reach the context's handler. The
// scheme is the text before the first "://" (a link without one is refused), compared
// ignoring case; allowed are http, https, the store schemes "meepstore" and "samsungapps"
// and the handler's own scheme. Links from packaged files and from the game go to the handler
// directly.
class LinkAllowList {
public:
    static bool allows(std::string_view link, const IURLHandler& handler);

    // Hands an allowed link to the handler and returns true. Anything else opens nothing, logs
    // no statistic and writes a debug line naming the caller.
    static bool open(IURLHandler& handler, std::string_view link, std::string_view caller);
};

}  // namespace qvgamewrapper::urlHandlers
