#pragma once
#include <cstdint>
#include <functional>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/Matrix.h"
#include "runtime/graphics/Rectangle.h"

namespace rt {

class DisplayObject;

// Draws an object through its filters (see DropShadowFilter). The object and everything in it
// is first drawn into a clear picture of the part of the target that matters: the visible area
// and, around it, what a shadow cast into that area comes from, so an object just outside the
// visible area still casts its shadow into it. Each filter then makes a new picture from the one
// before, and the last is blended onto the target at the object's alpha, cut to the visible
// area (the target, and the clip when one is given).
class FilterPainter {
public:
    // Draws the object's own content and its subtree into a picture through a matrix (local
    // coordinates to the picture), at full alpha and without the object's own filters.
    using PaintContent = std::function<void(BitmapData& picture, const Matrix& m)>;

    // The blur of one filter may take this many pixel steps; a blur that would take more is
    // drawn with fewer passes.
    static constexpr int64_t kMaxBlurWork = int64_t{16} << 20;

    // Draws obj (whose transform to the target is m and whose alpha, its ancestors' included,
    // is alpha). Returns false when a picture it needs cannot be made; the caller then draws the
    // object without its filters.
    static bool paint(const DisplayObject& obj, const Matrix& m, double alpha, BitmapData& target,
                      const Rectangle* clip, const PaintContent& content);
};

}  // namespace rt
