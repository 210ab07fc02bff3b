#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// An exact decimal number: a signed integer coefficient (of any length, held by GMP) and a
// scale, the number of digits after the point (negative for trailing zeros kept as an
// exponent): 1.50 is 150 with scale 2, 1e3 is 1 with scale -3. Numerals are bounded in length
// and exponent so that no input can ask for a billion digits.
class Decimal {
public:
    static constexpr size_t kMaxNumeralLength = 4096;
    static constexpr int64_t kMaxExponent = 100000;

    Decimal();  // 0 with scale 0
    ~Decimal();
    Decimal(const Decimal& other);
    Decimal& operator=(const Decimal& other);

    // A numeral: optional sign, digits with at most one point (at least one digit), optional
    // "e"/"E", sign and digits. No white space. None for anything else or past the bounds.
    static std::optional<Decimal> parse(std::string_view text);

    int64_t scale() const { return scale_; }

    // Exact; the scale of a sum or difference is the larger scale, of a product the sum.
    Decimal plus(const Decimal& other) const;
    Decimal minus(const Decimal& other) const;
    Decimal times(const Decimal& other) const;
    // The quotient cut toward zero to exactly `digits` digits after the point; none for a zero
    // divisor or a result past the bounds.
    std::optional<Decimal> dividedBy(const Decimal& other, int64_t digits) const;

    // The scientific-string form: the integer for scale 0; plain notation for a positive scale
    // with an adjusted exponent of -6 or more; else d.dddE+n / d.dddE-n.
    std::string toScientificString() const;

private:
    struct Integer;
    Decimal(std::unique_ptr<Integer> coefficient, int64_t scale);
    // This number's coefficient written at a larger scale.
    std::unique_ptr<Integer> coefficientAt(int64_t scale) const;
    std::unique_ptr<Integer> coefficient_;
    int64_t scale_ = 0;
};

}  // namespace lumora
