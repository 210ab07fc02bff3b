#pragma once
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "runtime/display/Sprite.h"

namespace qvgamewrapper::overlays {
class PromotionDocument;
}

namespace qvgamewrapper::menu {

class MenuItem;

// One shown menu of an overlay: a holder per `item` element of its `menu` element, later ones
// above earlier ones. Building it runs the menu's `enterAction`s, in order, as written. A screen
// made for no element is empty and runs nothing.
class MenuScreen : public rt::Sprite {
public:
    MenuScreen(std::shared_ptr<const overlays::PromotionDocument> document, pugi::xml_node menu,
               std::string overlayName);
    ~MenuScreen() override;

    // Builds the item holders, then runs the enter actions.
    void renderMenu();
    // Marks the screen inactive and drops its holders, last first.
    void dispose();

    bool active() const { return active_; }
    pugi::xml_node menu() const { return menu_; }
    const std::string& overlayName() const { return overlayName_; }
    const std::vector<std::shared_ptr<MenuItem>>& items() const { return items_; }

private:
    // Keeps the element handles valid.
    std::shared_ptr<const overlays::PromotionDocument> document_;
    pugi::xml_node menu_;
    std::string overlayName_;
    std::vector<std::shared_ptr<MenuItem>> items_;
    bool active_ = false;
};

}  // namespace qvgamewrapper::menu
