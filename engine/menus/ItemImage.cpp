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
    width = picture->width();
    height = picture->height();
    // Library pictures are never drawn into: the item shows the picture itself, so a menu
    // background shared by several menus is decoded and held once.
    copy_ = picture;
    display->addChild(std::make_shared<rt::Bitmap>(copy_));
    alreadyUpdated = true;
}

uint32_t ItemImage::getColor(int32_t x, int32_t y) const { return copy_ ? copy_->getPixel32(x, y) : 0; }

}  // namespace lumora
