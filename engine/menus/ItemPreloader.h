#pragma once
#include <memory>

#include "engine/menus/ItemBase.h"
#include "runtime/graphics/BitmapData.h"

namespace rt {
class Bitmap;
}

namespace lumora {

// The load-progress bar: every frame while its menu is current it is rebuilt to the fraction
// in "gameLoadedPercent", from its filled and empty pictures when the library has them, else as
// a rectangle of its fill colour.
class ItemPreloader : public ItemBase {
public:
    static constexpr uint32_t kClear = 0x00FF3399;

    explicit ItemPreloader(pugi::xml_node element);

    // Re-reads the filled (src) and empty (src2) pictures.
    void update() override;
    // The bar's pixels of this moment.
    const std::shared_ptr<rt::BitmapData>& bar() const { return bar_; }

    // The loaded fraction as the bar reads it: not-a-number and negative give 0.
    static double loadedFraction();

private:
    void barStep();
    void show(std::shared_ptr<rt::BitmapData> pixels);
    std::shared_ptr<rt::Bitmap> shown_;
    std::shared_ptr<rt::BitmapData> bar_;
    std::shared_ptr<rt::BitmapData> filled_;
    std::shared_ptr<rt::BitmapData> empty_;
};

}  // namespace lumora
