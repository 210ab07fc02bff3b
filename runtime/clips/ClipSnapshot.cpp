/*
 * Draws a part through a copy of its own matrix, shifted by an offset, so the part itself is never
 * changed; the second method does this on a new picture.
 */
#include "runtime/clips/ClipSnapshot.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/render/Renderer.h"

namespace rt {

void ClipSnapshot::drawInParent(BitmapData& target, DisplayObject& part, Point offset, bool smoothing) {
    Matrix m = part.transformMatrix();
    m.translate(offset.x, offset.y);
    drawDisplayObject(target, part, m, nullptr, smoothing);
}

std::shared_ptr<BitmapData> ClipSnapshot::pictureInParent(DisplayObject& part, int width, int height, Point offset,
                                                          bool smoothing) {
    auto picture = BitmapData::tryCreate(width, height, true, 0x00000000);
    // A refused size leaves the picture null; drawing is skipped and the null goes to the caller.
    if (picture) drawInParent(*picture, part, offset, smoothing);
    return picture;
}

}  // namespace rt
