/*
 * Draws two round faces, a cloud of smoke and a close button, and hands each to the writer as a
 * PNG. Both faces go through one routine that paints skin, cheeks and eyes and then strokes a
 * mouth path supplied by the caller, so the moods differ in their colours, their mouth and the
 * tear. The drawings work in fixed pixel coordinates that match the sizes given at the end, and
 * the two must change together.
 */
#include "tools/art/OverlayArt.h"

#include <cmath>

namespace art {
namespace {

// Side of the square face pictures; the face's centre is derived from it, but its radius of 48 is
// not.
constexpr int kFace = 110;

// A round face with cheeks and eyes; `mouth` draws the rest.
void drawFace(Painter& p, Color skin, Color line, const std::function<void(cairo_t*)>& mouth) {
    // With c = 55, the radius of 48 and half the 4-pixel outline reach from 5 to 105, which leaves
    // room for the offset shadow.
    const double c = kFace / 2.0;
    cairo_t* cr = p.cr();
    // A soft shadow, then the face with a light from the top left.
    p.shape([&](cairo_t* k) { ellipse(k, c + 2, c + 4, 48, 48); }, Color::hex(0x000000, 0.25), line, 0);
    // The inner circle of the gradient sits up and to the left of the face's centre, which moves
    // the bright spot off the middle.
    cairo_pattern_t* light = cairo_pattern_create_radial(c - 16, c - 18, 6, c, c, 52);
    cairo_pattern_add_color_stop_rgb(light, 0, skin.shade(1.5).r, skin.shade(1.5).g, skin.shade(1.5).b);
    cairo_pattern_add_color_stop_rgb(light, 1, skin.r, skin.g, skin.b);
    cairo_new_path(cr);
    ellipse(cr, c, c, 48, 48);
    cairo_set_source(cr, light);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source pattern, so ours can be dropped here.
    cairo_pattern_destroy(light);
    setColor(cr, line);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Cheeks and eyes with a glint.
    for (double side : {-1.0, 1.0}) {
        p.shape([&](cairo_t* k) { ellipse(k, c + side * 27, c + 12, 9, 6); }, Color::hex(0xFF7FA0, 0.55), line, 0);
        p.shape([&](cairo_t* k) { ellipse(k, c + side * 17, c - 10, 7, 10); }, Color::hex(0x3A2418), line, 0);
        p.shape([&](cairo_t* k) { ellipse(k, c + side * 17 - 2, c - 14, 2.5, 3); }, Color::hex(0xFFFFFF), line, 0);
    }
    cairo_new_path(cr);
    // The callback should only add to the path; colour, width and stroke are applied here, so both
    // mouths get the same line.
    mouth(cr);
    setColor(cr, Color::hex(0x3A2418));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void drawHappy(Painter& p) {
    const double c = kFace / 2.0;
    // With y pointing down, angles from 0 to pi pass through the bottom of the circle, so this arc
    // is a smile; its lowest point is at y = 59 + 22 = 81.
    drawFace(p, Color::hex(0xFFD23F), Color::hex(0xC98A10), [c](cairo_t* k) { cairo_arc(k, c, c + 4, 22, 0.2, M_PI - 0.2); });
}

void drawSad(Painter& p) {
    const double c = kFace / 2.0;
    // Running backwards from -0.35 takes the arc over the top of a circle centred below the mouth,
    // which gives a frown that peaks at y = 89 - 18 = 71.
    drawFace(p, Color::hex(0x9CC7F2), Color::hex(0x4C7CB0),
             [c](cairo_t* k) { cairo_arc_negative(k, c, c + 34, 18, -0.35, -M_PI + 0.35); });
    // A tear under the left eye.
    p.shape(
        [c](cairo_t* k) {
            // The two curves mirror each other about x = c - 20: their control points lie 6 and 7
            // pixels to either side.
            cairo_move_to(k, c - 20, c - 1);
            cairo_curve_to(k, c - 14, c + 8, c - 13, c + 14, c - 20, c + 15);
            cairo_curve_to(k, c - 27, c + 14, c - 26, c + 8, c - 20, c - 1);
            cairo_close_path(k);
        },
        Color::hex(0x4FA8FF), Color::hex(0xFFFFFF), 1.5);
}

// Overlapping puffs of white that fade at their edges, lighter towards the middle.
void drawSmoke(Painter& p) {
    cairo_t* cr = p.cr();
    const double puffs[][3] = {{70, 66, 52}, {130, 50, 58}, {196, 58, 54}, {246, 70, 44}, {110, 86, 46}, {180, 88, 44}};
    for (const auto& puff : puffs) {
        // Each puff's gradient ends at its own radius with zero alpha, so no rim shows. Where
        // puffs overlap the alphas build up: two centres of 0.34 would give 1 - 0.66 * 0.66, about
        // 0.56.
        cairo_pattern_t* soft = cairo_pattern_create_radial(puff[0], puff[1], 0, puff[0], puff[1], puff[2]);
        cairo_pattern_add_color_stop_rgba(soft, 0, 1, 1, 1, 0.34);
        cairo_pattern_add_color_stop_rgba(soft, 0.6, 0.94, 0.96, 1, 0.2);
        cairo_pattern_add_color_stop_rgba(soft, 1, 0.9, 0.93, 1, 0);
        cairo_new_path(cr);
        ellipse(cr, puff[0], puff[1], puff[2], puff[2]);
        cairo_set_source(cr, soft);
        cairo_fill(cr);
        cairo_pattern_destroy(soft);
    }
}

void drawCloseButton(Painter& p) {
    const double c = 24;
    p.shape([c](cairo_t* k) { ellipse(k, c + 1, c + 2, 20, 20); }, Color::hex(0x000000, 0.3), Color::hex(0), 0);
    // Radius 20 plus half the outline is 21.75, which just fits the 48-pixel picture around its
    // centre at 24.
    p.shape([c](cairo_t* k) { ellipse(k, c, c, 20, 20); }, Color::hex(0xE0433A), Color::hex(0xFFFFFF), 3.5);
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, c - 8, c - 8);
    cairo_line_to(cr, c + 8, c + 8);
    // A second move_to starts a separate stroke, so the two arms of the cross are not joined by a
    // line.
    cairo_move_to(cr, c + 8, c - 8);
    cairo_line_to(cr, c - 8, c + 8);
    setColor(cr, Color::hex(0xFFFFFF));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

}  // namespace

void writeOverlayArt(AssetWriter& w) {
    w.png("smallHappy.png", kFace, kFace, drawHappy);
    w.png("smallSad.png", kFace, kFace, drawSad);
    w.png("smallSmoke.png", 300, 120, drawSmoke);
    w.png("closeButton.png", 48, 48, drawCloseButton);
}

}  // namespace art
