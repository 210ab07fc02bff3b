/*
 * Draws three button faces with cairo shapes and hands each to the asset writer as a PNG. The
 * entry point passes a drawing function and a canvas size for each picture, and the two store
 * faces paint a shared tile and disc before their own symbol. Later shapes cover earlier ones, so
 * the order of the calls decides what stays visible.
 */
#include "tools/art/ServiceButtonArt.h"

#include <cairo.h>

namespace art {
namespace {

constexpr int kStoreWidth = 110;
constexpr int kStoreHeight = 100;
constexpr int kLockSide = 64;

// The tile behind a store button's picture and the red disc behind its badge count.
void storeTile(Painter& p, Color top, Color bottom) {
    p.shapeGradient([](cairo_t* c) { roundedRect(c, 4, 4, 90, 80, 18); }, top, bottom, 4, 84, bottom.shade(0.6), 3);
    p.shape([](cairo_t* c) { ellipse(c, 85, 84, 15, 14); }, Color::hex(0xE5322D), Color::hex(0xFFFFFF), 2.5);
}

void giftButton(Painter& p) {
    storeTile(p, Color::hex(0xFFB347), Color::hex(0xE86A17));
    const Color box = Color::hex(0x3FB5E8);
    const Color ribbon = Color::hex(0xFFE45C);
    const Color line = Color::hex(0x1B4F72);
    p.shape([](cairo_t* c) { cairo_rectangle(c, 22, 40, 52, 34); }, box, line, 2.5);
    p.shape([](cairo_t* c) { cairo_rectangle(c, 18, 30, 60, 12); }, box.shade(1.1), line, 2.5);
    p.shape([](cairo_t* c) { cairo_rectangle(c, 43, 30, 10, 44); }, ribbon, line, 1.5);
    // The bow.
    p.shape([](cairo_t* c) { ellipse(c, 39, 24, 9, 6); }, ribbon, line, 1.5);
    // The bow's loops are centred at 39 and 57 with a half-width of 9, so they meet at x = 48, the
    // middle of the ribbon (43 + 10 / 2).
    p.shape([](cairo_t* c) { ellipse(c, 57, 24, 9, 6); }, ribbon, line, 1.5);
}

void trophyButton(Painter& p) {
    storeTile(p, Color::hex(0x9B6BDF), Color::hex(0x5B2C9F));
    const Color gold = Color::hex(0xFFD23F);
    const Color line = Color::hex(0x7A4E00);
    p.shape([](cairo_t* c) { starPath(c, 49, 42, 30, 13, 5); }, gold, line, 2.5);
    p.shape([](cairo_t* c) { roundedRect(c, 36, 68, 26, 8, 3); }, gold.shade(0.9), line, 2);
}

void padlockButton(Painter& p) {
    p.shapeGradient([](cairo_t* c) { ellipse(c, 32, 32, 29, 29); }, Color::hex(0x5AC8FA), Color::hex(0x1E6FD9), 3, 61,
                    Color::hex(0x0E3A75), 2.5);
    const Color metal = Color::hex(0xF2F2F2);
    const Color line = Color::hex(0x30363D);
    // The shackle, then the body over its ends.
    cairo_t* c = p.cr();
    // A leftover current point would be joined to the arc by a straight line, so the path is
    // cleared first.
    cairo_new_path(c);
    // With y pointing down, the negative direction from 0 to pi goes over the top: (42, 27), (32,
    // 17), (22, 27).
    cairo_arc_negative(c, 32, 27, 10, 0, 3.14159265358979);
    cairo_set_line_width(c, 7);
    setColor(c, line);
    // The path is kept for a second, narrower stroke: 4 over 7 leaves a dark edge of 1.5 on each
    // side.
    cairo_stroke_preserve(c);
    cairo_set_line_width(c, 4);
    setColor(c, metal);
    cairo_stroke(c);
    p.shape([](cairo_t* cr) { roundedRect(cr, 17, 27, 30, 22, 5); }, metal, line, 2.5);
    p.shape([](cairo_t* cr) { ellipse(cr, 32, 36, 3.5, 3.5); }, line, line, 0);
    p.shape([](cairo_t* cr) { cairo_rectangle(cr, 30.5, 37, 3, 7); }, line, line, 0);
}

}  // namespace

void writeServiceButtonArt(AssetWriter& w) {
    w.png("lootsieButton.png", kStoreWidth, kStoreHeight, giftButton);
    w.png("sessionMButton.png", kStoreWidth, kStoreHeight, trophyButton);
    w.png("lockScreenButton.png", kLockSide, kLockSide, padlockButton);
}

}  // namespace art
