/*
 * Parses decimal text strictly and reads XML attributes through that parser, falling back to a
 * given value. One index moves over the text part by part, and the text counts as a number if the
 * index ends exactly at its end.
 */
#include "qvgamewrapper/overlays/PromotionNumbers.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "qvgamewrapper/QVGameWrapper.h"

namespace qvgamewrapper::overlays {
namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Advances over digits; returns how many there were.
size_t digits(std::string_view text, size_t& at) {
    size_t start = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return at - start;
}

}  // namespace

// For "-3.5e2" the index passes the sign, one whole digit, the point, one fraction digit and the
// exponent, giving -350.
std::optional<double> parseDecimal(std::string_view text) {
    size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    size_t whole = digits(text, at);
    size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        fraction = digits(text, at);
    }
    // One digit on either side of the point is enough: ".8" counts 0 + 1, while "-" and "." count
    // none.
    if (whole + fraction == 0) return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (digits(text, at) == 0) return std::nullopt;
    }
    // Refuses trailing text: "12px" stops at index 2 of 4.
    if (at != text.size()) return std::nullopt;
    // Checked above to be a plain decimal, so strtod reads all of it.
    const std::string copy(text);
    // The copy supplies the terminating zero that strtod needs and a string_view may lack.
    const double value = std::strtod(copy.c_str(), nullptr);
    // "1e999" passes the syntax checks but overflows to infinity.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

double readNumber(const pugi::xml_node& element, const char* attribute, double fallback,
                  const std::string& overlayName) {
    pugi::xml_attribute a = element.attribute(attribute);
    if (!a) return fallback;
    if (std::optional<double> value = parseDecimal(a.value())) return *value;
    QVGameWrapper::textDebug("OVERLAY - " + overlayName + ": " + element.name() + " attribute " + attribute +
                             " is not a number: \"" + a.value() + "\"");
    return fallback;
}

}  // namespace qvgamewrapper::overlays
