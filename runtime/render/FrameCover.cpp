/*
 * Walks a display tree in search of one opaque bitmap whose placed area contains the whole frame,
 * and stops at the first it finds. coveredByOpaquePicture starts at the root with alpha 1,
 * coveredWithin combines transforms and alphas on the way down, and covers judges a single bitmap.
 * The renderer paints through the same placed(), so the test and the drawing agree on where a
 * picture lands.
 */
#include "runtime/render/FrameCover.h"

#include <cmath>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/render/FrameBlend.h"

namespace rt {
namespace {

bool isPlain(const Matrix& m) { return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1; }

bool covers(const Bitmap& bitmap, const Matrix& m, double alpha, int width, int height) {
    const auto& data = bitmap.bitmapData();
    // A wrong true would leave pixels of the previous frame showing, while a false only costs a
    // fill, so doubtful cases answer false.
    if (!data || data->disposed() || data->transparent() || FrameBlend::alphaFactor(alpha) < 255) return false;
    const Matrix at = FrameCover::placed(bitmap, m);
    if (at.b != 0 || at.c != 0 || !at.isInvertible()) return false;
    // Every painting path fills exactly the frame pixels whose centres the picture's area holds;
    // an area reaching every frame edge holds them all.
    const Rectangle area = at.transformRect({0, 0, double(data->width()), double(data->height())});
    // A 100 x 50 picture scaled by 2 at (-10, 0) spans x from -10 to 190, so it covers a 190 x 100
    // frame but not one 191 wide.
    return std::isfinite(area.x) && std::isfinite(area.y) && area.x <= 0 && area.y <= 0 &&
           area.x + area.width >= width && area.y + area.height >= height;
}

bool coveredWithin(const DisplayObject& obj, const Matrix& m, double alpha, int width, int height) {
    // A filtered object is painted apart and then composited with its filters.
    if (!obj.filters().empty()) return false;
    if (auto* bitmap = dynamic_cast<const Bitmap*>(&obj); bitmap && covers(*bitmap, m, alpha, width, height))
        return true;
    auto* container = dynamic_cast<const DisplayObjectContainer*>(&obj);
    if (!container) return false;
    for (const auto& child : container->children()) {
        if (!child || !child->visible()) continue;
        const double a = alpha * child->alpha();
        if (a > 0 && coveredWithin(*child, child->transformMatrix() * m, a, width, height)) return true;
    }
    return false;
}

}  // namespace

Matrix FrameCover::placed(const Bitmap& bitmap, const Matrix& m) {
    Matrix out = m;
    // With "auto", an unscaled picture at tx 10.4 moves to 10, while one scaled by 2 stays at
    // 10.4.
    if (bitmap.pixelSnapping() == "always" || (bitmap.pixelSnapping() == "auto" && isPlain(m))) {
        out.tx = std::round(m.tx);
        out.ty = std::round(m.ty);
    }
    return out;
}

bool FrameCover::coveredByOpaquePicture(const DisplayObject& root, const Matrix& toFrame, int width, int height) {
    return coveredWithin(root, toFrame, 1.0, width, height);
}

}  // namespace rt
