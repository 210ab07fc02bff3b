/*
 * Flattens a doll's items into one bitmap at the first draw and from then on draws only that
 * bitmap through a matrix. Composing also sets the box and the starting position, so transform()
 * has meaning only afterwards.
 */
#include "plugins/DurerArEdovur4/scene/SceneDoll.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "plugins/DurerArEdovur4/DollItem.h"

namespace lumora::dressup {

void SceneDoll::compose() {
    // Set before any early return, so a piece with nothing to show is not composed again at each
    // draw.
    composed_ = true;
    if (itemsInOrder.empty()) return;
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = 0, bottom = 0;
    for (const auto& item : itemsInOrder) {
        left = std::min(left, item->position.x);
        top = std::min(top, item->position.y);
        right = std::max(right, item->position.x + item->cuttingSize.width);
        bottom = std::max(bottom, item->position.y + item->cuttingSize.height);
    }
    // Only the far edges are cut to whole numbers. One item at (10, 20) with a 30.5 by 40 cutting
    // size gives right 40 and bottom 60, so a box of 30 by 40 placed at (10, 20).
    right = std::trunc(right);
    bottom = std::trunc(bottom);
    dem = {left, top, right - left, bottom - top};
    position = {left, top};
    if (!(dem.width >= 1 && dem.height >= 1)) return;  // also catches not-a-number sides
    cached = rt::BitmapData::tryCreate(static_cast<int>(dem.width), static_cast<int>(dem.height), true, 0x00FF0000);
    if (!cached) return;
    // Passing the box corner as origin makes the picture start at the topmost and leftmost item
    // instead of the doll's own zero point.
    for (const auto& item : itemsInOrder) item->draw(cached.get(), true, rt::Point{left, top});
}

rt::Matrix SceneDoll::transform() const {
    rt::Matrix m;
    if (flippedVertically) {
        m.scale(1, -1);
        // Mirroring sends the picture to negative coordinates, and the shift brings it back into
        // its box: at height 40, y 0 goes to 40 and y 40 to 0.
        m.ty = dem.height;
    }
    if (flippedHorizontally) {
        m.scale(-1, 1);
        m.tx = dem.width;
    }
    m.translate(-dem.width / 2, -dem.height / 2);
    m.rotate(rotation * std::numbers::pi / 180);
    m.translate(dem.width / 2, dem.height / 2);
    // Scaling comes before the final shift, so the position itself is not scaled. Unturned, with
    // size 0.5 and position (10, 20), the corner (30, 40) goes to (15, 20) and lands at (25, 40).
    m.scale(size, size);
    m.translate(position.x, position.y);
    return m;
}

void SceneDoll::draw(rt::BitmapData& canvas) {
    if (!composed_) compose();
    if (!cached || !(size > 0) || !std::isfinite(size)) return;
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    canvas.draw(*cached, transform(), 1.0, nullptr, true);
}

}  // namespace lumora::dressup
