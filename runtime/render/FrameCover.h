#pragma once
#include "runtime/graphics/Matrix.h"

namespace rt {

class Bitmap;
class DisplayObject;

// Whether a frame's pixels are all painted over by one opaque picture (a screen's full-size
// background), so that filling the frame with the stage colour first would be wasted work.
class FrameCover {
public:
    // Where the renderer places a picture drawn through m: "always" snaps to whole pixels, "auto"
    // snaps when the picture is neither scaled nor rotated.
    static Matrix placed(const Bitmap& bitmap, const Matrix& m);

    // True when some visible picture of root's tree, drawn through its transforms from `toFrame`
    // at full alpha without filters, is opaque, neither rotated nor skewed, and covers every
    // pixel of a width x height frame.
    static bool coveredByOpaquePicture(const DisplayObject& root, const Matrix& toFrame, int width, int height);
};

}  // namespace rt
