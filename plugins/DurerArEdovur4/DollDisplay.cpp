/*
 * Shows a doll's picture on a canvas of its own. The constructor reads the size and doll id and
 * puts the canvas on display; update then refills it from the doll currently registered under that
 * id.
 */
#include "plugins/DurerArEdovur4/DollDisplay.h"

#include "engine/Convert.h"
#include "engine/GameDocument.h"
#include "plugins/DurerArEdovur4/Debug.h"
#include "plugins/DurerArEdovur4/DollSystem.h"
#include "plugins/DurerArEdovur4/MainGameDisplay.h"
#include "runtime/display/Bitmap.h"

namespace lumora::dressup {

DollDisplay::DollDisplay(pugi::xml_node element) : ItemBase(element) {
    type = kNodeType;
    returnType = kNodeType;
    width = Convert::toInt(GameDocument::attr(element, "width"));
    height = Convert::toInt(GameDocument::attr(element, "height"));
    dollId = Convert::toInt(GameDocument::attr(element, "dollId"));
    bmd = rt::BitmapData::tryCreate(width, height, false, kFill);
    if (bmd)
        display->addChild(std::make_shared<rt::Bitmap>(bmd));
    else
        Debug::trace(rt::Value("Doll copy " + std::to_string(id) + ": no canvas of " + std::to_string(width) + " x " +
                               std::to_string(height)));
}

void DollDisplay::update() {
    if (!bmd) return;
    // Clearing first leaves the plain fill, not an old picture, when the doll is no longer
    // registered or has no canvas.
    bmd->fillRect(bmd->rect(), kFill);
    MainGameDisplay* doll = DollSystem::getDoll(dollId);
    if (!doll) return;
    // The doll must recompose before the copy, or its canvas could lack recent changes.
    doll->render();
    if (doll->bmd) bmd->copyPixels(*doll->bmd, doll->bmd->rect(), rt::Point{0, 0});
}

}  // namespace lumora::dressup
