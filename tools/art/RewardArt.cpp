/*
 * Writes the logo, the labelled buttons and the two outcome pictures of the reward panels. The
 * buttons come from one table and the shared pill drawing, so a new one needs only a new row.
 * Logo, star and cloud use fixed coordinates for their picture sizes and do not scale with the
 * painter.
 */
#include "tools/art/RewardArt.h"

#include <cmath>
#include <cstdint>

namespace art {
namespace {

// The pill fills whatever size it is given, so these two numbers alone set the size of the
// buttons; the text size stays as passed.
constexpr int kButtonWidth = 240, kButtonHeight = 76;
// The wrapper's display face: the serif the runtime shows for "Cooper Black".
constexpr const char* kFace = "URW Bookman";
const Color kWhite = Color::hex(0xFFFFFF);

// A round badge with a gold star and the brand's ribbon across it.
void drawLogo(Painter& p) {
    // The badge, with radius 52 and half its 5-pixel outline, spans y = 1.5 to 110.5 of the
    // 120-pixel picture.
    const double cx = 110, cy = 56;
    p.shape([&](cairo_t* k) { ellipse(k, cx + 2, cy + 4, 52, 52); }, Color::hex(0x000000, 0.25), kWhite, 0);
    p.shapeGradient([&](cairo_t* k) { ellipse(k, cx, cy, 52, 52); }, Color::hex(0x8E6CF0), Color::hex(0x4B2EA8),
                    cy - 52, cy + 52, kWhite, 5);
    // The gradient starts at the star's top point: 56 - 4 - 38 = 14, which is cy - 42.
    p.shapeGradient([&](cairo_t* k) { starPath(k, cx, cy - 4, 38, 17, 5); }, Color::hex(0xFFE680),
                    Color::hex(0xF5A623), cy - 42, cy + 30, Color::hex(0xB86E00), 3);
    // Painted after the star, so the ribbon covers its lower points, which reach down to about y =
    // 83.
    p.shape([&](cairo_t* k) { roundedRect(k, 14, 78, 192, 36, 12); }, Color::hex(0xFF5C8A), kWhite, 4);
    p.text("QV Rewards", cx, 96, 22, kWhite, Color::hex(0xA0214A), 3, kFace);
}

void drawStar(Painter& p) {
    for (int i = 0; i < 8; ++i) {
        // Eight dots, 45 degrees apart, follow an ellipse of 56 x 50 to suit the wide picture.
        // They come first so that the star overlaps the nearest ones.
        const double a = i * M_PI / 4;
        p.shape([&](cairo_t* k) { ellipse(k, 70 + std::cos(a) * 56, 62 + std::sin(a) * 50, 5, 5); },
                Color::hex(0xFFD23F, 0.8), kWhite, 0);
    }
    p.shapeGradient([](cairo_t* k) { starPath(k, 70, 64, 50, 22, 5); }, Color::hex(0xFFF0A0), Color::hex(0xF5A623),
                    14, 110, Color::hex(0xB86E00), 4);
}

// A soft grey cloud with a small raindrop: no bonus this time.
void drawCloud(Painter& p) {
    // The puffs and the flat base form one path filled once, so their overlaps do not show. The
    // outline width stays 0 because a stroke would draw the edges inside the cloud.
    p.shape(
        [](cairo_t* k) {
            ellipse(k, 48, 62, 30, 26);
            cairo_new_sub_path(k);
            ellipse(k, 80, 48, 36, 32);
            cairo_new_sub_path(k);
            ellipse(k, 104, 66, 26, 22);
            cairo_new_sub_path(k);
            roundedRect(k, 26, 60, 100, 30, 14);
        },
        Color::hex(0xC9D3E6), Color::hex(0x7A88A8), 0);
    p.shape(
        [](cairo_t* k) {
            // The drop starts at y = 94, just under the cloud's base at 60 + 30 = 90, and its two
            // curves mirror each other about x = 70.
            cairo_move_to(k, 70, 94);
            cairo_curve_to(k, 78, 104, 78, 112, 70, 114);
            cairo_curve_to(k, 62, 112, 62, 104, 70, 94);
            cairo_close_path(k);
        },
        Color::hex(0x4FA8FF), kWhite, 2);
}

}  // namespace

void writeRewardArt(AssetWriter& w) {
    w.png("brandLogo.png", 220, 120, drawLogo);
    const struct {
        const char* file;
        uint32_t colour;
        const char* label;
    } buttons[] = {
        {"sure.png", 0x3FB950, "Sure!"},       {"noThanks.png", 0x8A94A6, "No thanks"},
        {"wait.png", 0x3FB950, "Wait, I do!"}, {"claim.png", 0xF08A24, "Watch now"},
        {"cancel.png", 0x8A94A6, "Skip it"},   {"ok.png", 0x3FB950, "Great!"},
        {"close.png", 0x8A94A6, "Close"},
    };
    // Each drawing refers to its row in the local table, so it has to run before this function
    // ends.
    for (const auto& b : buttons)
        w.png(b.file, kButtonWidth, kButtonHeight,
              [&b](Painter& p) { pillButton(p, Color::hex(b.colour), b.label, 25, kFace); });
    w.png("star.png", 140, 120, drawStar);
    w.png("cloud.png", 140, 120, drawCloud);
}

}  // namespace art
