#include "engine/menus/ItemImage.h"

#include "engine/GameDocument.h"
#include "engine/Library.h"
#include "runtime/display/Bitmap.h"

namespace lumora {

ItemImage::ItemImage(pugi::xml_node element) : ItemBase(element) {
    subType = "ITEMIMAGE";
    if (!GameDocument::hasAttr(element, "label")) label += GameDocument::attr(element, "src");
    placeAtXY();
    onShow = [this] { copyStep(); };
}

void ItemImage::copyStep() {
    if (alreadyUpdated) return;
    auto picture = Library::getBitmapData(GameDocument::attr(node, "src"));
    if (!picture || picture->width() < 1) return;
    auto copy = rt::BitmapData::tryCreate(picture->width(), picture->height(), true, 0);
    if (!copy) return;
    width = picture->width();
    height = picture->height();
    copy->copyPixels(*picture, picture->rect(), {0, 0});
    copy_ = copy;
    display->addChild(std::make_shared<rt::Bitmap>(copy_));
    alreadyUpdated = true;
}

uint32_t ItemImage::getColor(int32_t x, int32_t y) const { return copy_ ? copy_->getPixel32(x, y) : 0; }

}  // namespace lumora
