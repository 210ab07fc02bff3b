#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace qvgamewrapper::menu {

// How the elements of a menu are read. Words compare exactly; numbers follow
// overlays::readNumber (a text that is not a number counts as absent, with a debug line).

// The attribute's text, or none when the element does not carry it.
std::optional<std::string> attributeText(const pugi::xml_node& element, const char* name);

// A colour written in decimal ("16777215") or as "0x" followed by hexadecimal digits
// ("0xFF0000"), cut to its low 24 bits; none for any other text.
std::optional<uint32_t> parseColor(std::string_view text);

// The attribute read as a colour; the fallback when it is absent or not a colour.
uint32_t readColor(const pugi::xml_node& element, const char* name, uint32_t fallback);

// The attribute read as a number, or none when it is absent (or not a number, with the debug
// line naming the overlay and the attribute).
std::optional<double> readPresentNumber(const pugi::xml_node& element, const char* name,
                                        const std::string& overlayName);

}  // namespace qvgamewrapper::menu
