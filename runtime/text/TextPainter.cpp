/*
 * Paints laid-out lines into a bitmap, pixel by pixel on the direct route or through a temporary
 * bitmap on the other. paint picks the route from the matrix and cuts the clip to the target,
 * drawGlyphs turns pen positions into pixels, and Canvas::blend applies clip and alpha to each
 * one. On the temporary route the canvas runs at full strength with the whole bitmap as its clip,
 * because the caller's alpha and clip are applied once, when that bitmap is drawn into the target.
 */
#include "runtime/text/TextPainter.h"

#include <algorithm>
#include <cmath>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/PixelBlend.h"

namespace rt {

namespace {
struct Canvas {
    BitmapData& target;
    uint32_t* pixels;
    int stride;
    bool transparent;
    // The rectangle must lie inside the bitmap, since blend has no other bounds check before it
    // indexes pixels.
    int cx0, cy0, cx1, cy1;  // clip in whole pixels, [x0, x1)
    // Overall alpha in 256ths, so 0.5 is 128 and 256 leaves the coverage at full strength.
    uint32_t m256;

    void blend(int x, int y, uint32_t rgb, uint32_t coverage) {
        if (x < cx0 || x >= cx1 || y < cy0 || y >= cy1 || coverage == 0) return;
        uint32_t sa = pixel::scaleAlpha(coverage, m256);
        uint32_t& d = pixels[static_cast<size_t>(y) * stride + x];
        d = transparent ? pixel::overTransparent(d, rgb, sa) : pixel::overOpaque(d, rgb, sa);
    }
};

void drawGlyphs(const TextLayout& layout, Canvas& canvas, double scale, double tx, double ty,
                const TextPainter::LineRange& range) {
    const auto& lines = layout.lines();
    const size_t end = std::min(range.end, lines.size());
    for (size_t li = range.first; li < end; ++li) {
        const LaidLine& line = lines[li];
        // shiftY is in field coordinates, so it comes off before scaling: baseline 30, shift 20,
        // scale 2 and ty 5 give 25.
        double baseline = (line.baseline() - range.shiftY) * scale + ty;
        for (const auto& g : line.glyphs) {
            const GlyphStyle& style = layout.styleOf(g);
            if (!style.font) continue;
            const double size = style.size * scale;
            const double penX = g.x * scale + tx;
            const uint32_t rgb = g.color & 0xFFFFFF;
            // Blanks skip the glyph lookup but still reach the underline below, which keeps a line
            // under several words unbroken.
            if (g.cp != U' ' && g.cp != U'\t' && g.cp != 0xA0) {
                const GlyphImage& img = style.font.face->glyph(g.cp, size, style.font.synthBold, style.font.synthItalic);
                const int ox = static_cast<int>(std::lround(penX)) + img.left;
                // Glyphs land on whole pixels, and top counts upwards from the baseline: a
                // baseline of 20.4 and a top of 9 put the first row at 11.
                const int oy = static_cast<int>(std::lround(baseline)) - img.top;
                for (int r = 0; r < img.height; ++r)
                    for (int c = 0; c < img.width; ++c)
                        canvas.blend(ox + c, oy + r, rgb, img.coverage[static_cast<size_t>(r) * img.width + c]);
            }
            if (style.underline) {
                // Thickness and distance grow with the scaled size: size 12 gives one row 1 pixel
                // below the baseline, size 48 gives three rows starting 4 below.
                const int thick = std::max(1, static_cast<int>(std::lround(size / 16)));
                const int uy = static_cast<int>(std::lround(baseline + std::max(1.0, size / 12)));
                const int x0 = static_cast<int>(std::lround(penX));
                // Both ends are rounded from pen positions, not from a rounded width, so a glyph
                // whose pen starts where this one's advance ends continues the underline with no
                // gap or doubled pixel.
                const int x1 = static_cast<int>(std::lround(penX + g.advance * scale));
                for (int y = uy; y < uy + thick; ++y)
                    for (int x = x0; x < x1; ++x) canvas.blend(x, y, rgb, 255);
            }
        }
    }
}

Rectangle clipFor(const BitmapData& target, const Rectangle& boxInTarget, const Rectangle* clip) {
    Rectangle r = boxInTarget.intersection({0, 0, double(target.width()), double(target.height())});
    if (clip) r = r.intersection(*clip);
    return r;
}
}  // namespace

void TextPainter::paint(const TextLayout& layout, BitmapData& target, const Matrix& m, double alpha,
                        const Rectangle& box, const Rectangle* clip, const LineRange& lines) {
    // Written as !(alpha > 0) so that a NaN alpha is turned away too.
    if (target.disposed() || !(alpha > 0) || box.isEmpty()) return;
    const bool axisAligned = m.b == 0 && m.c == 0;
    const bool uniform = axisAligned && m.a > 0 && std::abs(m.a - m.d) < 1e-9;
    if (uniform) {
        Rectangle r = clipFor(target, m.transformRect(box), clip);
        if (r.isEmpty()) return;
        // Each edge goes through ceil(v - 0.5), which keeps a pixel when its centre is inside:
        // edges 2.5 and 5.5 give columns 2 to 4. Two boxes sharing an edge therefore never both
        // paint the same column.
        Canvas canvas{target,
                      target.data(),
                      target.stride(),
                      target.transparent(),
                      static_cast<int>(std::ceil(r.x - 0.5)),
                      static_cast<int>(std::ceil(r.y - 0.5)),
                      static_cast<int>(std::ceil(r.right() - 0.5)),
                      static_cast<int>(std::ceil(r.bottom() - 0.5)),
                      static_cast<uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 256))};
        drawGlyphs(layout, canvas, m.a, m.tx, m.ty, lines);
        return;
    }
    // Rotated, skewed, mirrored or unevenly scaled: draw at the larger scale, then transform.
    Rectangle r = clipFor(target, m.transformRect(box), clip);
    if (r.isEmpty()) return;
    double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    double s = std::clamp(std::max(sx, sy), 0.05, 16.0);
    // Keep the temporary picture within the allowed picture size, trading sharpness for it.
    const double bw = std::max(1.0, box.right()), bh = std::max(1.0, box.bottom());
    // The temporary bitmap starts at the local origin, so its size follows the box's right and
    // bottom edges, not its width and height. These limits come after the clamp and may push s
    // below 0.05.
    s = std::min({s, BitmapData::kMaxSide / bw, BitmapData::kMaxSide / bh,
                  std::sqrt(double(BitmapData::kMaxPixels) / (bw * bh))});
    double wd = std::floor(bw * s), hd = std::floor(bh * s);
    if (!(wd >= 1 && hd >= 1) || !BitmapData::validSize(int64_t(wd), int64_t(hd))) return;
    int w = static_cast<int>(wd), h = static_cast<int>(hd);
    auto temp = BitmapData::tryCreate(w, h, true, 0x00000000);
    if (!temp) return;
    Canvas canvas{*temp, temp->data(), temp->stride(), true, 0, 0, w, h, 256};
    drawGlyphs(layout, canvas, s, 0, 0, lines);
    // Maps a temporary pixel back to local coordinates first, then through m; the other order
    // would scale the translation as well.
    Matrix back = Matrix::scaling(1 / s, 1 / s);
    back.concat(m);
    target.draw(*temp, back, alpha, &r, true);
}

}  // namespace rt
