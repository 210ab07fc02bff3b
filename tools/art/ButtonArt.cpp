/*
 * Draws a set of round buttons as 100 x 100 PNG files. A run of calls gives each button a name, a
 * colour and a function for its icon; the shared frame code paints the disc, clips to it, runs
 * that function and adds the gloss. Clothing icons reuse the doll's own layers, shrunk and
 * shifted, so they follow changes in the doll art. Icon functions work in button pixels around the
 * centre (48, 48) and must undo any transform they set.
 */
#include "tools/art/ButtonArt.h"

#include <cmath>
#include <functional>

#include "tools/art/Doll.h"
#include "tools/art/Scenes.h"

namespace art {
namespace {

constexpr int kSize = 100;
const Color kWhite = Color::hex(0xFFFFFF);

// A round glossy button; `inside` draws the icon clipped to the button's face.
void iconButton(Painter& p, Color c, const std::function<void(Painter&)>& inside) {
    cairo_t* cr = p.cr();
    // The disc spans 4 to 92 and its shadow, shifted by 3 and 4, ends at 95 and 96, so both fit
    // the 100-pixel picture.
    const double cx = 48, cy = 48, r = 44;
    p.shape([&](cairo_t* k) { ellipse(k, cx + 3, cy + 4, r, r); }, Color::hex(0x000000, 0.18), c, 0);
    p.shapeGradient([&](cairo_t* k) { ellipse(k, cx, cy, r, r); }, c.shade(1.3), c.shade(0.95), cy - r, cy + r,
                    c.shade(0.6), 5);
    // A further cairo clip can only shrink the area, so the save here and the restore below bring
    // back the full picture. The clip radius of 44 - 5 = 39 keeps icons off the rim.
    cairo_save(cr);
    cairo_new_path(cr);
    ellipse(cr, cx, cy, r - 5, r - 5);
    cairo_clip(cr);
    inside(p);
    cairo_restore(cr);
    // Comes after the icon so that the gloss lies over it.
    p.shape([&](cairo_t* k) { ellipse(k, cx, cy - r * 0.5, r * 0.55, r * 0.25); }, kWhite.withAlpha(0.3), c, 0);
}

// Shows the part of a doll layer around (fx, fy), `span` layer pixels across, inside the button.
void dollPart(Painter& p, double fx, double fy, double span, const std::function<void(Painter&)>& draw) {
    cairo_t* cr = p.cr();
    cairo_save(cr);
    // 78 is the width of the clipped circle, 2 x 39, so `span` layer pixels just fill it. For the
    // face button the scale is 78 / 150 = 0.52, and layer x 160 lands on 48 - 83.2 + 83.2 = 48.
    const double s = 78.0 / span;
    cairo_translate(cr, 48 - fx * s, 48 - fy * s);
    cairo_scale(cr, s, s);
    // Each layer in a group of its own, so the hair's cut-out face window stays inside the hair.
    cairo_push_group(cr);
    draw(p);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

void layers(Painter& p, double fx, double fy, double span, std::initializer_list<std::function<void(Painter&)>> all) {
    // The list runs from back to front, and each entry gets its own group and the same framing.
    for (const auto& draw : all) dollPart(p, fx, fy, span, draw);
}

void arrow(Painter& p, bool right) {
    cairo_t* cr = p.cr();
    cairo_save(cr);
    // Mirrors x to 96 - x, about the button's centre line, so the tip at 76 moves to 20. The
    // translation has to come first, or it would be flipped too.
    if (!right) {
        cairo_translate(cr, 96, 0);
        cairo_scale(cr, -1, 1);
    }
    p.shape(
        [](cairo_t* k) {
            cairo_move_to(k, 24, 38);
            cairo_line_to(k, 48, 38);
            cairo_line_to(k, 48, 22);
            cairo_line_to(k, 76, 48);
            cairo_line_to(k, 48, 74);
            cairo_line_to(k, 48, 58);
            cairo_line_to(k, 24, 58);
            cairo_close_path(k);
        },
        kWhite, Color::hex(0x8A4B0F), 4);
    cairo_restore(cr);
}

// A heart with an arrow on it: down to keep this outfit, up to bring one back.
void heartWithArrow(Painter& p, bool up) {
    p.shape(
        [](cairo_t* k) {
            cairo_move_to(k, 48, 74);
            cairo_curve_to(k, 14, 52, 22, 18, 48, 34);
            cairo_curve_to(k, 74, 18, 82, 52, 48, 74);
            cairo_close_path(k);
        },
        Color::hex(0xFF6F91), Color::hex(0xB0244A), 4);
    // The shaft runs 4 pixels into the head so that no gap shows: pointing up, it ends at 46 and
    // the head's base is at 50. The two arrows mirror each other about y 51.
    if (up)
        p.limb(48, 46, 48, 64, 6, kWhite, kWhite, 0);
    else
        p.limb(48, 38, 48, 56, 6, kWhite, kWhite, 0);
    p.shape(
        [up](cairo_t* k) {
            cairo_move_to(k, 38, up ? 50 : 52);
            cairo_line_to(k, 58, up ? 50 : 52);
            cairo_line_to(k, 48, up ? 38 : 64);
            cairo_close_path(k);
        },
        kWhite, kWhite, 0);
}

}  // namespace

void writeButtonArt(AssetWriter& w) {
    using namespace doll;
    // The writer runs the drawing function before it returns, so the references captured here are
    // still alive when it is called.
    auto button = [&](const char* name, Color c, const std::function<void(Painter&)>& inside) {
        w.png(std::string("buttons/") + name + ".png", kSize, kSize, [&](Painter& p) { iconButton(p, c, inside); });
    };
    button("face", Color::hex(0xFFB3CF), [](Painter& p) {
        layers(p, 160, 122, 150, {[](Painter& q) { drawBody(q); }, [](Painter& q) { drawHair(q, 4); },
                                  [](Painter& q) { drawFace(q, 5); }});
    });
    button("hair", Color::hex(0xD7B8FF), [](Painter& p) {
        layers(p, 160, 130, 210, {[](Painter& q) { drawBody(q); }, [](Painter& q) { drawHair(q, 1); },
                                  [](Painter& q) { drawFace(q, 5); }});
    });
    button("top", Color::hex(0xB9E4FF), [](Painter& p) { dollPart(p, 160, 272, 170, [](Painter& q) { drawTop(q, 1); }); });
    button("bottom", Color::hex(0xC8F2C2), [](Painter& p) {
        dollPart(p, 160, 420, 240, [](Painter& q) { drawBottom(q, 1); });
    });
    button("shoes", Color::hex(0xE2CCFF), [](Painter& p) {
        dollPart(p, 160, 530, 110, [](Painter& q) { drawShoes(q, 2); });
    });
    button("background", Color::hex(0x8ED1FF), [](Painter& p) {
        cairo_t* cr = p.cr();
        cairo_save(cr);
        // At this scale a 1024 x 600 stage becomes 102.4 x 96, enough to cover the clipped circle,
        // which reaches from 9 to 87.
        cairo_scale(cr, 0.1, 0.16);
        drawStableScene(p, 2);
        cairo_restore(cr);
    });
    button("random", Color::hex(0xFFC46B), [](Painter& p) {
        p.shape([](cairo_t* k) { roundedRect(k, 24, 24, 48, 48, 10); }, kWhite, Color::hex(0x8A4B0F), 4);
        for (auto [x, y] : {std::pair{36.0, 36.0}, std::pair{48.0, 48.0}, std::pair{60.0, 60.0}, std::pair{60.0, 36.0},
                            std::pair{36.0, 60.0}})
            p.shape([x = x, y = y](cairo_t* k) { ellipse(k, x, y, 5, 5); }, Color::hex(0xE8414F), Color::hex(0xE8414F), 0);
    });
    button("remove", Color::hex(0xFF9AA2), [](Painter& p) {
        cairo_t* cr = p.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, 32, 32);
        cairo_line_to(cr, 64, 64);
        cairo_move_to(cr, 64, 32);
        cairo_line_to(cr, 32, 64);
        setColor(cr, Color::hex(0xA3222A));
        cairo_set_line_width(cr, 15);
        // Keeps the path for the second stroke: 9 of white over 15 of red leaves an edge of 3 on
        // each side.
        cairo_stroke_preserve(cr);
        setColor(cr, kWhite);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
    });
    button("next", Color::hex(0xFFB15C), [](Painter& p) { arrow(p, true); });
    button("previous", Color::hex(0xFFB15C), [](Painter& p) { arrow(p, false); });
    button("save", Color::hex(0x7FD89A), [](Painter& p) { heartWithArrow(p, false); });
    button("load", Color::hex(0x9FC7FF), [](Painter& p) { heartWithArrow(p, true); });
    button("photo", Color::hex(0xB39DDB), [](Painter& p) {
        p.shape([](cairo_t* k) { roundedRect(k, 20, 32, 56, 40, 9); }, Color::hex(0x5C6BC0), Color::hex(0x283593), 4);
        p.shape([](cairo_t* k) { roundedRect(k, 38, 25, 20, 10, 3); }, Color::hex(0x5C6BC0), Color::hex(0x283593), 4);
        p.shape([](cairo_t* k) { ellipse(k, 48, 52, 13, 13); }, Color::hex(0xE3F2FD), Color::hex(0x283593), 4);
    });
    button("back", Color::hex(0xFF9E44), [](Painter& p) { arrow(p, false); });
}

}  // namespace art
