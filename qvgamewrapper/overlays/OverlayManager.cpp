/*
 * Keeps the list of overlays and passes locations and named actions on to them. The first static
 * call that needs the manager makes it and registers its verbs; after that, registrations add
 * overlays and location reports walk the list. Verbs look the manager up when they run instead of
 * holding a pointer to it. The host reaches the same static operations through a stateless seam
 * object.
 */
#include "qvgamewrapper/overlays/OverlayManager.h"

#include <optional>
#include <string_view>

#include "adservices/IRewardAdManager.h"
#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/TextParts.h"
#include "qvgamewrapper/WrapperAPI.h"
#include "qvgamewrapper/assets/ActionManager.h"
#include "qvgamewrapper/menu/MenuScreenManager.h"
#include "qvgamewrapper/overlays/OverlayVariables.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "runtime/display/Stage.h"

namespace qvgamewrapper::overlays {
namespace {

using assets::ActionManager;

void debug(const std::string& text) { QVGameWrapper::textDebug(text); }

// A function-local static is made on first use, and the pointer inside lets resetForTesting
// destroy the manager and a later call make a new one.
std::unique_ptr<OverlayManager>& slot() {
    static std::unique_ptr<OverlayManager> manager;
    return manager;
}

// While this is empty, registerOverlay falls back to defaultEnvironment.
std::optional<XMLOverlay::Environment>& testEnvironment() {
    static std::optional<XMLOverlay::Environment> environment;
    return environment;
}

// The manager as the host's seam sees it; every call goes to the static operations, so the
// manager is made by the first report, whoever makes it.
class SeamEntry final : public seams::IOverlayManager {
public:
    void checkOverlaysWithGameLocation(const std::string& location) override {
        OverlayManager::checkOverlaysWithGameLocation(location);
    }
    void onActivate() override { OverlayManager::onActivate(); }
};

void reportVideoOutcome(bool success) {
    // The local copy shares ownership, so the manager lives through the call even if the global is
    // replaced meanwhile.
    std::shared_ptr<adservices::IRewardAdManager> rewards = QVGameWrapper::rewardAdManager;
    if (!rewards) {
        debug(std::string(success ? "rewardedVideoSuccess" : "rewardedVideoFail") +
              ": there is no rewarded-video manager");
        return;
    }
    if (success)
        rewards->videoSuccess();
    else
        rewards->videoFail();
}

// The application's store page, through the game host.
void openAppPurchasePage(const std::string& applicationId) {
    // Without a controller the request is dropped silently.
    if (std::shared_ptr<AppController> controller = QVGameWrapper::appController)
        controller->gameWrapper().wrapperAPI().onOpenAppPurchasePage(applicationId);
}

}  // namespace

// The slot is filled before the verbs are registered, so a verb that calls instance() finds this
// manager and does not make a second one.
OverlayManager& OverlayManager::instance() {
    if (!slot()) {
        slot().reset(new OverlayManager());
        slot()->registerVerbs();
    }
    return *slot();
}

OverlayManager::OverlayManager() = default;

// The handlers capture nothing, so verbs left registered after a reset act on whichever manager
// exists when they run. "close" and "closeOverlay" do the same thing.
void OverlayManager::registerVerbs() {
    ActionManager::registerAction("setVar", [](const ActionManager::Arguments& a) { OverlayVariables::set(a[0], a[1]); });
    ActionManager::registerAction("openApp", [](const ActionManager::Arguments& a) {
        debug("Opening app:" + a[0]);
        openAppPurchasePage(a[0]);
    });
    ActionManager::registerAction("closeOverlay", [](const ActionManager::Arguments& a) { instance().closeOverlay(a[0]); });
    ActionManager::registerAction("close", [](const ActionManager::Arguments& a) { instance().closeOverlay(a[0]); });
    ActionManager::registerAction("rewardedVideoFail", [](const ActionManager::Arguments&) { reportVideoOutcome(false); });
    ActionManager::registerAction("rewardedVideoSuccess", [](const ActionManager::Arguments&) { reportVideoOutcome(true); });
}

// Closes all overlays bearing the name; an unknown name changes nothing. The closed-by-user mark
// is what separates this from a close caused by a change of location, and XMLOverlay::show reads
// it later.
void OverlayManager::closeOverlay(const std::string& name) {
    // A copy: closing runs no overlay code that registers, but the list is the manager's.
    for (const auto& overlay : std::vector<std::shared_ptr<XMLOverlay>>(overlays_)) {
        if (overlay->overlayName() != name) continue;
        overlay->setClosedByUser(true);
        overlay->close();
    }
}

// With "promo,bottom,right" the name is "promo", the vertical alignment "bottom" and the
// horizontal "right"; setAlign takes them in the opposite order. With "promo,bottom" the
// horizontal side stays unset, which places the menus at x 0. With the name alone setAlign is not
// called, so the alignment in the overlay's own document applies.
void OverlayManager::registerOverlay(const std::string& registration) {
    OverlayManager& manager = instance();
    debug("registering overlay:" + registration);
    std::vector<std::string_view> parts = splitText(registration, ',');
    auto overlay = XMLOverlay::create(std::string(parts[0]), testEnvironment().value_or(defaultEnvironment()));
    manager.overlays_.push_back(overlay);
    if (parts.size() > 1) {
        std::optional<std::string> horizontal;
        if (parts.size() > 2) horizontal = std::string(parts[2]);
        overlay->setAlign(horizontal, std::string(parts[1]));
    }
}

// Walks a copy because showing a menu can run actions, and a registration among them would
// otherwise grow the vector under the loop. An overlay added that way does not get this location.
void OverlayManager::checkOverlaysWithGameLocation(const std::string& location) {
    OverlayManager& manager = instance();
    debug("Check overlay with location of:" + location);
    for (const auto& overlay : std::vector<std::shared_ptr<XMLOverlay>>(manager.overlays_)) overlay->checkOverlay(location);
}

// Its one effect is to make the manager, and so register the verbs, if nothing has done so yet.
void OverlayManager::onActivate() { instance(); }

void OverlayManager::installSeam() {
    if (!seams::OverlayManagerSeam::get()) seams::OverlayManagerSeam::install(std::make_shared<SeamEntry>());
}

std::vector<std::shared_ptr<XMLOverlay>> OverlayManager::overlays() { return instance().overlays_; }

XMLOverlay::Environment OverlayManager::defaultEnvironment() {
    XMLOverlay::Environment environment;
    // Passed as a function, so the stage is looked up at each showing and an overlay may be
    // registered before the wrapper exists.
    environment.stage = []() -> rt::Stage* { return QVGameWrapper::instance ? QVGameWrapper::instance->stage() : nullptr; };
    environment.menus = menu::MenuScreenManager::factory();
    return environment;
}

// Overlays that someone else still shares outlive the reset; they are just no longer in the list.
void OverlayManager::resetForTesting(std::optional<XMLOverlay::Environment> environment) {
    slot().reset();
    testEnvironment() = std::move(environment);
}

}  // namespace qvgamewrapper::overlays
