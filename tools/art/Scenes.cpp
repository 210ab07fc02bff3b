/*
 * Builds complete backgrounds out of small props such as skies, hills, fences, hay bales and
 * flowers. A scene number picks one of four scenes, and the preloader has a scene of its own that
 * reuses the same props. Scenes paint from far to near, and several effects depend on that order,
 * such as a horse standing behind a fence or a stall door. Scattered items get their places from
 * fixed arithmetic, so a scene comes out the same on each run.
 */
#include "tools/art/Scenes.h"

#include <cmath>
#include <tuple>

namespace art {
namespace {

// The scenes use this fixed size rather than the painter's, so a picture of another size would be
// cropped or left partly empty.
constexpr double W = 1024, H = 600;

// The colours blend from the top of the picture to the horizon; below it the bottom colour
// continues unchanged until something covers it.
void sky(Painter& p, Color top, Color bottom, double horizon) {
    p.shapeGradient([&](cairo_t* c) { cairo_rectangle(c, 0, 0, W, H); }, top, bottom, 0, horizon,
                    top, 0);
}

void cloud(Painter& p, double x, double y, double s) {
    const Color white = Color::hex(0xFFFFFF), line = Color::hex(0xCFE3F5);
    // The four puffs are filled as one path without an outline, so the cloud has no inner edges.
    // Offsets and radii share the factor s, which keeps its shape at any size.
    p.shape(
        [&](cairo_t* c) {
            ellipse(c, x, y, 48 * s, 26 * s);
            ellipse(c, x - 40 * s, y + 8 * s, 30 * s, 20 * s);
            ellipse(c, x + 42 * s, y + 6 * s, 34 * s, 22 * s);
            ellipse(c, x + 6 * s, y - 18 * s, 30 * s, 24 * s);
        },
        white, line, 0);
}

void sun(Painter& p, double x, double y, double r) {
    cairo_t* cr = p.cr();
    for (int i = 0; i < 12; ++i) {
        // Twelve rays, 30 degrees apart, start 10 pixels outside the disc and are 24 long: for r =
        // 48 they run from 58 to 82 from the centre.
        const double a = i * M_PI / 6;
        cairo_new_path(cr);
        cairo_move_to(cr, x + (r + 10) * std::cos(a), y + (r + 10) * std::sin(a));
        cairo_line_to(cr, x + (r + 34) * std::cos(a), y + (r + 34) * std::sin(a));
        setColor(cr, Color::hex(0xFFD54F, 0.85));
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }
    // The eyes keep a fixed size while their places follow r, so a much larger sun would need
    // larger eyes.
    p.shape([&](cairo_t* c) { ellipse(c, x, y, r, r); }, Color::hex(0xFFE066), Color::hex(0xFFB72B), 5);
    // A smiling sun.
    for (double dx : {-0.35, 0.35})
        p.shape([&](cairo_t* c) { ellipse(c, x + dx * r, y - 0.1 * r, 4, 6); }, Color::hex(0x8A5A12),
                Color::hex(0x8A5A12), 0);
    cairo_new_path(cr);
    // With y pointing down, 0.2 pi to 0.8 pi is the lower part of the circle, hence a smile.
    cairo_arc(cr, x, y + 0.05 * r, r * 0.45, M_PI * 0.2, M_PI * 0.8);
    setColor(cr, Color::hex(0x8A5A12));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// The crest is a long wave plus a shorter one at 0.4 of its height, so it stays within 1.4 * amp
// of y: for y = 320 and amp = 18, between 294.8 and 345.2. The phase gives each range its own
// shape, and the area is filled down to the bottom edge.
void hills(Painter& p, double y, Color c, double phase, double amp) {
    p.shapeGradient(
        [&](cairo_t* k) {
            cairo_move_to(k, 0, H);
            cairo_line_to(k, 0, y);
            // 1024 is a multiple of 8, so the last sample falls exactly on the right edge.
            for (double x = 0; x <= W; x += 8)
                cairo_line_to(k, x, y + amp * std::sin(x / 170 + phase) + amp * 0.4 * std::sin(x / 61 + phase * 2));
            cairo_line_to(k, W, H);
            cairo_close_path(k);
        },
        c.shade(1.15), c.shade(0.9), y - amp, H, c.shade(0.8), 3);
}

// Here y is close to the tops of the pickets: their tips are at y - 4 and their feet at y + 84.
// The rails are painted first so that the pickets stand in front of them.
void fence(Painter& p, double y, double from, double to, Color c) {
    const Color line = c.shade(0.7);
    for (double yy : {y + 18, y + 48})
        p.shape([&](cairo_t* k) { roundedRect(k, from, yy, to - from, 12, 6); }, c, line, 2.5);
    // Pickets are 16 wide and start every 74 pixels; only the left side is tested against the end,
    // so the last one can stick out beyond it.
    for (double x = from + 10; x < to; x += 74)
        p.shape(
            [&](cairo_t* k) {
                cairo_move_to(k, x, y + 84);
                cairo_line_to(k, x, y + 6);
                cairo_line_to(k, x + 8, y - 4);
                cairo_line_to(k, x + 16, y + 6);
                cairo_line_to(k, x + 16, y + 84);
                cairo_close_path(k);
            },
            c, line, 2.5);
}

void flower(Painter& p, double x, double y, Color petal) {
    // The stem starts at the flower's centre and goes first, so the petals and the middle hide its
    // top.
    p.limb(x, y, x, y + 22, 3, Color::hex(0x3E9E4A), Color::hex(0x3E9E4A), 0);
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5;
        // Petals of radius 6 sit 7 pixels from the centre, and neighbours are about 8.2 apart, so
        // they overlap into a closed ring.
        p.shape([&](cairo_t* c) { ellipse(c, x + 7 * std::cos(a), y + 7 * std::sin(a), 6, 6); }, petal,
                petal.shade(0.75), 1.5);
    }
    p.shape([&](cairo_t* c) { ellipse(c, x, y, 5, 5); }, Color::hex(0xFFD54F), Color::hex(0xE0A020), 1.5);
}

void barn(Painter& p, double x, double y, double s, Color wall, Color window) {
    const Color line = wall.shade(0.6), white = Color::hex(0xFFF8F0);
    cairo_t* cr = p.cr();
    cairo_save(cr);
    // The barn is drawn in its own 220 x 200 box with the ground at 200, so it stands at y + 200 *
    // s. Outlines scale with it, and the roof reaches 10 units past either wall.
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    p.shape(
        [](cairo_t* c) {
            cairo_move_to(c, 0, 200);
            cairo_line_to(c, 0, 80);
            cairo_line_to(c, 40, 30);
            cairo_line_to(c, 110, 0);
            cairo_line_to(c, 180, 30);
            cairo_line_to(c, 220, 80);
            cairo_line_to(c, 220, 200);
            cairo_close_path(c);
        },
        wall, line, 4);
    // This path is left open and has a clear fill, so only the roof line is stroked, with no bar
    // across its lower ends.
    p.shape(
        [](cairo_t* c) {
            cairo_move_to(c, -10, 86);
            cairo_line_to(c, 40, 26);
            cairo_line_to(c, 110, -8);
            cairo_line_to(c, 180, 26);
            cairo_line_to(c, 230, 86);
        },
        Color::hex(0, 0), white, 10);
    p.shape([](cairo_t* c) { roundedRect(c, 70, 110, 80, 90, 6); }, wall.shade(0.85), white, 6);
    cairo_new_path(cr);
    cairo_move_to(cr, 72, 112);
    cairo_line_to(cr, 148, 198);
    cairo_move_to(cr, 148, 112);
    cairo_line_to(cr, 72, 198);
    setColor(cr, white);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    p.shape([](cairo_t* c) { roundedRect(c, 88, 44, 44, 40, 8); }, window, white, 5);
    // Undoes the move and the scale; without it whatever is drawn next would land in the barn's
    // coordinates.
    cairo_restore(cr);
}

void hayBale(Painter& p, double x, double y, double w, double h) {
    const Color hay = Color::hex(0xF2C94C), line = Color::hex(0xC08A1E);
    cairo_t* cr = p.cr();
    p.shapeGradient([&](cairo_t* c) { roundedRect(c, x, y, w, h, 14); }, hay.shade(1.15), hay, y, y + h, line, 3);
    for (double t : {0.3, 0.7})
        p.limb(x + w * t, y + 2, x + w * t, y + h - 2, 5, Color::hex(0xB5651D), line, 0);
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Multiplying by 37 and 53 and keeping the last two digits scatters the straws repeatably:
        // i = 3 gives 11 % across and 59 % down the inset area.
        const double sx = x + 10 + (w - 20) * ((i * 37) % 100) / 100.0, sy = y + 12 + (h - 24) * ((i * 53) % 100) / 100.0;
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, sx + 12, sy + 3);
    }
    setColor(cr, line.withAlpha(0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void bunting(Painter& p, double y) {
    const Color colors[] = {Color::hex(0xFF6F91), Color::hex(0xFFD23F), Color::hex(0x4FC3F7), Color::hex(0x7CD67C),
                            Color::hex(0xB388FF)};
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 0, y);
    // The control points lie at thirds of the width, which makes x grow evenly along the curve.
    // The flags below depend on this.
    cairo_curve_to(cr, W / 3, y + 40, 2 * W / 3, y + 40, W, y);
    setColor(cr, Color::hex(0x8D6E63));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 0; i < 20; ++i) {
        const double x = 26 + i * 51;
        // Because x = W * t on the string, its height can be computed directly as y + 120 * t * (1
        // - t), and each flag hangs exactly on it. The sag is 30 at the middle and about 3 at the
        // first flag.
        const double t = x / W, yy = y + 40 * 3 * t * (1 - t) * 1.0;
        const Color c = colors[i % 5];
        p.shape(
            [&](cairo_t* k) {
                cairo_move_to(k, x - 18, yy);
                cairo_line_to(k, x + 18, yy);
                cairo_line_to(k, x, yy + 36);
                cairo_close_path(k);
            },
            c, c.shade(0.7), 2);
    }
}

// Two posts, 130 high, carry bars at y + 40 and y + 80. The bars start 14 pixels in and overlap
// the posts, so they look fixed to the front.
void jump(Painter& p, double x, double y, double w, Color a, Color b) {
    const Color white = Color::hex(0xFFFFFF), line = Color::hex(0x9E9E9E);
    for (double px : {x, x + w - 20}) p.shape([&](cairo_t* c) { roundedRect(c, px, y, 20, 130, 6); }, white, line);
    for (int bar = 0; bar < 2; ++bar) {
        const double by = y + 40 + bar * 40;
        // Six equal stripes start with b and end with a; for w = 240 each is 212 / 6, about 35.3
        // wide. They have no outline of their own, since the frame below goes round the whole bar.
        for (int i = 0; i < 6; ++i)
            p.shape([&](cairo_t* c) { cairo_rectangle(c, x + 14 + i * (w - 28) / 6, by, (w - 28) / 6, 14); },
                    i % 2 ? a : b, line, 0);
        p.shape([&](cairo_t* c) { roundedRect(c, x + 14, by, w - 28, 14, 7); }, Color::hex(0, 0), line, 2.5);
    }
}

// The dark opening, the horse and then the lower door are painted in this order, so the door hides
// the head from y + 160 down and the horse seems to look out over it.
void stallDoor(Painter& p, double x, double y, Color wood, Color coat, Color mane, bool flip) {
    const Color line = wood.shade(0.6);
    p.shape([&](cairo_t* c) { roundedRect(c, x, y, 220, 300, 10); }, Color::hex(0x4A2E1E), line, 4);
    // The two offsets, 70 and 150, are mirror images within the 220-wide stall.
    drawHorseHead(p, x + (flip ? 150 : 70), y + 40, 0.95, coat, mane, flip);
    p.shapeGradient([&](cairo_t* c) { roundedRect(c, x - 6, y + 160, 232, 150, 8); }, wood.shade(1.1), wood,
                    y + 160, y + 310, line, 4);
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x + 4, y + 170);
    cairo_line_to(cr, x + 216, y + 300);
    cairo_move_to(cr, x + 216, y + 170);
    cairo_line_to(cr, x + 4, y + 300);
    setColor(cr, wood.shade(1.3));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
}

void horseshoe(Painter& p, double x, double y, double r, Color c) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    // Going backwards from 0.15 pi to 0.85 pi takes the arc over the top, so the opening points
    // down.
    cairo_arc_negative(cr, x, y, r, M_PI * 0.15, M_PI * 0.85);
    setColor(cr, c.shade(0.6));
    cairo_set_line_width(cr, r * 0.55);
    // The wide dark stroke keeps the path for the narrower one over it, which leaves a rim of 0.1
    // r on each side, 2.6 pixels for r = 26.
    cairo_stroke_preserve(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, r * 0.35);
    cairo_stroke(cr);
}

void twinkle(Painter& p, double x, double y, double r, Color c) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    starPath(cr, x, y, r, r * 0.35, 4);
    setColor(cr, c);
    cairo_fill(cr);
}

void stableInside(Painter& p) {
    const Color wood = Color::hex(0xC98B55);
    // Plank wall.
    for (int i = 0; i < 16; ++i) {
        // Sixteen planks of 64 pixels fill the 1024 exactly, and the alternating shade keeps
        // neighbours apart.
        const Color c = wood.shade(i % 2 ? 1.0 : 0.94);
        p.shape([&](cairo_t* k) { cairo_rectangle(k, i * 64, 0, 64, H); }, c, wood.shade(0.75), 2);
    }
    // Roof beams.
    p.shape([](cairo_t* k) { cairo_rectangle(k, 0, 0, W, 46); }, Color::hex(0x8B5A33), Color::hex(0x5E3A1F), 4);
    for (double x : {140.0, 512.0, 884.0})
        p.shape([&](cairo_t* k) { cairo_rectangle(k, x - 16, 0, 32, 110); }, Color::hex(0x8B5A33),
                Color::hex(0x5E3A1F), 4);
    stallDoor(p, 40, 150, Color::hex(0xE0A46A), Color::hex(0xB97A4A), Color::hex(0x5B3A29), false);
    // Mirrors the first stall: 764 + 220 = 984, which is 40 from the right edge.
    stallDoor(p, 764, 150, Color::hex(0xE0A46A), Color::hex(0xF4F0EA), Color::hex(0xE6C27A), true);
    // Lanterns.
    for (double x : {300.0, 724.0}) {
        p.limb(x, 46, x, 92, 3, Color::hex(0x5E3A1F), Color::hex(0x5E3A1F), 0);
        // The see-through glow goes under the lamp, so the lamp itself keeps its full colour.
        p.shape([&](cairo_t* k) { ellipse(k, x, 120, 40, 40); }, Color::hex(0xFFE9A0, 0.35), wood, 0);
        p.shape([&](cairo_t* k) { roundedRect(k, x - 14, 96, 28, 40, 8); }, Color::hex(0xFFE066),
                Color::hex(0x6D4C41), 4);
    }
    horseshoe(p, 512, 150, 26, Color::hex(0xB0BEC5));
    // Straw floor and hay.
    p.shapeGradient([](cairo_t* k) { cairo_rectangle(k, 0, 500, W, 100); }, Color::hex(0xF7D774),
                    Color::hex(0xE9B949), 500, H, Color::hex(0xC99A2E), 3);
    hayBale(p, 250, 470, 150, 80);
    hayBale(p, 640, 480, 130, 74);
    // Painted last because it rests on the first bale: its lower edge is at 476, just past that
    // bale's top at 470.
    hayBale(p, 290, 410, 110, 66);
}

void paddock(Painter& p) {
    sky(p, Color::hex(0x6EC6FF), Color::hex(0xD7F0FF), 330);
    sun(p, 900, 90, 48);
    cloud(p, 160, 90, 1.1);
    cloud(p, 520, 60, 0.8);
    cloud(p, 720, 150, 0.7);
    hills(p, 320, Color::hex(0x9BDB7A), 0.5, 18);
    barn(p, 60, 150, 1.0, Color::hex(0xE85D5D), Color::hex(0xFFE9A0));
    // The nearer hill comes after the barn and covers the lower land behind it, which gives the
    // scene its depth.
    hills(p, 390, Color::hex(0x6CCB5F), 2.0, 14);
    fence(p, 380, -20, W + 20, Color::hex(0xFFFFFF));
    drawHorseHead(p, 860, 250, 0.9, Color::hex(0x8D5A3B), Color::hex(0x2F1F17), true);
    // The right part of the fence is painted again over the horse, so the animal stands behind it.
    fence(p, 380, 780, W + 20, Color::hex(0xFFFFFF));
    const Color petals[] = {Color::hex(0xFF6F91), Color::hex(0xFFFFFF), Color::hex(0xB388FF), Color::hex(0xFFD23F)};
    // The remainders vary the spacing and height without random numbers: i = 5 gives x = 273 and y
    // = 505. The lowest start, 569, plus the 22-pixel stem still ends above the bottom edge.
    for (int i = 0; i < 22; ++i)
        flower(p, 20 + i * 47 + (i % 3) * 9, 500 + (i * 29) % 70, petals[i % 4]);
}

void arena(Painter& p) {
    sky(p, Color::hex(0x8FD3FF), Color::hex(0xE8F7FF), 300);
    cloud(p, 250, 110, 0.9);
    cloud(p, 820, 80, 1.0);
    hills(p, 290, Color::hex(0x7FD18B), 1.2, 12);
    // Grandstand of cheering colours.
    p.shape([](cairo_t* k) { roundedRect(k, 300, 200, 424, 110, 12); }, Color::hex(0x90A4AE), Color::hex(0x607D8B),
            4);
    const Color crowd[] = {Color::hex(0xFF8A80), Color::hex(0xFFD180), Color::hex(0x80D8FF), Color::hex(0xCCFF90),
                           Color::hex(0xEA80FC)};
    // The middle row is shifted by 14 pixels, about half the spacing of 31, so heads show between
    // those of the other rows. Its last one ends at 723, just inside the stand's right edge at
    // 724.
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 13; ++i)
            p.shape([&](cairo_t* k) { ellipse(k, 326 + i * 31 + (r % 2) * 14, 226 + r * 28, 11, 11); },
                    crowd[(i + r) % 5], Color::hex(0x607D8B), 2);
    p.shapeGradient([](cairo_t* k) { cairo_rectangle(k, 0, 330, W, 270); }, Color::hex(0xF3D9A4),
                    Color::hex(0xE0B878), 330, H, Color::hex(0xC79B5A), 3);
    // The two fences stop at x = 300 and start again at 724, the sides of the grandstand, so it
    // stays uncovered.
    fence(p, 300, -20, 300, Color::hex(0xFFFFFF));
    fence(p, 300, 724, W + 20, Color::hex(0xFFFFFF));
    bunting(p, 20);
    jump(p, 40, 400, 240, Color::hex(0xFF5252), Color::hex(0xFFFFFF));
    jump(p, 760, 410, 230, Color::hex(0x448AFF), Color::hex(0xFFEB3B));
}

void evening(Painter& p) {
    sky(p, Color::hex(0x5B4BB7), Color::hex(0xFFA7C4), 360);
    // The stars come before the moon, the hills and the barn, which then cover those that fall
    // behind them. For i = 5, x is 1055 % 1024 = 31.
    for (int i = 0; i < 40; ++i)
        twinkle(p, (i * 211) % 1024, 20 + (i * 97) % 230, 4 + (i % 3) * 2, Color::hex(0xFFF6C2, 0.9));
    p.shape([](cairo_t* k) { ellipse(k, 820, 110, 50, 50); }, Color::hex(0xFFF3B0, 0.35), Color::hex(0xFFE07A), 0);
    p.shape([](cairo_t* k) { ellipse(k, 820, 110, 40, 40); }, Color::hex(0xFFF3B0), Color::hex(0xFFE07A), 4);
    // The captures copy the names explicitly because C++17 does not let a lambda capture
    // structured bindings directly.
    for (auto [x, y, r] : {std::tuple{806.0, 98.0, 8.0}, std::tuple{832.0, 122.0, 6.0}, std::tuple{826.0, 94.0, 4.0}})
        p.shape([x = x, y = y, r = r](cairo_t* k) { ellipse(k, x, y, r, r); }, Color::hex(0xF5E08A), Color::hex(0xF5E08A), 0);
    hills(p, 340, Color::hex(0x7B68C9), 0.3, 20);
    barn(p, 760, 190, 0.95, Color::hex(0xB5495B), Color::hex(0xFFE066));
    hills(p, 420, Color::hex(0x4F9A6B), 1.7, 16);
    fence(p, 410, -20, 330, Color::hex(0xF3E5F5));
    // Small lights over the meadow, between y = 380 and 569; the hay bale follows and hides any
    // behind it.
    for (int i = 0; i < 18; ++i)
        p.shape([&](cairo_t* k) { ellipse(k, 40 + (i * 137) % 980, 380 + (i * 53) % 190, 5, 5); },
                Color::hex(0xFFF59D, 0.85), Color::hex(0xFFF59D), 0);
    hayBale(p, 120, 500, 150, 78);
}

}  // namespace

void drawStableScene(Painter& p, int k) {
    // Numbers count from 1 and wrap after 4, so 5 shows the first scene again. Scene 4 is reached
    // through the default, and so is 0, which stays 0 here.
    switch ((k - 1) % 4 + 1) {
    case 1: stableInside(p); break;
    case 2: paddock(p); break;
    case 3: arena(p); break;
    default: evening(p); break;
    }
}

void drawPreloaderScene(Painter& p) {
    sky(p, Color::hex(0xFFC1E3), Color::hex(0xFFF1D6), 420);
    cloud(p, 180, 110, 1.0);
    cloud(p, 860, 150, 0.9);
    hills(p, 460, Color::hex(0x9BDB7A), 0.8, 20);
    // A ring of horseshoes round the middle, where the loading picture and bar go.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        // The ring is an ellipse from x = 112 to 912 and y = 80 to 520, which leaves the middle
        // open. The shoes are moved but not turned, so they all open downwards.
        horseshoe(p, 512 + 400 * std::cos(a), 300 + 220 * std::sin(a), 16, Color::hex(0xFFFFFF));
    }
    const Color petals[] = {Color::hex(0xFF6F91), Color::hex(0xFFFFFF), Color::hex(0xB388FF), Color::hex(0xFFD23F)};
    for (int i = 0; i < 16; ++i) flower(p, 250 + i * 34 + (i % 3) * 7, 500 + (i * 37) % 70, petals[i % 4]);
    drawHorseHead(p, 110, 420, 0.95, Color::hex(0xF4F0EA), Color::hex(0xF59AC6), false);
    // 110 and 914 add up to the width of 1024, so the flipped head mirrors the first one.
    drawHorseHead(p, 914, 420, 0.95, Color::hex(0x8D5A3B), Color::hex(0x2F1F17), true);
}

}  // namespace art
