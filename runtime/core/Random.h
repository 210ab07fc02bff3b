#pragma once
#include <cstdint>
#include <random>
#include <vector>

namespace rt {

// A source of random reals in [0, 1). Injected wherever the system draws a random number.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

class DefaultRandom final : public RandomSource {
public:
    DefaultRandom();
    explicit DefaultRandom(uint64_t seed) : engine_(seed) {}
    double next() override;

private:
    std::mt19937_64 engine_;
};

// Returns the given values in turn, over and over; for tests.
class SequenceRandom final : public RandomSource {
public:
    explicit SequenceRandom(std::vector<double> values) : values_(std::move(values)) {}
    double next() override;

private:
    std::vector<double> values_;
    size_t index_ = 0;
};

}  // namespace rt
