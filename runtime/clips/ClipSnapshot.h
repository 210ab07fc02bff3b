#pragma once
#include <memory>

#include "runtime/graphics/Point.h"

namespace rt {

class BitmapData;
class DisplayObject;

// Pictures of clip parts as they look inside their parent.
class ClipSnapshot {
public:
    // Draws `part` with its own position, scale, rotation and current frame in its parent,
    // moved further by `offset`, into `target` (what falls outside is cut off). The part is not
    // moved or re-parented: the shared clip stays exactly as it was.
    static void drawInParent(BitmapData& target, DisplayObject& part, Point offset = {}, bool smoothing = true);
    // The same into a new transparent picture of the given size; null for a size that is not allowed.
    static std::shared_ptr<BitmapData> pictureInParent(DisplayObject& part, int width, int height, Point offset = {},
                                                       bool smoothing = true);
};

}  // namespace rt
