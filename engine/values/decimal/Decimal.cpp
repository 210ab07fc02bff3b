#include "engine/values/decimal/Decimal.h"

#include <algorithm>
#include <string>

namespace lumora {

namespace {

// An mpz_t that clears itself.
struct Big {
    mpz_t v;
    Big() { mpz_init(v); }
    ~Big() { mpz_clear(v); }
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
};

void multiplyByPowerOfTen(mpz_t value, int64_t power) {
    if (power <= 0) return;
    Big factor;
    mpz_ui_pow_ui(factor.v, 10, static_cast<unsigned long>(power));
    mpz_mul(value, value, factor.v);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Decimal::Decimal() { mpz_init(coefficient_); }
Decimal::~Decimal() { mpz_clear(coefficient_); }

Decimal::Decimal(const Decimal& other) : negative_(other.negative_), scale_(other.scale_) {
    mpz_init_set(coefficient_, other.coefficient_);
}

Decimal& Decimal::operator=(const Decimal& other) {
    if (this != &other) {
        negative_ = other.negative_;
        scale_ = other.scale_;
        mpz_set(coefficient_, other.coefficient_);
    }
    return *this;
}

bool Decimal::isZero() const { return mpz_sgn(coefficient_) == 0; }

std::optional<Decimal> Decimal::parse(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    std::string digits;
    int64_t fractionDigits = 0;
    bool point = false;
    for (; i < n; ++i) {
        char c = text[i];
        if (isDigit(c)) {
            if (digits.size() >= kMaxDigits) return std::nullopt;
            digits += c;
            if (point) ++fractionDigits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits.empty()) return std::nullopt;

    int64_t exponent = 0;
    if (i < n) {
        if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        if (i == n) return std::nullopt;
        for (; i < n; ++i) {
            if (!isDigit(text[i])) return std::nullopt;
            exponent = exponent * 10 + (text[i] - '0');
            if (exponent > kMaxExponent) return std::nullopt;
        }
        if (negativeExponent) exponent = -exponent;
    }

    Decimal d;
    d.negative_ = negative;
    d.scale_ = fractionDigits - exponent;
    mpz_set_str(d.coefficient_, digits.c_str(), 10);
    return d;
}

void Decimal::alignedCoefficient(mpz_t out, const Decimal& from, int64_t scale) {
    mpz_set(out, from.coefficient_);
    multiplyByPowerOfTen(out, scale - from.scale_);
}

Decimal Decimal::plus(const Decimal& other) const {
    Decimal result;
    result.scale_ = std::max(scale_, other.scale_);
    Big a, b;
    alignedCoefficient(a.v, *this, result.scale_);
    alignedCoefficient(b.v, other, result.scale_);
    if (negative_ == other.negative_) {
        mpz_add(result.coefficient_, a.v, b.v);
        result.negative_ = negative_;
        return result;
    }
    int cmp = mpz_cmp(a.v, b.v);
    if (cmp > 0) {
        mpz_sub(result.coefficient_, a.v, b.v);
        result.negative_ = negative_;
    } else if (cmp < 0) {
        mpz_sub(result.coefficient_, b.v, a.v);
        result.negative_ = other.negative_;
    }
    // An exact zero of opposite signs is positive.
    return result;
}

Decimal Decimal::minus(const Decimal& other) const {
    Decimal negated = other;
    negated.negative_ = !other.negative_;
    return plus(negated);
}

Decimal Decimal::times(const Decimal& other) const {
    Decimal result;
    mpz_mul(result.coefficient_, coefficient_, other.coefficient_);
    result.scale_ = scale_ + other.scale_;
    result.negative_ = negative_ != other.negative_;
    return result;
}

std::optional<Decimal> Decimal::dividedBy(const Decimal& divisor, int scale) const {
    if (divisor.isZero()) return std::nullopt;
    // this / divisor = (c1 / c2) * 10^(s2 - s1); with `scale` digits after the point the
    // coefficient is c1 * 10^(scale + s2 - s1) / c2, cut toward zero.
    int64_t shift = static_cast<int64_t>(scale) + divisor.scale_ - scale_;
    Big numerator, denominator;
    mpz_set(numerator.v, coefficient_);
    mpz_set(denominator.v, divisor.coefficient_);
    if (shift >= 0)
        multiplyByPowerOfTen(numerator.v, shift);
    else
        multiplyByPowerOfTen(denominator.v, -shift);
    Decimal result;
    mpz_tdiv_q(result.coefficient_, numerator.v, denominator.v);
    result.scale_ = scale;
    result.negative_ = negative_ != divisor.negative_;
    return result;
}

std::string Decimal::toScientificString() const {
    // mpz_sizeinbase may overstate by one digit; the sign and terminator need two more.
    std::string digits(mpz_sizeinbase(coefficient_, 10) + 2, '\0');
    mpz_get_str(digits.data(), 10, coefficient_);
    digits.resize(std::char_traits<char>::length(digits.c_str()));
    const int64_t length = static_cast<int64_t>(digits.size());
    const int64_t adjusted = length - 1 - scale_;
    std::string out = negative_ ? "-" : "";
    if (scale_ == 0) return out + digits;
    if (scale_ > 0 && adjusted >= -6) {
        if (length > scale_)
            out += digits.substr(0, length - scale_) + "." + digits.substr(length - scale_);
        else
            out += "0." + std::string(scale_ - length, '0') + digits;
        return out;
    }
    out += digits[0];
    if (length > 1) out += "." + digits.substr(1);
    out += "E";
    if (adjusted > 0) out += "+";
    out += std::to_string(adjusted);
    return out;
}

}  // namespace lumora
