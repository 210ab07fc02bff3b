#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qvgamewrapper::urlHandlers {

// A link split at its first "://": the scheme before it and everything after it. A link
// without "://" has no scheme and is all rest.
struct SimpleURL {
    SimpleURL(std::optional<std::string> protocol, std::string rest)
        : protocol(std::move(protocol)), rest(std::move(rest)) {}

    static SimpleURL parseString(std::string_view link);

    // The link put back together: scheme, "://" and rest; the rest alone without a scheme.
    std::string toString() const;

    std::optional<std::string> protocol;
    std::string rest;
    bool operator==(const SimpleURL&) const = default;
};

}  // namespace qvgamewrapper::urlHandlers
