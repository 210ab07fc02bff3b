/*
 * Reads numbers out of setting text and writes them for debug lines.
 */
#include "qvgamewrapper/SettingNumber.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace qvgamewrapper {

double readNumber(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return 0;
    std::string trimmed = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    char* end = nullptr;
    double value = std::strtod(trimmed.c_str(), &end);
    // The whole trimmed text must be consumed: "12px" stops at "p" and gives not-a-number, not 12.
    if (end != trimmed.c_str() + trimmed.size()) return std::numeric_limits<double>::quiet_NaN();
    return value;
}

std::optional<int> windowSide(const std::optional<std::string>& setting, int max) {
    if (!setting) return std::nullopt;
    // Rounding comes before the range check, so "0.5" becomes 1 and passes while "0.4" becomes 0
    // and gives none.
    double value = std::round(readNumber(*setting));
    if (!std::isfinite(value) || value < 1 || value > max) return std::nullopt;
    return static_cast<int>(value);
}

std::string formatNumber(double value) {
    // The limit keeps the cast within long long; 1e15 itself goes to the stream and reads "1e+15".
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace qvgamewrapper
