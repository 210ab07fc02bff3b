// The game host's side of the container protocol: binding a loaded module, the messages to
// the game and the game's commands.
#include <cmath>

#include "adservices/IRewardAdManager.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/ApiProxy.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/LocalLoader.h"
#include "qvgamewrapper/PlatformType.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/WrapperAPI.h"
#include "qvgamewrapper/seams/IInGameAd.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/dynamic/MemberTable.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/LoaderInfo.h"
#include "runtime/system/RatingPrompt.h"
#include "runtime/system/SystemPorts.h"
#include "services/apis/QVGameDataAPI.h"
#include "services/gameservices/IGameServicesAPI.h"

namespace qvgamewrapper {

namespace {

// A missing argument reads as a default rt::Value, so handlers can ask for any position without
// checking how many arguments the game sent.
rt::Value arg(const rt::ValueList& args, size_t i) { return i < args.size() ? args[i] : rt::Value(); }

// A button flag of the game: its default, turned round only by the config variable's one word.
bool buttonFlag(const char* name, bool fallback, const char* turnedBy) {
    // With fallback true and turnedBy "false", the text "false" gives false, while "true", "no" or
    // anything else gives true. With fallback false and turnedBy "true", only "true" gives true.
    return GameConfig::get(name) == turnedBy ? !fallback : fallback;
}

// Rounds to the nearest integer, halves going up.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

}  // namespace

// ---- Binding ----

void GameWrapper::bind() {
    // This copy keeps the loader alive to the end of the binding, even when the game quits from
    // inside a call below and the host drops its own reference.
    std::shared_ptr<LocalLoader> loader = gameLoader;
    auto stage = stage_.lock();
    if (!loader || !stage) return;
    QVGameWrapper::textDebug("Game Loaded successfully.");
    std::shared_ptr<rt::LoaderInfo> info = loader->contentLoaderInfo();
    // The stage takes the module's frame rate before the bridge class is looked up, so a module
    // without that class changes it too.
    stage->setFrameRate(info->frameRate());

    const std::shared_ptr<rt::ApplicationDomain>& domain = info->applicationDomain();
    // A module without a domain is treated like one without the class. Past the check below,
    // domain is known to be set, because apiClass came out of it.
    std::shared_ptr<rt::ClassObject> apiClass = domain ? domain->getDefinition(API_CLASS_NAME) : nullptr;
    if (!apiClass) {
        // Not a game of this protocol: it stays hidden and is never told anything.
        rt::Trace::trace(std::string("[GameWrapper] the game module has no class ") + API_CLASS_NAME +
                         "; it stays hidden");
        return;
    }

    // The lookup result is kept on the root, where GpuFrameworkInput reads it. A module without
    // the framework resets both fields, so nothing stays from the game before it.
    if (QVGameWrapper* root = QVGameWrapper::instance) {
        root->gpuFrameworkClass = domain->getDefinition(GPU_FRAMEWORK_CLASS_NAME);
        root->usesGpuFramework = root->gpuFrameworkClass != nullptr;
    }

    // The bridge fields are written before the handshake, so code the game runs during it already
    // finds them. Without a context the platform falls back to DESKTOP.
    const int platform = context_ ? context_->platform : PlatformType::DESKTOP;
    apiClass->set("platform", rt::Value(PlatformType::platformToString(platform)));
    apiClass->set("playerName", rt::Value(PLAYER_NAME));
    bool hostWritten = false;
    // A refused write and an exception end alike: hostWritten stays false, one line is logged and
    // the binding goes on without the member table.
    try {
        hostWritten = apiClass->set("wrapperAPI", rt::Value(std::static_pointer_cast<rt::Object>(wrapperAPI_->memberTable())));
    } catch (const std::exception&) {
    }
    if (!hostWritten) log("Outdated Client API used", 0);

    // The proxy is stored before the handshake because a command sent from inside it, such as a
    // pause request, is answered through notifyGame, which drops messages while apiProxy is null.
    // The local copy keeps the proxy alive and serves as the mark for the checks below.
    auto proxy = std::make_shared<ApiProxy>(apiClass, commandCallback_);
    apiProxy = proxy;
    writeButtonFlags(*apiClass);

    // The game that reported ready first answers "qvGameReady" from inside this call; it may
    // even ask to quit, and then the host has let it go.
    proxy->tellGameAPIReady();
    // Comparing with the local proxy catches both an emptied slot and another game bound in the
    // meantime. It also means apiProxy is set here, so sendPlatformToGame does not throw for lack
    // of one.
    if (apiProxy != proxy) return;
    sendPlatformToGame(context_);
    if (apiProxy != proxy) return;

    // The module appears only once the handshake and the platform message have returned with this
    // game still bound.
    loader->setVisible(true);
    // A statistic that cannot be sent is only traced, so the start advert and the stage setup
    // below still happen.
    try {
        services::QVGameDataAPI::logStat(services::QVGameDataAPI::STAT_GAME_PLAY);
    } catch (const std::exception& e) {
        rt::Trace::trace(std::string("[GameWrapper] stat 8 not sent: ") + e.what());
    }
    QVGameWrapper* root = QVGameWrapper::instance;
    if (root && root->showGameStartAd) wrapperAPI_->showAdvertisement("gameStart");
    if (apiProxy != proxy) return;
    // The game's root sets its own scale mode when it starts; the host's wins.
    if (root && root->useExactScale) stage->setScaleMode("exactFit");
    // The size is read after the scale mode is settled, so the root records the one in force under
    // it.
    if (root) {
        root->displayWidth = stage->stageWidth();
        root->displayHeight = stage->stageHeight();
    }
}

// Writes the three flags in two rounds, first the plain defaults and then the values from the
// config variables. Any refusal, exception or missing "config" object ends in the three log lines,
// and the binding carries on.
void GameWrapper::writeButtonFlags(rt::ClassObject& apiClass) {
    bool written = false;
    try {
        if (std::shared_ptr<rt::Object> config = apiClass.get("config").object()) {
            // The chain stops at the first refused field, so fields before it keep their defaults
            // and the second round is skipped.
            written = config->set("showQuitButtons", rt::Value(true)) &&
                      config->set("showMoreGamesButtons", rt::Value(true)) &&
                      config->set("showLeaderboardButtons", rt::Value(false));
            // For example, a config text of "false" for "showQuitButtons" turns the true just
            // written into false, while an unset "showLeaderboardButtons" stays false.
            written = written && config->set("showQuitButtons", rt::Value(buttonFlag("showQuitButtons", true, "false"))) &&
                      config->set("showMoreGamesButtons", rt::Value(buttonFlag("showMoreGamesButtons", true, "false"))) &&
                      config->set("showLeaderboardButtons",
                                  rt::Value(buttonFlag("showLeaderboardButtons", false, "true")));
        }
    } catch (const std::exception&) {
        // An exception in the second round would leave written true from the first, so it is
        // cleared here to let the log lines appear.
        written = false;
    }
    if (written) return;
    log("This game is not using API v.2 or newer.  Configuration variables are not supported.", 0);
    log("You may also get this error if you are not calling QVGAmeAPI.create within your games constructor class.", 0);
    log("Please see documentation for example.", 0);
}

// ---- Messages to the game ----

void GameWrapper::notifyGame(const std::string& message) {
    // The local copy keeps the proxy alive through the call, since the game may quit in answer and
    // the host then clears apiProxy.
    if (std::shared_ptr<ApiProxy> proxy = apiProxy) proxy->notifyGame(message);
}

// A null context keeps the current one. The new context is stored before the proxy is checked, so
// it survives the throw.
void GameWrapper::sendPlatformToGame(std::shared_ptr<AppContext> context) {
    if (context) context_ = std::move(context);
    std::shared_ptr<ApiProxy> proxy = apiProxy;
    if (!proxy) throw rt::ScriptError("apiProxy is null");
    const std::string platform = PlatformType::platformToString(context_ ? context_->platform : PlatformType::DESKTOP);
    log("Sending platform to game:" + platform, 0);
    // The field is written before the message goes out, so a game that reads it on "qvSetPlatform"
    // sees the new value.
    proxy->apiClass->set("platform", rt::Value(platform));
    proxy->notifyGame(CMD_SET_PLATFORM);
}

// ---- Commands from the game ----

void GameWrapper::onGameApiEvent(const std::string& command, const std::string& gameId, const rt::ValueList& args) {
    // The host acts first and the signaller follows, for names handleCommand does not know as
    // well. Listeners get only the command name, without the arguments or the game id.
    handleCommand(command, gameId, args);
    signaller.dispatch(command);
}

// The same text goes to the debug output and the log sink under different prefixes: "hi" becomes
// "Log From API:hi" in one and "API log:hi" in the other.
void GameWrapper::apiLog(const std::string& text) {
    QVGameWrapper::textDebug("Log From API:" + text);
    log("API log:" + text, 0);
}

// Picks the action by comparing the name in turn, so at most one branch runs. Only the ready
// command uses gameId.
void GameWrapper::handleCommand(const std::string& command, const std::string& gameId, const rt::ValueList& args) {
    if (command == CMD_CUSTOM_COMMAND) {
        const std::string text = arg(args, 0).toText();
        rt::Trace::trace("Custom Command:" + text);
        apiLog("Custom Command:" + text);
        // Two texts trigger something here; any other custom command is just traced and logged.
        if (text == "show3rdpartyad") {
            wrapperAPI_->showAdvertisement("gameEndScreen", "");
        } else if (text == "incrementRateBox") {
            rt::RatingPrompt& prompt = rt::SystemPorts::ratingPrompt();
            if (prompt.supported()) prompt.incrementEvent();
        }
    } else if (command == CMD_LOG) {
        apiLog(arg(args, 0).toText());
    } else if (command == CMD_CHANGE_PROFILE) {
        log("onChangeProfile function", 0);
    } else if (command == CMD_SHOW_LEADERBOARD) {
        const std::string id = arg(args, 0).toText();
        log("Show leaderboard command received for stat: " + id, 0);
        if (std::shared_ptr<services::IGameServicesAPI> services = gameServicesAPI) services->displayScoreboard(id);
    } else if (command == CMD_OPEN_APP_PURCHASE_PAGE) {
        const std::string id = arg(args, 0).toText();
        log(id, 0);
        wrapperAPI_->onOpenAppPurchasePage(id);
    } else if (command == CMD_SHOW_AD) {
        showHouseAdvert(args);
    } else if (command == CMD_REMOVE_AD) {
        shutDownHouseAdvert();
    } else if (command == CMD_SHOW_NEXT_AD) {
        if (std::shared_ptr<seams::IInGameAd> box = inGameAd_) box->showNextAd();
    } else if (command == CMD_RECEIVE_STAT) {
        log("Stat Received, Name:" + arg(args, 0).toText() + " value:" + arg(args, 1).toText() +
                " statType:" + arg(args, 3).toText(),
            0);
    } else if (command == CMD_PAUSE_GAME) {
        // The game's own request is answered with a message back to it, between stopping the award
        // timer and pausing the reward adverts. With no game bound, the message is dropped but the
        // other two steps still run.
        toggleAwardTimer(false);
        notifyGame(CONTAINER_GAME_PAUSING);
        if (std::shared_ptr<adservices::IRewardAdManager> manager = QVGameWrapper::rewardAdManager) manager->pause();
    } else if (command == CMD_RESUME_GAME) {
        toggleAwardTimer(true);
        notifyGame(CONTAINER_GAME_RESUMED);
        if (std::shared_ptr<adservices::IRewardAdManager> manager = QVGameWrapper::rewardAdManager) manager->resume();
    } else if (command == CMD_GAME_READY) {
        services::QVGameDataAPI::comboGameLoaded(gameId);
    } else if (command == CMD_QUIT_GAME) {
        // This branch leaves the module in place; the controller hears the name right afterwards
        // through the signaller.
        services::QVGameDataAPI::unloadComboGame();
        log("Game Quit.", 0);
    }
    // Every other name ("qvUnlockAchievement", "qvGetInstalledApps", "qvSetFrameRate", ...)
    // has no effect here; the controller still hears it.
}

void GameWrapper::toggleAwardTimer(bool on) {
    // Only an object naming itself "lootsie" keeps an award timer. The object start-up puts in
    // place is the game-services manager, so game pauses leave the award timer running.
    std::shared_ptr<services::IGameServicesAPI> services = gameServicesAPI;
    if (!services || services->getName() != "lootsie") return;
    // The cast guards against an object that carries the name but does not implement AwardTimer;
    // it is left alone.
    if (auto* timer = dynamic_cast<AwardTimer*>(services.get())) timer->toggleTimer(on);
}

// Asks for a synced interstitial if the root wants one and enough time has passed, then replaces
// the house box in either case. The old box goes before the stage and factory are checked, so if
// either is missing no box remains.
void GameWrapper::showHouseAdvert(const rt::ValueList& args) {
    const int x = static_cast<int>(std::trunc(arg(args, 0).toNumber()));
    const int y = static_cast<int>(std::trunc(arg(args, 1).toNumber()));
    QVGameWrapper* root = QVGameWrapper::instance;
    if (root && root->show3rdPartyWithInternal) {
        rt::EventLoop* loop = rt::EventLoop::current();
        const double now = loop ? loop->nowMs() : 0;
        // The start value of -50000 lets the first request through even at time 0, since 0 is
        // above -5000. After an advert at 0, a request at 45000 is still refused and one at 45001
        // passes.
        if (now > lastSyncedAdMs_ + SYNCED_AD_INTERVAL_MS) {
            // The time is noted before the call, so another request arriving while the advert is
            // being opened is held back.
            lastSyncedAdMs_ = now;
            wrapperAPI_->showAdvertisement(SYNCED_AD_LOCATION);
        } else {
            QVGameWrapper::textDebug("Ad already shown within the last 45 seconds.");
        }
    }
    shutDownHouseAdvert();
    auto stage = stage_.lock();
    if (!stage) return;
    std::shared_ptr<seams::IInGameAdFactory> factory = seams::InGameAdSeam::get();
    if (!factory) return;
    inGameAd_ = factory->create(*stage, context_, ALSettings::applicationId());
    if (!inGameAd_) return;
    std::weak_ptr<int> alive = alive_;
    // The box may keep this callback longer than the host lives, so the token is tested before the
    // member log is touched.
    inGameAd_->setLog([this, alive](const std::string& text, int level) {
        if (!alive.expired() && log) log(text, level);
    });
    // Game coordinates become stage coordinates by the module's placement.
    const double dx = gameLoader ? roundHalfUp(gameLoader->x()) : 0;
    const double dy = gameLoader ? roundHalfUp(gameLoader->y()) : 0;
    // The local copy keeps the box alive if something called during loading removes the advert.
    std::shared_ptr<seams::IInGameAd> box = inGameAd_;
    box->loadAndShowAd(x + static_cast<int>(dx), y + static_cast<int>(dy));
}

void GameWrapper::shutDownHouseAdvert() {
    // The member is emptied before the shutdown runs, so a nested removal finds no box and does
    // nothing.
    std::shared_ptr<seams::IInGameAd> box = std::move(inGameAd_);
    inGameAd_.reset();
    if (box) box->shutdownAd();
}

}  // namespace qvgamewrapper
