#pragma once
#include <cairo.h>

#include <functional>
#include <string>

#include "tools/art/Color.h"

namespace art {

// One picture being drawn with cairo, plus the few shape helpers every drawing here uses:
// filled shapes with a soft darker outline, limbs drawn as thick round-capped strokes and
// centred outlined text. Coordinates are pixels of the picture.
class Painter {
public:
    Painter(int width, int height);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Builds a path with `path`, fills it and strokes it with `line` (width 0: no outline).
    void shape(const std::function<void(cairo_t*)>& path, Color fill, Color line, double lineWidth = 3);
    // The same filled with a vertical gradient from `top` to `bottom` between y0 and y1.
    void shapeGradient(const std::function<void(cairo_t*)>& path, Color top, Color bottom, double y0, double y1,
                       Color line, double lineWidth = 3);
    // A thick stroke (arms, legs, sleeves), outlined by a slightly wider stroke; flat ends for hems.
    void limb(double x0, double y0, double x1, double y1, double width, Color fill, Color line, double outline = 3,
              bool roundEnds = true);
    // Text centred on (cx, cy) in the family `font`, filled and outlined.
    void text(const std::string& s, double cx, double cy, double size, Color fill, Color line, double lineWidth,
              const char* font = "Comic Neue", bool bold = true);

    // Erases what `path` covers (used to cut the face window out of hair).
    void erase(const std::function<void(cairo_t*)>& path);

    // Writes the picture; on failure returns false and sets error.
    bool savePng(const std::string& path, std::string& error) const;
    bool saveJpeg(const std::string& path, int quality, std::string& error) const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Path helpers.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void setColor(cairo_t* cr, Color c);
// A star of `points` points, pointing up, between radii outer and inner.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points);

// A glossy pill filling the picture, with a shadow, a highlight and its label centred in `font`;
// `colour` sets the mood (green to go on, grey to decline). The host's screens share it.
void pillButton(Painter& p, Color colour, const std::string& label, double textSize, const char* font = "Comic Neue");

}  // namespace art
