#include "qvgamewrapper/menu/CustomButton.h"

#include <climits>
#include <string_view>

#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/TextParts.h"
#include "qvgamewrapper/assets/ActionManager.h"
#include "runtime/events/Event.h"

namespace qvgamewrapper::menu {
namespace {

constexpr std::string_view kShowMenu = "showMenu";

// The release listener comes before any other on the button, so consuming it stops them all.
constexpr int kReleasePriority = INT_MAX;

}  // namespace

std::shared_ptr<CustomButton> CustomButton::create(const pugi::xml_node& element, const std::string& overlayName) {
    return made(std::shared_ptr<CustomButton>(new CustomButton(element, overlayName)), element);
}

CustomButton::CustomButton(const pugi::xml_node& element, std::string overlayName)
    : MenuItemBase(element, std::move(overlayName)) {}

CustomButton::~CustomButton() = default;

void CustomButton::build(const pugi::xml_node& element) {
    MenuItemBase::build(element);
    setButtonMode(true);
    setUseHandCursor(true);
    setTabEnabled(false);
    setTabChildren(false);
    addEventListener(rt::MouseEvent::ROLL_OVER, [this](rt::Event&) { setPointerOver(true); });
    addEventListener(rt::MouseEvent::ROLL_OUT, [this](rt::Event&) { setPointerOver(false); });
    addEventListener(
        rt::MouseEvent::MOUSE_UP,
        [this](rt::Event& event) {
            runAction();
            event.stopImmediatePropagation();
        },
        false, kReleasePriority);
}

void CustomButton::setPointerOver(bool over) {
    pointerOver_ = over;
    setTextColor(over ? rollover() : color());
    applyShadows(over);
}

void CustomButton::runAction() {
    // A piece that switches menus disposes the menu this button belongs to, which may drop the
    // last reference to it: the button and the texts its pieces need are held here until the
    // last piece has run.
    const std::shared_ptr<rt::DisplayObject> keep = shared();
    const std::string action = this->action();
    const std::string overlay = overlayName();
    for (std::string_view piece : splitText(action, ';')) {
        std::string step = GameConfig::replaceText(piece);
        if (size_t at = step.find(kShowMenu); at != std::string::npos) step.insert(at + kShowMenu.size(), overlay);
        assets::ActionManager::doAction(step);
    }
}

}  // namespace qvgamewrapper::menu
