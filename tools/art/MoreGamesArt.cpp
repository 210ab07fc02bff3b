/*
 * Paints one friendly panel twice, as a landscape and a portrait JPEG. For each picture the writer
 * gets a file name, a size and a drawing; the drawing builds a Layout and passes it to the shared
 * panel routine. That routine takes the width and height from the painter and the values tuned per
 * orientation from the Layout. Painting runs from back to front, so the order of the calls decides
 * what stays visible.
 */
#include "tools/art/MoreGamesArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/art/Scenes.h"

namespace art {
namespace {

const Color kWhite = Color::hex(0xFFFFFF);
const Color kPink = Color::hex(0xFF6FA8);
const Color kPurple = Color::hex(0x7A3E9D);

// Where the pieces of one orientation go, in pixels of its picture.
struct Layout {
    // The pictures fill this struct by position, so a field that is moved or inserted must be
    // matched in both initialisers below.
    double margin;     // of the panel from the picture's edges
    // Titles and lines are centred on their y, while buttonY is the button's top edge.
    double titleY;
    double titleSize;
    std::vector<std::string> lines;
    double linesY;
    double lineSize;
    double headsY;     // top of the horses' foreheads
    double headScale;
    double headInset;  // of each head's centre from the panel's side
    double buttonY;
};

void sparkle(Painter& p, double x, double y, double r) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    // Four points with an inner radius of 0.35 r give a slim, cross-like glint.
    starPath(cr, x, y, r, r * 0.35, 4);
    setColor(cr, kWhite);
    cairo_fill_preserve(cr);
    setColor(cr, Color::hex(0xFFB300));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void drawPanel(Painter& p, const Layout& l) {
    const double w = p.width(), h = p.height();
    p.shapeGradient([&](cairo_t* k) { cairo_rectangle(k, 0, 0, w, h); }, Color::hex(0xFFC1E3), Color::hex(0xFFF1D6), 0,
                    h, kWhite, 0);
    // Sparkles scattered round the panel, the same on every build.
    for (int i = 0; i < 18; ++i) {
        // Fixed multipliers wrapped to the picture size stand in for random numbers. On the 1024 x
        // 600 picture, i = 11 gives x = 1098 - 1024 = 74, and i = 4 gives y = 993 - 600 = 393.
        const double x = std::fmod(97.0 * i + 31, w), y = std::fmod(61.0 * i * i + 17, h);
        sparkle(p, x, y, 6 + (i % 4) * 3);
    }
    const double m = l.margin;
    p.shape([&](cairo_t* k) { roundedRect(k, m + 6, m + 10, w - 2 * m, h - 2 * m, 40); }, Color::hex(0x000000, 0.2),
            kPink, 0);
    p.shapeGradient([&](cairo_t* k) { roundedRect(k, m, m, w - 2 * m, h - 2 * m, 40); }, Color::hex(0xFFFDF5),
                    Color::hex(0xFFF0D9), m, h - m, kPink.shade(0.75), 8);
    // The fill has zero alpha, so only the lighter inner frame is painted and the panel shows
    // through.
    p.shape([&](cairo_t* k) { roundedRect(k, m + 14, m + 14, w - 2 * m - 28, h - 2 * m - 28, 30); }, Color::hex(0, 0),
            kPink.shade(1.3), 4);

    p.text("More Games", w / 2, l.titleY, l.titleSize, Color::hex(0xFFD23F), kPurple, 10);
    // Lines are 1.35 text sizes apart: with size 32 and linesY 240, the second is centred at
    // 283.2.
    for (size_t i = 0; i < l.lines.size(); ++i)
        p.text(l.lines[i], w / 2, l.linesY + i * l.lineSize * 1.35, l.lineSize, kPurple, kWhite, 3);

    drawHorseHead(p, m + l.headInset, l.headsY, l.headScale, Color::hex(0xF4F0EA), Color::hex(0xF59AC6), false);
    // The same inset from the right side and the flip make this head mirror the first: x is 160
    // and 864 in landscape.
    drawHorseHead(p, w - m - l.headInset, l.headsY, l.headScale, Color::hex(0x8D5A3B), Color::hex(0x2F1F17), true);

    // A friendly button that says what a tap does (the whole picture takes the tap).
    const double bw = 380, bh = 84, bx = (w - bw) / 2, by = l.buttonY;
    const Color green = Color::hex(0x43C463);
    p.shape([&](cairo_t* k) { roundedRect(k, bx + 2, by + 6, bw, bh, 40); }, Color::hex(0x000000, 0.18), green, 0);
    p.shapeGradient([&](cairo_t* k) { roundedRect(k, bx, by, bw, bh, 40); }, green.shade(1.25), green.shade(0.92), by,
                    by + bh, green.shade(0.62), 5);
    p.text("Tap to go back", w / 2, by + bh / 2, 40, kWhite, Color::hex(0x1B7A35), 7);
}

}  // namespace

void writeMoreGamesArt(AssetWriter& w) {
    w.jpeg("moregamesL.jpg", 1024, 600, [](Painter& p) {
        drawPanel(p, {40, 130, 92, {"New stables and friends are on their way!", "Come back soon to meet them."}, 240, 32,
                      290, 0.8, 120, 440});
    });
    w.jpeg("moregamesP.jpg", 600, 1024, [](Painter& p) {
        drawPanel(p, {36, 170, 80, {"New stables and friends", "are on their way!", "Come back soon", "to meet them."},
                      300, 32, 560, 0.8, 130, 820});
    });
}

}  // namespace art
