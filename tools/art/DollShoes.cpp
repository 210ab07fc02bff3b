/*
 * Paints a matching pair of shoes, one leg after the other, in a style picked from a constant
 * table. Each leg is layered from back to front: an optional boot shaft, the sole, the upper, a
 * decoration and a shine on the toe. Sandals leave that sequence after their straps. Positions
 * come from the doll's shared hip, ankle and foot points, so the shoes follow those when they
 * change.
 */
#include <cmath>

#include "tools/art/Doll.h"
#include "tools/art/DollGeometry.h"

namespace art::doll {
namespace {

struct ShoeStyle {
    Color color;
    Color sole;
    // Measured from the ankle towards the hip, so 0.55 ends a little above the middle of the leg.
    double shaft;  // how far up the leg the shoe reaches, as a fraction of the leg (0: no shaft)
    // Kinds 4 and 6 place their decoration up the leg, so they need a shaft tall enough to carry
    // it.
    int kind;      // 0 plain, 1 laces, 2 straps, 3 bow, 4 star, 5 buckle, 6 spots
};

const ShoeStyle kShoes[7] = {
    {Color::hex(0x5A3A24), Color::hex(0x2E1E14), 0.55, 5},   // riding boots
    {Color::hex(0xFF7EB6), Color::hex(0xFFFFFF), 0.0, 1},    // trainers
    {Color::hex(0xFFD23F), Color::hex(0xE59B1F), 0.45, 6},   // spotty wellies
    {Color::hex(0x53C7E8), Color::hex(0xF2E0C0), 0.0, 2},    // sandals
    {Color::hex(0xE8414F), Color::hex(0xA82131), 0.0, 3},    // ballet flats
    {Color::hex(0xD08B4C), Color::hex(0x7A4A22), 0.38, 4},   // western boots
    {Color::hex(0x8E5BD6), Color::hex(0x4B2C80), 0.16, 1},   // ankle boots
};

}  // namespace

void drawShoes(Painter& p, int k) {
    // Numbers start at 1 and wrap after 7; k must be at least 1 to give a valid index.
    const ShoeStyle& s = kShoes[(k - 1) % 7];
    cairo_t* cr = p.cr();
    const Color line = s.color.shade(0.62);
    struct Leg { Spot hip, ankle, foot; double dir; };
    for (const Leg& leg : {Leg{kLeftHip, kLeftAnkle, kLeftFoot, -1}, Leg{kRightHip, kRightAnkle, kRightFoot, 1}}) {
        // The shoe's centre sits 6 outwards from the foot point, with dir giving the outward side
        // for each leg.
        const double fx = leg.foot.x + leg.dir * 6, fy = leg.foot.y;
        if (s.shaft > 0) {
            const Spot top = lerp(leg.ankle, leg.hip, s.shaft);
            // The shaft runs 6 past the ankle so that the upper can overlap its lower end. The
            // final false gives straight ends instead of rounded ones.
            p.limb(top.x, top.y, leg.ankle.x, leg.ankle.y + 6, kLegWidth + 8, s.color, line, 3, false);
            // A short, darker band, 4 wider than the shaft, forms the rim at the top.
            p.limb(top.x, top.y, top.x, top.y + 8, kLegWidth + 12, s.color.shade(0.85), line, 2, false);
        }
        // Sole, then the upper over it.
        p.shape([&](cairo_t* q) { roundedRect(q, fx - 28, fy + 4, 56, 12, 6); }, s.sole, s.sole.shade(0.7), 2.5);
        if (s.kind == 2) {
            // Sandals: straps over bare toes.
            for (double dy : {-6.0, 4.0})
                p.shape([&](cairo_t* q) { roundedRect(q, fx - 22, fy + dy, 44, 7, 3.5); }, s.color, line, 2);
            p.limb(leg.ankle.x - 14, leg.ankle.y + 6, leg.ankle.x + 14, leg.ankle.y + 6, 6, s.color, line, 2);
            // Skips the closed upper and the toe shine, which would hide the toes.
            continue;
        }
        p.shapeGradient(
            [&](cairo_t* q) {
                // The upper reaches down to fy + 8 while the sole begins at fy + 4, so no gap
                // shows between them.
                cairo_move_to(q, fx - 27, fy + 8);
                cairo_curve_to(q, fx - 30, fy - 14, fx - 16, fy - 22, leg.ankle.x - leg.dir * 16, fy - 20);
                cairo_line_to(q, leg.ankle.x + leg.dir * 16, fy - 20);
                cairo_curve_to(q, fx + leg.dir * 10, fy - 18, fx + 30, fy - 10, fx + 27, fy + 8);
                cairo_close_path(q);
            },
            s.color.shade(1.2), s.color, fy - 22, fy + 8, line);
        switch (s.kind) {
        case 1:
            for (int i = 0; i < 3; ++i)
                p.limb(fx - 8 + leg.dir * 2, fy - 14 + 6 * i, fx + 6 + leg.dir * 2, fy - 14 + 6 * i, 2.5,
                       Color::hex(0xFFFFFF), line, 0);
            break;
        case 3: {
            const double bx = fx + leg.dir * 10, by = fy - 10;
            for (double d : {-1.0, 1.0})
                p.shape([&](cairo_t* q) { ellipse(q, bx + d * 6, by, 6, 4); }, Color::hex(0xFFC1D9), line, 1.5);
            p.shape([&](cairo_t* q) { ellipse(q, bx, by, 3, 3); }, Color::hex(0xFF8FB8), line, 1.5);
            break;
        }
        case 4: {
            // A fifth of the way up the leg is roughly the middle of a shaft that ends at 0.38.
            const Spot at = lerp(leg.ankle, leg.hip, 0.2);
            cairo_new_path(cr);
            starPath(cr, at.x, at.y, 8, 3.5, 5);
            setColor(cr, Color::hex(0xFFE066));
            cairo_fill(cr);
            break;
        }
        case 5:
            p.shape([&](cairo_t* q) { roundedRect(q, leg.ankle.x - 8, fy - 20, 16, 9, 2); }, Color::hex(0xE0C36A),
                    Color::hex(0x8A6A12), 2);
            break;
        case 6:
            for (int i = 0; i < 4; ++i) {
                // The spots sit at 0.08, 0.18, 0.28 and 0.38 of the leg, below the 0.45 where this
                // style's shaft ends. They alternate 6 to either side of its middle line.
                const Spot at = lerp(leg.ankle, leg.hip, 0.08 + 0.1 * i);
                p.shape([&](cairo_t* q) { ellipse(q, at.x + (i % 2 ? -6 : 6), at.y, 4, 4); }, Color::hex(0xFFFFFF),
                        line, 0);
            }
            break;
        default: break;
        }
        // A shine on the toe.
        p.shape([&](cairo_t* q) { ellipse(q, fx + leg.dir * 14, fy - 6, 6, 3); }, Color::hex(0xFFFFFF, 0.5), line, 0);
    }
}

}  // namespace art::doll
