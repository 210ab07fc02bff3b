#pragma once
#include <algorithm>
#include <cmath>

namespace rt {

// How loud a playback is and where it sits between the speakers.
struct SoundTransform {
    double volume = 1;  // 0 (silent) to 2 (twice the recorded level)
    double pan = 0;     // -1 (left only) to 1 (right only)

    // The transform as playback applies it: values clamped to their ranges, not-a-number as 0.
    SoundTransform normalized() const {
        auto clamp = [](double v, double lo, double hi) { return std::isnan(v) ? 0.0 : std::clamp(v, lo, hi); };
        return {clamp(volume, 0, 2), clamp(pan, -1, 1)};
    }
    bool operator==(const SoundTransform&) const = default;
};

}  // namespace rt
