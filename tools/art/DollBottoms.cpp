/*
 * Paints the seven kinds of legwear as layers that line up with the doll's hips and legs. Trouser
 * styles share one routine that differs by colour, leg length and width, and the skirts build
 * their own outlines from the same waistline. Details such as cuffs, patches and hearts are placed
 * as fractions of the line from hip to ankle, so they move with the leg anchors. Within a style
 * the order matters: the garment first, then the trimmings that cover its edges.
 */
#include <cmath>

#include "tools/art/Doll.h"
#include "tools/art/DollGeometry.h"

namespace art::doll {
namespace {

// The top edge shared by hips, skirts and waistband, 6 above kWaistY. Outlines that start here
// have their upper edge covered by the waistband, which spans 320 to 332.
constexpr double kTop = 322;

// Hips from the waistband down to the crotch.
void hipsPath(cairo_t* k, double bottom) {
    cairo_move_to(k, 124, kTop);
    cairo_line_to(k, 196, kTop);
    cairo_curve_to(k, 200, 350, 202, 370, 200, bottom);
    cairo_line_to(k, 120, bottom);
    cairo_curve_to(k, 118, 370, 120, 350, 124, kTop);
    cairo_close_path(k);
}

// Trousers of the given colour down to the fraction `length` of the leg.
void trousers(Painter& p, Color c, double length, double extra) {
    // `length` runs from 0 at the hip to 1 at the ankle: 0.97 ends the leg at y 372 + 156 x 0.97 =
    // 523. `extra` is the cloth's added width over the bare leg. Keep `length` above 0.14, where
    // the outline-hiding strokes below end.
    const Color line = c.shade(0.68);
    for (auto [hip, ankle] : {std::pair{kLeftHip, kLeftAnkle}, std::pair{kRightHip, kRightAnkle}}) {
        const Spot end = lerp(hip, ankle, length);
        p.limb(hip.x, hip.y, end.x, end.y, kLegWidth + extra, c, line, 3, false);
    }
    p.shapeGradient([](cairo_t* k) { hipsPath(k, 392); }, c.shade(1.1), c, kTop, 392, line);
    // Hide the inner outlines where the legs meet the hips.
    for (auto [hip, ankle] : {std::pair{kLeftHip, kLeftAnkle}, std::pair{kRightHip, kRightAnkle}}) {
        // These strokes run from about y 375 to 394, across the hip panel's lower edge at 392.
        // Being 2 narrower than the leg, they leave its side outlines showing.
        const Spot a = lerp(hip, ankle, 0.02), b = lerp(hip, ankle, 0.14);
        p.limb(a.x, a.y, b.x, b.y, kLegWidth + extra - 2, c, c, 0, false);
    }
    // The centre seam is redrawn last, because the strokes above can reach the middle.
    p.limb(160, 340, 160, 384, 2.5, line, line, 0);
}

void waistband(Painter& p, Color c) {
    p.shape([](cairo_t* k) { roundedRect(k, 122, kTop - 2, 76, 12, 5); }, c, c.shade(0.65), 2.5);
}

void skirt(Painter& p, Color c, double hemY, double flare) {
    p.shapeGradient(
        [&](cairo_t* k) {
            // The hem runs from 102 - flare to 218 + flare, so a flare of 10 gives 92 to 228.
            cairo_move_to(k, 124, kTop);
            cairo_line_to(k, 196, kTop);
            cairo_curve_to(k, 204, 360, 214 + flare, hemY - 20, 218 + flare, hemY);
            cairo_line_to(k, 102 - flare, hemY);
            cairo_curve_to(k, 106 - flare, hemY - 20, 116, 360, 124, kTop);
            cairo_close_path(k);
        },
        c.shade(1.15), c, kTop, hemY, c.shade(0.68));
}

void heart(cairo_t* k, double x, double y, double s) {
    // Only adds the outline, with its point 4 x s below y; the caller starts a new path before and
    // fills after.
    cairo_move_to(k, x, y + 4 * s);
    cairo_curve_to(k, x - 7 * s, y - 2 * s, x - 3 * s, y - 7 * s, x, y - 3 * s);
    cairo_curve_to(k, x + 3 * s, y - 7 * s, x + 7 * s, y - 2 * s, x, y + 4 * s);
    cairo_close_path(k);
}

}  // namespace

void drawBottom(Painter& p, int k) {
    cairo_t* cr = p.cr();
    // Wraps k into the seven styles, so 8 is drawn as 1. Style 7 has no case of its own and lands
    // in the default, as does k = 0.
    switch ((k - 1) % 7 + 1) {
    case 1: {  // Blue jeans with turned-up cuffs.
        const Color c = Color::hex(0x4C7FD6);
        trousers(p, c, 0.97, 8);
        for (auto [hip, ankle] : {std::pair{kLeftHip, kLeftAnkle}, std::pair{kRightHip, kRightAnkle}}) {
            // The cuff covers the last stretch of the leg, about y 512 to 523, and is 3 wider than
            // it so that it looks folded over.
            const Spot a = lerp(hip, ankle, 0.9), b = lerp(hip, ankle, 0.97);
            p.limb(a.x, a.y, b.x, b.y, kLegWidth + 11, c.shade(1.25), c.shade(0.68), 2, false);
        }
        waistband(p, c.shade(0.9));
        p.shape([](cairo_t* q) { roundedRect(q, 156, 322, 8, 10, 2); }, Color::hex(0xE8B64C), c, 0);
        break;
    }
    case 2: {  // Dungarees: the bib and straps lie over the top.
        const Color c = Color::hex(0x35B6A7), line = c.shade(0.65);
        trousers(p, c, 0.95, 8);
        for (double dir : {-1.0, 1.0}) {
            p.limb(160 + dir * 22, 262, 160 + dir * 34, 208, 10, c.shade(0.9), line, 2.5);
            p.shape([&](cairo_t* q) { ellipse(q, 160 + dir * 22, 266, 6, 6); }, Color::hex(0xFFD54F),
                    Color::hex(0xB88A15), 2);
        }
        // Drawn over the straps: its top edge at 256 hides their lower ends at 262. It also
        // reaches down to 340, over the waistline, so this style has no waistband.
        p.shapeGradient([](cairo_t* q) { roundedRect(q, 128, 256, 64, 84, 10); }, c.shade(1.1), c, 256, 340, line);
        p.shape([](cairo_t* q) { roundedRect(q, 144, 274, 32, 26, 6); }, c.shade(0.9), line, 2.5);
        // The buttons have to follow the bib, which would otherwise cover them.
        for (double dir : {-1.0, 1.0})
            p.shape([&](cairo_t* q) { ellipse(q, 160 + dir * 22, 266, 6, 6); }, Color::hex(0xFFD54F),
                    Color::hex(0xB88A15), 2);
        // A little horse head patch on the pocket.
        cairo_new_path(cr);
        // Centred on the pocket: 144 + 32 / 2 = 160 and 274 + 26 / 2 = 287.
        heart(cr, 160, 287, 1.3);
        setColor(cr, Color::hex(0xFF6F91));
        cairo_fill(cr);
        break;
    }
    case 3: {  // Pleated skirt.
        const Color c = Color::hex(0xFF6FA8);
        skirt(p, c, 432, 10);
        for (int i = -2; i <= 2; ++i) {
            cairo_new_path(cr);
            // The pleats fan out from 12 apart at the waist to 26 apart near the hem. They start
            // below the waistband's edge at 332 and stop 4 short of the hem.
            cairo_move_to(cr, 160 + i * 12, 336);
            cairo_line_to(cr, 160 + i * 26, 428);
            setColor(cr, c.shade(0.75));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
        waistband(p, c.shade(0.85));
        break;
    }
    case 4: {  // Riding breeches with suede knee patches.
        const Color c = Color::hex(0xF4E3C1);
        trousers(p, c, 0.96, 6);
        for (auto [hip, ankle] : {std::pair{kLeftHip, kLeftAnkle}, std::pair{kRightHip, kRightAnkle}}) {
            const Spot a = lerp(hip, ankle, 0.42), b = lerp(hip, ankle, 0.62);
            p.limb(a.x, a.y, b.x, b.y, kLegWidth - 4, Color::hex(0xC98F5A), Color::hex(0x9A6535), 2);
        }
        waistband(p, Color::hex(0x8B5A2B));
        p.shape([](cairo_t* q) { roundedRect(q, 152, 320, 16, 12, 3); }, Color::hex(0xE0C36A),
                Color::hex(0x9A7B22), 2);
        break;
    }
    case 5: {  // Shorts with rolled hems.
        const Color c = Color::hex(0xFF9E44);
        trousers(p, c, 0.22, 12);
        for (auto [hip, ankle] : {std::pair{kLeftHip, kLeftAnkle}, std::pair{kRightHip, kRightAnkle}}) {
            // Ends at 0.23, just past the trouser leg's 0.22, so the hem covers the cut end.
            const Spot a = lerp(hip, ankle, 0.18), b = lerp(hip, ankle, 0.23);
            p.limb(a.x, a.y, b.x, b.y, kLegWidth + 14, c.shade(1.2), c.shade(0.68), 2, false);
        }
        waistband(p, c.shade(0.88));
        break;
    }
    case 6: {  // Tutu of three ruffled layers.
        const Color c = Color::hex(0xC59BFF);
        for (int layer = 0; layer < 3; ++layer) {
            // The longest and widest layer comes first, with hems at 414, 392 and 370, so each
            // shorter one lies on top and leaves a ruffle showing below it.
            const double hem = 414 - layer * 22, flare = 34 - layer * 8;
            const Color lc = c.shade(1.0 + layer * 0.1);
            p.shape(
                [&](cairo_t* q) {
                    cairo_move_to(q, 124, kTop);
                    cairo_line_to(q, 196, kTop);
                    cairo_curve_to(q, 210, 350, 218 + flare, hem - 24, 220 + flare, hem - 6);
                    const int n = 8;
                    // The hem is drawn from right to left, so step is negative: for the first
                    // layer, (66 - 254) / 8 = -23.5. Each of the eight curves starts and ends at
                    // hem - 6 and dips to about hem + 4.5.
                    const double x0 = 220 + flare, x1 = 100 - flare, step = (x1 - x0) / n;
                    for (int i = 0; i < n; ++i)
                        cairo_curve_to(q, x0 + step * (i + 0.2), hem + 8, x0 + step * (i + 0.8), hem + 8,
                                       x0 + step * (i + 1), hem - 6);
                    cairo_curve_to(q, 102 - flare, hem - 24, 110, 350, 124, kTop);
                    cairo_close_path(q);
                },
                lc.withAlpha(0.95), c.shade(0.7), 2.5);
        }
        waistband(p, Color::hex(0xFF77B7));
        break;
    }
    default: {  // Leggings with little hearts.
        const Color c = Color::hex(0x7A4FC9);
        trousers(p, c, 0.99, 2);
        for (auto [hip, ankle] : {std::pair{kLeftHip, kLeftAnkle}, std::pair{kRightHip, kRightAnkle}})
            for (int i = 1; i < 6; ++i) {
                // Hearts sit at 0.16 to 0.80 of the leg, the first at about y 397, just below the
                // hip panel. They shift 4 left and right in turn.
                const Spot s = lerp(hip, ankle, 0.16 * i);
                cairo_new_path(cr);
                heart(cr, s.x + (i % 2 ? -4 : 4), s.y, 1);
                setColor(cr, Color::hex(0xFF9BD2));
                cairo_fill(cr);
            }
        waistband(p, c.shade(1.2));
        break;
    }
    }
}

}  // namespace art::doll
