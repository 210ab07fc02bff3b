/*
 * Does decimal arithmetic on a GMP integer paired with a scale, the value being coefficient x
 * 10^-scale. Text enters through parse, which bounds its size; the operations bring coefficients
 * to a common scale or shift them by powers of ten, and toScientificString turns the pair back
 * into text. Results are new objects, so operands stay unchanged.
 */
#include "engine/values/decimal/Decimal.h"

#include <gmp.h>

#include <cctype>
#include <cstdlib>

namespace lumora {

// Owns one GMP value: each constructor initialises it and the destructor clears it once.
// Assignment is deleted because a plain copy of mpz_t would share the digits and clear them twice.
struct Decimal::Integer {
    Integer() { mpz_init(value); }
    Integer(const Integer& other) { mpz_init_set(value, other.value); }
    ~Integer() { mpz_clear(value); }
    Integer& operator=(const Integer&) = delete;
    mpz_t value;
};

namespace {

// Multiplies in place; a power of zero or less leaves the value alone, so callers must handle a
// negative shift themselves.
void multiplyByPowerOfTen(mpz_t value, int64_t power) {
    if (power <= 0) return;
    mpz_t factor;
    mpz_init(factor);
    mpz_ui_pow_ui(factor, 10, static_cast<unsigned long>(power));
    mpz_mul(value, value, factor);
    mpz_clear(factor);
}

}  // namespace

// mpz_init sets the value to 0, so nothing more is needed here.
Decimal::Decimal() : coefficient_(std::make_unique<Integer>()) {}
Decimal::~Decimal() = default;
Decimal::Decimal(const Decimal& other)
    : coefficient_(std::make_unique<Integer>(*other.coefficient_)), scale_(other.scale_) {}
// Overwrites the digits in the Integer already owned. Declaring the copy operations suppresses the
// implicit moves, so no Decimal is left with a null coefficient_.
Decimal& Decimal::operator=(const Decimal& other) {
    if (this != &other) {
        mpz_set(coefficient_->value, other.coefficient_->value);
        scale_ = other.scale_;
    }
    return *this;
}
Decimal::Decimal(std::unique_ptr<Integer> coefficient, int64_t scale)
    : coefficient_(std::move(coefficient)), scale_(scale) {}

// Collects the digits without the point and counts those after it, then subtracts the exponent:
// "-12.50e1" gives digits 1250, two fraction digits and exponent 1, so -1250 with scale 1, which
// is -125.0.
std::optional<Decimal> Decimal::parse(std::string_view text) {
    if (text.empty() || text.size() > kMaxNumeralLength) return std::nullopt;
    size_t i = 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    std::string digits;
    int64_t fractionDigits = 0;
    bool point = false;
    // Stops at the first other character, which must start an exponent or the final length check
    // refuses the text.
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            if (point) return std::nullopt;
            point = true;
        } else {
            digits += text[i];
            if (point) ++fractionDigits;
        }
    }
    if (digits.empty()) return std::nullopt;
    int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        size_t start = i;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            exponent = exponent * 10 + (text[i] - '0');
            // Testing after each digit keeps the next multiplication by ten far from overflow.
            if (exponent > kMaxExponent) return std::nullopt;  // "1e999999999" stops here
        }
        // An exponent mark needs at least one digit, so "1e" and "1e+" are refused.
        if (i == start) return std::nullopt;
        if (negativeExponent) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;
    auto coefficient = std::make_unique<Integer>();
    mpz_set_str(coefficient->value, digits.c_str(), 10);
    if (negative) mpz_neg(coefficient->value, coefficient->value);
    return Decimal(std::move(coefficient), fractionDigits - exponent);
}

// The requested scale must not be below scale_, or the coefficient would come back unscaled; plus
// and minus pass the larger of the two scales.
std::unique_ptr<Decimal::Integer> Decimal::coefficientAt(int64_t scale) const {
    auto result = std::make_unique<Integer>(*coefficient_);
    multiplyByPowerOfTen(result->value, scale - scale_);
    return result;
}

// Aligns both coefficients first: 1.5 + 0.25 becomes 150 + 25 = 175 at scale 2, which is 1.75.
Decimal Decimal::plus(const Decimal& other) const {
    int64_t scale = std::max(scale_, other.scale_);
    auto result = coefficientAt(scale);
    mpz_add(result->value, result->value, other.coefficientAt(scale)->value);
    return Decimal(std::move(result), scale);
}

Decimal Decimal::minus(const Decimal& other) const {
    int64_t scale = std::max(scale_, other.scale_);
    auto result = coefficientAt(scale);
    mpz_sub(result->value, result->value, other.coefficientAt(scale)->value);
    return Decimal(std::move(result), scale);
}

Decimal Decimal::times(const Decimal& other) const {
    auto result = std::make_unique<Integer>();
    mpz_mul(result->value, coefficient_->value, other.coefficient_->value);
    return Decimal(std::move(result), scale_ + other.scale_);
}

std::optional<Decimal> Decimal::dividedBy(const Decimal& other, int64_t digits) const {
    if (mpz_sgn(other.coefficient_->value) == 0) return std::nullopt;
    // q = trunc(a / b x 10^digits) = trunc(ca x 10^(digits + sb - sa) / cb)
    int64_t shift = digits + other.scale_ - scale_;
    // Checked before any power is built, so no factor exceeds 10^400000.
    if (shift > 4 * kMaxExponent || shift < -4 * kMaxExponent) return std::nullopt;
    Integer numerator(*coefficient_), denominator(*other.coefficient_);
    if (shift >= 0)
        multiplyByPowerOfTen(numerator.value, shift);
    else
        multiplyByPowerOfTen(denominator.value, -shift);
    auto result = std::make_unique<Integer>();
    // The tdiv form drops the remainder toward zero, so -7 / 2 gives -3 where a floor would give
    // -4.
    mpz_tdiv_q(result->value, numerator.value, denominator.value);
    return Decimal(std::move(result), digits);
}

std::string Decimal::toScientificString() const {
    bool negative = mpz_sgn(coefficient_->value) < 0;
    char* raw = mpz_get_str(nullptr, 10, coefficient_->value);
    // Skips the minus sign so that the lengths below count digits alone.
    std::string digits = raw + (negative ? 1 : 0);
    void (*release)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &release);
    // GMP allocated this text, so its own release function must free it, with the size including
    // the terminator.
    release(raw, std::char_traits<char>::length(raw) + 1);

    int64_t length = static_cast<int64_t>(digits.size());
    // The power of ten of the first digit: 12345 with scale 2 is 123.45, and 5 - 1 - 2 = 2.
    int64_t adjusted = length - 1 - scale_;
    std::string out = negative ? "-" : "";
    if (scale_ == 0) return out + digits;
    // 1 with scale 6 has adjusted exponent -6 and prints as "0.000001"; with scale 7 it prints as
    // "1E-7".
    if (scale_ > 0 && adjusted >= -6) {
        // Zeros fill the gap after the point: 5 with scale 3 gives "0.005".
        if (length <= scale_) return out + "0." + std::string(static_cast<size_t>(scale_ - length), '0') + digits;
        size_t point = static_cast<size_t>(length - scale_);
        return out + digits.substr(0, point) + "." + digits.substr(point);
    }
    out += digits.substr(0, 1);
    if (length > 1) out += "." + digits.substr(1);
    // A negative exponent brings its own minus sign from to_string, so just the plus is added: 1
    // with scale -3 gives "1E+3".
    return out + "E" + (adjusted > 0 ? "+" : "") + std::to_string(adjusted);
}

}  // namespace lumora
