/*
 * Records vector drawing commands and turns them into pixels through cairo. Accepted drawing calls
 * append a command and raise version_; the layers, the bounds and the rasterised picture each
 * remember the version they were made from and are rebuilt when it no longer matches. Rendering
 * goes from commands to layers, to a premultiplied cairo surface, to a straight-alpha raster, and
 * then row by row into the target bitmap. Measuring and hit testing feed the same layer paths to a
 * tiny cairo context and paint nothing. The const methods fill these caches, so they do write to
 * the object.
 */
#include "runtime/graphics/Graphics.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/GraphicsLayers.h"
#include "runtime/graphics/PixelBlend.h"

namespace rt {
namespace {

bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool finite(const Matrix& m) { return finite({m.a, m.b, m.c, m.d, m.tx, m.ty}); }

// The argument order matches cairo's: x' = a*x + c*y + tx and y' = b*x + d*y + ty.
cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

// Adds to the context's current path, so callers start with cairo_new_path. Cairo converts each
// point with the transform in force at that moment, so the matrix must be set before this runs.
void appendPath(cairo_t* cr, const std::vector<PathOp>& ops) {
    for (const auto& op : ops) {
        switch (op.kind) {
            case PathOp::Kind::Move: cairo_move_to(cr, op.p[0].x, op.p[0].y); break;
            case PathOp::Kind::Line: cairo_line_to(cr, op.p[0].x, op.p[0].y); break;
            case PathOp::Kind::Curve:
                cairo_curve_to(cr, op.p[0].x, op.p[0].y, op.p[1].x, op.p[1].y, op.p[2].x, op.p[2].y);
                break;
            case PathOp::Kind::Close: cairo_close_path(cr); break;
        }
    }
}

// Infinities of either sign give 1 here, as NaN does; beginFill and lineStyle instead clamp
// negative infinity to 0.
double unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0; }

// The caller owns the returned pattern and must destroy it.
cairo_pattern_t* makePattern(const FillStyle& f) {
    if (!f.gradient) {
        return cairo_pattern_create_rgba(((f.rgb >> 16) & 0xFF) / 255.0, ((f.rgb >> 8) & 0xFF) / 255.0,
                                         (f.rgb & 0xFF) / 255.0, unit(f.alpha));
    }
    cairo_pattern_t* p = f.type == GradientType::Linear ? cairo_pattern_create_linear(-819.2, 0, 819.2, 0)
                                                        : cairo_pattern_create_radial(0, 0, 0, 0, 0, 819.2);
    // Lists of unequal length are cut to the shortest: 3 colours with 2 alphas give 2 stops.
    const size_t n = std::min({f.colors.size(), f.alphas.size(), f.ratios.size()});
    double last = 0;
    for (size_t i = 0; i < n; ++i) {
        // Ratios run 0..255 and never go back.
        double offset = std::isfinite(f.ratios[i]) ? std::clamp(f.ratios[i] / 255.0, 0.0, 1.0) : last;
        // A ratio that steps back is raised to the one before it: 0, 200, 100 become offsets 0,
        // 0.784, 0.784, a sharp colour change at that point. A NaN or infinite ratio also repeats
        // the previous offset, or 0 if it comes first.
        offset = std::max(offset, last);
        last = offset;
        uint32_t c = f.colors[i];
        cairo_pattern_add_color_stop_rgba(p, offset, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                          (c & 0xFF) / 255.0, unit(f.alphas[i]));
    }
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    Matrix box = f.box;
    // Cairo's pattern matrix maps from drawing space back to gradient space, hence the inverse of
    // the box. A box that is not finite or cannot be inverted is left out, and the gradient then
    // runs over -819.2..819.2 in local coordinates.
    if (finite(box) && box.invert()) {
        cairo_matrix_t cm = toCairo(box);
        cairo_pattern_set_matrix(p, &cm);
    }
    return p;
}

// Paints every layer onto cr, whose current transform maps local coordinates to the surface.
void paintLayers(cairo_t* cr, const std::vector<GraphicsLayer>& layers) {
    for (const auto& layer : layers) {
        // Within a layer the fill goes down before the strokes, so lines lie over their own fill
        // and later layers cover earlier ones.
        if (layer.fill && !layer.fillPath.empty()) {
            cairo_new_path(cr);
            appendPath(cr, layer.fillPath);
            cairo_pattern_t* p = makePattern(*layer.fill);
            // Cairo ties the pattern to the transform in force at this call, so the gradient
            // follows the shape. The context takes its own reference, which lets ours be dropped
            // after the fill.
            cairo_set_source(cr, p);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        for (const auto& s : layer.strokes) {
            cairo_new_path(cr);
            appendPath(cr, s.path);
            uint32_t c = s.style.rgb;
            cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                                  unit(s.style.alpha));
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // The path is already held in surface coordinates, so the identity matrix for a
            // hairline changes the pen and not the shape. The restore brings back the transform
            // that the next path needs.
            cairo_save(cr);
            if (s.style.thickness > 0) {
                cairo_set_line_width(cr, s.style.thickness);
            } else {
                // A hairline stays one target pixel wide whatever the scale.
                cairo_identity_matrix(cr);
                cairo_set_line_width(cr, 1);
            }
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
}

// A small cairo context in local coordinates for measuring and hit testing.
struct MeasureContext {
    // Declared before cr, whose initialiser uses it. One pixel is enough, as path extents and
    // in-fill tests ignore the surface size. Each instance owns both handles, so it must not be
    // copied.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    ~MeasureContext() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

}  // namespace

Matrix Graphics::createGradientBox(double width, double height, double rotation, double tx, double ty) {
    // Scales the 1638.4-wide gradient square to the box while it is still centred on the origin,
    // so the rotation turns about the box centre; the move comes last. With width 200, tx 10 and
    // no rotation, -819.2 goes to -100 and then to 10, and 819.2 ends at 210.
    Matrix m = Matrix::scaling(width / 1638.4, height / 1638.4);
    m.rotate(rotation);
    m.translate(tx + width / 2, ty + height / 2);
    return m;
}

const std::vector<GraphicsLayer>& Graphics::layers() const {
    // The null check covers the first call, when both versions are still 0. The returned reference
    // holds until a call after a version change rebuilds the list.
    if (!layers_ || layersVersion_ != version_) {
        layers_ = std::make_shared<const std::vector<GraphicsLayer>>(buildGraphicsLayers(commands_));
        layersVersion_ = version_;
    }
    return *layers_;
}

void Graphics::add(Command c) {
    commands_.push_back(std::move(c));
    ++version_;
}

void Graphics::clear() {
    // The version moves on and is not reset: going back to 0 would let a new list reach the number
    // of an old cached result and be taken for it.
    if (!commands_.empty()) ++version_;
    commands_.clear();
}

void Graphics::beginFill(uint32_t rgb, double alpha) {
    Command c;
    c.kind = Command::Kind::BeginFill;
    c.rgb = rgb & 0xFFFFFF;
    // NaN is tested first because std::clamp would pass it through.
    c.alpha = std::isnan(alpha) ? 1.0 : std::clamp(alpha, 0.0, 1.0);
    add(std::move(c));
}

// Lists and box are stored as given; makePattern checks them when painting.
void Graphics::beginGradientFill(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                                 std::vector<double> ratios, const Matrix& box) {
    Command c;
    c.kind = Command::Kind::BeginGradient;
    c.gradient = type;
    c.colors = std::move(colors);
    c.alphas = std::move(alphas);
    c.ratios = std::move(ratios);
    c.box = box;
    add(std::move(c));
}

void Graphics::lineStyle(double thickness, uint32_t rgb, double alpha) {
    Command c;
    c.kind = Command::Kind::LineStyle;
    // An infinite thickness also means no line.
    c.thickness = std::isfinite(thickness) ? thickness : kNoLine;
    c.rgb = rgb & 0xFFFFFF;
    c.alpha = std::isnan(alpha) ? 1.0 : std::clamp(alpha, 0.0, 1.0);
    add(std::move(c));
}

void Graphics::moveTo(double x, double y) {
    // A rejected call leaves version_ alone, so cached results stay valid.
    if (!finite({x, y})) return;
    Command c;
    c.kind = Command::Kind::MoveTo;
    c.x = x;
    c.y = y;
    add(std::move(c));
}

void Graphics::lineTo(double x, double y) {
    if (!finite({x, y})) return;
    Command c;
    c.kind = Command::Kind::LineTo;
    c.x = x;
    c.y = y;
    add(std::move(c));
}

void Graphics::drawRect(double x, double y, double width, double height) {
    if (!finite({x, y, width, height})) return;
    Command c;
    c.kind = Command::Kind::Rect;
    c.x = x, c.y = y, c.w = width, c.h = height;
    add(std::move(c));
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    // Must come before the finite check, which would otherwise refuse every call that relies on
    // the default argument.
    if (std::isnan(ellipseHeight)) ellipseHeight = ellipseWidth;
    if (!finite({x, y, width, height, ellipseWidth, ellipseHeight})) return;
    Command c;
    c.kind = Command::Kind::RoundRect;
    c.x = x, c.y = y, c.w = width, c.h = height, c.ew = ellipseWidth, c.eh = ellipseHeight;
    add(std::move(c));
}

// Needs no check of its own: a NaN or infinite argument carries over into the values drawEllipse
// tests. A circle at (50, 40) with radius 10 becomes the box (40, 30, 20, 20).
void Graphics::drawCircle(double x, double y, double radius) { drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius); }

void Graphics::drawEllipse(double x, double y, double width, double height) {
    if (!finite({x, y, width, height})) return;
    Command c;
    c.kind = Command::Kind::Ellipse;
    c.x = x, c.y = y, c.w = width, c.h = height;
    add(std::move(c));
}

void Graphics::endFill() {
    Command c;
    c.kind = Command::Kind::EndFill;
    add(std::move(c));
}

Rectangle Graphics::bounds() const {
    // boundsKnown_ is needed because both versions start at 0.
    if (boundsKnown_ && boundsVersion_ == version_) return bounds_;
    MeasureContext m;
    Rectangle out;
    bool any = false;
    auto include = [&](double x1, double y1, double x2, double y2) {
        Rectangle r{x1, y1, x2 - x1, y2 - y1};
        // The first box replaces the default one; joining them would stretch the bounds to the
        // origin.
        if (!any) {
            out = r;
            any = true;
        } else {
            double l = std::min(out.x, r.x), t = std::min(out.y, r.y);
            double rr = std::max(out.right(), r.right()), bb = std::max(out.bottom(), r.bottom());
            out = {l, t, rr - l, bb - t};
        }
    };
    double x1, y1, x2, y2;
    for (const auto& layer : layers()) {
        if (layer.fill && !layer.fillPath.empty()) {
            cairo_new_path(m.cr);
            appendPath(m.cr, layer.fillPath);
            cairo_path_extents(m.cr, &x1, &y1, &x2, &y2);
            include(x1, y1, x2, y2);
        }
        for (const auto& s : layer.strokes) {
            cairo_new_path(m.cr);
            appendPath(m.cr, s.path);
            cairo_path_extents(m.cr, &x1, &y1, &x2, &y2);
            // Half the thickness on every side: the round caps and joins reach that far.
            double h = s.style.thickness / 2;
            // A line from (10, 10) to (50, 10) with thickness 4 gives x 8, y 8, width 44, height
            // 4. A hairline adds nothing here, and render's extra pixel makes room for it.
            include(x1 - h, y1 - h, x2 + h, y2 + h);
        }
    }
    bounds_ = out;
    boundsVersion_ = version_;
    boundsKnown_ = true;
    return out;
}

bool Graphics::hitTest(Point local) const {
    if (!finite({local.x, local.y})) return false;
    MeasureContext m;
    // Must match the rule in paintLayers, so that a point in a cut-out hole misses that layer.
    // Strokes are not tested.
    cairo_set_fill_rule(m.cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const auto& layer : layers()) {
        if (!layer.fill || layer.fillPath.empty()) continue;
        cairo_new_path(m.cr);
        appendPath(m.cr, layer.fillPath);
        if (cairo_in_fill(m.cr, local.x, local.y)) return true;
    }
    return false;
}

void Graphics::render(BitmapData& target, const Matrix& m, double alpha, const Rectangle* clip) const {
    if (commands_.empty() || target.disposed() || !finite(m) || !std::isfinite(alpha) || !(alpha > 0)) return;
    const uint32_t m255 = pixel::alphaStep(alpha);
    if (m255 == 0) return;
    // The reference stays good through bounds() below, which asks for the layers again at the same
    // version.
    const auto& layers = this->layers();
    if (layers.empty()) return;

    // Paint only where the drawing can reach: its transformed bounds (one pixel of slack for
    // hairlines and anti-aliasing), cut to the target and the clip.
    Rectangle reach = m.transformRect(bounds());
    reach = {reach.x - 1, reach.y - 1, reach.width + 2, reach.height + 2};
    if (clip) {
        if (!finite({clip->x, clip->y, clip->width, clip->height})) return;
        reach = reach.intersection(*clip);
    }
    IntRect area = pixelsWithCentresIn(reach, target.rect());
    if (area.isEmpty()) return;

    // Alpha is not part of the key because it is applied while blending, so a fading drawing
    // reuses its raster. A different clip or target size can change the area and force a repaint.
    if (!raster_ || raster_->version != version_ || !(raster_->m == m) || !(raster_->area == area)) {
        auto raster = rasterise(layers, m, area);
        if (!raster) return;
        raster_.reset();
        // A 2048 x 2048 area is exactly the limit and is kept; a larger one is blended once from
        // the local pointer and then freed. The 64-bit product avoids int overflow.
        if (int64_t(area.width) * area.height <= kMaxKeptRasterPixels) raster_ = raster;
        blendRaster(target, *raster, m255);
        return;
    }
    blendRaster(target, *raster_, m255);
}

std::shared_ptr<const Graphics::Raster> Graphics::rasterise(const std::vector<GraphicsLayer>& layers, const Matrix& m,
                                                           const IntRect& area) const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.width, area.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    // The shift comes after m, placing the area's top-left pixel at the surface's origin: with
    // area.x 100, a point m sends to 130 is painted at 30.
    cairo_matrix_t cm = toCairo(m * Matrix::translation(-area.x, -area.y));
    cairo_set_matrix(cr, &cm);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    paintLayers(cr, layers);
    cairo_destroy(cr);
    // Cairo requires a flush before the surface memory is read directly.
    cairo_surface_flush(surface);

    // Cairo works premultiplied; each painted pixel goes back to straight alpha for our own blend.
    auto raster = std::make_shared<Raster>();
    raster->version = version_;
    raster->m = m;
    raster->area = area;
    raster->pixels.resize(size_t(area.width) * area.height);
    const unsigned char* bytes = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    uint32_t* out = raster->pixels.data();
    for (int y = 0; y < area.height; ++y) {
        // Stride is in bytes and may exceed the row's pixels, while the output rows are packed
        // without gaps.
        const uint32_t* from = reinterpret_cast<const uint32_t*>(bytes + size_t(y) * stride);
        // Fills give long runs of one value: convert each run once.
        uint32_t lastIn = 0, lastOut = 0;
        for (int x = 0; x < area.width; ++x) {
            // Clear pixels equal the starting pair and stay 0 without a conversion. Half-covered
            // red, 0x80800000 premultiplied, becomes 0x80FF0000.
            if (from[x] != lastIn) {
                lastIn = from[x];
                lastOut = pixel::unpremultiply(lastIn);
            }
            *out++ = lastOut;
        }
    }
    cairo_surface_destroy(surface);
    // Needs at least one pixel; render returns earlier for an empty area.
    const uint32_t first = raster->pixels.front();
    if (first >> 24 == 255 &&
        std::all_of(raster->pixels.begin(), raster->pixels.end(), [first](uint32_t p) { return p == first; }))
        raster->solid = first;
    return raster;
}

void Graphics::blendRaster(BitmapData& target, const Raster& raster, uint32_t m255) {
    const IntRect& area = raster.area;
    // An opaque colour at full alpha replaces whatever lies below, so a fill gives the blended
    // result.
    if (raster.solid && m255 >= 255) {
        target.fillRect(area, *raster.solid);
        return;
    }
    uint32_t* pixels = target.data();
    for (int y = 0; y < area.height; ++y) {
        const uint32_t* from = raster.pixels.data() + size_t(y) * area.width;
        // Rows are not clipped here: the area must lie inside the target, which render ensures by
        // cutting it to target.rect(). This stride counts pixels, unlike cairo's.
        uint32_t* to = pixels + size_t(area.y + y) * target.stride() + area.x;
        if (target.transparent())
            pixel::blendRowOntoTransparent(to, from, size_t(area.width), m255);
        else
            pixel::blendRowOntoOpaque(to, from, size_t(area.width), m255);
    }
}

}  // namespace rt
