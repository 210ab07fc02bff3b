#pragma once
#include <memory>

#include "runtime/display/DisplayObject.h"
#include "runtime/graphics/Graphics.h"

namespace rt {

// Vector drawing without children. Not interactive: a hit on its filled area counts for the
// container it is in.
class Shape : public DisplayObject {
public:
    Shape();
    ~Shape() override;

    // Handing out the drawing for writing counts as a change of the display.
    Graphics& graphics();
    const Graphics& graphics() const { return *graphics_; }

    bool isInteractive() const override { return false; }
    void paint(BitmapData& target, const Matrix& toTarget, double alpha, const Rectangle* clip) const override;
    Rectangle localContentBounds() const override;
    bool hitTestLocal(Point local) const override;
    uint64_t contentVersion() const override;

private:
    std::unique_ptr<Graphics> graphics_;
};

}  // namespace rt
