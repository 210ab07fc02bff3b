#include "runtime/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/render/FilterPainter.h"
#include "runtime/render/FrameCover.h"
#include "runtime/render/FrameBlend.h"

namespace rt {
namespace {

// What one pass over a subtree needs besides the object and its transform.
struct PaintContext {
    BitmapData& target;
    const Rectangle* clip;
    bool forceSmoothing;
};

bool isPlain(const Matrix& m) { return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1; }
bool isWhole(double v) { return std::floor(v) == v && std::fabs(v) < 1e9; }

void paintBitmap(const Bitmap& bitmap, const Matrix& m, double alpha, const PaintContext& ctx) {
    const auto& data = bitmap.bitmapData();
    if (!data || data->disposed()) return;
    const Matrix placed = FrameCover::placed(bitmap, m);
    // A whole-pixel move onto the opaque frame: the same pixels as drawing through the matrix
    // (which ignores smoothing for such moves), by the renderer's own row blend.
    if (!ctx.clip && !ctx.target.transparent() && isPlain(placed) && isWhole(placed.tx) && isWhole(placed.ty)) {
        FrameBlend::overOpaque(ctx.target, *data, static_cast<int>(placed.tx), static_cast<int>(placed.ty),
                               FrameBlend::alphaFactor(alpha), ctx.target.rect());
        return;
    }
    // Scaled without smoothing onto the opaque frame (a stage stretched to its window): the same
    // pixels as drawing through the matrix, sampled and blended in one pass.
    if (!ctx.clip && !ctx.target.transparent() && placed.b == 0 && placed.c == 0 && !ctx.forceSmoothing &&
        !bitmap.smoothing() && placed.isInvertible() && std::isfinite(placed.a) && std::isfinite(placed.d) &&
        std::isfinite(placed.tx) && std::isfinite(placed.ty)) {
        FrameBlend::scaledOverOpaque(ctx.target, *data, placed, FrameBlend::alphaFactor(alpha));
        return;
    }
    // A snapshot may ask for smoothing of every picture in it.
    ctx.target.draw(*data, placed, alpha, ctx.clip, ctx.forceSmoothing || bitmap.smoothing());
}

void paintOwn(const DisplayObject& obj, const Matrix& m, double alpha, const PaintContext& ctx) {
    if (auto* bitmap = dynamic_cast<const Bitmap*>(&obj))
        paintBitmap(*bitmap, m, alpha, ctx);
    else
        obj.paint(ctx.target, m, alpha, ctx.clip);
}

void paintTree(const DisplayObject& obj, const Matrix& m, double alpha, const PaintContext& ctx);

// Paints obj's own content and its subtree, without obj's own filters; `m` and `alpha` already
// include obj's own.
void paintContent(const DisplayObject& obj, const Matrix& m, double alpha, const PaintContext& ctx) {
    paintOwn(obj, m, alpha, ctx);
    auto* container = dynamic_cast<const DisplayObjectContainer*>(&obj);
    if (!container) return;
    for (const auto& child : container->children()) {
        if (!child || !child->visible()) continue;
        double a = alpha * child->alpha();
        if (!(a > 0)) continue;
        paintTree(*child, child->transformMatrix() * m, a, ctx);
    }
}

// Paints obj with its filters and its subtree.
void paintTree(const DisplayObject& obj, const Matrix& m, double alpha, const PaintContext& ctx) {
    if (!obj.filters().empty()) {
        auto content = [&](BitmapData& picture, const Matrix& toPicture) {
            paintContent(obj, toPicture, 1.0, PaintContext{picture, nullptr, ctx.forceSmoothing});
        };
        // Pictures too large to make: the object is drawn as if it had no filters.
        if (FilterPainter::paint(obj, m, alpha, ctx.target, ctx.clip, content)) return;
    }
    paintContent(obj, m, alpha, ctx);
}

void collectContents(const DisplayObject& obj, std::vector<std::pair<const DisplayObject*, uint64_t>>& out) {
    out.emplace_back(&obj, obj.contentVersion());
    auto* container = dynamic_cast<const DisplayObjectContainer*>(&obj);
    if (!container) return;
    for (const auto& child : container->children())
        if (child && child->visible() && child->alpha() > 0) collectContents(*child, out);
}

}  // namespace

Renderer::Renderer(Stage& stage) : stage_(stage), frame_(BitmapData::create(1, 1, false, 0xFF000000)) {}

void Renderer::takeSignature(Signature& out) const {
    out.stamp = stage_.treeChangeStamp();
    out.width = stage_.windowWidth() > 0 ? stage_.windowWidth() : stage_.stageWidth();
    out.height = stage_.windowHeight() > 0 ? stage_.windowHeight() : stage_.stageHeight();
    out.color = stage_.color();
    out.layout = stage_.stageToWindow();
    out.contents.clear();
    collectContents(stage_, out.contents);
}

bool Renderer::renderIfChanged() {
    takeSignature(scratch_);
    if (drawn_ && scratch_ == last_) return false;
    render();
    return true;
}

void Renderer::render() {
    takeSignature(last_);
    int w = std::max(1, last_.width), h = std::max(1, last_.height);
    if (frame_->width() != w || frame_->height() != h) {
        // A size the pictures refuse keeps the previous frame size rather than failing.
        auto frame = BitmapData::tryCreate(w, h, false, 0xFF000000);
        if (frame) frame_ = std::move(frame);
    }
    // A screen whose opaque background covers the whole frame leaves nothing of the fill to see.
    if (!FrameCover::coveredByOpaquePicture(stage_, last_.layout, frame_->width(), frame_->height()))
        frame_->fillRect(frame_->rect(), 0xFF000000u | (last_.color & 0xFFFFFF));
    PaintContext ctx{*frame_, nullptr, false};
    paintTree(stage_, last_.layout, 1.0, ctx);
    // Painting may settle lazy content (text layout, for one); what was drawn is the state after it.
    takeSignature(last_);
    drawn_ = true;
    ++framesDrawn_;
}

void drawDisplayObject(BitmapData& target, DisplayObject& obj, const Matrix& m, const Rectangle* clip, bool smoothing) {
    if (target.disposed()) return;
    PaintContext ctx{target, clip, smoothing};
    paintContent(obj, m, 1.0, ctx);
}

}  // namespace rt
