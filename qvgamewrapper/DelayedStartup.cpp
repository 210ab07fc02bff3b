// The delayed start-up of the root container: one second after the immediate start-up, the
// stage, the services, the overlays and the app controller are set up in a fixed order, and
// the controller is started. Every step is contained, so a failing one cannot leave the
// application without a controller.
#include <cmath>
#include <nlohmann/json.hpp>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/MultiAppController.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/SettingNumber.h"
#include "qvgamewrapper/SingleAppController.h"
#include "qvgamewrapper/TextParts.h"
#include "qvgamewrapper/WrapperAPI.h"
#include "qvgamewrapper/overlays/OverlayManager.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/dynamic/DynamicObject.h"
#include "runtime/storage/ValueJson.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/SystemPorts.h"
#include "runtime/text/TextField.h"
#include "services/PushNotificationManager.h"
#include "services/QuickLaunchManager.h"
#include "services/apis/QVGameDataAPI.h"
#include "services/extensions/QVNotifyExtension.h"
#include "services/extensions/ReferralExtension.h"
#include "services/gameservices/AmazonGameCircleService.h"
#include "services/gameservices/GameServicesManager.h"
#include "services/gameservices/GooglePlayGameService.h"
#include "services/gameservices/LootsieService.h"
#include "services/gameservices/SessionMService.h"
#include "services/wrappertools/WrapperTools.h"
#include "services/wrappertools/ZEMO.h"

namespace qvgamewrapper {

namespace {
std::optional<std::string> setting(const char* key) { return ALSettings::getSetting(key); }
// An absent setting equals no word and gives false; the comparison is exact, so a value "TRUE" is
// not "true".
bool settingIs(const char* key, const char* word) { return ALSettings::getSetting(key) == word; }

constexpr int kTestNotificationId = 100;
constexpr double kTestNotificationDelayMs = 30'000;
}  // namespace

// The order carries dependencies. The splash flag and the overlays come before the controller
// starts, createAppController comes before gameServices so that the manager has a game host to go
// to, and start() comes last. Steps that use the stage or appController check them for null, so a
// step that left nothing behind does not break the next.
void QVGameWrapper::delayedStartup() {
    runStep("loading text", [this] {
        if (loadingText_ && loadingText_->parent() == this) removeChild(loadingText_.get());
        services::WrapperTools::logDebug(kLogTag, "delayedStartup");
    });
    runStep("render mode", [] { renderMode = ALSettings::renderMode(); });
    runStep("rating prompt", [this] { ratingPrompt(); });
    runStep("config variables", [this] { configVariables(); });
    runStep("advert flags", [this] {
        showGameStartAd = settingIs("gsa", "true");
        show3rdPartyWithInternal = settingIs("gas", "true");
    });
    runStep("orientation", [this] {
        auto app = rt::NativeApplication::instance();
        // Without a stage or orientation support initialOrientation keeps its former value;
        // otherwise it is derived from the stage's width and height at this moment.
        if (rt::Stage* s = stage(); s && app->supportsOrientationChange())
            initialOrientation = rt::NativeApplication::orientationFor(s->stageWidth(), s->stageHeight());
    });
    runStep("local notifications", [this] { localNotifications(); });
    runStep("test notification", [this] { testNotification(); });
    runStep("install referral", [] {
        services::ReferralExtension::run(ctx ? ctx->getPlatformName() : std::string("desktop"));
    });
    runStep("developer", [] {
        if (ctx) ctx->developer = setting("dev");
    });
    runStep("tap to resume", [] {
        if (!ctx) return;
        // The setting can only switch the flag on: any other value leaves what the context already
        // holds.
        if (settingIs("tap", "true")) ctx->wrapperTapToResume = true;
        textDebug(std::string("Tap to resume: ") + (ctx->wrapperTapToResume ? "true" : "false"));
    });
    runStep("stage scaling", [this] { stageScaling(); });
    runStep("keep awake", [] { rt::NativeApplication::instance()->setSystemIdleMode(rt::NativeApplication::KEEP_AWAKE); });
    runStep("stage quality", [this] { stageQuality(); });
    runStep("splash", [] {
        // GameWrapper::loadGame reads this flag, so it has to be set before the controller is
        // started. A value other than "false" leaves it alone.
        if (settingIs("spl", "false") && ctx) ctx->skipSplash = true;
    });
    runStep("game data", [this] { gameData(); });
    runStep("overlays", [this] { overlays(); });
    runStep("quick launch", [] { services::QuickLaunchManager::getInstance(); });
    runStep("app controller", [this] { createAppController(); });
    runStep("Dolby audio", [this] { dolbyAudio(); });
    runStep("game services", [this] { gameServices(); });
    runStep("push notifications", [] { services::PushNotificationManager::create(); });
    runStep("app started stat", [] { services::QVGameDataAPI::logStat(services::QVGameDataAPI::STAT_APP_STARTED); });
    runStep("notification channels", [this] { notificationChannels(); });
    runStep("fully initialized", [this] {
        fullyInitialized_ = true;
        textDebug("Fully Initialized.");
        services::WrapperTools::logDebug(kLogTag, "Fully Initialized.");
    });
    runStep("app controller start", [] {
        // Null when createAppController found no stage; then nothing is started.
        if (appController) appController->start();
    });
}

// Three things must hold before useRateBox is set: the setting is present, the port supports
// prompts, and create() accepts the settings. Otherwise the flag keeps its value.
void QVGameWrapper::ratingPrompt() {
    std::optional<std::string> rat = setting("rat");
    rt::RatingPrompt& prompt = rt::SystemPorts::ratingPrompt();
    if (!rat || !prompt.supported()) return;
    rt::RatingPromptSettings settings;
    settings.applicationId = "";
    settings.title = "Rate This Game";
    settings.message = "If you like this app, please take a moment to rate it.  Thanks!";
    settings.rateLabel = "Rate Now";
    settings.laterLabel = "Not Now";
    settings.neverLabel = "Don't ask again";
    settings.conditions = {0, readNumber(*rat), 0, 1};
    if (prompt.create(settings)) useRateBox = true;
}

void QVGameWrapper::configVariables() {
    if (std::optional<std::string> var = setting("var")) GameConfig::loadVariables(*var);
}

void QVGameWrapper::localNotifications() {
    rt::LocalNotifications& notifications = rt::SystemPorts::localNotifications();
    if (!notifications.supported()) {
        textDebug("Local notifications are not supported");
        return;
    }
    // The listeners belong to a system port, not to this container. The weak pointer keeps them
    // from extending its life, and a notification that arrives after its end is ignored. One
    // handler serves both event types, which the debug line tells apart by event.type().
    std::weak_ptr<QVGameWrapper> self = std::static_pointer_cast<QVGameWrapper>(shared());
    auto handler = [self](rt::Event& e) {
        if (auto me = self.lock()) me->onNotification(e);
    };
    notifications.addEventListener(rt::LocalNotificationEvent::NOTIFICATION, handler);
    notifications.addEventListener(rt::LocalNotificationEvent::RESUMED, handler);
}

void QVGameWrapper::onNotification(rt::Event& event) {
    textDebug("OnNotification");
    auto* e = event.as<rt::LocalNotificationEvent>();
    if (!e) return;
    const rt::LocalNotification& n = e->notification;
    // The text stays "null" for extra data that is neither a dynamic object nor text, such as a
    // bare number.
    std::string extra = "null";
    // An object is written as JSON and parsed again, which gives compact text with the keys in
    // alphabetical order. The parse runs with exceptions off, so unreadable JSON prints a
    // placeholder instead of throwing out of the listener.
    if (auto object = std::dynamic_pointer_cast<rt::DynamicObject>(n.extraData.object()))
        extra = nlohmann::json::parse(rt::ValueJson::write(*object), nullptr, false).dump();
    else if (n.extraData.isText())
        extra = *n.extraData.text();
    textDebug(event.type() + ": " + n.title + "/ " + n.message + " /" + extra);
}

void QVGameWrapper::testNotification() {
    if (!settingIs("loc", "true")) return;
    // Failures are thrown locally so that an unsupported port, a missing event loop, a refused
    // schedule and an exception from the port itself end in the same debug line, with the reason
    // in the trace.
    try {
        rt::LocalNotifications& notifications = rt::SystemPorts::localNotifications();
        rt::EventLoop* loop = rt::EventLoop::current();
        if (!notifications.supported() || !loop) throw std::runtime_error("local notifications are not supported");
        rt::LocalNotification n;
        n.id = kTestNotificationId;
        // The fire time is absolute: a clock reading of 1,000,000 ms gives 1,030,000 ms, half a
        // minute ahead. The clock comes from the loop, hence the null check above.
        n.fireEpochMs = loop->clock().epochMs() + kTestNotificationDelayMs;
        n.title = "Come back!";
        n.message = "Hey, you should come play some more.";
        n.actionLabel = "Play now";
        auto extra = std::make_shared<rt::DynamicObject>();
        extra->set("coins", rt::Value(50));
        extra->set("name", rt::Value("Sally"));
        extra->set("type", rt::Value("ONE_DAY"));
        n.extraData = rt::Value(std::static_pointer_cast<rt::Object>(extra));
        if (!notifications.schedule(n)) throw std::runtime_error("the notification was not scheduled");
    } catch (const std::exception& e) {
        textDebug("Error testing local notification");
        rt::Trace::trace(std::string("[QVGameWrapper] test notification: ") + e.what());
    }
}

// A value not listed here, or none, leaves the stage untouched for now; GameWrapper::place can
// still switch it to exactFit when a game loads.
void QVGameWrapper::stageScaling() {
    rt::Stage* s = stage();
    if (!s) return;
    std::optional<std::string> stg = setting("stg");
    // This lambda runs before the method returns, so it may hold this and s directly. The listener
    // it adds stays on the stage and therefore holds the container weakly.
    auto listenForResize = [this, s] {
        std::weak_ptr<QVGameWrapper> self = std::static_pointer_cast<QVGameWrapper>(shared());
        s->addEventListener(rt::Event::RESIZE, [self](rt::Event&) {
            if (auto me = self.lock()) me->stageResize();
        });
    };
    if (stg == "noScale" || stg == "noScaleForced") {
        s->setScaleMode("noScale");
        s->setAlign("TL");
        listenForResize();
    } else if (stg == "noScaleBottomAlign") {
        // Despite the setting's name the mode is noBorder, which fills the stage and crops what
        // overflows. With the content aligned to the bottom, a vertical overflow is cut off at the
        // top.
        s->setScaleMode("noBorder");
        s->setAlign("B");
        listenForResize();
    } else if (stg == "exact" || stg == "exactFit") {
        s->setScaleMode("exactFit");
        useExactScale = true;
    }
}

void QVGameWrapper::stageQuality() {
    rt::Stage* s = stage();
    if (!s) return;
    std::optional<std::string> qua = setting("qua");
    // An absent setting matches none of the three words, so the dereference happens only when
    // there is a value. An unknown quality such as "ultra" becomes "low".
    s->setQuality(qua == "best" || qua == "high" || qua == "medium" ? *qua : std::string("low"));
}

void QVGameWrapper::gameData() {
    const std::string platform = ctx ? ctx->getPlatformName() : std::string("desktop");
    // The last argument is true in the same case in which createAppController builds the
    // MultiAppController. The stats, here and later in the sequence, are logged after this init.
    services::QVGameDataAPI::init(ALSettings::applicationId(), services::ReferralExtension::getDeviceID(), platform,
                                  settingIs("mod", "multi"));
    services::QVGameDataAPI::logStat(36, services::ZEMO::getZEMO());
}

void QVGameWrapper::overlays() {
    // Installed before the early returns, so the seam is there even when no overlay is registered.
    overlays::OverlayManager::installSeam();
    // Presence alone counts for "vnx": a value of "false" also skips the overlays in the
    // "googleplay" context. notificationChannels applies the same test.
    if (setting("vnx") && rawContext_ == "googleplay") {
        textDebug("Skipping overlays, using plexar");
        return;
    }
    std::optional<std::string> ovr = setting("ovr");
    if (!ovr) return;
    textDebug("Setting up game overlays");
    for (const std::string& item : splitTextCopies(*ovr, ';')) overlays::OverlayManager::registerOverlay(item);
}

void QVGameWrapper::createAppController() {
    rt::Stage* s = stage();
    if (!s) return;
    // "multi" puts the combo picker in front of the games; otherwise the one packaged game runs.
    std::shared_ptr<AppController> controller;
    if (settingIs("mod", "multi"))
        controller = std::make_shared<MultiAppController>(*s, originalScreenRect, ctx);
    else
        controller = std::make_shared<SingleAppController>(*s, originalScreenRect, ctx);
    appController = controller;
    // The device shared object's reports reach the game host from now on, and one that came
    // in the first second is delivered now.
    std::weak_ptr<AppController> weak = controller;
    // Weak pointers keep the report callbacks from holding on to a controller that has been
    // released; a report for such a controller is dropped.
    connectDSOReports({[weak] {
                           if (auto c = weak.lock()) c->gameWrapper().wrapperAPI().onDSOReady();
                       },
                       [weak] {
                           if (auto c = weak.lock()) c->gameWrapper().wrapperAPI().onDSOFailed();
                       }});
}

void QVGameWrapper::gameServices() {
    // The one manager serves the game host; the providers register with it in this order,
    // which is the order of every fan-out. A provider that fails to start is left out.
    auto manager = services::GameServicesManager::getInstance();
    // Without a controller the providers below are still created, but no game host receives the
    // manager here.
    if (appController) appController->gameWrapper().gameServicesAPI = manager;
    auto provider = [](const char* key, const char* failure, const std::function<void()>& make) {
        // Presence switches a provider on, whatever the value, so "false" starts it as well.
        if (!setting(key)) return;
        // Caught per provider: an exception that got as far as runStep would end the whole step
        // and skip the providers after it.
        try {
            make();
        } catch (const std::exception& e) {
            textDebug(failure);
            rt::Trace::trace(std::string("[QVGameWrapper] ") + failure + ": " + e.what());
        }
    };
    provider("lts", "Error creating LootsieService", [] { services::LootsieService::create(); });
    provider("sem", "Error creating SessionMService", [] { services::SessionMService::create(); });
    provider("goo", "Error creating GooglePlayGameService", [] { services::GooglePlayGameService::create(); });
    provider("agc", "Error creating AmazonGameCircleService", [] { services::AmazonGameCircleService::create(); });
}

void QVGameWrapper::dolbyAudio() {
    rt::DolbyAudio& dolby = rt::SystemPorts::dolbyAudio();
    // Stays false until the check has answered, so the catch block can tell which call threw:
    // false means supported(), true means create().
    bool supported = false;
    try {
        supported = dolby.supported();
        if (supported) dolby.create();
    } catch (const std::exception& e) {
        textDebug(std::string(supported ? "Error creating Dolby audio: " : "Error checking Dolby audio support: ") +
                  e.what());
        return;
    }
    if (!supported) textDebug("Dolby audio is not supported");
}

void QVGameWrapper::notificationChannels() {
    std::optional<std::string> channels = setting("not");
    if (!channels) return;
    const bool plexar = setting("vnx") && rawContext_ == "googleplay";
    for (const std::string& channel : splitTextCopies(*channels, ';')) {
        textDebug("Creating poll service for:" + channel);
        if (plexar) {
            textDebug("Using Plexar to notify channel:" + channel);
            continue;
        }
        // Caught per channel: with "a;b", a failure for a still leaves b its turn.
        try {
            services::QVNotifyExtension().checkPollService(channel, rawContext_);
        } catch (const std::exception& e) {
            textDebug(std::string("Error creating poll service:") + e.what());
        }
    }
}

}  // namespace qvgamewrapper
