/*
 * Checks the realMath value function on decimal texts. Each case passes a left number, an operator
 * and a right number through compute, and compares the exact text that comes back, including
 * trailing zeros and exponent form.
 */
#include <gtest/gtest.h>

#include "engine/values/RealMath.h"
#include "tests/engine/functions/BuiltinFixture.h"

namespace lumora::testing {
namespace {

class RealMathValue : public BuiltinFixture {};

TEST_F(RealMathValue, ComputesExactDecimalsInScientificStringForm) {
    // A quotient carries 99 decimal places, so 1 / 3 is "0." and 99 threes, and 1 / 2 is "0.5" and
    // 98 zeros. A product adds the places of its factors: 1.50 x 2E-2 has 2 + 2 places and gives
    // 0.0300.
    const std::string threes(99, '3');
    struct Case {
        std::string left, op, right, expected;
    } cases[] = {
        {"0.1", "+", "0.2", "0.3"},
        {"1.5", "+", "2.25", "3.75"},
        {"3", "x", "1.10", "3.30"},
        {"2.5", "-", "2.5", "0.0"},
        {"1e3", "+", "0", "1000"},
        {"1e3", "x", "1", "1E+3"},
        {"1", "/", "3", "0." + threes},
        {"1", "/", "2", "0.5" + std::string(98, '0')},
        {"-7", "/", "2", "-3.5" + std::string(98, '0')},
        {"0", "/", "5", "0E-99"},
        {"1", "/", "10000000", "1." + std::string(92, '0') + "E-7"},
        {"2", "/", "-3", "-0." + std::string(99, '6')},  // cut toward zero, not rounded
        {"<absent>", "+", "5", "5"},
        {"+.5", "-", "1.", "-0.5"},
        {"1.50", "x", "2E-2", "0.0300"},
        {"0.0000001", "+", "0", "1E-7"},
        {"0.000001", "+", "0", "0.000001"},
        {"12345678901234567890123", "x", "10", "123456789012345678901230"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left + " " + c.op + " " + c.right);
        // Starts as false so that the check below proves compute set it.
        bool result = false;
        EXPECT_EQ(compute("realMath", args({c.left, c.op, c.right}), &result), c.expected);
        EXPECT_TRUE(result);
    }
}

// Only + - x / are accepted, with a lower-case x. A divisor of zero is refused however it is
// written, and an empty operand is refused although an absent one counts as 0.
TEST_F(RealMathValue, RefusedOperationsLeaveTheNodeUnchanged) {
    struct Case {
        const char *left, *op, *right;
    } cases[] = {
        {"1", "*", "2"},           {"1", "X", "2"},    {"1", "/", "0"},   {"1", "/", "0.000"},
        {"", "+", "1"},            {" 1", "+", "1"},   {"NaN", "+", "1"}, {"0x10", "+", "1"},
        {"1e999999999", "+", "1"}, {"1.2.3", "+", "1"}, {"1e", "+", "1"},  {".", "+", "1"},
        {"-", "+", "1"},           {"1e+", "+", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " " + c.op + " " + c.right);
        EXPECT_EQ(compute("realMath", args({c.left, c.op, c.right})), "<unchanged>");
    }
}

}  // namespace
}  // namespace lumora::testing
