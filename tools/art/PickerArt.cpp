/*
 * Writes the picker's background, title, play card, buttons and advert pictures. The background
 * comes from the shared stable scenes and the plain buttons from the shared pill, while the title,
 * card, arrow and poster have their own drawings here. These mostly place things from the
 * painter's width and height, mixed with fixed offsets, so a new size needs a fresh look at the
 * spacing. Each drawing paints its backing first and its text or symbols last.
 */
#include "tools/art/PickerArt.h"

#include <cmath>

#include "tools/art/Scenes.h"

namespace art {
namespace {

const Color kWhite = Color::hex(0xFFFFFF);
const Color kPink = Color::hex(0xFF6FA8);
const Color kPurple = Color::hex(0x7A3E9D);
constexpr int kButtonWidth = 200, kButtonHeight = 76;

void drawTitle(Painter& p) {
    const double w = p.width(), h = p.height();
    p.shape([&](cairo_t* k) { roundedRect(k, 14, 18, w - 24, h - 28, 44); }, Color::hex(0x000000, 0.2), kPink, 0);
    p.shapeGradient([&](cairo_t* k) { roundedRect(k, 8, 8, w - 24, h - 28, 44); }, Color::hex(0xFFF6FB),
                    Color::hex(0xFFD9EC), 8, h - 20, kPink.shade(0.75), 6);
    // The panel is drawn up and to the left of its shadow, so the text follows it: at 640 x 120
    // the panel's centre is (8 + 308, 8 + 46) = (316, 54).
    p.text("Pick a Game!", w / 2 - 4, h / 2 - 6, 58, Color::hex(0xFFD23F), kPurple, 9);
}

// The game's card: a horse looking out of its stall, the game's name and a play ribbon.
void drawPlayCard(Painter& p) {
    const double w = p.width(), h = p.height();
    p.shape([&](cairo_t* k) { roundedRect(k, 8, 12, w - 12, h - 16, 30); }, Color::hex(0x000000, 0.22), kPink, 0);
    p.shapeGradient([&](cairo_t* k) { roundedRect(k, 4, 4, w - 12, h - 16, 30); }, Color::hex(0xBFE8FF),
                    Color::hex(0xFFF1D6), 4, h - 12, kPurple, 6);
    // The head comes before the name strip, which would cover any part of it that reaches down to
    // h - 96.
    drawHorseHead(p, w / 2, 40, 0.72, Color::hex(0xB5733A), Color::hex(0x4A2A14), false);
    p.shape([&](cairo_t* k) { roundedRect(k, 18, h - 96, w - 40, 40, 14); }, kWhite.withAlpha(0.85), kPurple, 3);
    // Centre of the strip: 18 + 260 / 2 = 148 across and 154 + 20 = 174 down on the 300 x 250
    // card.
    p.text("Wobbleton Stables", w / 2 - 2, h - 76, 24, kPurple, kWhite, 3);
    // A radius of 19 is half the height of 38, so the ends are full half circles. The lower edge,
    // h - 12, is also the card's.
    p.shapeGradient([&](cairo_t* k) { roundedRect(k, w / 2 - 70, h - 50, 140, 38, 19); }, Color::hex(0x6EE07A),
                    Color::hex(0x2E9A3C), h - 50, h - 12, Color::hex(0x1C5E25), 3);
    p.text("Play", w / 2, h - 32, 26, kWhite, Color::hex(0x1C5E25), 4);
}

// A round arrow that turns the poster to the next advert.
void drawNextAd(Painter& p) {
    p.shapeGradient([](cairo_t* k) { ellipse(k, 32, 32, 28, 28); }, Color::hex(0xFFB3D6), kPink, 4, 60, kPurple, 4);
    p.shape(
        [](cairo_t* k) {
            // The triangle's corners average x = 31.3 and y = 32, so it looks centred in the
            // circle although its box, from 24 to 46, lies to the right.
            cairo_move_to(k, 24, 18);
            cairo_line_to(k, 46, 32);
            cairo_line_to(k, 24, 46);
            cairo_close_path(k);
        },
        kWhite, kPurple, 3);
}

// The advert slot's own poster: framed, with a horseshoe and a line of text, so the page looks
// finished where no advert covers it.
void drawAdSlot(Painter& p) {
    const double w = p.width(), h = p.height();
    p.shapeGradient([&](cairo_t* k) { roundedRect(k, 4, 4, w - 8, h - 8, 24); }, Color::hex(0xFFFDF5),
                    Color::hex(0xFFE3F0), 4, h - 4, kPink.shade(0.75), 6);
    // Zero alpha in the fill leaves just a thin inner frame.
    p.shape([&](cairo_t* k) { roundedRect(k, 16, 16, w - 32, h - 32, 16); }, Color::hex(0, 0), kPink.shade(1.25), 3);
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    // The arc runs over the top from 0.85 pi to 2.15 pi, a sweep of 234 degrees, and leaves the
    // horseshoe open at the bottom.
    cairo_arc(cr, w / 2, 110, 50, M_PI * 0.85, M_PI * 2.15);
    setColor(cr, Color::hex(0x9AA3AE));
    cairo_set_line_width(cr, 22);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        // The nail holes use the arc's own centre and radius of 50, so they sit in the middle of
        // its 22-pixel band.
        const double a = M_PI * (0.95 + i * 0.24);
        p.shape([&](cairo_t* k) { ellipse(k, w / 2 + std::cos(a) * 50, 110 + std::sin(a) * 50, 4, 4); },
                Color::hex(0x5E6670), kWhite, 0);
    }
    p.text("Good luck,", w / 2, 190, 26, kPurple, kWhite, 3);
    p.text("little rider!", w / 2, 220, 26, kPurple, kWhite, 3);
}

}  // namespace

void writePickerArt(AssetWriter& w) {
    // Scene 2 is the paddock; the scenes are laid out for exactly this size.
    w.jpeg("pickerBackground.jpg", 1024, 600, [](Painter& p) { drawStableScene(p, 2); });
    w.png("pickerTitle.png", 640, 120, drawTitle);
    w.png("playStables.png", 300, 250, drawPlayCard);
    const struct {
        const char* file;
        uint32_t colour;
        const char* label;
    } buttons[] = {
        {"moreGames.png", 0xF08A24, "More Games"},
        {"quit.png", 0x8A94A6, "Quit"},
        {"grownUps.png", 0x4FA8FF, "Grown-ups"},
        {"backToGames.png", 0x3FB950, "Back"},
    };
    // The drawing refers to an entry of this local table, so it must not be kept after the
    // function returns. The pill takes its size from the picture, which lets one drawing serve all
    // four buttons.
    for (const auto& b : buttons)
        w.png(b.file, kButtonWidth, kButtonHeight, [&b](Painter& p) { pillButton(p, Color::hex(b.colour), b.label, 24); });
    w.png("nextAd.png", 64, 64, drawNextAd);
    w.png("adSlot.png", 300, 250, drawAdSlot);
}

}  // namespace art
