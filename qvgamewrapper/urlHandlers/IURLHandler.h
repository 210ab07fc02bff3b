#pragma once
#include <string_view>

#include "qvgamewrapper/urlHandlers/SimpleURL.h"

namespace qvgamewrapper::urlHandlers {

// Opens the outgoing links of one store: counts them where the store asks for that, acts on
// the store's own scheme and hands every other link to the system's opener. Nothing reports
// back whether a link opened.
class IURLHandler {
public:
    virtual ~IURLHandler() = default;
    virtual void handleURL(const SimpleURL& url) = 0;
    // The store's own scheme (compared exactly), or the empty text when it has none.
    virtual std::string_view ownScheme() const = 0;
};

}  // namespace qvgamewrapper::urlHandlers
