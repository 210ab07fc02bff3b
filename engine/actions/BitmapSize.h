#pragma once
#include <cstdint>

namespace lumora {

class ItemBitmap;

// The size a bitmap item may take from scripts or saved data: each side at least 1 and at most
// kMaxSide, so that no script can ask for a picture larger than the runtime can make.
class BitmapSize {
public:
    static constexpr int32_t kMaxSide = 4096;

    static int32_t clampSide(int32_t side);
    // Sets the item's size (clamped) and rebuilds its picture if it has one.
    static void apply(ItemBitmap& item, int32_t width, int32_t height);
};

}  // namespace lumora
