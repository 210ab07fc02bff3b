/*
 * Paints a 300 x 250 picture in three passes, back to front, and hands it to the asset writer as a
 * JPEG. The backdrop must come first because it fills the whole canvas, and the lettering last so
 * that the hill does not cover the button. The passes share the painter and pass nothing else to
 * each other, with positions fixed in canvas pixels.
 */
#include "tools/art/AdvertArt.h"

#include <cairo.h>

namespace {

using art::Color;
using art::Painter;

constexpr int kWidth = 300;
constexpr int kHeight = 250;

void sky(Painter& p) {
    cairo_t* cr = p.cr();
    cairo_pattern_t* night = cairo_pattern_create_linear(0, 0, 0, kHeight);
    cairo_pattern_add_color_stop_rgb(night, 0, 0.13, 0.10, 0.35);
    cairo_pattern_add_color_stop_rgb(night, 0.7, 0.45, 0.25, 0.55);
    cairo_pattern_add_color_stop_rgb(night, 1, 0.95, 0.55, 0.45);
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    cairo_set_source(cr, night);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so this drops only ours and the context keeps the
    // gradient until its source changes.
    cairo_pattern_destroy(night);
    // A scatter of stars, the same every build.
    const double stars[][3] = {{22, 20, 4}, {64, 42, 3}, {118, 14, 3.5}, {170, 36, 3}, {212, 18, 4.5},
                               {262, 44, 3}, {284, 14, 2.5}, {40, 70, 2.5}, {246, 80, 2.5}};
    // The third number scales the whole star: 4 gives 8 and 3.2 for its two sizes.
    for (const auto& s : stars)
        p.shape([&](cairo_t* c) { art::starPath(c, s[0], s[1], s[2] * 2, s[2] * 0.8, 5); },
                Color::hex(0xFFF4B0), Color::hex(0xFFF4B0), 0);
    // The moon.
    p.shape([](cairo_t* c) { art::ellipse(c, 262, 96, 18, 18); }, Color::hex(0xFFF8DC), Color::hex(0xE8D890), 2);
}

void inn(Painter& p) {
    const Color wall = Color::hex(0xF2D3A0);
    const Color roof = Color::hex(0xB8413A);
    const Color line = Color::hex(0x5A2A1E);
    const Color glow = Color::hex(0xFFD75A);
    // A grassy hill.
    p.shape([](cairo_t* c) {
        cairo_move_to(c, 0, 220);
        cairo_curve_to(c, 80, 180, 220, 180, 300, 215);
        cairo_line_to(c, 300, 250);
        cairo_line_to(c, 0, 250);
        cairo_close_path(c);
    }, Color::hex(0x4E9A4A), Color::hex(0x2F6B2E), 2);
    // The house, its roof and chimney.
    p.shape([](cairo_t* c) { cairo_rectangle(c, 96, 130, 108, 70); }, wall, line, 3);
    // Drawn before the roof, which then hides its foot: the right slope passes y 108 at x 178 and
    // y 118 at x 192, both above the chimney's bottom at 122.
    p.shape([](cairo_t* c) { cairo_rectangle(c, 178, 92, 14, 30); }, roof.shade(0.8), line, 2);
    p.shape([](cairo_t* c) {
        cairo_move_to(c, 86, 134);
        cairo_line_to(c, 150, 88);
        cairo_line_to(c, 214, 134);
        cairo_close_path(c);
    }, roof, line, 3);
    // Glowing windows and the door.
    for (double x : {110.0, 170.0})
        p.shape([x](cairo_t* c) { art::roundedRect(c, x, 146, 20, 20, 3); }, glow, line, 2);
    p.shape([](cairo_t* c) { art::roundedRect(c, 140, 160, 20, 40, 8); }, Color::hex(0x8A5230), line, 2);
    // The sign over the door.
    p.shape([](cairo_t* c) { art::starPath(c, 150, 118, 10, 4, 5); }, glow, line, 1.5);
}

void words(Painter& p) {
    p.text("Glimmer Inn", kWidth / 2.0, 62, 38, Color::hex(0xFFE27A), Color::hex(0x4A1E5A), 4);
    // The button.
    p.shapeGradient([](cairo_t* c) { art::roundedRect(c, 196, 206, 96, 34, 14); }, Color::hex(0x7CD35A),
                    Color::hex(0x3E9A2C), 206, 240, Color::hex(0x1F5A16), 2.5);
    // The middle of the button, 196 + 96 / 2 = 244 and 206 + 34 / 2 = 223, so move the two
    // together.
    p.text("Play now!", 244, 223, 17, Color::hex(0xFFFFFF), Color::hex(0x1F5A16), 2);
}

}  // namespace

namespace art {

void writeAdvertArt(AssetWriter& w) {
    w.jpeg("ads/glimmerinn.jpg", kWidth, kHeight, [](Painter& p) {
        sky(p);
        inn(p);
        words(p);
    });
}

}  // namespace art
