#pragma once
#include <cstdint>
#include <numeric>

// A reference for straight-alpha "source over" in exact fractions, for tests that check pixels.
// Alphas are fractions of 255, the result is worked out without rounding and only the final
// alpha and colours are rounded to the nearest whole value (halves up):
//   outA = sa + da (1 - sa)
//   outC = (sc sa + dc da (1 - sa)) / outA
// A clear source leaves the target pixel as it is; so does a clear result.
namespace testsupport {

struct Fraction {
    int64_t num = 0, den = 1;

    Fraction(int64_t n = 0, int64_t d = 1) : num(n), den(d) {
        const int64_t g = std::gcd(num, den);
        if (g > 1) num /= g, den /= g;
    }
    friend Fraction operator+(Fraction a, Fraction b) { return {a.num * b.den + b.num * a.den, a.den * b.den}; }
    friend Fraction operator-(Fraction a, Fraction b) { return {a.num * b.den - b.num * a.den, a.den * b.den}; }
    friend Fraction operator*(Fraction a, Fraction b) { return {a.num * b.num, a.den * b.den}; }
    friend Fraction operator/(Fraction a, Fraction b) { return {a.num * b.den, a.den * b.num}; }
    bool isZero() const { return num == 0; }

    // The nearest whole number of a value that is not negative; a half goes up.
    uint32_t rounded() const {
        const int64_t whole = num / den, rest = num % den;
        return static_cast<uint32_t>(2 * rest >= den ? whole + 1 : whole);
    }
};

// s with alpha sa (0..255, already scaled by any multiplier) over d. On an opaque target d's
// alpha counts as 255 and the result is opaque.
inline uint32_t exactOver(uint32_t d, uint32_t s, uint32_t sa, bool opaqueTarget = false) {
    const uint32_t da = opaqueTarget ? 255 : d >> 24;
    if (sa == 0) return opaqueTarget ? (d | 0xFF000000u) : d;
    const Fraction one(1), fs(sa, 255), fd(da, 255);
    const Fraction outA = fs + fd * (one - fs);
    if (outA.isZero()) return d;
    uint32_t out = (outA * Fraction(255)).rounded() << 24;
    for (int shift : {16, 8, 0}) {
        const Fraction sc((s >> shift) & 0xFF), dc((d >> shift) & 0xFF);
        const Fraction outC = (sc * fs + dc * fd * (one - fs)) / outA;
        out |= outC.rounded() << shift;
    }
    return out;
}

// The source's own alpha byte as sa.
inline uint32_t exactOver(uint32_t d, uint32_t s) { return exactOver(d, s, s >> 24); }

}  // namespace testsupport
