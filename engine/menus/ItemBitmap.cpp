/*
 * Builds the pixels on the first update and only repaints them on later ones, so a changed width
 * or height shows only after setup has dropped them.
 */
#include "engine/menus/ItemBitmap.h"

#include "engine/Convert.h"
#include "engine/GameDocument.h"
#include "engine/GameSettings.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Bitmap.h"

namespace lumora {

ItemBitmap::ItemBitmap(pugi::xml_node element) : ItemBase(element) {
    subType = "ITEMBITMAP";
    placeAtXY();
    int32_t w = Convert::toInt(GameDocument::attr(element, "width"));
    int32_t h = Convert::toInt(GameDocument::attr(element, "height"));
    // A missing, zero or negative size becomes 100, so a width of -5 gives 100 and a width of 1
    // stays 1.
    width = w < 1 ? 100 : w;
    height = h < 1 ? 100 : h;
}

void ItemBitmap::update() {
    uint32_t fill = Convert::toColor(GameDocument::attr(node, "fillColor"));
    if (!bmd) {
        display->removeChildren();
        // The sizes are public and may have changed since the constructor.
        if (width < 1) width = 1;
        if (height < 1) height = 1;
        bool transparent = GameDocument::attr(node, "transparent") == "true";
        bmd = rt::BitmapData::tryCreate(width, height, transparent, fill);
        if (!bmd) {
            rt::Trace::trace("Bitmap item " + std::to_string(id) + ": no picture of " + std::to_string(width) + " x " +
                             std::to_string(height) + " can be made");
            // bmd is still null here, so the next update tries again.
            return;
        }
        display->addChild(std::make_shared<rt::Bitmap>(bmd));
    }
    bmd->fillRect(bmd->rect(), fill);
    if (GameSettings::get().editMode) bmd->fillRect(bmd->rect(), kEditModeFill);
}

void ItemBitmap::setup() {
    // Before the first update there is nothing to drop, and that update will use the current size
    // anyway.
    if (!bmd) return;
    bmd = nullptr;
    update();
}

}  // namespace lumora
