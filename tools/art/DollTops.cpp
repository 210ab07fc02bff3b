/*
 * Paints one of seven tops over the doll's torso and arms. The table row chosen by number sets the
 * colours, the sleeve length and one detail, and the detail is looked up twice: first for a
 * pattern confined to the body's outline, then for parts laid on top. Sleeves come first, then the
 * body, the pattern and the trimmings, each covering the edges of what went before. The pattern's
 * clip has to be lifted before the trimmings, because hoods and collars may extend past the body.
 */
#include <cmath>

#include "tools/art/Doll.h"
#include "tools/art/DollGeometry.h"

namespace art::doll {
namespace {

enum class Sleeves { None, Short, Long };
enum class Detail { Horseshoe, Hood, RidingJacket, Stripes, Collar, Star, Gingham };

struct TopStyle {
    Color color;
    Color accent;
    Sleeves sleeves;
    Detail detail;
};

const TopStyle kTops[7] = {
    {Color::hex(0xFF7EB6), Color::hex(0xFFE066), Sleeves::Short, Detail::Horseshoe},
    {Color::hex(0x9B6CE8), Color::hex(0xF3E9FF), Sleeves::Long, Detail::Hood},
    {Color::hex(0x2F4F9E), Color::hex(0xE8414F), Sleeves::Long, Detail::RidingJacket},
    {Color::hex(0xFFD23F), Color::hex(0xFFFFFF), Sleeves::Long, Detail::Stripes},
    {Color::hex(0x47C27A), Color::hex(0xFFFFFF), Sleeves::Short, Detail::Collar},
    {Color::hex(0xFF9A3C), Color::hex(0xFFF36B), Sleeves::None, Detail::Star},
    {Color::hex(0xE84A5F), Color::hex(0xFFFFFF), Sleeves::Short, Detail::Gingham},
};

// Both body shapes end at this height, and the gradient and pattern loops take their limit from
// it.
constexpr double kHem = 348;

// Sleeveless outline, symmetrical about x = 160, so a point moved on one side needs its partner at
// 320 - x moved too. The scoop is part of the outline, which is why the top using it needs no
// separate neckline patch.
void tankPath(cairo_t* k) {
    cairo_move_to(k, 132, 214);
    cairo_line_to(k, 144, 212);
    cairo_curve_to(k, 148, 236, 172, 236, 176, 212);
    cairo_line_to(k, 188, 214);
    cairo_curve_to(k, 192, 240, 198, 252, 196, 270);
    cairo_curve_to(k, 194, 300, 196, 330, 200, kHem);
    cairo_line_to(k, 120, kHem);
    cairo_curve_to(k, 124, 330, 126, 300, 124, 270);
    cairo_curve_to(k, 122, 252, 128, 240, 132, 214);
    cairo_close_path(k);
}

// Paints skin colour over the finished top instead of cutting a hole, so it has to come after the
// body and anything else lying round the neck. The curve dips from y 200 to 216.5.
void neckline(Painter& p, Color color) {
    // Scoop neck showing a little of the neck's skin.
    p.shape(
        [](cairo_t* k) {
            cairo_move_to(k, 142, 200);
            cairo_curve_to(k, 146, 222, 174, 222, 178, 200);
            cairo_close_path(k);
        },
        kSkin, color.shade(0.7), 2.5);
}

}  // namespace

void drawTop(Painter& p, int k) {
    // The number is counted from 1 and wraps, so 1 and 8 are the same top; it must not be below 1.
    const TopStyle& t = kTops[(k - 1) % 7];
    cairo_t* cr = p.cr();
    const Color line = t.color.shade(0.68);
    // Sleeves first, so the body of the top overlaps their seams.
    if (t.sleeves != Sleeves::None) {
        // Fractions of the way from shoulder to wrist: a long sleeve reaches the wrist and a short
        // one stops at 0.36.
        const double len = t.sleeves == Sleeves::Long ? 1.0 : 0.36;
        for (auto [sh, wr] : {std::pair{kLeftShoulder, kLeftWrist}, std::pair{kRightShoulder, kRightWrist}}) {
            const Spot end = lerp(sh, wr, len);
            // A rounded shoulder, then a sleeve with a straight hem.
            const Spot mid = lerp(sh, wr, len * 0.5);
            p.limb(sh.x, sh.y + 2, mid.x, mid.y, kArmWidth + 9, t.color, line);
            // Starting 4 higher than the first piece ends makes the two overlap, and the straight
            // end here forms the hem.
            p.limb(mid.x, mid.y - 4, end.x, end.y, kArmWidth + 9, t.color, line, 3, false);
            if (t.sleeves == Sleeves::Long || t.detail == Detail::Collar) {
                // The cuff takes the last 0.07 of the sleeve, so 0.93 to 1 on a long one and 0.29
                // to 0.36 on the short one with a collar. It is 2 wider than the sleeve in order
                // to cover its edges.
                const Spot cuff = lerp(sh, wr, len - 0.07);
                p.limb(cuff.x, cuff.y, end.x, end.y, kArmWidth + 11, t.accent, line, 2, false);
            }
        }
    }
    // One lambda supplies both the painted body and the clip, so the pattern always ends exactly
    // at the body's shape.
    auto body = [&](cairo_t* c) {
        if (t.sleeves == Sleeves::None) tankPath(c);
        else torsoPath(c, kHem, 6);
    };
    p.shapeGradient(body, t.color.shade(1.12), t.color.shade(0.92), 200, kHem, line);

    // Patterns, clipped to the shape of the top.
    cairo_save(cr);
    cairo_new_path(cr);
    body(cr);
    cairo_clip(cr);
    switch (t.detail) {
    case Detail::Stripes:
        // Stripes start at 226, 252, 278, 304 and 330. They cross the whole picture and rely on
        // the clip to trim them to the body, so the sleeves stay plain.
        for (double y = 226; y < kHem; y += 26) {
            setColor(cr, t.accent.withAlpha(0.9));
            cairo_rectangle(cr, 0, y, p.width(), 11);
            cairo_fill(cr);
        }
        break;
    case Detail::Gingham:
        // The see-through bars make the check by overlapping: one layer covers 45 percent, and
        // where two cross the cover is 1 - 0.55 * 0.55, about 70 percent.
        for (double v = 100; v < 230; v += 16) {
            setColor(cr, t.accent.withAlpha(0.45));
            cairo_rectangle(cr, v, 190, 8, 200);
            cairo_fill(cr);
        }
        for (double y = 196; y < kHem + 10; y += 16) {
            setColor(cr, t.accent.withAlpha(0.45));
            cairo_rectangle(cr, 90, y, 140, 8);
            cairo_fill(cr);
        }
        break;
    default: break;
    }
    cairo_restore(cr);

    switch (t.detail) {
    case Detail::Horseshoe: {
        neckline(p, t.color);
        // A lucky horseshoe on the chest.
        cairo_new_path(cr);
        // The negative direction takes the long way round, from 0.15 pi over the top to 0.85 pi,
        // which leaves the opening at the bottom. An ordinary arc with these angles would draw
        // only the piece across the gap.
        cairo_arc_negative(cr, kChest.x, kChest.y + 10, 18, M_PI * 0.15, M_PI * 0.85);
        setColor(cr, t.accent.shade(0.6));
        cairo_set_line_width(cr, 13);
        cairo_stroke_preserve(cr);
        setColor(cr, t.accent);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        for (int i = 0; i < 5; ++i) {
            // The nail holes run from 1.25 pi to 1.75 pi on the shoe's own radius of 18. The
            // middle one, at 1.5 pi, lands straight above the centre, at kChest.y - 8.
            const double a = M_PI * (0.25 + 0.125 * i) + M_PI;
            p.shape([&](cairo_t* c) {
                ellipse(c, kChest.x + 18 * std::cos(a) * -1, kChest.y + 10 - 18 * std::sin(a) * -1, 1.6, 1.6);
            }, t.accent.shade(0.5), line, 0);
        }
        break;
    }
    case Detail::Hood:
        // The hood lies round the neck; a pouch pocket and drawstrings.
        p.shape(
            [](cairo_t* c) {
                cairo_move_to(c, 126, 214);
                cairo_curve_to(c, 130, 186, 190, 186, 194, 214);
                cairo_curve_to(c, 180, 238, 140, 238, 126, 214);
                cairo_close_path(c);
            },
            t.color.shade(0.85), line);
        // Has to follow the hood, which would otherwise cover the skin at the throat.
        neckline(p, t.color);
        p.shape([](cairo_t* c) { roundedRect(c, 130, 292, 60, 34, 12); }, t.color.shade(0.9), line, 2.5);
        p.limb(150, 220, 148, 252, 3, t.accent, t.accent, 0);
        p.limb(170, 220, 172, 252, 3, t.accent, t.accent, 0);
        break;
    case Detail::RidingJacket:
        // Red lapels, shiny buttons and a white stock at the throat.
        for (double dir : {-1.0, 1.0})
            p.shape(
                [&](cairo_t* c) {
                    cairo_move_to(c, kChest.x + dir * 16, 200);
                    cairo_line_to(c, kChest.x + dir * 34, 222);
                    cairo_line_to(c, kChest.x + dir * 22, 238);
                    // Both lapels meet at this point on the centre line. The white stock is
                    // painted afterwards, over their inner edges, and ends 20 higher, at 262.
                    cairo_line_to(c, kChest.x, 282);
                    cairo_close_path(c);
                },
                t.accent, t.accent.shade(0.7), 2.5);
        p.shape(
            [](cairo_t* c) {
                cairo_move_to(c, 146, 200);
                cairo_line_to(c, 174, 200);
                cairo_line_to(c, 160, 262);
                cairo_close_path(c);
            },
            Color::hex(0xFFFFFF), Color::hex(0xC9C9D9), 2);
        for (int i = 0; i < 3; ++i)
            p.shape([&](cairo_t* c) { ellipse(c, kChest.x, 292 + 18 * i, 5, 5); }, Color::hex(0xFFD54F),
                    Color::hex(0xC99A1E), 2);
        break;
    case Detail::Stripes: neckline(p, t.color); break;
    case Detail::Collar:
        for (double dir : {-1.0, 1.0})
            p.shape(
                [&](cairo_t* c) {
                    cairo_move_to(c, kChest.x, 214);
                    cairo_line_to(c, kChest.x + dir * 20, 198);
                    cairo_line_to(c, kChest.x + dir * 28, 222);
                    cairo_close_path(c);
                },
                t.accent, t.color.shade(0.6), 2.5);
        for (int i = 0; i < 2; ++i)
            p.shape([&](cairo_t* c) { ellipse(c, kChest.x, 232 + 16 * i, 3.5, 3.5); }, t.accent,
                    t.color.shade(0.6), 1.5);
        break;
    case Detail::Star:
        cairo_new_path(cr);
        // The inner radius is 0.45 of the outer, 11.7 against 26; a smaller share would make the
        // points thinner.
        starPath(cr, kChest.x, kChest.y + 14, 26, 26 * 0.45, 5);
        setColor(cr, t.accent);
        cairo_fill_preserve(cr);
        setColor(cr, t.color.shade(0.65));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        break;
    case Detail::Gingham:
        neckline(p, t.color);
        for (int i = 0; i < 4; ++i)
            p.shape([&](cairo_t* c) { ellipse(c, kChest.x, 236 + 24 * i, 3.5, 3.5); }, Color::hex(0xFFFFFF),
                    line, 1.5);
        break;
    }
}

}  // namespace art::doll
