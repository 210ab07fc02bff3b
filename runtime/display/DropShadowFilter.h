#pragma once
#include <cstdint>

namespace rt {

// A shadow of an object's rendered alpha, drawn by the renderer together with the object.
//
// The shadow is the object's alpha (outer) or its inverse (inner), moved by `distance` along
// `angle` (degrees, clockwise on screen from the positive x axis, so 45 points down and
// right) and rounded to whole pixels, softened by `quality` passes of a box blur, multiplied by
// `strength` and painted in `color` at `alpha`:
//   - outer: the object is drawn over its shadow; with knockout only the shadow outside the
//     object is left, with hideObject only the shadow;
//   - inner: the shadow is kept inside the object and drawn over it; with knockout or
//     hideObject only that inside shadow is left.
// Each blur pass averages every pixel with its neighbours, first along the row, then along the
// column, over 2 * floor(blur / 2) + 1 pixels (a blur below 2 leaves that direction sharp);
// pixels beyond the object count as clear. Distances and blurs are pixels of the target,
// scaled with the object.
struct DropShadowFilter {
    static constexpr int kMaxQuality = 15;
    static constexpr double kMaxBlur = 255;
    static constexpr double kMaxStrength = 255;

    double distance = 0;
    double angle = 45;
    uint32_t color = 0x000000;
    double alpha = 1;
    double blurX = 5;
    double blurY = 5;
    double strength = 2;
    int quality = 3;
    bool inner = false;
    bool knockout = false;
    bool hideObject = false;

    bool operator==(const DropShadowFilter&) const = default;

    // The same filter with every value in its range: quality 0..kMaxQuality passes, blurs
    // 0..kMaxBlur, strength 0..kMaxStrength, alpha 0..1, the colour's low 24 bits. A distance or
    // angle that is not a finite number counts as 0, and so does a blur, strength or alpha that
    // is not a number.
    DropShadowFilter held() const;
};

}  // namespace rt
