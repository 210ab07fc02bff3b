/*
 * Pins down how the engine turns text into numbers, 32-bit integers and colours, and numbers back
 * into text. Tables of cases drive the reading and writing tests, and the writing test feeds its
 * finite results back into the reader, so the two directions have to agree.
 */
#include "engine/Convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumora {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct ReadCase {
    const char* text;
    double number;  // NaN where the text is no number
    // The number cut towards zero and wrapped modulo 2^32 into the signed range; 0 for infinities
    // and for text that is no number. So "-3.99" gives -3, and "2583691263" gives 2583691263 -
    // 4294967296 = -1711276033.
    int32_t integer;
};

TEST(Convert, ReadsTextAsNumberAndInteger) {
    const ReadCase cases[] = {
        {"", 0, 0},
        {"   ", 0, 0},
        {"42", 42, 42},
        {"  -7 \t\n", -7, -7},
        {"+3", 3, 3},
        {"3.99", 3.99, 3},
        {"-3.99", -3.99, -3},
        {".5", 0.5, 0},
        {"5.", 5, 5},
        {"1.e2", 100, 100},
        {"007", 7, 7},
        {"1e3", 1000, 1000},
        {"2.5E-2", 0.025, 0},
        {"0x1A", 26, 26},
        {"0xff", 255, 255},
        {"0x99ffffff", 2583691263.0, static_cast<int32_t>(0x99ffffffu)},
        {"2583691263", 2583691263.0, static_cast<int32_t>(0x99ffffffu)},
        {"4294967296", 4294967296.0, 0},
        {"4294967297", 4294967297.0, 1},
        {"2147483648", 2147483648.0, INT32_MIN},
        {"-2147483649", -2147483649.0, INT32_MAX},
        {"1e400", kInf, 0},
        {"-1e400", -kInf, 0},
        {"1e-400", 0, 0},
        // Forms other readers accept but the engine's grammar refuses.
        {"abc", kNaN, 0},
        {"inf", kNaN, 0},
        {"Infinity", kNaN, 0},
        {"nan", kNaN, 0},
        {"0x1p3", kNaN, 0},
        {"0x", kNaN, 0},
        {"-0x10", kNaN, 0},
        {"0X10", kNaN, 0},
        {"1e", kNaN, 0},
        {"1e+", kNaN, 0},
        {".", kNaN, 0},
        {"-", kNaN, 0},
        {"1 2", kNaN, 0},
        {"12px", kNaN, 0},
        {"1,5", kNaN, 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        double n = Convert::toNumber(c.text);
        // NaN equals nothing, not even itself, so EXPECT_EQ would fail on a correct result.
        if (std::isnan(c.number))
            EXPECT_TRUE(std::isnan(n)) << n;
        else
            EXPECT_EQ(n, c.number);
        EXPECT_EQ(Convert::toInt(c.text), c.integer);
    }
}

// Colours use the full unsigned range: "-1" wraps to 0xffffffff. Unreadable text such as "red"
// gives 0, just like empty text.
TEST(Convert, ColoursWrapLikeIntegers) {
    EXPECT_EQ(Convert::toColor("0x99ffffff"), 0x99ffffffu);
    EXPECT_EQ(Convert::toColor("2583691263"), 0x99ffffffu);
    EXPECT_EQ(Convert::toColor("-1"), 0xffffffffu);
    EXPECT_EQ(Convert::toColor(""), 0u);
    EXPECT_EQ(Convert::toColor("red"), 0u);
}

// The digits are the fewest that still read back as the same double, which is why 0.1 + 0.2 needs
// seventeen. The cases sit on both sides of each switch to exponent form: 1e20 is written out and
// 1e21 is not, 1e-6 is written out and 1e-7 is not. Negative zero loses its sign.
TEST(Convert, WritesNumbersInShortestForm) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-5, "-5"},
        {0.5, "0.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123.456, "123.456"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1.5e22, "1.5e+22"},
        {1e-6, "0.000001"},
        {1.5e-6, "0.0000015"},
        {1e-7, "1e-7"},
        {-2.5e-9, "-2.5e-9"},
        {2147483648.0, "2147483648"},
        {183, "183"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Convert::toText(value), text);
        // Non-finite values can't make the round trip, as the reader refuses "Infinity" and "NaN"
        // as text. Negative zero passes, because 0 == -0.0.
        if (std::isfinite(value)) {
            EXPECT_EQ(Convert::toNumber(Convert::toText(value)), value) << text;
        }
    }
}

}  // namespace
}  // namespace lumora
