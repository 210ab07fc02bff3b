// Draws the splash module's logo: makesplash <output png>.
// A round emblem (a four-pointed star in a ring) above the publisher's name, on a transparent
// picture of the size the splash module declares.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;

void star(cairo_t* cr, double cx, double cy, double outer, double inner) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 8; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / 4;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void draw(cairo_t* cr) {
    const double cx = kWidth / 2.0, cy = 122, r = 96;
    // The ring: a warm gradient disc with a darker rim.
    cairo_pattern_t* disc = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    cairo_pattern_add_color_stop_rgb(disc, 0, 1.0, 0.78, 0.30);
    cairo_pattern_add_color_stop_rgb(disc, 1, 0.93, 0.42, 0.16);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, disc);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(disc);
    cairo_set_source_rgb(cr, 0.55, 0.22, 0.08);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // The star, white with the rim's colour round it.
    star(cr, cx, cy, r * 0.72, r * 0.22);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.55, 0.22, 0.08);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The name, centred under the emblem.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 54);
    const char* name = "QUORVANE";
    cairo_text_extents_t ext;
    cairo_text_extents(cr, name, &ext);
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, 290);
    cairo_text_path(cr, name);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.93, 0.42, 0.16);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makesplash <output png>\n");
        return 2;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
    cairo_surface_destroy(surface);
    // Let cairo and fontconfig drop their caches, so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "makesplash: cannot write %s: %s\n", argv[1], cairo_status_to_string(status));
        return 1;
    }
    return 0;
}
