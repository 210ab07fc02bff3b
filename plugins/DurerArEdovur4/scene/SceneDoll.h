#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/Matrix.h"
#include "runtime/graphics/Point.h"
#include "runtime/graphics/Rectangle.h"

namespace lumora::dressup {

class DollItem;

// One doll placed on a scene: the worn items of a main doll display at the moment it was added,
// composed into one picture at its first draw and then drawn moved, turned, sized and flipped.
struct SceneDoll {
    // Lowest first; the main doll display's own item objects.
    std::vector<std::shared_ptr<DollItem>> itemsInOrder;
    rt::Point position;
    int32_t rotation = 0;  // degrees, clockwise on the screen; never brought back into 0..359
    double size = 1;
    bool flippedHorizontally = false;
    bool flippedVertically = false;
    // Made at the first draw and kept; none when the piece has nothing to show.
    std::shared_ptr<rt::BitmapData> cached;
    rt::Rectangle dem;

    // Draws the piece onto the canvas, blended with smoothing. A piece without a picture, or
    // whose size is not a positive number, draws nothing.
    void draw(rt::BitmapData& canvas);
    // Flips, then a turn about the box centre, then the size (toward the top-left corner), then
    // the position.
    rt::Matrix transform() const;
    bool composed() const { return composed_; }

private:
    void compose();
    bool composed_ = false;
};

}  // namespace lumora::dressup
