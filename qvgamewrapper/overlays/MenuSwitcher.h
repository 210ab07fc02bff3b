#pragma once
#include <functional>
#include <memory>
#include <string>

namespace rt {
class DisplayObject;
}

namespace qvgamewrapper::overlays {

class PromotionDocument;

// What an overlay needs of the menus it shows: one switcher per overlay, made once its
// document is read, that builds the menu of a given id in place of the one shown before.
// Making one registers the overlay's "showMenu" verb (that word followed by the overlay's name).
class MenuSwitcher {
public:
    virtual ~MenuSwitcher() = default;
    // What goes into the overlay's display container, above its background.
    virtual std::shared_ptr<rt::DisplayObject> display() const = 0;
    // Disposes the menu shown now, if any, and builds the one with that id (an id no menu bears
    // gives an empty menu), even when it is the same one.
    virtual void renderMenu(const std::string& menuId) = 0;
};

using MenuSwitcherFactory = std::function<std::shared_ptr<MenuSwitcher>(
    const std::shared_ptr<const PromotionDocument>& document, const std::string& overlayName)>;

}  // namespace qvgamewrapper::overlays
