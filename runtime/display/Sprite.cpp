/*
 * Adds a drawing of its own to a container by forwarding to an owned Graphics, and stores the
 * flags for the hand cursor.
 */
#include "runtime/display/Sprite.h"

namespace rt {

Sprite::Sprite() : graphics_(std::make_unique<Graphics>()) {}
Sprite::~Sprite() = default;

Graphics& Sprite::graphics() {
    markChanged();
    return *graphics_;
}

// Stage::wantsHandCursor reads both flags on demand, so storing them is enough.
void Sprite::setButtonMode(bool v) { buttonMode_ = v; }
void Sprite::setUseHandCursor(bool v) { useHandCursor_ = v; }

void Sprite::paint(BitmapData& target, const Matrix& toTarget, double alpha, const Rectangle* clip) const {
    if (!graphics_->empty()) graphics_->render(target, toTarget, alpha, clip);
}

Rectangle Sprite::localContentBounds() const { return graphics_->bounds(); }
bool Sprite::hitTestLocal(Point local) const { return graphics_->hitTest(local); }
uint64_t Sprite::contentVersion() const { return graphics_->version(); }

}  // namespace rt
