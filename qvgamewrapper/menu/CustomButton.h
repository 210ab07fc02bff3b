#pragma once
#include <memory>
#include <string>

#include "qvgamewrapper/menu/MenuItemBase.h"

namespace qvgamewrapper::menu {

// A menu item that acts on the pointer. It shows the hand cursor and stays out of the keyboard
// focus order. While the pointer is over it, its drop shadows take their rollover values and a
// text takes the `rollover` colour; leaving restores both.
//
// A release over the button (wherever the press began) runs its `action`: each piece between
// ";" in turn has its config-variable references replaced and its first "showMenu" made the
// overlay's own verb ("showMenu" followed by the overlay name), then goes to the action verbs.
// The release then goes no further. A piece may switch menus and so take this very button off
// the stage; the remaining pieces still run as written.
class CustomButton final : public MenuItemBase {
public:
    static std::shared_ptr<CustomButton> create(const pugi::xml_node& element, const std::string& overlayName);
    ~CustomButton() override;

    bool pointerOver() const { return pointerOver_; }
    // What a release over the button does.
    void runAction();

protected:
    void build(const pugi::xml_node& element) override;

private:
    CustomButton(const pugi::xml_node& element, std::string overlayName);
    void setPointerOver(bool over);

    bool pointerOver_ = false;
};

}  // namespace qvgamewrapper::menu
