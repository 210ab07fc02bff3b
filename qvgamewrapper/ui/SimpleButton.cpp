/*
 * Draws a button once, in its constructor, from the measured size of its label, and turns clicks
 * into runs of its command. The face, the margins and the corner radius all follow from that one
 * measurement. Listening is a separate step because it needs a shared pointer that already owns
 * the button, which a constructor cannot have. After dispose() the button can listen again.
 */
#include "qvgamewrapper/ui/SimpleButton.h"

#include <numbers>

#include "runtime/text/TextField.h"

namespace qvgamewrapper::ui {

namespace {
std::shared_ptr<rt::TextField> makeLabel(const std::string& text, uint32_t color) {
    auto field = std::make_shared<rt::TextField>();
    rt::TextFormat format;
    format.font = SimpleButton::kFont;
    format.size = SimpleButton::kFontSize;
    format.color = color;
    field->setDefaultTextFormat(format);
    field->setAutoSize(rt::TextFieldAutoSize::Left);
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setText(text);
    return field;
}
}  // namespace

SimpleButton::SimpleButton(std::shared_ptr<ICommand> cmd) : cmd_(std::move(cmd)) {
    // Without a command the label is empty and a click does nothing.
    const std::string text = cmd_ ? cmd_->getLabel() : std::string();
    shadow_ = makeLabel(text, kShadowColor);
    label_ = makeLabel(text, kLabelColor);
    const double w = label_->width();
    const double h = label_->height();

    // The face: 1.2 times the label's box, outlined, with a top-to-bottom gradient whose light
    // band ends sharply just below the middle.
    rt::Graphics& g = graphics();
    const double faceW = 1.2 * w;
    const double faceH = 1.2 * h;
    g.lineStyle(2, kOutlineColor, 1.0);
    g.beginGradientFill(rt::GradientType::Linear, {0x3DA745, 0xC6E8C4, 0xB4E1B3, 0x40913C, 0x276128}, {1, 1, 1, 1, 1},
                        {0, 15, 130, 135, 255},
                        rt::Graphics::createGradientBox(faceW, faceH, std::numbers::pi / 2, 0, 0));
    g.drawRoundRect(0, 0, faceW, faceH, 0.4 * h);
    g.endFill();

    // A label of 100 by 20 gives a face of 120 by 24 with the text centred at (10, 2) and its
    // shadow at (8, 4).
    label_->setX(0.1 * w);
    label_->setY(0.1 * h);
    shadow_->setX(0.1 * w - 2);
    shadow_->setY(0.1 * h + 2);
    // The shadow goes in first, so the label is drawn over it.
    addChild(shadow_);
    addChild(label_);

    // The text fields would otherwise be targets of their own; this makes the button itself the
    // target.
    setMouseChildren(false);
    setButtonMode(true);
    setUseHandCursor(true);
}

std::shared_ptr<SimpleButton> SimpleButton::create(std::shared_ptr<ICommand> cmd) {
    auto button = std::make_shared<SimpleButton>(std::move(cmd));
    button->listen();
    return button;
}

void SimpleButton::listen() {
    // A second listener would run the command twice per click, and the first one's handle would be
    // lost.
    if (click_) return;
    // The button owns its listener; the listener must not own the button.
    std::weak_ptr<SimpleButton> self = std::static_pointer_cast<SimpleButton>(shared());
    click_ = addEventListener(rt::MouseEvent::CLICK, [self](rt::Event&) {
        auto me = self.lock();
        if (me && me->cmd_) me->cmd_->execute();
    });
}

void SimpleButton::dispose() {
    if (!click_) return;
    removeEventListener(rt::MouseEvent::CLICK, click_);
    click_ = {};
}

}  // namespace qvgamewrapper::ui
