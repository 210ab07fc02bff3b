#include "engine/menus/ItemBase.h"

#include "engine/Convert.h"
#include "engine/EngineContext.h"
#include "engine/GameDocument.h"
#include "engine/GameSettings.h"
#include "engine/menus/Items.h"
#include "engine/variables/CustomVariables.h"
#include "runtime/display/Stage.h"

namespace lumora {

ItemBase::ItemBase(pugi::xml_node element) : VariableBase(element) {
    id = Convert::toInt(GameDocument::attr(element, "id"));
    Items::setItem(id, this);
    type = "MENUITEM";
    returnType = "MENUITEM";
    complexCodeVariableIdentifier.assign(1, '!');
    if (GameDocument::attr(element, "initiallyVisible") == "false") {
        display->setVisible(false);
        initiallyVisible = false;
    }
    if (GameDocument::attr(element, "initiallyMouseEnabled") == "false") {
        initiallyMouseEnabled = false;
        display->setMouseEnabled(false);
    }
    if (!GameDocument::hasAttr(element, "label"))
        label = "!" + std::to_string(id) + " " + GameDocument::attr(element, "type") + " ";
    if (GameDocument::hasAttr(element, "visibilityGroup")) {
        std::string group = GameDocument::attr(element, "visibilityGroup");
        visibilityGroup = CustomVariables::getCustomVariable(Convert::toInt(group.empty() ? group : group.substr(1)));
    }
    bindClick();
    EngineContext::current().menuItemsInOrder.push_back(this);
}

ItemBase::~ItemBase() {
    // The display may outlive its item (still on a stage while the engine goes); its listeners
    // point at the item, so they go with it.
    display->removeAllEventListeners();
}

void ItemBase::mouseClick() {
    GameSettings::raise("MOUSECLICK", this);
    if (rt::Stage* stage = GameSettings::get().stage) stage->setFocus(nullptr);
}

void ItemBase::placeAtXY() {
    display->setX(Convert::toNumber(GameDocument::attr(node, "x")));
    display->setY(Convert::toNumber(GameDocument::attr(node, "y")));
}

void ItemBase::bindClick() {
    if (click_) return;
    // Items live as long as the engine, and the display only as long as its item holds it.
    click_ = display->addEventListener(rt::MouseEvent::CLICK, [this](rt::Event&) { mouseClick(); });
}

void ItemBase::unbindClick() {
    if (!click_) return;
    display->removeEventListener(rt::MouseEvent::CLICK, click_);
    click_ = {};
}

}  // namespace lumora
