/*
 * Draws a cartoon horse's head and neck at any position and size, facing right or mirrored to face
 * left. Everything is laid out in the head's own coordinates, and a transform set at the start and
 * undone at the end places it in the picture. Parts go from back to front, so the head hides the
 * ends of the neck, mane and ears, while the forelock and face lie on top of it.
 */
#include <cmath>

#include "tools/art/Scenes.h"

namespace art {

void drawHorseHead(Painter& p, double x, double y, double scale, Color coat, Color mane, bool flip) {
    cairo_t* cr = p.cr();
    const Color line = coat.shade(0.6), maneLine = mane.shade(0.65);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // A negative x scale mirrors the drawing about x, the given position. Cairo scales line widths
    // as well, so a stroke of 3 comes out 1.86 wide at 0.62. The scale must not be 0, since cairo
    // cannot invert such a matrix.
    cairo_scale(cr, flip ? -scale : scale, scale);
    // Neck.
    p.shape(
        [](cairo_t* c) {
            cairo_move_to(c, -38, 50);
            cairo_curve_to(c, -70, 110, -72, 160, -66, 210);
            cairo_line_to(c, 30, 210);
            cairo_curve_to(c, 20, 170, 10, 140, 20, 110);
            cairo_close_path(c);
        },
        coat.shade(0.92), line);
    // Mane down the back of the neck.
    for (int i = 0; i < 6; ++i)
        p.shape([&](cairo_t* c) { ellipse(c, -50 - 4 * i, 30 + 30 * i, 20, 22); }, mane, maneLine);
    // Ears.
    for (double dx : {-16.0, 8.0})
        p.shape(
            [&](cairo_t* c) {
                cairo_move_to(c, dx - 12, 16);
                cairo_curve_to(c, dx - 12, -8, dx - 4, -30, dx + 2, -34);
                cairo_curve_to(c, dx + 10, -24, dx + 14, -2, dx + 12, 16);
                cairo_close_path(c);
            },
            coat, line);
    // Only the front ear, the one at dx = 8, gets a pink lining.
    p.shape(
        [](cairo_t* c) {
            cairo_move_to(c, 3, 10);
            cairo_curve_to(c, 3, -6, 7, -20, 10, -24);
            cairo_curve_to(c, 14, -16, 16, -2, 15, 10);
            cairo_close_path(c);
        },
        Color::hex(0xFFB8C8), line, 0);
    // Head: skull and muzzle in one soft shape.
    p.shape(
        [](cairo_t* c) {
            cairo_move_to(c, -40, 40);
            cairo_curve_to(c, -40, 0, 20, -6, 40, 30);
            cairo_curve_to(c, 60, 60, 100, 80, 104, 112);
            cairo_curve_to(c, 108, 150, 60, 160, 30, 148);
            cairo_curve_to(c, 0, 138, -20, 120, -30, 100);
            cairo_curve_to(c, -40, 80, -42, 60, -40, 40);
            cairo_close_path(c);
        },
        coat, line);
    // Muzzle.
    p.shape([](cairo_t* c) { ellipse(c, 70, 122, 36, 28); }, coat.shade(1.25), line, 2.5);
    // Forelock.
    for (int i = 0; i < 3; ++i)
        p.shape([&](cairo_t* c) { ellipse(c, -6 + 12 * i, 14 + 4 * i, 14, 12); }, mane, maneLine);
    // Eye with a sparkle.
    p.shape([](cairo_t* c) { ellipse(c, 14, 62, 12, 14); }, Color::hex(0x3B2418), Color::hex(0x3B2418), 0);
    p.shape([](cairo_t* c) { ellipse(c, 18, 56, 4.5, 5); }, Color::hex(0xFFFFFF), line, 0);
    p.shape([](cairo_t* c) { ellipse(c, 10, 68, 2, 2); }, Color::hex(0xFFFFFF), line, 0);
    cairo_new_path(cr);
    cairo_move_to(cr, 2, 48);
    cairo_curve_to(cr, 6, 42, 16, 40, 24, 44);
    setColor(cr, line);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Nostril, smile and a rosy cheek.
    p.shape([](cairo_t* c) { ellipse(c, 84, 114, 6, 4); }, line, line, 0);
    cairo_new_path(cr);
    cairo_move_to(cr, 56, 136);
    cairo_curve_to(cr, 66, 146, 82, 146, 92, 136);
    setColor(cr, line);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    p.shape([](cairo_t* c) { ellipse(c, 36, 98, 12, 7); }, Color::hex(0xFF8FA8, 0.45), line, 0);
    // Restores the caller's coordinates, so two heads can be drawn in a row without their
    // transforms adding up.
    cairo_restore(cr);
}

}  // namespace art
