/*
 * Paints one of seven hairstyles by building up the hair, cutting an opening for the face and
 * decorating the result. The style number picks a row of a constant table, and three steps share
 * only that row and the painter. Their order matters: the cut erases hair that is already there,
 * so it has to follow the hair mass and precede the bows, bands and shine. Coordinates have y
 * growing downwards; some are fixed and others hang off the head's centre, so moving the head
 * constant would shift only part of a style.
 */
#include <cmath>

#include "tools/art/Doll.h"
#include "tools/art/DollGeometry.h"

namespace art::doll {
namespace {

enum class Style { Ponytail, Pigtails, Long, Bob, Curly, Braid, Bun };

struct HairStyle {
    Style style;
    Color color;
    Color accent;   // bow, scrunchie or ribbon
    // Must be at least 1, because faceWindow divides the fringe's width by it.
    int scallops;   // locks of the fringe
    double fringeY; // where the fringe ends over the forehead
};

// Row 0 belongs to style number 1, so reordering the rows changes which hair each number gives.
const HairStyle kHair[7] = {
    {Style::Ponytail, Color::hex(0xF6D26B), Color::hex(0xFF5C9A), 4, 92},
    {Style::Pigtails, Color::hex(0x8A5530), Color::hex(0x4FC3F7), 5, 96},
    {Style::Long, Color::hex(0x3A2E3F), Color::hex(0xFFD54F), 3, 90},
    {Style::Bob, Color::hex(0xE9823A), Color::hex(0x7CD67C), 6, 98},
    {Style::Curly, Color::hex(0x9C3B27), Color::hex(0xFFB3D1), 5, 94},
    {Style::Braid, Color::hex(0xF59AC6), Color::hex(0xA77BEA), 4, 93},
    {Style::Bun, Color::hex(0xB36B3C), Color::hex(0xE53965), 4, 90},
};

constexpr double cx = kHeadCenter.x, cy = kHeadCenter.y;

// Both loops start and end at (x, y), and dir mirrors the second one. The knot is painted last to
// cover the point where they meet. All offsets scale with s, but the outline stays 2.5 wide.
void bow(Painter& p, double x, double y, double s, Color c) {
    const Color line = c.shade(0.7);
    for (double dir : {-1.0, 1.0})
        p.shape(
            [&](cairo_t* k) {
                cairo_move_to(k, x, y);
                cairo_curve_to(k, x + dir * 14 * s, y - 14 * s, x + dir * 22 * s, y - 8 * s, x + dir * 20 * s, y);
                cairo_curve_to(k, x + dir * 22 * s, y + 8 * s, x + dir * 14 * s, y + 14 * s, x, y);
                cairo_close_path(k);
            },
            c, line, 2.5);
    p.shape([&](cairo_t* k) { ellipse(k, x, y, 5 * s, 6 * s); }, c.shade(1.2), line, 2.5);
}

// The hair behind and around the head, before the face window is cut out.
void mass(Painter& p, const HairStyle& h) {
    const Color c = h.color, line = h.color.shade(0.65);
    switch (h.style) {
    case Style::Ponytail:
        // The tail goes down before the cap at the end of this function, so the cap overlaps its
        // root. The same holds for the back hair of the other styles.
        p.shape(
            [](cairo_t* k) {
                cairo_move_to(k, 222, 84);
                cairo_curve_to(k, 280, 90, 282, 170, 256, 228);
                cairo_curve_to(k, 250, 240, 236, 238, 240, 222);
                cairo_curve_to(k, 256, 170, 244, 120, 214, 104);
                cairo_close_path(k);
            },
            c, line);
        break;
    case Style::Pigtails:
        for (double dir : {-1.0, 1.0})
            p.shape(
                [&](cairo_t* k) {
                    // Multiplying each sideways offset by dir turns one outline into a mirrored
                    // pair about the head's centre line.
                    const double x = cx + dir * 78;
                    cairo_move_to(k, x - dir * 6, 120);
                    cairo_curve_to(k, x + dir * 40, 130, x + dir * 40, 210, x + dir * 14, 236);
                    cairo_curve_to(k, x + dir * 4, 246, x - dir * 14, 230, x - dir * 6, 212);
                    cairo_curve_to(k, x + dir * 6, 180, x - dir * 6, 150, x - dir * 14, 136);
                    cairo_close_path(k);
                },
                c, line);
        break;
    case Style::Long:
        p.shape(
            [](cairo_t* k) {
                cairo_move_to(k, 90, 110);
                cairo_curve_to(k, 80, 200, 92, 260, 100, 300);
                cairo_curve_to(k, 112, 292, 126, 296, 134, 286);
                cairo_line_to(k, 134, 180);
                cairo_line_to(k, 186, 180);
                cairo_line_to(k, 186, 286);
                cairo_curve_to(k, 194, 296, 208, 292, 220, 300);
                cairo_curve_to(k, 228, 260, 240, 200, 230, 110);
                cairo_close_path(k);
            },
            c, line);
        break;
    case Style::Bob:
        p.shape(
            [](cairo_t* k) {
                cairo_move_to(k, 86, 112);
                cairo_curve_to(k, 78, 150, 80, 178, 96, 190);
                cairo_curve_to(k, 112, 196, 124, 190, 130, 184);
                cairo_line_to(k, 190, 184);
                cairo_curve_to(k, 196, 190, 208, 196, 224, 190);
                cairo_curve_to(k, 240, 178, 242, 150, 234, 112);
                cairo_close_path(k);
            },
            c, line);
        break;
    case Style::Curly:
        for (int i = 0; i < 14; ++i) {
            // The angle runs from 0.3 pi at i = 0, lower right, over the top to -1.3 pi at i = 13,
            // lower left. That leaves a gap of 0.4 pi under the chin. Neighbours are about 22
            // degrees apart, close enough for circles of radius 24 to overlap into one mass.
            const double a = M_PI * (0.8 - 1.6 * i / 13.0) - M_PI / 2;
            const double x = cx + 76 * std::cos(a), y = cy + 4 + 80 * std::sin(a);
            p.shape([&](cairo_t* k) { ellipse(k, x, y, 24, 24); }, c, line);
        }
        for (double dir : {-1.0, 1.0})
            for (int i = 0; i < 3; ++i)
                p.shape([&](cairo_t* k) { ellipse(k, cx + dir * (78 - 4 * i), 170 + 28 * i, 20, 18); }, c, line);
        break;
    case Style::Braid:
        for (int i = 0; i < 7; ++i) {
            // The links drift left and narrow as they descend, from (102, 150) with half-width 17
            // to (84, 294) with half-width 11. The bow in accessories sits one more step down, at
            // (84, 318), so change the two together.
            const double x = 102 - 3 * i, y = 150 + 24 * i;
            p.shape([&](cairo_t* k) { ellipse(k, x, y, 17 - i, 15); }, c, line);
        }
        break;
    case Style::Bun:
        p.shape([](cairo_t* k) { ellipse(k, cx, 42, 34, 28); }, c, line);
        break;
    }
    // The cap of hair over the crown.
    p.shape([](cairo_t* k) { ellipse(k, cx, cy - 6, 80, 72); }, c, line);
}

// Cuts the face out of the hair below a scalloped fringe line and outlines the fringe ends.
void faceWindow(Painter& p, const HairStyle& h) {
    cairo_t* k = p.cr();
    // The fringe spans 180 units, so 4 scallops are 45 wide each and 6 are 30.
    const double x0 = 70, x1 = 250, w = (x1 - x0) / h.scallops;
    // Kept as a lambda because the same line first bounds the cut and is then stroked; two
    // separate copies could drift apart.
    auto fringeLine = [&](cairo_t* c) {
        cairo_move_to(c, x0, h.fringeY + 30);
        cairo_line_to(c, x0 + 14, h.fringeY);
        for (int i = 0; i < h.scallops; ++i) {
            const double a = x0 + i * w, b = a + w;
            // Both control points lie 22 above the ends, which lifts the middle of the arc by
            // three quarters of that, 16.5. With fringeY at 92 the opening peaks at 75.5, and the
            // tips of the locks hang down to 92 between the arcs.
            cairo_curve_to(c, a + w * 0.3, h.fringeY - 22, b - w * 0.3, h.fringeY - 22, b, h.fringeY);
        }
        cairo_line_to(c, x1 - 14 + 14, h.fringeY + 30);
    };
    auto window = [](cairo_t* c) { ellipse(c, cx, cy + 10, 60, 64); };
    cairo_save(k);
    cairo_new_path(k);
    fringeLine(k);
    // Closing the line far below the head makes everything under the fringe the clip region. The
    // erase then removes only the part of the ellipse below the fringe and leaves the locks above
    // it.
    cairo_line_to(k, x1, 400);
    cairo_line_to(k, x0, 400);
    cairo_close_path(k);
    cairo_clip(k);
    p.erase(window);
    // Drops the fringe clip; otherwise the next clip would only narrow it further.
    cairo_restore(k);
    // The fringe's lower edge, drawn only inside the face window.
    cairo_save(k);
    cairo_new_path(k);
    window(k);
    cairo_clip(k);
    cairo_new_path(k);
    fringeLine(k);
    setColor(k, h.color.shade(0.65));
    cairo_set_line_width(k, 3);
    cairo_stroke(k);
    cairo_restore(k);
}

void accessories(Painter& p, const HairStyle& h) {
    const Color c = h.color;
    cairo_t* k = p.cr();
    // A soft shine on the crown.
    cairo_new_path(k);
    // Cairo's angles turn clockwise on screen here, with pi at the left and 1.5 pi at the top, so
    // this arc lies on the upper left. A current point left from earlier would be joined to the
    // arc by a line, hence the new path first.
    cairo_arc(k, cx - 10, cy - 10, 58, M_PI * 1.15, M_PI * 1.45);
    setColor(k, c.shade(1.35).withAlpha(0.8));
    cairo_set_line_width(k, 7);
    cairo_stroke(k);
    switch (h.style) {
    case Style::Ponytail:
        p.shape([](cairo_t* q) { ellipse(q, 226, 96, 10, 14); }, h.accent, h.accent.shade(0.7));
        break;
    case Style::Pigtails:
        bow(p, cx - 80, 128, 1, h.accent);
        bow(p, cx + 80, 128, 1, h.accent);
        break;
    case Style::Long: {
        // A headband.
        cairo_new_path(k);
        cairo_arc(k, cx, cy - 2, 72, M_PI * 1.12, M_PI * 1.88);
        setColor(k, h.accent.shade(0.75));
        cairo_set_line_width(k, 12);
        // Keeping the path lets the narrower stroke run along the same arc, leaving a dark border
        // 2 wide on either side.
        cairo_stroke_preserve(k);
        setColor(k, h.accent);
        cairo_set_line_width(k, 8);
        cairo_stroke(k);
        break;
    }
    case Style::Bob: {
        // A hair clip shaped like a little star.
        cairo_new_path(k);
        starPath(k, 206, 80, 13, 6, 5);
        setColor(k, h.accent);
        cairo_fill_preserve(k);
        setColor(k, h.accent.shade(0.6));
        cairo_set_line_width(k, 2.5);
        cairo_stroke(k);
        break;
    }
    case Style::Curly:
        bow(p, cx + 52, 62, 1.1, h.accent);
        break;
    case Style::Braid:
        bow(p, 84, 318, 0.9, h.accent);
        break;
    case Style::Bun:
        // The band covers y 60 to 70, across the foot of the bun, whose ellipse ends at 42 + 28 =
        // 70.
        p.shape([](cairo_t* q) { roundedRect(q, cx - 30, 60, 60, 10, 5); }, h.accent, h.accent.shade(0.7));
        break;
    }
}

}  // namespace

void drawHair(Painter& p, int k) {
    // Style numbers start at 1 and wrap, so 8 gives the same hair as 1. k must not be below 1,
    // since the remainder would then be a negative index for k = 0.
    const HairStyle& h = kHair[(k - 1) % 7];
    mass(p, h);
    faceWindow(p, h);
    accessories(p, h);
}

}  // namespace art::doll
