/*
 * Produces the menu's pictures: the background, the loading title, the logo, the buttons and the
 * save messages. Each entry gives the asset writer a file name, a size and a function that paints
 * the picture. Small helpers supply the shared looks, and most measure themselves from the
 * painter's width and height, so one helper fits several sizes. Icons on top use fixed coordinates
 * matched to one picture size, so resizing such a picture means moving its icon as well.
 */
#include "tools/art/MenuArt.h"

#include <cmath>
#include <tuple>

#include "tools/art/Scenes.h"

namespace art {
namespace {

const Color kWhite = Color::hex(0xFFFFFF);

// A glossy rounded button filling the picture, leaving room for its soft shadow.
void pill(Painter& p, Color c, double radius) {
    const double w = p.width(), h = p.height();
    // The shadow has the face's size but lies 2 to the right and 6 lower, so it shows along the
    // right and bottom edges. It is painted first so that the face covers the rest.
    p.shape([&](cairo_t* k) { roundedRect(k, 6, 10, w - 12, h - 14, radius); }, Color::hex(0x000000, 0.18), c, 0);
    p.shapeGradient([&](cairo_t* k) { roundedRect(k, 4, 4, w - 12, h - 14, radius); }, c.shade(1.25), c.shade(0.92),
                    4, h - 10, c.shade(0.62), 5);
    // The shine is centred on the face: 18 + (w - 40) / 2 and 4 + (w - 12) / 2 both give w / 2 -
    // 2. The label uses that same centre.
    p.shape([&](cairo_t* k) { roundedRect(k, 18, 10, w - 40, (h - 14) * 0.32, radius * 0.6); },
            kWhite.withAlpha(0.35), c, 0);
}

void roundButton(Painter& p, Color c) {
    // The radius comes from the width alone, so the picture should be square. At 96 x 96 this
    // gives a radius of 42 round (46, 46), and the shadow ends at 93, inside the picture.
    const double r = p.width() / 2.0 - 6;
    const double cx = p.width() / 2.0 - 2, cy = p.height() / 2.0 - 2;
    p.shape([&](cairo_t* k) { ellipse(k, cx + 3, cy + 5, r, r); }, Color::hex(0x000000, 0.18), c, 0);
    p.shapeGradient([&](cairo_t* k) { ellipse(k, cx, cy, r, r); }, c.shade(1.3), c.shade(0.9), cy - r, cy + r,
                    c.shade(0.62), 5);
    p.shape([&](cairo_t* k) { ellipse(k, cx, cy - r * 0.45, r * 0.6, r * 0.3); }, kWhite.withAlpha(0.35), c, 0);
}

void label(Painter& p, const char* s, double size, Color line, double dx = 0) {
    p.text(s, p.width() / 2.0 - 2 + dx, p.height() / 2.0 - 4, size, kWhite, line, 7);
}

void note(Painter& p, double cx, double cy, double s) {
    const Color line = Color::hex(0x4A2C6B);
    p.shape([&](cairo_t* k) { ellipse(k, cx - 12 * s, cy + 16 * s, 9 * s, 7 * s); }, kWhite, line, 3);
    p.shape([&](cairo_t* k) { ellipse(k, cx + 12 * s, cy + 10 * s, 9 * s, 7 * s); }, kWhite, line, 3);
    // Both stems and the slanted beam form one closed outline, so no lines show where they join.
    // It is painted after the two heads and overlaps their inner edges.
    p.shape(
        [&](cairo_t* k) {
            cairo_move_to(k, cx - 4 * s, cy + 16 * s);
            cairo_line_to(k, cx - 4 * s, cy - 18 * s);
            cairo_line_to(k, cx + 20 * s, cy - 24 * s);
            cairo_line_to(k, cx + 20 * s, cy + 10 * s);
            cairo_line_to(k, cx + 16 * s, cy + 10 * s);
            cairo_line_to(k, cx + 16 * s, cy - 12 * s);
            cairo_line_to(k, cx + 0 * s, cy - 8 * s);
            cairo_line_to(k, cx + 0 * s, cy + 16 * s);
            cairo_close_path(k);
        },
        kWhite, line, 3);
}

// Paints a cream card with a coloured frame, an icon on the left and text beside it. The callback
// receives the icon's centre, so icons are drawn relative to that point and need not know the
// card's size.
void panel(Painter& p, Color c, const char* text, const std::function<void(Painter&, double, double)>& icon) {
    const double w = p.width(), h = p.height();
    p.shape([&](cairo_t* k) { roundedRect(k, 8, 12, w - 16, h - 18, 34); }, Color::hex(0x000000, 0.2), c, 0);
    p.shapeGradient([&](cairo_t* k) { roundedRect(k, 4, 4, w - 16, h - 18, 34); }, Color::hex(0xFFFDF5),
                    Color::hex(0xFFF0D9), 4, h, c.shade(0.75), 8);
    // The fill has zero alpha, so only the frame line shows. It lies 12 inside the card on all
    // four sides.
    p.shape([&](cairo_t* k) { roundedRect(k, 16, 16, w - 40, h - 42, 26); }, Color::hex(0, 0), c.shade(1.2), 4);
    icon(p, 96, h / 2.0 - 6);
    p.text(text, w / 2.0 + 50, h / 2.0 - 6, 54, c, c.shade(0.5), 4);
}

void logo(Painter& p) {
    cairo_t* cr = p.cr();
    const double w = p.width();
    // A ribbon banner behind the title.
    p.shape(
        [&](cairo_t* k) {
            cairo_move_to(k, 30, 150);
            cairo_curve_to(k, w / 3, 120, 2 * w / 3, 120, w - 30, 150);
            cairo_line_to(k, w - 50, 240);
            cairo_curve_to(k, 2 * w / 3, 210, w / 3, 210, 50, 240);
            cairo_close_path(k);
        },
        Color::hex(0xFF6FA8), Color::hex(0xC2185B), 5);
    // The heads go over the ribbon and under the lettering, so the title stays readable where they
    // overlap.
    drawHorseHead(p, 70, 30, 0.62, Color::hex(0xF4F0EA), Color::hex(0xF59AC6), false);
    drawHorseHead(p, w - 70, 30, 0.62, Color::hex(0x8D5A3B), Color::hex(0x2F1F17), true);
    p.text("Wobbleton", w / 2, 88, 92, Color::hex(0xFFD23F), Color::hex(0x7A3E9D), 12);
    p.text("Stables", w / 2, 182, 62, kWhite, Color::hex(0xC2185B), 9);
    // Sparkles.
    for (auto [x, y, r] : {std::tuple{150.0, 30.0, 12.0}, std::tuple{470.0, 24.0, 9.0}, std::tuple{530.0, 220.0, 10.0}}) {
        cairo_new_path(cr);
        // Four points with an inner radius of 0.35 of the outer give a thin twinkle.
        starPath(cr, x, y, r, r * 0.35, 4);
        setColor(cr, kWhite);
        cairo_fill_preserve(cr);
        setColor(cr, Color::hex(0xFFB300));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

}  // namespace

void writeMenuArt(AssetWriter& w) {
    w.jpeg("assets/images/background.jpg", 1024, 600, [](Painter& p) { drawPreloaderScene(p); });
    // The title over the track that the preloader's 366 x 20 bar fills (the bar at 27,170 of
    // this picture), dark enough for the bar's see-through white to show.
    w.png("assets/images/LOADING.png", 420, 210, [](Painter& p) {
        p.text("Loading...", 210, 70, 72, Color::hex(0xFFFFFF), Color::hex(0xE0457B), 10);
        // The track leaves 8 round the bar on every side: the bar covers x 27 to 393 and y 170 to
        // 190, the track 19 to 401 and 162 to 198. Move or resize one and the other has to follow.
        p.shape([](cairo_t* k) { roundedRect(k, 19, 162, 382, 36, 18); }, Color::hex(0xB0306A),
                Color::hex(0x7A1E4A), 4);
    });
    w.png("assets/images/logo.png", 600, 260, logo);
    w.png("assets/images/startgame.png", 300, 110, [](Painter& p) {
        pill(p, Color::hex(0x43C463), 44);
        label(p, "Play!", 54, Color::hex(0x1B7A35));
    });
    w.png("assets/images/moregames.png", 260, 90, [](Painter& p) {
        pill(p, Color::hex(0x42A5F5), 36);
        label(p, "More Games", 36, Color::hex(0x1565C0));
    });
    w.png("assets/images/quit.png", 96, 96, [](Painter& p) {
        roundButton(p, Color::hex(0xF2545B));
        cairo_t* cr = p.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, 30, 30);
        cairo_line_to(cr, 62, 62);
        // The second move begins a new line within the same path. Stroking both bars together puts
        // the whole dark border under the white, so no border cuts across the middle of the cross.
        cairo_move_to(cr, 62, 30);
        cairo_line_to(cr, 30, 62);
        setColor(cr, Color::hex(0xA3222A));
        cairo_set_line_width(cr, 16);
        cairo_stroke_preserve(cr);
        setColor(cr, kWhite);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
    });
    w.png("assets/images/music_on.png", 96, 96, [](Painter& p) {
        roundButton(p, Color::hex(0xAB7BEA));
        note(p, 46, 44, 1.0);
    });
    w.png("assets/images/music_off.png", 96, 96, [](Painter& p) {
        roundButton(p, Color::hex(0xA7A2B5));
        // Same size and note position as the picture for music on; only the button's colour and
        // the red slash differ.
        note(p, 46, 44, 1.0);
        cairo_t* cr = p.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, 24, 24);
        cairo_line_to(cr, 68, 68);
        setColor(cr, Color::hex(0xFFFFFF));
        cairo_set_line_width(cr, 14);
        cairo_stroke_preserve(cr);
        setColor(cr, Color::hex(0xE53935));
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    });
    w.png("assets/images/back.png", 170, 84, [](Painter& p) {
        pill(p, Color::hex(0xFF9E44), 34);
        p.shape(
            [](cairo_t* k) {
                // The arrow is symmetrical about y = 38, the height at which the text is placed
                // too. The text is centred at 112, right of the arrow's end at 66.
                cairo_move_to(k, 22, 38);
                cairo_line_to(k, 50, 16);
                cairo_line_to(k, 50, 28);
                cairo_line_to(k, 66, 28);
                cairo_line_to(k, 66, 48);
                cairo_line_to(k, 50, 48);
                cairo_line_to(k, 50, 60);
                cairo_close_path(k);
            },
            kWhite, Color::hex(0xB85C10), 4);
        p.text("Back", 112, 38, 34, kWhite, Color::hex(0xB85C10), 6);
    });
    // Shared by the three save messages so that they have the same height.
    const double ph = 210;
    w.png("assets/images/save_progress.png", 460, static_cast<int>(ph), [](Painter& p) {
        panel(p, Color::hex(0x42A5F5), "Saving...", [](Painter& q, double x, double y) {
            q.shape([&](cairo_t* k) { roundedRect(k, x - 42, y - 28, 84, 60, 12); }, Color::hex(0x5C6BC0),
                    Color::hex(0x303F9F), 4);
            q.shape([&](cairo_t* k) { roundedRect(k, x - 16, y - 38, 32, 14, 4); }, Color::hex(0x5C6BC0),
                    Color::hex(0x303F9F), 4);
            // The coordinates passed in are the icon's centre, and this disc lies 2 below it, over
            // the body.
            q.shape([&](cairo_t* k) { ellipse(k, x, y + 2, 20, 20); }, Color::hex(0xE3F2FD), Color::hex(0x303F9F),
                    5);
        });
    });
    w.png("assets/images/save_ok.png", 460, static_cast<int>(ph), [](Painter& p) {
        panel(p, Color::hex(0x43C463), "Saved!", [](Painter& q, double x, double y) {
            q.shape([&](cairo_t* k) { ellipse(k, x, y, 42, 42); }, Color::hex(0x43C463), Color::hex(0x1B7A35), 5);
            cairo_t* cr = q.cr();
            cairo_new_path(cr);
            // The tick is one open line through three points, so its corner is joined rather than
            // made of two separate ends.
            cairo_move_to(cr, x - 20, y);
            cairo_line_to(cr, x - 5, y + 16);
            cairo_line_to(cr, x + 22, y - 16);
            setColor(cr, kWhite);
            cairo_set_line_width(cr, 11);
            cairo_stroke(cr);
        });
    });
    w.png("assets/images/save_error.png", 460, static_cast<int>(ph), [](Painter& p) {
        panel(p, Color::hex(0xF2545B), "Not saved", [](Painter& q, double x, double y) {
            q.shape([&](cairo_t* k) { ellipse(k, x, y, 42, 42); }, Color::hex(0xF2545B), Color::hex(0xA3222A), 5);
            q.text("!", x, y, 60, kWhite, Color::hex(0xA3222A), 0);
        });
    });
}

}  // namespace art
