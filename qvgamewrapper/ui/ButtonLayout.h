#pragma once
#include <memory>
#include <vector>

#include "qvgamewrapper/ui/SimpleButton.h"
#include "runtime/graphics/Rectangle.h"

namespace rt {
class DisplayObjectContainer;
}

namespace qvgamewrapper::ui {

// Lays console buttons out in one row from left to right, with the padding before every
// button (the first included) and above the row. The rectangle's size is not used: there is no
// wrapping, clipping or centring. Use: addButton for each, then attach, then layout.
class ButtonLayout {
public:
    ButtonLayout(rt::Rectangle rect, double padding) : rect_(rect), padding_(padding) {}

    // Appends a button; gives the new number of buttons.
    int addButton(std::shared_ptr<SimpleButton> button);
    // Adds every button, in order, to `parent` and remembers it.
    void attach(std::shared_ptr<rt::DisplayObjectContainer> parent);
    void layout();

    const std::vector<std::shared_ptr<SimpleButton>>& buttons() const { return buttons_; }
    const rt::Rectangle& rect() const { return rect_; }
    double padding() const { return padding_; }
    std::shared_ptr<rt::DisplayObjectContainer> parent() const { return parent_.lock(); }

private:
    std::vector<std::shared_ptr<SimpleButton>> buttons_;
    rt::Rectangle rect_;
    double padding_;
    std::weak_ptr<rt::DisplayObjectContainer> parent_;
};

}  // namespace qvgamewrapper::ui
