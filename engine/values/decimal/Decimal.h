#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <gmp.h>

namespace lumora {

// An exact decimal number: a sign, a whole coefficient and a scale (the number of digits
// after the point; a negative scale means trailing zeros, so 1E+3 has coefficient 1 and
// scale -3). Sums, differences and products are exact; quotients are cut toward zero to a
// fixed number of digits after the point. Texts are read as decimal numerals and written in
// the scientific-string form of decimal arithmetic (1000, 3.30, 1E+3, 0E-99).
//
// Numerals are bounded: at most kMaxDigits digits and exponents within +/-kMaxExponent, so a
// text such as "1e999999999" reads as no number instead of building a billion digits.
class Decimal {
public:
    static constexpr size_t kMaxDigits = 1000;
    static constexpr int64_t kMaxExponent = 9999;
    // Digits after the point of a quotient.
    static constexpr int kDivisionScale = 99;

    // Zero with scale 0.
    Decimal();
    ~Decimal();
    Decimal(const Decimal& other);
    Decimal& operator=(const Decimal& other);

    // The numeral read exactly, or none when the text is not a decimal numeral (optional
    // sign, digits with at most one point and at least one digit, optional exponent) or lies
    // outside the bounds. No white space is allowed.
    static std::optional<Decimal> parse(std::string_view text);

    Decimal plus(const Decimal& other) const;   // scale: the larger of the two
    Decimal minus(const Decimal& other) const;  // scale: the larger of the two
    Decimal times(const Decimal& other) const;  // scale: the sum of the two
    // The quotient cut toward zero to exactly `scale` digits after the point; none for a
    // zero divisor.
    std::optional<Decimal> dividedBy(const Decimal& divisor, int scale = kDivisionScale) const;

    std::string toScientificString() const;
    int64_t scale() const { return scale_; }
    bool negative() const { return negative_; }
    bool isZero() const;

private:
    // Coefficient of `from` scaled up to `scale` (which is at least from.scale_).
    static void alignedCoefficient(mpz_t out, const Decimal& from, int64_t scale);

    bool negative_ = false;
    mpz_t coefficient_;  // the magnitude, never negative
    int64_t scale_ = 0;
};

}  // namespace lumora
