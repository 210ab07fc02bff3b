/*
 * Swaps the menu inside an overlay, by id, when the overlay asks or when its showMenu action runs.
 * Both ways end in renderMenu, which takes the old screen off, puts a new one in and lets it build
 * itself. Building can run actions that come back into renderMenu, so the depth count and the
 * order of steps there guard against re-entry.
 */
#include "qvgamewrapper/menu/MenuScreenManager.h"

#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/assets/ActionManager.h"
#include "qvgamewrapper/menu/MenuScreen.h"
#include "qvgamewrapper/overlays/PromotionDocument.h"

namespace qvgamewrapper::menu {

std::shared_ptr<MenuScreenManager> MenuScreenManager::create(
    std::shared_ptr<const overlays::PromotionDocument> document, const std::string& overlayName) {
    std::shared_ptr<MenuScreenManager> manager(new MenuScreenManager(std::move(document), overlayName));
    std::weak_ptr<MenuScreenManager> weak = manager;
    // The action holds a weak reference, so registering it does not keep the menus alive; once
    // they are gone, or with no argument, it does nothing.
    assets::ActionManager::registerAction("showMenu" + overlayName, [weak](const assets::ActionManager::Arguments& a) {
        std::shared_ptr<MenuScreenManager> menus = weak.lock();
        if (menus && !a.empty()) menus->renderMenu(a[0]);
    });
    return manager;
}

overlays::MenuSwitcherFactory MenuScreenManager::factory() {
    return [](const std::shared_ptr<const overlays::PromotionDocument>& document, const std::string& overlayName)
               -> std::shared_ptr<overlays::MenuSwitcher> { return create(document, overlayName); };
}

MenuScreenManager::MenuScreenManager(std::shared_ptr<const overlays::PromotionDocument> document,
                                     std::string overlayName)
    : document_(std::move(document)), overlayName_(std::move(overlayName)) {}

MenuScreenManager::~MenuScreenManager() = default;

std::shared_ptr<rt::DisplayObject> MenuScreenManager::display() const {
    return const_cast<MenuScreenManager*>(this)->shared();
}

void MenuScreenManager::renderMenu(const std::string& menuId) {
    // The outermost call sees depth 0 and the eighth nested one sees 7; a ninth sees 8 and is
    // refused, leaving the current menu up.
    if (depth_ >= kMaxNestedMenus) {
        QVGameWrapper::textDebug("OVERLAY - " + overlayName_ + ": menu " + menuId + " not shown: menus opened " +
                                 std::to_string(kMaxNestedMenus) + " menus in turn");
        return;
    }
    // Held until return, so an action that drops the last outside reference cannot destroy this
    // object before the depth is counted down.
    const std::shared_ptr<rt::DisplayObject> keep = shared();
    struct Nesting {
        int& depth;
        explicit Nesting(int& d) : depth(++d) {}
        ~Nesting() { --depth; }
    } nesting(depth_);
    pugi::xml_node menu = document_ ? document_->findMenu(menuId) : pugi::xml_node();
    if (shownBefore_ && current_) {
        // Moved out first, so current_ is already empty while the old screen is disposed.
        std::shared_ptr<MenuScreen> old = std::move(current_);
        old->dispose();
        removeChild(old.get());
    }
    auto screen = std::make_shared<MenuScreen>(document_, menu, overlayName_);
    addChildAt(screen, 0);
    current_ = screen;
    shownBefore_ = true;
    // Comes last because an enter action may show another menu, which must find this screen in
    // current_ to replace it.
    screen->renderMenu();
}

}  // namespace qvgamewrapper::menu
