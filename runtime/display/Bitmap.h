#pragma once
#include <memory>
#include <string>

#include "runtime/display/DisplayObject.h"
#include "runtime/graphics/BitmapData.h"

namespace rt {

// Shows a picture at (0, 0) of its own coordinates. Not interactive: a hit on one of its
// pixels with alpha above 0 counts for the container it is in. Several bitmaps may share one
// picture; a missing or disposed picture shows nothing.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, std::string pixelSnapping = "auto",
                    bool smoothing = false);
    ~Bitmap() override;

    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> data);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v);
    // "auto", "always" or "never"; anything else is ignored.
    const std::string& pixelSnapping() const { return pixelSnapping_; }
    void setPixelSnapping(const std::string& v);

    bool isInteractive() const override { return false; }
    void paint(BitmapData& target, const Matrix& toTarget, double alpha, const Rectangle* clip) const override;
    Rectangle localContentBounds() const override;
    bool hitTestLocal(Point local) const override;
    uint64_t contentVersion() const override;

private:
    std::shared_ptr<BitmapData> data_;
    std::string pixelSnapping_ = "auto";
    bool smoothing_ = false;
};

}  // namespace rt
