#pragma once
#include <memory>
#include <string>

#include "qvgamewrapper/overlays/MenuSwitcher.h"
#include "runtime/display/Sprite.h"

namespace qvgamewrapper::overlays {
class PromotionDocument;
}

namespace qvgamewrapper::menu {

class MenuScreen;

// The menus of one overlay: shows one `menu` of its document at a time, by id. Made once the
// overlay's document is read; making it registers the verb "showMenu" followed by the overlay
// name, whose one argument is the id of the menu to show.
//
// Showing a menu disposes the one shown before and takes it off, then builds the new one at the
// bottom of the switcher, even when it is the same menu; an id no menu bears shows an empty
// menu. Menus whose enter actions show menus in turn stop at kMaxNestedMenus (one debug line),
// so menus that open each other cannot recurse without end.
class MenuScreenManager final : public rt::Sprite, public overlays::MenuSwitcher {
public:
    static constexpr int kMaxNestedMenus = 8;

    static std::shared_ptr<MenuScreenManager> create(std::shared_ptr<const overlays::PromotionDocument> document,
                                                     const std::string& overlayName);
    // What overlays use to make their menus.
    static overlays::MenuSwitcherFactory factory();
    ~MenuScreenManager() override;

    std::shared_ptr<rt::DisplayObject> display() const override;
    void renderMenu(const std::string& menuId) override;

    const std::string& overlayName() const { return overlayName_; }
    // The menu shown now, or none before the first.
    const std::shared_ptr<MenuScreen>& currentScreen() const { return current_; }

private:
    MenuScreenManager(std::shared_ptr<const overlays::PromotionDocument> document, std::string overlayName);

    std::shared_ptr<const overlays::PromotionDocument> document_;
    std::string overlayName_;
    std::shared_ptr<MenuScreen> current_;
    bool shownBefore_ = false;
    int depth_ = 0;
};

}  // namespace qvgamewrapper::menu
