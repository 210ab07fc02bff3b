/*
 * Reads element attributes as text, colours or numbers, and uses an empty optional to keep an
 * absent value apart from a given one. Unreadable colours and numbers end up the same way as
 * absent ones, so a caller's default stays in place.
 */
#include "qvgamewrapper/menu/ItemValues.h"

#include <limits>

#include "qvgamewrapper/overlays/PromotionNumbers.h"

namespace qvgamewrapper::menu {
namespace {

constexpr uint32_t kLow24 = 0xFFFFFF;

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < base ? v : -1;
}

}  // namespace

std::optional<std::string> attributeText(const pugi::xml_node& element, const char* name) {
    pugi::xml_attribute a = element.attribute(name);
    if (!a) return std::nullopt;
    return std::string(a.value());
}

// Only a lower-case "0x" selects base 16, and signs or spaces fail as non-digits: "0XFF" and " 12"
// give none.
std::optional<uint32_t> parseColor(std::string_view text) {
    int base = 10;
    if (text.substr(0, 2) == "0x") {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    // Only the low 24 bits are kept, so they can be worked out digit by digit whatever the
    // length of the text.
    uint32_t value = 0;
    for (char c : text) {
        const int d = digitValue(c, base);
        if (d < 0) return std::nullopt;
        // value is below 2^24 before each step, so times 16 plus 15 still fits in 32 bits.
        // "0x1FF0000" ends as 0xFF0000.
        value = (value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d)) & kLow24;
    }
    return value;
}

uint32_t readColor(const pugi::xml_node& element, const char* name, uint32_t fallback) {
    std::optional<std::string> text = attributeText(element, name);
    if (!text) return fallback;
    return parseColor(*text).value_or(fallback);
}

std::optional<double> readPresentNumber(const pugi::xml_node& element, const char* name,
                                        const std::string& overlayName) {
    if (!element.attribute(name)) return std::nullopt;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double value = overlays::readNumber(element, name, nan, overlayName);
    // NaN, the fallback passed above, is the one value unequal to itself, so this catches text
    // that is not a number.
    if (value != value) return std::nullopt;
    return value;
}

}  // namespace qvgamewrapper::menu
