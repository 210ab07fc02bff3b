#include "engine/actions/BitmapSize.h"

#include <algorithm>

#include "engine/menus/ItemBitmap.h"

namespace lumora {

int32_t BitmapSize::clampSide(int32_t side) { return std::clamp(side, int32_t{1}, kMaxSide); }

void BitmapSize::apply(ItemBitmap& item, int32_t width, int32_t height) {
    item.width = clampSide(width);
    item.height = clampSide(height);
    item.setup();  // drops the picture and makes it again at the new size, when it has one
}

}  // namespace lumora
