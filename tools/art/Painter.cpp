/*
 * Wraps a cairo image surface and its context, and supplies the paths, fills, outlines and centred
 * text that the drawings are built from. Path helpers only add to the current path; the painter's
 * methods start a fresh path, call the caller's path function and then paint it. Drawing state
 * such as colour and line width lives in the one shared context, so methods that change caps or
 * the operator save and restore it. The finished pixels are then written as PNG, or copied into a
 * bitmap and encoded as JPEG.
 */
#include "tools/art/Painter.h"

#include <cmath>
#include <fstream>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"

namespace art {

void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corners overlap, so it is limited: 40 on
    // a 200 x 60 box becomes 30.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, cairo would draw a line from the current point to the first arc.
    cairo_new_sub_path(cr);
    // The four quarter arcs run clockwise from the top right corner; cairo joins them with the
    // straight sides.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Scales a unit circle to the two radii. Neither may be zero, since cairo rejects a scale that
    // cannot be inverted and the context stays in error.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore but the scale does not, so a later stroke has an even width
    // all round.
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * points; ++i) {
        // Even steps use the outer radius and odd ones the inner, starting straight up at -pi / 2.
        // Five points make ten corners 36 degrees apart.
        const double r = i % 2 ? inner : outer, a = -M_PI / 2 + i * M_PI / points;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// The surface starts fully transparent, and members are initialised in declaration order, so
// surface_ exists before the context is made from it.
Painter::Painter(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    // Round joins and caps are the default for every stroke; open lines drawn directly on cr()
    // rely on them for soft ends.
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Painter::~Painter() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// The stroke is centred on the path's edge, so half of lineWidth lies outside the shape. Open
// paths are closed for the fill but not for the outline.
void Painter::shape(const std::function<void(cairo_t*)>& path, Color fill, Color line, double lineWidth) {
    cairo_new_path(cr_);
    path(cr_);
    setColor(cr_, fill);
    cairo_fill_preserve(cr_);
    if (lineWidth > 0) {
        setColor(cr_, line);
        cairo_set_line_width(cr_, lineWidth);
        cairo_stroke(cr_);
    }
    // With no outline the preserved path would still be there, so it is cleared for code that
    // draws on cr() next.
    cairo_new_path(cr_);
}

void Painter::shapeGradient(const std::function<void(cairo_t*)>& path, Color top, Color bottom, double y0,
                            double y1, Color line, double lineWidth) {
    cairo_new_path(cr_);
    path(cr_);
    // Above y0 and below y1 the end colours simply continue, because cairo pads linear gradients
    // by default. Both are in the current user space, so they follow any translation or scale.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, g);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(g);
    if (lineWidth > 0) {
        setColor(cr_, line);
        cairo_set_line_width(cr_, lineWidth);
        cairo_stroke(cr_);
    }
    cairo_new_path(cr_);
}

void Painter::limb(double x0, double y0, double x1, double y1, double width, Color fill, Color line,
                   double outline, bool roundEnds) {
    cairo_save(cr_);
    cairo_set_line_cap(cr_, roundEnds ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_new_path(cr_);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    if (outline > 0) {
        setColor(cr_, line);
        // The wide stroke goes first and the fill covers its middle: width 20 with outline 3
        // paints 26, then 20, and leaves 3 on each side. With flat ends both strokes stop at the
        // same place, so no outline crosses the hem.
        cairo_set_line_width(cr_, width + 2 * outline);
        cairo_stroke_preserve(cr_);
    }
    setColor(cr_, fill);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void Painter::text(const std::string& s, double cx, double cy, double size, Color fill, Color line,
                   double lineWidth, const char* font, bool bold) {
    cairo_select_font_face(cr_, font, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    cairo_new_path(cr_);
    // Centres the inked box rather than the baseline, so the bearings are taken off too. Labels
    // with different ascenders or descenders can therefore get different baselines at the same cy.
    cairo_move_to(cr_, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr_, s.c_str());
    if (lineWidth > 0) {
        setColor(cr_, line);
        cairo_set_line_width(cr_, lineWidth);
        // The fill comes second and hides the inner half of this stroke, so a width of 10 shows
        // about 5 pixels around the letters.
        cairo_stroke_preserve(cr_);
    }
    setColor(cr_, fill);
    cairo_fill(cr_);
}

void Painter::erase(const std::function<void(cairo_t*)>& path) {
    cairo_save(cr_);
    // CLEAR makes the covered pixels transparent whatever the source colour; the restore below
    // brings back normal painting.
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr_);
    path(cr_);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

bool Painter::savePng(const std::string& path, std::string& error) const {
    cairo_surface_flush(surface_);
    const cairo_status_t st = cairo_surface_write_to_png(surface_, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        error = path + ": " + cairo_status_to_string(st);
        return false;
    }
    return true;
}

bool Painter::saveJpeg(const std::string& path, int quality, std::string& error) const {
    cairo_surface_flush(surface_);
    auto picture = rt::BitmapData::create(width_, height_, false, 0xFF000000);
    const unsigned char* src = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    uint32_t* dst = picture->data();
    for (int y = 0; y < height_; ++y) {
        // The stride is in bytes and is the surface's own, so rows are found by it, while the
        // target is packed at width_ pixels per row.
        const auto* row = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * stride);
        // Cairo's pixels are premultiplied, so forcing the alpha to full gives the look of the
        // picture over black: half-transparent white, 0x80808080, becomes 0xFF808080.
        for (int x = 0; x < width_; ++x) dst[static_cast<size_t>(y) * width_ + x] = row[x] | 0xFF000000u;
    }
    picture->markChanged();
    const std::vector<uint8_t> bytes = rt::encodeJpeg(*picture, quality);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // An empty result counts as a failed encoding; the stream's state covers a file that could not
    // be opened or written.
    if (bytes.empty() || !out) {
        error = path + ": could not write the JPEG file";
        return false;
    }
    return true;
}

void pillButton(Painter& p, Color colour, const std::string& label, double textSize, const char* font) {
    const double w = p.width(), h = p.height();
    const Color white = Color::hex(0xFFFFFF);
    p.shape([&](cairo_t* k) { roundedRect(k, 5, 8, w - 8, h - 10, 30); }, Color::hex(0x000000, 0.25), colour, 0);
    p.shapeGradient([&](cairo_t* k) { roundedRect(k, 3, 3, w - 8, h - 12, 30); }, colour.shade(1.35),
                    colour.shade(0.9), 3, h - 9, colour.shade(0.55), 4);
    p.shape([&](cairo_t* k) { roundedRect(k, 18, 8, w - 38, 20, 10); }, white.withAlpha(0.28), colour, 0);
    // The offsets centre the label on the pill, not on the picture with its shadow: at 240 x 76
    // the pill spans 3 to 235 by 3 to 67, with its centre at (119, 35).
    p.text(label, w / 2 - 1, h / 2 - 3, textSize, white, colour.shade(0.45), 4, font);
}

}  // namespace art
