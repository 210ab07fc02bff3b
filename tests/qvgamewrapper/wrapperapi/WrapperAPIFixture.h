#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "adservices/IInterstitialAdManager.h"
#include "adservices/IRewardAdManager.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/WrapperAPI.h"
#include "qvgamewrapper/WrapperAPIHost.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "qvgamewrapper/seams/IQVCoinsAPI.h"
#include "qvgamewrapper/seams/IQuickLaunchManager.h"
#include "qvgamewrapper/seams/IRetentionManager.h"
#include "qvgamewrapper/seams/ISharingManager.h"
#include "qvgamewrapper/urlHandlers/IURLHandler.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/extensions/ExtensionRegistry.h"
#include "runtime/extensions/FakeExtension.h"
#include "runtime/system/SystemPorts.h"
#include "services/apis/QVGameDataAPI.h"
#include "services/gameservices/IGameServicesAPI.h"
#include "services/tracking/TrackingManager.h"
#include "services/wrappertools/WrapperTools.h"
#include "services/wrappertools/ZEMO.h"

namespace rt {
// Values in failure messages: their kind and text.
inline void PrintTo(const Value& v, std::ostream* os) {
    // Indexed by the kind's number, so the names must stay in the order of the enum. A kind added
    // there without a name here would read past the end of the array.
    static const char* const kKinds[] = {"undefined", "null", "boolean", "integer", "real", "text",
                                         "list",      "object", "function", "picture", "bytes"};
    *os << kKinds[static_cast<int>(v.kind())] << " " << v.toText();
}
}  // namespace rt

namespace qvgamewrapper::testing {

using Lines = std::vector<std::string>;

// Every collaborator of the wrapper API as a recorder writing into one call log, so a test
// sees the order in which the collaborators were reached.
struct CallLog {
    // In call order, across all recorders that share this log.
    Lines calls;
    void add(std::string line) { calls.push_back(std::move(line)); }
};

// Holds the log by reference, as the other recorders do, so the log must outlive it.
class RecordingInterstitials final : public adservices::IInterstitialAdManager {
public:
    explicit RecordingInterstitials(CallLog& log) : log_(log) {}
    void showAd(const std::string& location, bool forced) override {
        // The suffix is added just for forced ads, so an expected line without it also asserts
        // that the ad was not forced.
        log_.add("interstitial.showAd " + location + (forced ? " forced" : ""));
    }
    void receiveGameState(const std::string& state) override { log_.add("interstitial.receiveGameState " + state); }
    void gameEnd() override { log_.add("interstitial.gameEnd"); }

private:
    CallLog& log_;
};

// The connector's kind of rewarded-video manager: it also follows the game states.
class RecordingRewards final : public adservices::IRewardAdManager, public adservices::IGameStateReporter {
public:
    explicit RecordingRewards(CallLog& log) : log_(log) {}
    // Writes a missing filter as "(none)", which keeps it apart from a filter that is present but
    // empty.
    static std::string filter(const std::optional<std::string>& name) { return name ? *name : "(none)"; }

    bool isRewardedVideoAvailable(const std::string& type, const std::string& title, const std::string& offer,
                                  const std::string& confirmation) override {
        // The four texts are joined with "|", so an empty or swapped argument shows up in the
        // line.
        log_.add("reward.isRewardedVideoAvailable " + type + "|" + title + "|" + offer + "|" + confirmation);
        return available;
    }
    bool isRewardedVideoAvailableFiltered(const std::string& type, const std::optional<std::string>& name) override {
        log_.add("reward.isRewardedVideoAvailableFiltered " + type + "|" + filter(name));
        return available;
    }
    void pause() override { log_.add("reward.pause"); }
    void resume() override { log_.add("reward.resume"); }
    void requestRewardedVideo() override { log_.add("reward.requestRewardedVideo"); }
    void requestRewardedVideoFiltered(const std::string& type, const std::optional<std::string>& name) override {
        log_.add("reward.requestRewardedVideoFiltered " + type + "|" + filter(name));
    }
    void supplyRewardUI(const rt::Value& fn) override {
        // A function is noted by the word "function", since its identity cannot be compared as
        // text. Anything else is written by its text, which shows what was passed instead.
        log_.add(std::string("reward.supplyRewardUI ") + (fn.isFunction() ? "function" : fn.toText()));
    }
    void listenForCurrencyEvent(const rt::Value& fn) override {
        log_.add(std::string("reward.listenForCurrencyEvent ") + (fn.isFunction() ? "function" : fn.toText()));
    }
    void customOptIn(bool optIn) override { log_.add(std::string("reward.customOptIn ") + (optIn ? "true" : "false")); }
    void customOptInFiltered(bool optIn, const std::optional<std::string>& name) override {
        log_.add(std::string("reward.customOptInFiltered ") + (optIn ? "true" : "false") + "|" + filter(name));
    }
    void showCurrencyOffer() override { log_.add("reward.showCurrencyOffer"); }
    void reportGameState(const std::string& state) override { log_.add("reward.reportGameState " + state); }

    // The answer to both availability questions. A test sets it to false to play the case without
    // a video.
    bool available = true;

private:
    CallLog& log_;
};

// Logs the calls that do something or ask about an achievement; the name and the ad switch are
// fixed answers that leave no line.
class RecordingGameServices final : public services::IGameServicesAPI {
public:
    explicit RecordingGameServices(CallLog& log) : log_(log) {}
    void initialize() override { log_.add("services.initialize"); }
    std::string getName() override { return "Game Service Manager"; }
    void openOverlay() override { log_.add("services.openOverlay"); }
    void displayScoreboard(const std::string& id) override { log_.add("services.displayScoreboard " + id); }
    void hideScoreboard() override { log_.add("services.hideScoreboard"); }
    void submitScore(const std::string& id, double score, const std::string& extra) override {
        // The score goes through a runtime value, so the log shows it in the runtime's number
        // format and not in that of std::to_string.
        log_.add("services.submitScore " + id + "|" + rt::Value(score).toText() + "|" + extra);
    }
    void displayAchievements() override { log_.add("services.displayAchievements"); }
    void grantAchievement(const std::string& id) override { log_.add("services.grantAchievement " + id); }
    bool hasAchievement(const std::string& id) override {
        log_.add("services.hasAchievement " + id);
        return holds;
    }
    void receiveGameState(const std::string& state) override { log_.add("services.receiveGameState " + state); }
    bool disableAds() override { return false; }

    // What hasAchievement answers, whatever the id.
    bool holds = true;

private:
    CallLog& log_;
};

// Notes the game states passed on to retention, which makes their place among the other
// collaborators' calls visible.
class RecordingRetention final : public seams::IRetentionManager {
public:
    explicit RecordingRetention(CallLog& log) : log_(log) {}
    void receiveGameState(const std::string& state) override { log_.add("retention.receiveGameState " + state); }

private:
    CallLog& log_;
};

// Notes the location and, for the test-message location, the message the overlays would show.
class RecordingOverlays final : public seams::IOverlayManager {
public:
    explicit RecordingOverlays(CallLog& log) : log_(log) {}
    void checkOverlaysWithGameLocation(const std::string& location) override {
        log_.add("overlays.check " + location);
        // The message is read from GameConfig during the call, so it is found just when the API
        // stores it before reporting the location. With the opposite order "(unset)" is kept.
        if (location == "message") messages.push_back(GameConfig::get("testingMessage").value_or("(unset)"));
    }
    void onActivate() override { log_.add("overlays.onActivate"); }

    // One entry per "message" location, in call order.
    Lines messages;

private:
    CallLog& log_;
};

// Has the same check method as the overlays but its own prefix in the log, so a test can tell
// which of the two was asked first.
class RecordingQuickLaunch final : public seams::IQuickLaunchManager {
public:
    explicit RecordingQuickLaunch(CallLog& log) : log_(log) {}
    void checkOverlaysWithGameLocation(const std::string& location) override {
        log_.add("quickLaunch.check " + location);
    }

private:
    CallLog& log_;
};

class RecordingSharing final : public seams::ISharingManager {
public:
    explicit RecordingSharing(CallLog& log) : log_(log) {}
    void shareImage(std::shared_ptr<rt::BitmapData> picture, const std::string& title,
                    const std::string& message) override {
        // The picture has no text form for the log, so the pointer is kept and a test can look at
        // the very object that was shared.
        lastPicture = picture;
        log_.add("sharing.shareImage " + title + "|" + message);
    }
    void shareText(const std::string& title, const std::string& message) override {
        log_.add("sharing.shareText " + title + "|" + message);
    }

    std::shared_ptr<rt::BitmapData> lastPicture;

private:
    CallLog& log_;
};

// Plays the currency service without answering by itself: the functions it receives are stored,
// and a test calls them when it wants a login or a result to arrive.
class RecordingCoins final : public seams::IQVCoinsAPI {
public:
    explicit RecordingCoins(CallLog& log) : log_(log) {}
    void getCurrencySchemas() override { log_.add("coins.getCurrencySchemas"); }
    void loginFromDevice(const std::string& deviceId, int32_t gameId) override {
        log_.add("coins.loginFromDevice " + deviceId + "|" + std::to_string(gameId));
    }
    void setOnAuth(rt::NativeFunction fn) override {
        log_.add("coins.setOnAuth");
        // Kept for the test to call. Calling it does not change isLoggedIn, so a test that plays a
        // login sets that flag itself.
        onAuth = std::move(fn);
    }
    // Asking for the login state or the user name leaves no line in the log.
    bool loggedIn() const override { return isLoggedIn; }
    std::string username() const override { return "Rider"; }
    void grantCurrency(const std::string& currency, int32_t amount, const std::string& reason,
                       const std::string& trigger, const rt::Value& ok, const rt::Value& failed) override {
        log_.add("coins.grantCurrency " + currency + "|" + std::to_string(amount) + "|" + reason + "|" + trigger);
        // Success is at index 0 and failure at index 1. Neither is called here, and the next grant
        // or spend replaces both.
        callbacks = {ok, failed};
    }
    void spendCurrency(const std::string& currency, int32_t amount, const std::string& reason,
                       const std::string& trigger, const rt::Value& ok, const rt::Value& failed) override {
        log_.add("coins.spendCurrency " + currency + "|" + std::to_string(amount) + "|" + reason + "|" + trigger);
        callbacks = {ok, failed};
    }
    void grantAppInstall(const std::string& appId) override { log_.add("coins.grantAppInstall " + appId); }

    bool isLoggedIn = false;
    // Empty until setOnAuth has been called.
    rt::NativeFunction onAuth;
    rt::ValueList callbacks;

private:
    CallLog& log_;
};

// Catches links at the point where they would leave the app, so nothing is opened.
class RecordingLinks final : public urlHandlers::IURLHandler {
public:
    explicit RecordingLinks(CallLog& log) : log_(log) {}
    void handleURL(const urlHandlers::SimpleURL& url) override {
        // Shows the address as already split into protocol and rest. A market address for
        // details?id=cool.saddles gives "link market | details?id=cool.saddles", and an address
        // without a protocol gives "(none)".
        log_.add("link " + url.protocol.value_or("(none)") + " | " + url.rest);
    }
    std::string_view ownScheme() const override { return ""; }

private:
    CallLog& log_;
};

// The game host as the wrapper API sees it.
class RecordingHost final : public WrapperAPIHost {
    CallLog& log_;

public:
    // The link recorder is made over the same log, so opened links appear in order among the other
    // calls.
    explicit RecordingHost(CallLog& log) : log_(log), links(std::make_shared<RecordingLinks>(log)) {}
    // Returns the shared object itself, so a test may change its fields, or replace the pointer,
    // after the API has been built.
    std::shared_ptr<AppContext> currentContext() const override { return context; }
    std::shared_ptr<urlHandlers::IURLHandler> linkHandler() const override { return links; }
    void writeLog(const std::string& text, int level) override {
        // Level 0 is written plain and other levels get a prefix: "x" at level 2 becomes "[2] x".
        // These lines stay out of the call log, so logging does not disturb its order.
        logLines.push_back(level == 0 ? text : "[" + std::to_string(level) + "] " + text);
    }
    std::shared_ptr<services::IGameServicesAPI> gameServices() const override { return services; }
    void showMoreGames(const std::string& category, const std::string& baseURL) override {
        // With both arguments empty the line is "controller.showMoreGames |".
        log_.add("controller.showMoreGames " + category + "|" + baseURL);
    }

    // Null until the fixture's constructor body sets it.
    std::shared_ptr<AppContext> context;
    std::shared_ptr<RecordingLinks> links;
    // May be null, which stands for a game without game services.
    std::shared_ptr<services::IGameServicesAPI> services;
    Lines logLines;
};

// Goes into the descriptor that settings() builds, and turns up again as the referrer in default
// store links.
inline const char* const kApplicationId = "com.quorvane.wobbletonstables";

// A wrapper API over a recording host, every collaborator installed as a recorder, a manual
// clock and no extension. Settings come from settings(); the context is a store context (not
// the desktop) unless a test picks another.
class WrapperAPIFixture : public ::testing::Test {
protected:
    // The members are already built when this body runs. It first clears what an earlier test
    // could have left in the global registries, then loads settings, and installs the recorders
    // last.
    WrapperAPIFixture() : loop(clock) {
        rt::EventLoop::setCurrent(&loop);
        rt::ExtensionRegistry::instance().clear();
        rt::SystemPorts::reset();
        resetServices();
        // The observer captures this fixture, so the destructor has to remove it before debugLines
        // is gone.
        QVGameWrapper::setDebugObserver([this](const std::string& line) { debugLines.push_back(line); });
        // Loads a descriptor without extra settings. A failed ASSERT in settings() returns from
        // that function alone, so the constructor would carry on and the test be marked as failed.
        settings("");
        host.context = AppContext::googlePlayContext();
        // The host shares the recorder that the test holds as gameServices, so changing holds
        // there changes the API's answer.
        host.services = gameServices;
        QVGameWrapper::interstitialAdManager = interstitials;
        QVGameWrapper::rewardAdManager = rewards;
        seams::RetentionManagerSeam::install(retention);
        seams::OverlayManagerSeam::install(overlays);
        seams::QuickLaunchManagerSeam::install(quickLaunch);
        seams::SharingManagerSeam::install(sharing);
        seams::QVCoinsAPISeam::install(coins);
    }
    // Undoes the constructor's global installs while the members are still alive. The loop and the
    // observer would otherwise be reachable after their fixture has been destroyed.
    ~WrapperAPIFixture() override {
        seams::RetentionManagerSeam::reset();
        seams::OverlayManagerSeam::reset();
        seams::QuickLaunchManagerSeam::reset();
        seams::SharingManagerSeam::reset();
        seams::QVCoinsAPISeam::reset();
        QVGameWrapper::interstitialAdManager.reset();
        QVGameWrapper::rewardAdManager.reset();
        QVGameWrapper::setDebugObserver(nullptr);
        resetServices();
        ALSettings::reset();
        // The base fixture loads no addresses; this clears those that a test or a derived fixture
        // loaded.
        ServiceAddresses::reset();
        rt::SystemPorts::reset();
        rt::ExtensionRegistry::instance().clear();
        // Has to happen before the loop member is destroyed, which follows right after this body.
        rt::EventLoop::setCurrent(nullptr);
    }

    // Shared by the constructor and destructor, so that a test starts from empty services and
    // leaves them empty too.
    static void resetServices() {
        GameConfig::reset();
        services::ZEMO::reset();
        services::WrapperTools::reset();
        services::QVGameDataAPI::reset();
        services::TrackingManager::reset();
    }

    // The descriptor's settings, given as its description's text elements.
    static void settings(const std::string& texts) {
        // The texts are inserted unescaped and must therefore be well-formed XML themselves.
        ASSERT_TRUE(ALSettings::loadXML(std::string("<application><id>") + kApplicationId + "</id><description>" +
                                        texts + "</description></application>"));
    }

    // Empties every collaborator: no ad managers, no game services, every seam empty.
    void removeCollaborators() {
        // Drops the installed references alone. The fixture's own pointers keep the recorders
        // alive, so a test can still check that the log stayed empty. The context and the link
        // handler remain.
        QVGameWrapper::interstitialAdManager.reset();
        QVGameWrapper::rewardAdManager.reset();
        host.services.reset();
        seams::RetentionManagerSeam::reset();
        seams::OverlayManagerSeam::reset();
        seams::QuickLaunchManagerSeam::reset();
        seams::SharingManagerSeam::reset();
        seams::QVCoinsAPISeam::reset();
    }

    // A fake extension under `id` that opens only contexts of `contextType`.
    static std::shared_ptr<rt::FakeExtension> install(const std::string& id, const std::string& contextType) {
        auto fake = rt::FakeExtension::create();
        // The restriction to one context type makes a lookup with the right id but the wrong type
        // fail.
        fake->acceptOnly({contextType});
        fake->install(id);
        // Returned so that the test can set answers or failures and count calls, also after
        // installation.
        return fake;
    }

    // A member called by name, as the game calls it.
    rt::Value byName(const std::string& member, const rt::ValueList& args = {}) {
        // Takes the path through the member table, so a missing or misnamed entry fails here
        // although the direct C++ call would work.
        return api.memberTable()->call(member, args);
    }

    // Declared first, so it is there before the other members are built and is destroyed after
    // them.
    rt::TraceCapture trace;
    // Must stand before the loop, which is constructed from it.
    rt::ManualClock clock;
    rt::EventLoop loop;
    // Must stand before the host and the recorders, which keep references to it.
    CallLog log;
    Lines debugLines;
    RecordingHost host{log};
    std::shared_ptr<RecordingInterstitials> interstitials = std::make_shared<RecordingInterstitials>(log);
    std::shared_ptr<RecordingRewards> rewards = std::make_shared<RecordingRewards>(log);
    std::shared_ptr<RecordingGameServices> gameServices = std::make_shared<RecordingGameServices>(log);
    std::shared_ptr<RecordingRetention> retention = std::make_shared<RecordingRetention>(log);
    std::shared_ptr<RecordingOverlays> overlays = std::make_shared<RecordingOverlays>(log);
    std::shared_ptr<RecordingQuickLaunch> quickLaunch = std::make_shared<RecordingQuickLaunch>(log);
    std::shared_ptr<RecordingSharing> sharing = std::make_shared<RecordingSharing>(log);
    std::shared_ptr<RecordingCoins> coins = std::make_shared<RecordingCoins>(log);
    // Declared last because it uses the host. It is built before the constructor's body runs, when
    // the host has no context yet, and it is the first member to be destroyed.
    WrapperAPI api{host};
};

}  // namespace qvgamewrapper::testing
