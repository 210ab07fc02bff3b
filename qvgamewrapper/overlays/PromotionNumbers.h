#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace qvgamewrapper::overlays {

// The whole text as a decimal number: an optional sign, digits with at most one point (".8",
// "-3", "12."), an optional exponent. Blanks, hexadecimal, "inf", "nan" and values too large
// for a double are not numbers.
std::optional<double> parseDecimal(std::string_view text);

// An attribute of an overlay document read as a number. Absent: the fallback. A text that is
// not a number counts as absent and writes one debug line naming the overlay and the
// attribute.
double readNumber(const pugi::xml_node& element, const char* attribute, double fallback,
                  const std::string& overlayName);

}  // namespace qvgamewrapper::overlays
