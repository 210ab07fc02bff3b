/*
 * Fills the item with one plain square and listens for clicks on it. The node's dollId is read at
 * each click, so a changed attribute or a doll registered later counts from the next click on.
 */
#include "plugins/DurerArEdovur4/SingleClickMenu.h"

#include "engine/Convert.h"
#include "engine/GameDocument.h"
#include "plugins/DurerArEdovur4/Debug.h"
#include "plugins/DurerArEdovur4/DollSystem.h"
#include "runtime/display/Bitmap.h"

namespace lumora::dressup {

SingleClickMenu::SingleClickMenu(pugi::xml_node element) : ItemBase(element) {
    display->addChild(std::make_shared<rt::Bitmap>(rt::BitmapData::create(kSide, kSide, false, kColor)));
    click_ = display->addEventListener(rt::MouseEvent::CLICK, [this](rt::Event&) { clicked(); });
}

void SingleClickMenu::clicked() {
    int32_t dollId = Convert::toInt(GameDocument::attr(node, "dollId"));
    if (DollSystem::getDoll(dollId)) Debug::trace(rt::Value("Single click on doll " + std::to_string(dollId)));
}

}  // namespace lumora::dressup
