/*
 * Paints only the features of a face, on a transparent layer meant to lie over the doll's head. A
 * table holds one row of choices per face, and the drawing code reads that row to decide on
 * colours, mouth shape and extras. Everything is placed relative to the head's centre, so the
 * features follow it if it moves. Cheeks go down first, then freckles, brows, eyes and mouth.
 */
#include <cmath>

#include "tools/art/Doll.h"
#include "tools/art/DollGeometry.h"

namespace art::doll {
namespace {

enum class Mouth { Smile, Grin, Open, Tongue, Oh, Cat, Toothy };

struct FaceStyle {
    Color iris;
    Mouth mouth;
    bool lashes;
    bool freckles;
    bool wink;
    Color blush;
};

// Row 0 is face 1. The three flags are lashes, freckles and wink, in that order; swapping two of
// them still compiles. Only face 4 winks.
const FaceStyle kFaces[7] = {
    {Color::hex(0x4A3224), Mouth::Oh, false, false, false, Color::hex(0xFFA1A1)},
    {Color::hex(0x2E7DD1), Mouth::Grin, false, true, false, Color::hex(0xFF9C8A)},
    {Color::hex(0x3FA34D), Mouth::Open, true, false, false, Color::hex(0xFF8FB8)},
    {Color::hex(0x8E5BD6), Mouth::Tongue, true, false, true, Color::hex(0xFF9DBA)},
    {Color::hex(0x7B4A2A), Mouth::Smile, true, false, false, Color::hex(0xFF8FA8)},
    {Color::hex(0x1FA3A8), Mouth::Cat, true, true, false, Color::hex(0xFF94B0)},
    {Color::hex(0xB7772B), Mouth::Toothy, true, false, false, Color::hex(0xFF8C9E)},
};

const Color kInk = Color::hex(0x4A2C2A);

void eye(Painter& p, double cx, double cy, const FaceStyle& f, bool closed, double dir) {
    cairo_t* cr = p.cr();
    // A closed eye is a single arc and skips the lashes. Cairo's y axis points down, so angles
    // from 1.1 to 1.9 pi trace the top of the circle and the lid arches upwards.
    if (closed) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy + 2, 11, M_PI * 1.1, M_PI * 1.9);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        return;
    }
    p.shape([&](cairo_t* c) { ellipse(c, cx, cy, 13, 16); }, Color::hex(0xFFFFFF), kInk, 2.5);
    // `dir` is -1 for the eye on the left and 1 for the right, moving iris and pupil 1.5 outwards.
    // The highlights below add the same offset for both eyes, so the light seems to come from one
    // side.
    p.shape([&](cairo_t* c) { ellipse(c, cx + dir * 1.5, cy + 2, 9.5, 12); }, f.iris, f.iris.shade(0.6), 1.5);
    p.shape([&](cairo_t* c) { ellipse(c, cx + dir * 1.5, cy + 3, 5, 6.5); }, kInk, kInk, 0);
    p.shape([&](cairo_t* c) { ellipse(c, cx + dir * 1.5 + 3.5, cy - 3, 3.5, 4); }, Color::hex(0xFFFFFF), kInk, 0);
    p.shape([&](cairo_t* c) { ellipse(c, cx + dir * 1.5 - 3, cy + 7, 1.8, 1.8); }, Color::hex(0xFFFFFF), kInk, 0);
    if (f.lashes) {
        cairo_new_path(cr);
        for (int i = 0; i < 3; ++i) {
            const double a = M_PI * (1.25 + 0.12 * i);
            // cos(3 pi - a) equals -cos(a), so the right eye's lashes start at the mirror image of
            // the left's. For i = 0 the angle is 1.25 pi, giving x 9.2 either side of the eye's
            // centre and y 11.3 above it.
            const double ox = dir > 0 ? cx + 13 * std::cos(M_PI * 2 - a + M_PI) : cx + 13 * std::cos(a);
            const double oy = cy + 16 * std::sin(a);
            cairo_move_to(cr, ox, oy);
            cairo_line_to(cr, ox - dir * 5, oy - 4);
        }
        setColor(cr, kInk);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

void mouth(Painter& p, double cx, double cy, Mouth m) {
    cairo_t* cr = p.cr();
    const Color lip = Color::hex(0xC8465A), inside = Color::hex(0x8C2438), tongue = Color::hex(0xFF7E97);
    auto smileLine = [&](double w, double depth) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - w, cy);
        // The curve reaches only three quarters of `depth`: a depth of 12 puts the lowest point 9
        // below cy.
        cairo_curve_to(cr, cx - w / 2, cy + depth, cx + w / 2, cy + depth, cx + w, cy);
        setColor(cr, lip);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    };
    auto openSmile = [&](double w, double depth) {
        p.shape(
            [&](cairo_t* c) {
                // The upper edge sags slightly, to cy + 1 in the middle, and the lower one reaches
                // 0.75 x (depth + 2) - 2 below cy. A depth of 20 gives 14.5, which leaves room for
                // the grin's tongue, ending at 13.
                cairo_move_to(c, cx - w, cy - 2);
                cairo_curve_to(c, cx - w / 2, cy + 2, cx + w / 2, cy + 2, cx + w, cy - 2);
                cairo_curve_to(c, cx + w * 0.7, cy + depth, cx - w * 0.7, cy + depth, cx - w, cy - 2);
                cairo_close_path(c);
            },
            inside, lip, 2.5);
    };
    switch (m) {
    case Mouth::Smile: smileLine(14, 12); break;
    case Mouth::Grin:
        openSmile(17, 20);
        p.shape([&](cairo_t* c) { ellipse(c, cx, cy + 9, 7, 4); }, tongue, tongue, 0);
        break;
    case Mouth::Open:
        openSmile(13, 18);
        break;
    case Mouth::Tongue:
        smileLine(15, 11);
        // Comes after the smile line, so the tongue covers it and seems to hang out over the lip.
        p.shape(
            [&](cairo_t* c) {
                cairo_move_to(c, cx - 2, cy + 7);
                cairo_curve_to(c, cx - 3, cy + 20, cx + 13, cy + 20, cx + 11, cy + 6);
                cairo_close_path(c);
            },
            tongue, lip, 2);
        break;
    case Mouth::Oh: p.shape([&](cairo_t* c) { ellipse(c, cx, cy + 4, 7, 9); }, inside, lip, 2.5); break;
    case Mouth::Cat:
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 13, cy);
        // Two small arcs that meet at the middle, 1 below cy.
        cairo_curve_to(cr, cx - 10, cy + 8, cx - 2, cy + 8, cx, cy + 1);
        cairo_curve_to(cr, cx + 2, cy + 8, cx + 10, cy + 8, cx + 13, cy);
        setColor(cr, lip);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        break;
    case Mouth::Toothy:
        openSmile(16, 19);
        p.shape([&](cairo_t* c) { roundedRect(c, cx - 10, cy - 1, 20, 6, 2); }, Color::hex(0xFFFFFF), lip, 0);
        break;
    }
}

}  // namespace

void drawFace(Painter& p, int k) {
    // k must be at least 1, since 0 would give index -1; values above 7 wrap round, so 8 is face
    // 1.
    const FaceStyle& f = kFaces[(k - 1) % 7];
    cairo_t* cr = p.cr();
    const double cx = kHeadCenter.x, cy = kHeadCenter.y;
    // Cheeks.
    for (double dir : {-1.0, 1.0})
        p.shape([&](cairo_t* c) { ellipse(c, cx + dir * 40, cy + 30, 12, 7); }, f.blush.withAlpha(0.55), f.blush, 0);
    if (f.freckles) {
        for (double dir : {-1.0, 1.0})
            for (int i = 0; i < 3; ++i)
                p.shape([&](cairo_t* c) { ellipse(c, cx + dir * (34 + 6 * i), cy + 24 + (i % 2) * 5, 1.8, 1.8); },
                        Color::hex(0xC07850), kInk, 0);
    }
    // Brows.
    for (double dir : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // Multiplying the x offsets by `dir` mirrors one brow into the other, from 16 to 38 either
        // side of the centre.
        cairo_move_to(cr, cx + dir * 16, cy - 20);
        cairo_curve_to(cr, cx + dir * 22, cy - 26, cx + dir * 32, cy - 27, cx + dir * 38, cy - 21);
        setColor(cr, kInk.withAlpha(0.85));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    }
    // The left eye is passed false and so stays open; a wink closes the right one only.
    eye(p, cx - 26, cy + 2, f, false, -1);
    eye(p, cx + 26, cy + 2, f, f.wink, 1);
    mouth(p, cx, cy + 40, f.mouth);
}

}  // namespace art::doll
