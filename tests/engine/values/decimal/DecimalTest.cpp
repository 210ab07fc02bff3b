/*
 * Checks Decimal, an exact decimal number that keeps its scale, through the text it reads and
 * writes. A table of operand pairs goes through apply, which parses both sides, picks the
 * operation and returns the written result or "none". Separate tests cover the largest accepted
 * exponent and length, and how the scale of a result follows from its operands.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/values/decimal/Decimal.h"

namespace lumora {
namespace {

// Left operand, operator, right operand, and the written result; "none" when the arithmetic
// refuses (an operand that is no numeral, a zero divisor).
struct Case {
    const char* left;
    const char* op;
    const char* right;
    std::string expected;
};

std::string apply(const Case& c) {
    auto a = Decimal::parse(c.left);
    auto b = Decimal::parse(c.right);
    if (!a || !b) return "none";
    std::string op = c.op;
    if (op == "+") return a->plus(*b).toScientificString();
    if (op == "-") return a->minus(*b).toScientificString();
    if (op == "x") return a->times(*b).toScientificString();
    // Any operator other than +, - and x ends up here as a division. An empty quotient means a
    // zero divisor, which gives the same "none" as an operand that did not parse.
    auto q = a->dividedBy(*b, 99);
    return q ? q->toScientificString() : "none";
}

// Has to stand before kCases, which copies it during static initialisation; objects in one source
// file are initialised in the order they are defined.
const std::string kThirds = "0." + std::string(99, '3');

// Results are compared as text, so trailing zeros and exponents count. 1e3 + 0 is written 1000
// because the sum takes the finer scale 0, while 1e3 x 1 keeps scale -3 and is written 1E+3. A
// quotient of zero still carries its 99 places, hence 0E-99.
const Case kCases[] = {
    // Exact sums, differences and products keep their scales.
    {"0.1", "+", "0.2", "0.3"},
    {"1.5", "+", "2.25", "3.75"},
    {"3", "x", "1.10", "3.30"},
    {"2.5", "-", "2.5", "0.0"},
    {"1e3", "+", "0", "1000"},
    {"1e3", "x", "1", "1E+3"},
    {"0", "+", "5", "5"},
    {"-1.5", "+", "1", "-0.5"},
    {"1", "-", "3.25", "-2.25"},
    {"-2", "x", "-0.5", "1.0"},
    {"123456789012345678901234567890", "x", "10", "1234567890123456789012345678900"},
    {".5", "+", "5.", "5.5"},
    {"+2E-1", "+", "0", "0.2"},
    {"1", "x", "1e-7", "1E-7"},
    {"1", "x", "0.000001", "0.000001"},
    {"12", "x", "1E+2", "1.2E+3"},
    // Quotients are cut toward zero to exactly 99 digits after the point.
    {"1", "/", "3", kThirds},
    {"1", "/", "2", "0.5" + std::string(98, '0')},
    {"-7", "/", "2", "-3.5" + std::string(98, '0')},
    {"0", "/", "5", "0E-99"},
    {"1", "/", "10000000", "1." + std::string(92, '0') + "E-7"},
    {"2", "/", "-3", "-0." + std::string(98, '6') + "6"},
    {"1e3", "/", "1e-3", "1000000." + std::string(99, '0')},
    // Refused.
    {"1", "/", "0", "none"},
    {"1", "/", "0.000", "none"},
    {"", "+", "1", "none"},
    {" 1", "+", "1", "none"},
    {"1 ", "+", "1", "none"},
    {"NaN", "+", "1", "none"},
    {"0x10", "+", "1", "none"},
    {".", "+", "1", "none"},
    {"1.2.3", "+", "1", "none"},
    {"1e", "+", "1", "none"},
    {"1e+", "+", "1", "none"},
    {"--1", "+", "1", "none"},
    {"1e999999999", "+", "1", "none"},
    {"1e-99999999999999999999999", "+", "1", "none"},
};

TEST(DecimalTest, ArithmeticTable) {
    for (const auto& c : kCases) EXPECT_EQ(apply(c), c.expected) << c.left << " " << c.op << " " << c.right;
}

// Both limits are inclusive: the largest exponent, positive or negative, and the longest numeral
// parse, and one step more is refused.
TEST(DecimalTest, BoundsOfNumerals) {
    EXPECT_TRUE(Decimal::parse("1e" + std::to_string(Decimal::kMaxExponent)));
    EXPECT_TRUE(Decimal::parse("1e-" + std::to_string(Decimal::kMaxExponent)));
    EXPECT_FALSE(Decimal::parse("1e" + std::to_string(Decimal::kMaxExponent + 1)));
    EXPECT_TRUE(Decimal::parse(std::string(Decimal::kMaxNumeralLength, '9')));
    EXPECT_FALSE(Decimal::parse(std::string(Decimal::kMaxNumeralLength + 1, '9')));

    // Far apart scales still add exactly.
    auto big = Decimal::parse("1e9999");
    // The sum has 10000 digits before the point and 9999 after it, so rounding to any shorter
    // precision would lose the final 1.
    auto tiny = Decimal::parse("1e-9999");
    EXPECT_EQ(big->plus(*tiny).toScientificString(), "1" + std::string(9999, '0') + "." + std::string(9998, '0') + "1");
}

// A sum takes the larger of the two scales, here max(2, -3) = 2, and a product adds them, 2 + -3 =
// -1. The product is therefore 150 with scale -1, which is written 1.50E+3.
TEST(DecimalTest, ScaleRules) {
    auto a = Decimal::parse("1.50");
    auto b = Decimal::parse("1e3");
    EXPECT_EQ(a->scale(), 2);
    EXPECT_EQ(b->scale(), -3);
    EXPECT_EQ(a->plus(*b).scale(), 2);
    EXPECT_EQ(a->times(*b).scale(), -1);
    EXPECT_EQ(a->times(*b).toScientificString(), "1.50E+3");
    // Written forms round-trip with their scale.
    for (const char* text : {"0.3", "3.30", "1E+3", "0E-99", "-0.5", "0.0000001", "1.234E-7", "100"}) {
        auto d = Decimal::parse(text);
        ASSERT_TRUE(d) << text;
        // 0.0000001 is the one text in the list that changes. Its first digit stands at 10^-7, and
        // plain notation stops at 10^-6, so it comes back with an exponent.
        EXPECT_EQ(d->toScientificString(), text == std::string("0.0000001") ? "1E-7" : text);
    }
}

}  // namespace
}  // namespace lumora
