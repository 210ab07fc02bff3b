#include "tools/art/NewsletterArt.h"

#include <cstdint>

namespace art {
namespace {

constexpr int kButtonWidth = 240, kButtonHeight = 76;
// The wrapper's display face: the serif the runtime shows for "Cooper Black".
constexpr const char* kFace = "URW Bookman";
const Color kWhite = Color::hex(0xFFFFFF);
const Color kInk = Color::hex(0x2E4A8C);

// An envelope of width w and height h at (x, y): the body, the closed flap and a red seal.
void drawEnvelope(Painter& p, double x, double y, double w, double h, double line) {
    p.shape([&](cairo_t* k) { roundedRect(k, x, y, w, h, h * 0.08); }, Color::hex(0xFFF7E0), kInk, line);
    p.shape(
        [&](cairo_t* k) {
            cairo_move_to(k, x + line, y + line);
            cairo_line_to(k, x + w / 2, y + h * 0.58);
            cairo_line_to(k, x + w - line, y + line);
        },
        Color::hex(0xFFE7A8), kInk, line);
    p.shape(
        [&](cairo_t* k) {
            cairo_move_to(k, x + line, y + h - line);
            cairo_line_to(k, x + w * 0.4, y + h * 0.48);
            cairo_move_to(k, x + w - line, y + h - line);
            cairo_line_to(k, x + w * 0.6, y + h * 0.48);
        },
        Color::hex(0xFFF7E0, 0), kInk, line * 0.7);
    p.shape([&](cairo_t* k) { ellipse(k, x + w / 2, y + h * 0.56, h * 0.11, h * 0.11); }, Color::hex(0xE0384F),
            Color::hex(0x8E1A2C), line * 0.6);
}

// The host's e-mail button: a blue tab with an envelope and its word.
void drawEmailButton(Painter& p) {
    const double w = p.width(), h = p.height();
    p.shape([&](cairo_t* k) { roundedRect(k, 3, 5, w - 6, h - 7, 18); }, Color::hex(0x000000, 0.25), kWhite, 0);
    p.shapeGradient([&](cairo_t* k) { roundedRect(k, 2, 2, w - 7, h - 8, 18); }, Color::hex(0x6FB7FF),
                    Color::hex(0x2F6FD6), 2, h - 6, Color::hex(0x1B3F85), 3);
    drawEnvelope(p, 14, 14, 48, 32, 2.5);
    p.text("Newsletter", 128, h / 2 - 3, 19, kWhite, Color::hex(0x1B3F85), 3, kFace);
}

}  // namespace

void writeNewsletterArt(AssetWriter& w) {
    w.png("emailButton.png", 200, 64, drawEmailButton);
    w.png("envelope.png", 220, 150, [](Painter& p) { drawEnvelope(p, 6, 6, 208, 138, 5); });
    const struct {
        const char* file;
        uint32_t colour;
        const char* label;
    } buttons[] = {{"signUp.png", 0x3FB950, "Sign me up!"}, {"noThanks.png", 0x8A94A6, "No thanks"}};
    for (const auto& b : buttons)
        w.png(b.file, kButtonWidth, kButtonHeight,
              [&b](Painter& p) { pillButton(p, Color::hex(b.colour), b.label, 24, kFace); });
}

}  // namespace art
