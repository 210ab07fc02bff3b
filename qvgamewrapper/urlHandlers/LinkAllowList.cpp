/*
 * Filters links by their scheme while they are still plain text. Only a link that passes is parsed
 * and given to the handler.
 */
#include "qvgamewrapper/urlHandlers/LinkAllowList.h"

#include <array>
#include <cctype>
#include <string>

#include "qvgamewrapper/QVGameWrapper.h"

namespace qvgamewrapper::urlHandlers {
namespace {

constexpr std::array<std::string_view, 4> kAllowedSchemes = {"http", "https", "meepstore", "samsungapps"};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast matters because tolower is undefined for negative values, which a plain char above
    // 127 can have.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

bool LinkAllowList::allows(std::string_view link, const IURLHandler& handler) {
    const std::size_t at = link.find("://");
    // Refuses both "mailto:x", which has no "://", and "://x", whose scheme is empty.
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view scheme = link.substr(0, at);
    for (std::string_view allowed : kAllowedSchemes)
        if (sameIgnoringCase(scheme, allowed)) return true;
    // A handler with no scheme of its own adds nothing to the fixed list.
    const std::string_view own = handler.ownScheme();
    return !own.empty() && sameIgnoringCase(scheme, own);
}

bool LinkAllowList::open(IURLHandler& handler, std::string_view link, std::string_view caller) {
    if (!allows(link, handler)) {
        QVGameWrapper::textDebug(std::string(caller) + ": link not opened, its scheme is not allowed: " + std::string(link));
        return false;
    }
    handler.handleURL(SimpleURL::parseString(link));
    // True means the link was handed over, not that it opened.
    return true;
}

}  // namespace qvgamewrapper::urlHandlers
