/*
 * Shows one menu of an overlay and takes it down again. renderMenu adds a holder for each item
 * element and then runs the enter actions; dispose removes the holders. menu_ is only a handle
 * into the tree that document_ owns, so the document is kept as long as the screen.
 */
#include "qvgamewrapper/menu/MenuScreen.h"

#include "qvgamewrapper/assets/ActionManager.h"
#include "qvgamewrapper/menu/MenuItem.h"
#include "qvgamewrapper/overlays/PromotionDocument.h"

namespace qvgamewrapper::menu {

MenuScreen::MenuScreen(std::shared_ptr<const overlays::PromotionDocument> document, pugi::xml_node menu,
                       std::string overlayName)
    : document_(std::move(document)), menu_(menu), overlayName_(std::move(overlayName)) {}

MenuScreen::~MenuScreen() = default;

void MenuScreen::renderMenu() {
    // An enter action may show another menu, which drops this screen from its switcher.
    const std::shared_ptr<rt::DisplayObject> keep = shared();
    // Set before the enter actions, so that a dispose they cause leaves active_ false.
    active_ = true;
    if (!menu_) return;
    for (pugi::xml_node element : menu_.children("item")) {
        std::shared_ptr<MenuItem> holder = MenuItem::create(element, overlayName_);
        addChild(holder);
        items_.push_back(std::move(holder));
    }
    // Runs after the items are in place. A missing action attribute passes an empty text.
    for (pugi::xml_node enter : menu_.children("enterAction")) assets::ActionManager::doAction(enter.attribute("action").value());
}

void MenuScreen::dispose() {
    active_ = false;
    while (!items_.empty()) {
        // Removed from the display list while items_ still owns the holder, so the raw pointer is
        // valid.
        removeChild(items_.back().get());
        items_.pop_back();
    }
}

}  // namespace qvgamewrapper::menu
