/*
 * Text becomes a number in two stages: the whole text is checked against a strict grammar, and
 * only then given to the standard parsers, which alone would also take forms such as "inf".
 * Integers and colours start from that same reading and are wrapped to 32 bits. The way back takes
 * the shortest round-trip digits and only places the decimal point among them, so nothing is
 * rounded a second time.
 */
#include "engine/Convert.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace lumora {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// True when s is [sign] (digits [. digits?] | . digits) [(e|E) [sign] digits].
bool isDecimal(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++intDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++fracDigits;
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, while "." and "-" fail.
    if (intDigits + fracDigits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

double readHex(std::string_view digits) {
    // strtod rounds long hexadecimal integers to the nearest real; the digits are checked already.
    std::string text = "0x" + std::string(digits);
    return std::strtod(text.c_str(), nullptr);
}

double readDecimal(std::string_view s) {
    // from_chars accepts a leading minus but not a plus, so "+5" would fail without this.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a real: strtod gives the infinity or zero of the right sign.
        std::string copy(s);
        return std::strtod(copy.c_str(), nullptr);
    }
    if (ec != std::errc() || end != s.data() + s.size()) return std::numeric_limits<double>::quiet_NaN();
    return value;
}

}  // namespace

double Convert::toNumber(std::string_view text) {
    std::string_view s = trim(text);
    if (s.empty()) return 0;
    // Only a lower-case x after a leading zero selects hexadecimal; "-0x10", "0X10" and a bare
    // "0x" fall through to the decimal check and give not-a-number.
    if (s.size() > 2 && s[0] == '0' && s[1] == 'x') {
        std::string_view digits = s.substr(2);
        for (char c : digits)
            if (hexDigit(c) < 0) return std::numeric_limits<double>::quiet_NaN();
        return readHex(digits);
    }
    if (!isDecimal(s)) return std::numeric_limits<double>::quiet_NaN();
    return readDecimal(s);
}

int32_t Convert::toInt(double value) {
    if (!std::isfinite(value)) return 0;
    double cut = std::trunc(value);
    double wrapped = std::fmod(cut, 4294967296.0);  // exact for every finite real
    // Brings negatives into [0, 2^32) first, because casting a negative real such as -1 to
    // unsigned is undefined. -1 becomes 4294967295, whose bits read as -1 again when signed.
    if (wrapped < 0) wrapped += 4294967296.0;
    uint32_t bits = static_cast<uint32_t>(wrapped);
    return static_cast<int32_t>(bits);
}

int32_t Convert::toInt(std::string_view text) { return toInt(toNumber(text)); }

uint32_t Convert::toColor(std::string_view text) { return static_cast<uint32_t>(toInt(text)); }

std::string Convert::toText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";

    // Shortest round-trip digits in scientific form: "d[.ddd]e(+|-)xx".
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    size_t ePos = sci.find('e');
    std::string digits;
    // Digits lose their point and the exponent counts from the first one: 1234.5 arrives as
    // "1.2345e+03", giving "12345" and 3.
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());

    std::string out = negative ? "-" : "";
    double magnitude = std::fabs(value);
    const int count = static_cast<int>(digits.size());
    if (magnitude >= 1e21 || magnitude < 1e-6) {
        out += digits[0];
        if (count > 1) out += "." + digits.substr(1);
        out += exponent < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(exponent));
        return out;
    }
    // No digit falls after the point, so zeros fill the rest: 1500 has digits "15" and exponent 3,
    // and gets 3 - 1 = 2 zeros.
    if (exponent >= count - 1) {
        out += digits + std::string(static_cast<size_t>(exponent - (count - 1)), '0');
    } else if (exponent >= 0) {
        // The point falls after exponent + 1 digits: "12345" with exponent 3 splits into "1234"
        // and "5".
        out += digits.substr(0, static_cast<size_t>(exponent) + 1) + "." + digits.substr(static_cast<size_t>(exponent) + 1);
    } else {
        // Exponent -4 puts three zeros between the point and the digits, so "12" becomes
        // "0.00012".
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

}  // namespace lumora
