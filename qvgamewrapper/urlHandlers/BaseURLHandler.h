#pragma once
#include <string_view>

#include "qvgamewrapper/urlHandlers/IURLHandler.h"

namespace qvgamewrapper::urlHandlers {

// The order every handler follows: the link statistic first (for the stores that count links,
// own scheme included), then the own scheme's action when the scheme equals it exactly, else
// the whole link through the system's opener.
class BaseURLHandler : public IURLHandler {
public:
    void handleURL(const SimpleURL& url) final;

protected:
    virtual bool countsLinks() const = 0;
    // What the own scheme does; only called for links of that scheme.
    virtual void handleOwnScheme(const SimpleURL& url) = 0;
};

}  // namespace qvgamewrapper::urlHandlers
