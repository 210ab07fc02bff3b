/*
 * Splits a link into scheme and rest, and joins them again without loss.
 */
#include "qvgamewrapper/urlHandlers/SimpleURL.h"

namespace qvgamewrapper::urlHandlers {

SimpleURL SimpleURL::parseString(std::string_view link) {
    const std::size_t at = link.find("://");
    if (at == std::string_view::npos) return SimpleURL(std::nullopt, std::string(link));
    // "://x" gets an empty scheme rather than none, so toString still gives "://x".
    return SimpleURL(std::string(link.substr(0, at)), std::string(link.substr(at + 3)));
}

std::string SimpleURL::toString() const { return protocol ? *protocol + "://" + rest : rest; }

}  // namespace qvgamewrapper::urlHandlers
