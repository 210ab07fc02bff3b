#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace lumora {

// The engine's text and number rules. Every engine value is text; numbers are read where they
// are used and written back in one canonical form.
class Convert {
public:
    // A decimal numeral (sign, digits, fraction, exponent) or "0x" and hexadecimal digits, with
    // white space around it ignored, read as the nearest 64-bit real. The empty text reads 0;
    // anything else, "inf", "nan" and hexadecimal fractions included, reads as not-a-number.
    static double toNumber(std::string_view text);
    // toNumber, cut toward zero and wrapped into the 32-bit signed range; not-a-number and the
    // infinities give 0.
    static int32_t toInt(std::string_view text);
    static int32_t toInt(double value);
    // A colour: the same wrap, seen as unsigned ARGB ("0x99ffffff" and "2583691263" agree).
    static uint32_t toColor(std::string_view text);
    // The shortest decimal that reads back as the same real: integers without a point, plain
    // notation for magnitudes in [1e-6, 1e21), else "1e+21" / "1.5e-7"; -0 gives "0",
    // not-a-number "NaN", the infinities "Infinity" and "-Infinity".
    static std::string toText(double value);
    static std::string toText(int32_t value) { return std::to_string(value); }
    // "true" and "false".
    static const char* toText(bool value) { return value ? "true" : "false"; }
};

}  // namespace lumora
