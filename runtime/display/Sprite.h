#pragma once
#include <memory>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/graphics/Graphics.h"

namespace rt {

// A container with vector drawing of its own, shown beneath its children. Its drawn filled
// area takes the pointer.
class Sprite : public DisplayObjectContainer {
public:
    Sprite();
    ~Sprite() override;

    // Handing out the drawing for writing counts as a change of the display.
    Graphics& graphics();
    const Graphics& graphics() const { return *graphics_; }

    // With buttonMode and useHandCursor the pointer shows a hand over the sprite.
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v);
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v);

    void paint(BitmapData& target, const Matrix& toTarget, double alpha, const Rectangle* clip) const override;
    Rectangle localContentBounds() const override;
    bool hitTestLocal(Point local) const override;
    uint64_t contentVersion() const override;

private:
    std::unique_ptr<Graphics> graphics_;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
};

}  // namespace rt
