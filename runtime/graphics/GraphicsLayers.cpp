/*
 * Replays drawing commands with a moving pen and collects the result into layers ready for
 * painting. LayerBuilder::run handles the commands in order: a fill command finishes the layer in
 * progress and opens the next, while lines and shapes add to the current layer's fill path and
 * strokes. Connected lines wait in stroke_ until a move, shape, style change or new layer ends
 * them. endStroke therefore has to run before the line style changes and before finishLayer, or
 * the waiting lines would get the wrong style or land in the wrong layer.
 */
#include "runtime/graphics/GraphicsLayers.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

// Control-point distance of a cubic curve that follows a quarter ellipse.
constexpr double kKappa = 0.5522847498307936;

bool finite(double v) { return std::isfinite(v); }

class LayerBuilder {
public:
    std::vector<GraphicsLayer> layers;

    void run(const std::vector<Graphics::Command>& commands) {
        using K = Graphics::Command::Kind;
        for (const auto& c : commands) {
            switch (c.kind) {
                case K::BeginFill: {
                    FillStyle f;
                    f.rgb = c.rgb & 0xFFFFFF;
                    f.alpha = c.alpha;
                    startLayer(f);
                    break;
                }
                case K::BeginGradient: {
                    FillStyle f;
                    f.gradient = true;
                    f.type = c.gradient;
                    f.colors = c.colors;
                    f.alphas = c.alphas;
                    f.ratios = c.ratios;
                    f.box = c.box;
                    startLayer(f);
                    break;
                }
                case K::EndFill: startLayer(std::nullopt); break;
                case K::LineStyle:
                    // The waiting lines are stored with the style they were drawn in, so this
                    // comes before line_ changes. The fill's subpath stays open: a style change
                    // splits the outline but not the filled area.
                    endStroke();
                    line_.reset();
                    // A NaN thickness means no line at all, while a negative one becomes 0, which
                    // still draws.
                    if (!std::isnan(c.thickness)) line_ = LineStyle{std::max(0.0, c.thickness), c.rgb & 0xFFFFFF, c.alpha};
                    break;
                case K::MoveTo:
                    endStroke();
                    pen_ = start_ = {c.x, c.y};
                    openFill_ = false;
                    break;
                case K::LineTo: lineTo({c.x, c.y}); break;
                case K::Rect:
                    shape({{PathOp::Kind::Move, {{c.x, c.y}}},
                           {PathOp::Kind::Line, {{c.x + c.w, c.y}}},
                           {PathOp::Kind::Line, {{c.x + c.w, c.y + c.h}}},
                           {PathOp::Kind::Line, {{c.x, c.y + c.h}}},
                           {PathOp::Kind::Close, {}}},
                          {c.x, c.y});
                    break;
                case K::RoundRect: shape(roundRect(c), {c.x + c.w, c.y + c.h / 2}); break;
                case K::Ellipse: shape(ellipse(c.x, c.y, c.w, c.h), {c.x + c.w, c.y + c.h / 2}); break;
            }
        }
        // The last stroke and layer have no later command to end them, so they are flushed here.
        endStroke();
        finishLayer();
    }

private:
    GraphicsLayer current_;
    std::optional<LineStyle> line_;
    // Either empty or a Move followed by the lines drawn since; endStroke moves it into the layer.
    std::vector<PathOp> stroke_;
    Point pen_, start_;
    // True while lineTo may extend the last subpath of fillPath; when false, the next line has to
    // begin with a Move.
    bool openFill_ = false;

    // Without a fill the new layer collects strokes only.
    void startLayer(std::optional<FillStyle> fill) {
        endStroke();
        finishLayer();
        current_.fill = std::move(fill);
        openFill_ = false;
    }
    void finishLayer() {
        // A layer in which nothing was drawn is dropped, so two fill commands in a row leave no
        // empty layer.
        if (!current_.fillPath.empty() || !current_.strokes.empty()) {
            if (!current_.fill) current_.fillPath.clear();
            layers.push_back(std::move(current_));
        }
        // The moved-from layer has unspecified contents, so a fresh one replaces it before
        // anything is added.
        current_ = GraphicsLayer{};
    }
    void endStroke() {
        if (stroke_.size() > 1 && line_) current_.strokes.push_back({*line_, std::move(stroke_)});
        stroke_.clear();
    }
    // A point that is not finite is ignored and leaves the pen where it was.
    void lineTo(Point p) {
        if (!finite(p.x) || !finite(p.y)) return;
        if (current_.fill) {
            // The Move is written only when a line follows, so a bare MoveTo leaves nothing in the
            // path. MoveTo (0,0) and LineTo (10,0) give Move (0,0), Line (10,0); a further LineTo
            // adds just a Line.
            if (!openFill_) current_.fillPath.push_back({PathOp::Kind::Move, {pen_}});
            openFill_ = true;
            current_.fillPath.push_back({PathOp::Kind::Line, {p}});
        }
        if (line_) {
            if (stroke_.empty()) stroke_.push_back({PathOp::Kind::Move, {pen_}});
            stroke_.push_back({PathOp::Kind::Line, {p}});
        }
        pen_ = p;
    }
    // Adds a complete closed subpath, separate from the lines before and after it. The fill copies
    // the ops first because the stroke then takes them by move.
    void shape(std::vector<PathOp> ops, Point end) {
        endStroke();
        openFill_ = false;
        if (current_.fill) current_.fillPath.insert(current_.fillPath.end(), ops.begin(), ops.end());
        if (line_) current_.strokes.push_back({*line_, std::move(ops)});
        pen_ = start_ = end;
    }

    // The path must already stand at `from`, since a Curve holds only its control points and end.
    // From (10,5) to (5,10) with corner (10,10), the control points are about (10,7.76) and
    // (7.76,10).
    static void quarter(std::vector<PathOp>& ops, Point from, Point to, Point corner) {
        // A quarter ellipse from `from` to `to` bulging towards `corner`.
        Point c1{from.x + (corner.x - from.x) * kKappa, from.y + (corner.y - from.y) * kKappa};
        Point c2{to.x + (corner.x - to.x) * kKappa, to.y + (corner.y - to.y) * kKappa};
        ops.push_back({PathOp::Kind::Curve, {c1, c2, to}});
    }
    static std::vector<PathOp> ellipse(double x, double y, double w, double h) {
        double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
        std::vector<PathOp> ops{{PathOp::Kind::Move, {{cx + rx, cy}}}};
        quarter(ops, {cx + rx, cy}, {cx, cy + ry}, {cx + rx, cy + ry});
        quarter(ops, {cx, cy + ry}, {cx - rx, cy}, {cx - rx, cy + ry});
        quarter(ops, {cx - rx, cy}, {cx, cy - ry}, {cx - rx, cy - ry});
        quarter(ops, {cx, cy - ry}, {cx + rx, cy}, {cx + rx, cy - ry});
        ops.push_back({PathOp::Kind::Close, {}});
        return ops;
    }
    static std::vector<PathOp> roundRect(const Graphics::Command& c) {
        // The corner sizes are full widths, so they are halved, then capped at half the side to
        // keep neighbouring corners from overlapping: a width of 20 with ew 30 gives a radius of
        // 10, not 15.
        double rx = std::min(std::fabs(c.ew) / 2, std::fabs(c.w) / 2);
        // A NaN eh takes the value of ew.
        double ry = std::min(std::fabs(std::isnan(c.eh) ? c.ew : c.eh) / 2, std::fabs(c.h) / 2);
        // A negative width or height is turned into ordered edges: x 10 with width -4 spans 6 to
        // 10.
        double l = std::min(c.x, c.x + c.w), t = std::min(c.y, c.y + c.h);
        double r = std::max(c.x, c.x + c.w), b = std::max(c.y, c.y + c.h);
        std::vector<PathOp> ops{{PathOp::Kind::Move, {{r, t + ry}}}};
        ops.push_back({PathOp::Kind::Line, {{r, b - ry}}});
        quarter(ops, {r, b - ry}, {r - rx, b}, {r, b});
        ops.push_back({PathOp::Kind::Line, {{l + rx, b}}});
        quarter(ops, {l + rx, b}, {l, b - ry}, {l, b});
        ops.push_back({PathOp::Kind::Line, {{l, t + ry}}});
        quarter(ops, {l, t + ry}, {l + rx, t}, {l, t});
        ops.push_back({PathOp::Kind::Line, {{r - rx, t}}});
        quarter(ops, {r - rx, t}, {r, t + ry}, {r, t});
        ops.push_back({PathOp::Kind::Close, {}});
        return ops;
    }
};

}  // namespace

std::vector<GraphicsLayer> buildGraphicsLayers(const std::vector<Graphics::Command>& commands) {
    LayerBuilder b;
    b.run(commands);
    // A member of a local is not moved implicitly on return, so without std::move the layers would
    // be copied.
    return std::move(b.layers);
}

}  // namespace rt
