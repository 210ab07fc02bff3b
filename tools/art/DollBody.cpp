/*
 * Paints the bare doll that the clothes are laid over, from back to front: limbs, torso, neck,
 * underwear, ears and head. Each later part hides the joints and outlines of the ones before it,
 * so the order of the calls is part of the drawing. The positions come mostly from the shared
 * geometry constants, while the neck and underwear use fixed layer pixels and must be moved by
 * hand if those constants change.
 */
#include <cmath>

#include "tools/art/Doll.h"
#include "tools/art/DollGeometry.h"

namespace art::doll {

// t is not clamped: 0 gives a, 1 gives b, and a larger value runs on past b, which the hands rely
// on.
Spot lerp(Spot a, Spot b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// The torso from the shoulders down to hemY; flare widens the hem for loose clothes.
void torsoPath(cairo_t* cr, double hemY, double flare) {
    // Adds to the current path without starting a new one. The hem runs from 120 - flare to 200 +
    // flare, so a flare of 4 gives 116 to 204. Keep hemY at 348 or more: below that, hemY - 20
    // rises above the waist at 328 and the sides bend back upwards.
    const double cx = kChest.x;
    cairo_move_to(cr, cx - 16, 198);
    cairo_curve_to(cr, cx - 30, 204, cx - 40, 206, cx - 42, 222);
    cairo_curve_to(cr, cx - 40, 260, cx - 34, 290, cx - 35, kWaistY);
    cairo_curve_to(cr, cx - 38, hemY - 20, cx - 40 - flare, hemY - 8, cx - 40 - flare, hemY);
    cairo_line_to(cr, cx + 40 + flare, hemY);
    cairo_curve_to(cr, cx + 40 + flare, hemY - 8, cx + 38, hemY - 20, cx + 35, kWaistY);
    cairo_curve_to(cr, cx + 34, 290, cx + 40, 260, cx + 42, 222);
    cairo_curve_to(cr, cx + 40, 206, cx + 30, 204, cx + 16, 198);
    cairo_close_path(cr);
}

void drawBody(Painter& p) {
    // Legs and feet.
    for (auto [hip, ankle, dir] : {std::tuple{kLeftHip, kLeftAnkle, -1.0}, std::tuple{kRightHip, kRightAnkle, 1.0}}) {
        p.limb(hip.x, hip.y, ankle.x, ankle.y, kLegWidth, kSkin, kSkinLine);
        const Spot foot = dir < 0 ? kLeftFoot : kRightFoot;
        p.shape([&, dir = dir](cairo_t* c) { ellipse(c, foot.x + dir * 6, foot.y, 22, 13); }, kSkin, kSkinLine);
        // Covers the outlines where foot and leg meet. It is 4 narrower than the leg, so the leg's
        // own side lines stay.
        p.limb(ankle.x, ankle.y - 10, foot.x, foot.y - 4, kLegWidth - 4, kSkin, kSkin, 0);
    }
    // Arms and hands.
    for (auto [sh, wr] : {std::pair{kLeftShoulder, kLeftWrist}, std::pair{kRightShoulder, kRightWrist}}) {
        p.limb(sh.x, sh.y, wr.x, wr.y, kArmWidth, kSkin, kSkinLine);
        // A little beyond the wrist along the arm: on the left, x is 121 - 23 x 1.1 = 95.7 and y
        // is 216 + 120 x 1.1 = 348.
        const Spot hand = lerp(sh, wr, 1.1);
        p.shape([&](cairo_t* c) { ellipse(c, hand.x, hand.y, 13, 15); }, kSkin, kSkinLine);
    }
    // Torso and hips.
    p.shape([](cairo_t* c) { torsoPath(c, 380, 4); }, kSkin, kSkinLine);
    // Neck.
    p.shape([](cairo_t* c) { roundedRect(c, 146, 170, 28, 40, 10); }, kSkin, kSkinLine);
    p.limb(150, 190, 170, 190, 24, kSkin, kSkin, 0);
    // Plain white vest and shorts, so the doll is dressed even with every category removed.
    const Color cotton = Color::hex(0xFFF7FB), cottonLine = Color::hex(0xE3B7CC);
    p.shape(
        [](cairo_t* c) {
            cairo_move_to(c, 134, 232);
            cairo_curve_to(c, 130, 270, 126, 300, 126, 334);
            cairo_line_to(c, 194, 334);
            cairo_curve_to(c, 194, 300, 190, 270, 186, 232);
            cairo_curve_to(c, 172, 246, 148, 246, 134, 232);
            cairo_close_path(c);
        },
        cotton, cottonLine, 2.5);
    p.shape(
        [](cairo_t* c) {
            // Starts 4 above the vest's bottom edge at 334, so no skin shows between them.
            cairo_move_to(c, 125, 330);
            cairo_line_to(c, 195, 330);
            cairo_curve_to(c, 200, 360, 200, 380, 198, 396);
            cairo_line_to(c, 162, 396);
            cairo_line_to(c, 160, 384);
            cairo_line_to(c, 158, 396);
            cairo_line_to(c, 122, 396);
            cairo_curve_to(c, 120, 380, 120, 360, 125, 330);
            cairo_close_path(c);
        },
        cotton, cottonLine, 2.5);
    // Ears, then the head over them.
    for (double dir : {-1.0, 1.0}) {
        // The ear's centre sits 2 inside the head's radius, so the head drawn later covers its
        // inner half.
        p.shape([&](cairo_t* c) { ellipse(c, kHeadCenter.x + dir * (kHeadRadius - 2), kHeadCenter.y + 10, 13, 17); },
                kSkin, kSkinLine);
        p.shape([&](cairo_t* c) { ellipse(c, kHeadCenter.x + dir * (kHeadRadius - 1), kHeadCenter.y + 10, 6, 9); },
                kSkin.shade(0.93), kSkin, 0);
    }
    p.shape([](cairo_t* c) { ellipse(c, kHeadCenter.x, kHeadCenter.y, kHeadRadius, kHeadRadius - 2); }, kSkin,
            kSkinLine);
    // A small nose, so a doll with no face still looks friendly.
    p.shape([](cairo_t* c) { ellipse(c, kHeadCenter.x, kHeadCenter.y + 22, 5, 3.5); }, kSkinLine.withAlpha(0.6),
            kSkinLine, 0);
}

}  // namespace art::doll
