/*
 * Builds a clickable container from a picture and a text field, and moves it on and off the host's
 * stage. The constructor puts the parts together once; show and hide only place or remove the
 * container, so the badge text can be set while the button is hidden. The button owns the click
 * callback, and the container's listener refers to it weakly.
 */
#include "services/gameservices/BadgeButton.h"

#include "qvgamewrapper/QVGameWrapper.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/text/TextField.h"

namespace services {

using qvgamewrapper::QVGameWrapper;

BadgeButton::BadgeButton(const std::string& facePicture, std::function<void()> onClick)
    : container_(std::make_shared<rt::Sprite>()),
      badge_(std::make_shared<rt::TextField>()),
      onClick_(std::make_shared<std::function<void()>>(std::move(onClick))) {
    // The face is added before the badge, so the text is drawn over it.
    if (auto face = QVGameWrapper::embeddedPicture(facePicture))
        container_->addChild(std::make_shared<rt::Bitmap>(face, "auto", true));
    badge_->setX(kBadgeX);
    badge_->setY(kBadgeY);
    badge_->setWidth(kBadgeWidth);
    badge_->setSelectable(false);
    badge_->setEmbedFonts(true);
    rt::TextFormat format;
    format.font = QVGameWrapper::kEmbeddedFont;
    format.size = kBadgeSize;
    format.color = kBadgeColor;
    format.align = rt::TextAlign::Center;
    badge_->setDefaultTextFormat(format);
    container_->addChild(badge_);
    container_->setButtonMode(true);
    // The container may outlive the button on a stage; the click then reaches nothing.
    std::weak_ptr<std::function<void()>> click = onClick_;
    container_->addEventListener(rt::MouseEvent::CLICK, [click](rt::Event&) {
        // run keeps the callback alive until the call ends, even if the click destroys this
        // button. The *run test skips an empty function, which would throw if called.
        if (auto run = click.lock(); run && *run) (*run)();
    });
}

BadgeButton::~BadgeButton() { hide(); }

void BadgeButton::setBadge(const std::string& text) { badge_->setText(text); }

std::string BadgeButton::badge() const { return badge_->text(); }

void BadgeButton::show() {
    rt::Stage* stage = QVGameWrapper::hostStage();
    if (!stage) return;
    container_->setX(0);
    container_->setY(0);
    // Adding a child that is already there moves it to the top.
    stage->addChild(container_);
}

void BadgeButton::hide() {
    // Asks for the actual parent, so hiding a button that was never shown does nothing, and the
    // destructor needs no check of its own.
    if (auto* parent = container_->parent()) parent->removeChild(container_.get());
}

bool BadgeButton::onStage() const { return container_->stage() != nullptr; }

}  // namespace services
