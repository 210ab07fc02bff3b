/*
 * Collects buttons first and positions them later, so each width is read only when the row is laid
 * out.
 */
#include "qvgamewrapper/ui/ButtonLayout.h"

#include "runtime/display/DisplayObjectContainer.h"

namespace qvgamewrapper::ui {

int ButtonLayout::addButton(std::shared_ptr<SimpleButton> button) {
    buttons_.push_back(std::move(button));
    return static_cast<int>(buttons_.size());
}

void ButtonLayout::attach(std::shared_ptr<rt::DisplayObjectContainer> parent) {
    parent_ = parent;
    if (!parent) return;
    for (const auto& button : buttons_) parent->addChild(button);
}

void ButtonLayout::layout() {
    double x = rect_.x;
    const double y = rect_.y + padding_;
    // With the rectangle at x 10, padding 5 and widths 40 and 30, the buttons land at x 15 and 60.
    for (const auto& button : buttons_) {
        x += padding_;
        button->setX(x);
        button->setY(y);
        x += button->width();
    }
}

}  // namespace qvgamewrapper::ui
