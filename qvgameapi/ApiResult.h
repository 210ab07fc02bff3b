#pragma once
#include <optional>
#include <string>

#include "runtime/dynamic/Value.h"

namespace qvgameapi {

// Results of by-name calls converted to what the API's operations give: a missing result
// counts as false, and as no text when a text is expected.
inline bool asYesNo(const rt::Value& v) { return !v.isNone() && v.toBoolean(); }

inline std::optional<std::string> asText(const rt::Value& v) {
    if (const std::string* s = v.text()) return *s;
    return std::nullopt;
}

}  // namespace qvgameapi
