#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/graphics/Matrix.h"
#include "runtime/graphics/Rectangle.h"
#include "runtime/text/TextLayout.h"

namespace rt {

class BitmapData;

// Draws laid-out text into a picture: anti-aliased glyphs blended source over in straight
// alpha. A transform of translation and equal scale on both axes renders the glyphs at their
// scaled size directly; any other transform renders the text once at its own size into a
// temporary picture and draws that through the transform with smoothing.
class TextPainter {
public:
    // Which lines are drawn, and how far they are moved up: lines [first, end) with their
    // tops shifted by -shiftY (a scrolled field draws only the lines in its view).
    struct LineRange {
        size_t first = 0;
        size_t end = SIZE_MAX;
        double shiftY = 0;
    };

    // box is the field's rectangle in local coordinates; nothing is drawn outside it or `clip`
    // (target coordinates).
    static void paint(const TextLayout& layout, BitmapData& target, const Matrix& toTarget, double alpha,
                      const Rectangle& box, const Rectangle* clip, const LineRange& lines);
    // Every line, unmoved.
    static void paint(const TextLayout& layout, BitmapData& target, const Matrix& toTarget, double alpha,
                      const Rectangle& box, const Rectangle* clip) {
        paint(layout, target, toTarget, alpha, box, clip, LineRange{});
    }
};

}  // namespace rt
