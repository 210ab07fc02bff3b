/*
 * Forwards painting, bounds, hit tests and versioning to one owned Graphics, created in the
 * constructor.
 */
#include "runtime/display/Shape.h"

namespace rt {

Shape::Shape() : graphics_(std::make_unique<Graphics>()) {}
Shape::~Shape() = default;

Graphics& Shape::graphics() {
    // Marks the change as the reference is handed out; drawing later through a kept reference does
    // not pass here again.
    markChanged();
    return *graphics_;
}

void Shape::paint(BitmapData& target, const Matrix& toTarget, double alpha, const Rectangle* clip) const {
    if (!graphics_->empty()) graphics_->render(target, toTarget, alpha, clip);
}

Rectangle Shape::localContentBounds() const { return graphics_->bounds(); }
bool Shape::hitTestLocal(Point local) const { return graphics_->hitTest(local); }
uint64_t Shape::contentVersion() const { return graphics_->version(); }

}  // namespace rt
