#pragma once
#include <cstdint>

namespace art {

// A drawing colour with straight alpha, each channel 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    static constexpr Color hex(uint32_t rgb, double alpha = 1) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
    }
    // The same hue darkened (f < 1) or lightened towards white (f > 1).
    constexpr Color shade(double f) const {
        if (f <= 1) return {r * f, g * f, b * f, a};
        const double t = f - 1;
        return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
    }
    constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

}  // namespace art
