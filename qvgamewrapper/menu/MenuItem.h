#pragma once
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "runtime/display/Sprite.h"

namespace qvgamewrapper::menu {

class MenuItemBase;

// Holds the drawn part of one `item` element of a menu, at the item's (x, y): a static item for
// type "static", a button for "button", nothing (and the holder stays at (0, 0)) for any other
// type. `visible`, when present, shows the holder exactly when it is "true"; `name` names it;
// `mouseEnabled` "false" keeps the pointer away from the holder and everything in it.
class MenuItem : public rt::Sprite {
public:
    static std::shared_ptr<MenuItem> create(const pugi::xml_node& element, const std::string& overlayName);
    ~MenuItem() override;

    // The drawn part, or none.
    const std::shared_ptr<MenuItemBase>& item() const { return item_; }

private:
    MenuItem() = default;
    void build(const pugi::xml_node& element, const std::string& overlayName);

    std::shared_ptr<MenuItemBase> item_;
};

}  // namespace qvgamewrapper::menu
