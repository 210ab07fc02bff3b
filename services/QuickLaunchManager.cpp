/*
 * Runs the lock-screen quick launch: a button in the stage's top right corner and an action verb,
 * both opening the settings. The constructor decides once whether the feature is on, and active_
 * records that for the later calls. Game state reports then show or remove the button, and the
 * main menu also brings up the opt-in.
 */
#include "services/QuickLaunchManager.h"

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/assets/ActionManager.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"

namespace services {

using qvgamewrapper::QVGameWrapper;

namespace {
std::shared_ptr<QuickLaunchManager>& current() {
    static std::shared_ptr<QuickLaunchManager> manager;
    return manager;
}

void debug(const std::string& text) { QVGameWrapper::textDebug(text); }
}  // namespace

std::shared_ptr<QuickLaunchManager> QuickLaunchManager::getInstance() {
    if (!current()) {
        current() = std::make_shared<QuickLaunchManager>();
        // Installed once per created manager, so seam callers and getInstance reach the same
        // object until reset.
        qvgamewrapper::seams::QuickLaunchManagerSeam::install(current());
    }
    return current();
}

void QuickLaunchManager::reset() {
    // The display parent holds its own reference to the button, so dropping the manager alone
    // would leave the button on screen.
    if (current() && current()->button_ && current()->button_->parent())
        current()->button_->parent()->removeChild(current()->button_.get());
    current().reset();
    qvgamewrapper::seams::QuickLaunchManagerSeam::reset();
}

QuickLaunchManager::QuickLaunchManager() {
    // Only the exact text "true" turns the feature on; otherwise no service, verb or button is
    // made.
    if (qvgamewrapper::ALSettings::getSetting("qui") != "true") return;
    debug("QuickLaunch Creating");
    lockScreen_ = std::make_unique<LockScreenExtension>();
    if (!lockScreen_->init()) {
        debug("QuickLaunch: the lock-screen service is not available, quick launch stays off");
        lockScreen_.reset();
        return;
    }
    debug("QuickLaunch Finished");
    // From here on active_ implies that lockScreen_ is set and, once the constructor ends, button_
    // too; checkOverlaysWithGameLocation relies on this.
    active_ = true;
    // The verb reaches whichever manager the run has when it is used.
    qvgamewrapper::assets::ActionManager::registerAction(VERB, [](const auto&) {
        if (auto manager = current(); manager && manager->active_) manager->showSettings();
    });
    buildButton();
}

void QuickLaunchManager::buildButton() {
    button_ = std::make_shared<rt::Sprite>();
    double width = kButtonSize;
    if (auto picture = QVGameWrapper::embeddedPicture(BUTTON_PICTURE)) {
        button_->addChild(std::make_shared<rt::Bitmap>(picture, "auto", true));
        // The real picture width replaces the default so the button ends flush with the stage
        // edge: stage 800 and picture 60 give x 740. The position is worked out only here and does
        // not follow a later resize.
        width = picture->width();
    }
    button_->setButtonMode(true);
    rt::Stage* stage = QVGameWrapper::hostStage();
    button_->setX((stage ? stage->stageWidth() : 0) - width);
    button_->setY(0);
    // Looks the manager up at click time instead of capturing this, so a button that outlives its
    // manager does nothing.
    button_->addEventListener(rt::MouseEvent::CLICK, [](rt::Event&) {
        if (auto manager = current(); manager && manager->active_) manager->showSettings();
    });
}

void QuickLaunchManager::checkOverlaysWithGameLocation(const std::string& gameState) {
    if (!active_) return;
    debug("QuickLaunch: received game state: " + gameState);
    if (gameState == "main_menu") {
        debug("QuickLaunch Showing Opt-In");
        lockScreen_->showOptIn();
        if (rt::Stage* stage = QVGameWrapper::hostStage()) stage->addChild(button_);
        if (auto overlays = qvgamewrapper::seams::OverlayManagerSeam::get())
            overlays->checkOverlaysWithGameLocation(LOCATION);
    } else if (button_->parent()) {
        // Every state but the main menu ends here; the parent test makes repeated reports harmless
        // when the button is already off the stage.
        button_->parent()->removeChild(button_.get());
    }
}

void QuickLaunchManager::showSettings() {
    debug("QuickLaunch onShowSettings");
    if (lockScreen_) lockScreen_->showSettings();
}

}  // namespace services
