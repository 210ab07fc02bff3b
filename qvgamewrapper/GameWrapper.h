#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "qvgamewrapper/Signaller.h"
#include "qvgamewrapper/WrapperAPIHost.h"
#include "runtime/dynamic/Value.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/graphics/Rectangle.h"

namespace rt {
class ClassObject;
class ErrorEvent;
class Loader;
class Shape;
class Stage;
class Timer;
}  // namespace rt

namespace services {
class IGameServicesAPI;
}

namespace qvgamewrapper {

class ApiProxy;
class AppContext;
class GameWrapperController;
class LocalLoader;
class WrapperAPI;
namespace urlHandlers {
class IURLHandler;
}
namespace seams {
class IInGameAd;
}

// Hosts one game module at a time on the stage. loadGame shows the splash module for
// SPLASH_DURATION after it has loaded (unless the context skips it), then loads the game
// module into definitions of its own beneath everything else, placed on the design frames,
// and keeps it hidden until it is bound. Binding finds the game's bridge class by its full
// name, writes its static fields, hands it the host's command callback and sends the
// platform; from then on every command of the game is handled here first and then passed on
// by name through the signaller to the app controller. notifyGame is the one way to send the
// game a message. shutdownGame tears down the splash or the hosted module.
//
// Everything runs on the loop's one thread. The game may call back into the host while the
// host calls it (the handshake delivers "qvGameReady" from inside; a quit request unloads the
// game from inside its own call), so every step that calls the game checks afterwards that the
// game it called is still the one hosted.
class GameWrapper final : public WrapperAPIHost {
public:
    static constexpr double SPLASH_DURATION = 3000;
    static constexpr const char* SPLASH_URL = "qvSplashAnim.dat";
    static constexpr const char* GAME_URL = "game.mod";
    // The full name of the game's bridge class.
    static constexpr const char* API_CLASS_NAME = "com.quorvane.qvgameapi.QVGameAPI";
    // The full name of the main class of the GPU display framework a game module may be built
    // on. This runtime draws without one, so the shipped game never has it.
    static constexpr const char* GPU_FRAMEWORK_CLASS_NAME = "com.wobbleton.gpu2d.GpuStageRoot";
    // "qvShowAd" asks for a synced interstitial at most once in this many milliseconds.
    static constexpr double SYNCED_AD_INTERVAL_MS = 45000;
    static constexpr double NO_SYNCED_AD_YET_MS = -50000;
    static constexpr const char* SYNCED_AD_LOCATION = "synced with internall 300x250";
    static constexpr const char* PLAYER_NAME = "Guest";
    static constexpr int ERROR_LEVEL = 2;

    // Messages to the game.
    static constexpr const char* CONTAINER_CONTAINER_READY = "qvwContainerReady";
    static constexpr const char* CONTAINER_GAME_PAUSING = "qvwGamePausing";
    static constexpr const char* CONTAINER_GAME_RESUMED = "qvwGameResumed";
    static constexpr const char* CONTAINER_MORE_GAMES_SHOWING = "qvwMoreGamesShowing";
    static constexpr const char* CONTAINER_MORE_GAMES_DISMISSED = "qvwMoreGamesDismissed";
    static constexpr const char* CONTAINER_GAME_QUITTING = "qvwGameQuitting";
    static constexpr const char* CONTAINER_BACK_BUTTON_PRESSED = "qvUserPressedBackButton";
    static constexpr const char* CMD_SET_PLATFORM = "qvSetPlatform";
    static constexpr const char* CMD_REWARD_VIDEO_COMPLETE = "rewardVideoComplete";
    static constexpr const char* CMD_REWARD_VIDEO_FAIL = "rewardVideoFail";
    static constexpr const char* CMD_REWARD_VIDEO_DISMISSED = "rewardVideoDismissed";
    static constexpr const char* CMD_INTERSTITIAL_DISMISSED = "interstitialDismissed";
    static constexpr const char* CMD_INTERSTITIAL_FAILED = "interstitialFailed";
    static constexpr const char* CMD_SCORE_SUBMIT_SUCCESS = "qvScoreSubmitSuccess";
    static constexpr const char* CMD_SCORE_SUBMIT_FAILED = "qvScoreSubmitFailed";

    // Commands from the game.
    static constexpr const char* CMD_CUSTOM_COMMAND = "customCommand";
    static constexpr const char* CMD_LOG = "qvLog";
    static constexpr const char* CMD_CHANGE_PROFILE = "qvChangeProfile";
    static constexpr const char* CMD_SHOW_LEADERBOARD = "qvShowLeaderBoard";
    static constexpr const char* CMD_UNLOCK_ACHIEVEMENT = "qvUnlockAchievement";
    static constexpr const char* CMD_OPEN_APP_PURCHASE_PAGE = "openAppPurchasePage";
    static constexpr const char* CMD_SHOW_AD = "qvShowAd";
    static constexpr const char* CMD_REMOVE_AD = "qvRemoveAd";
    static constexpr const char* CMD_SHOW_NEXT_AD = "qvShowNextAd";
    static constexpr const char* CMD_RECEIVE_STAT = "qvReceiveStat";
    static constexpr const char* CMD_PAUSE_GAME = "qvRequestPauseGame";
    static constexpr const char* CMD_RESUME_GAME = "qvRequestResumeGame";
    static constexpr const char* CMD_SHOW_MORE_GAMES = "qvRequestShowMoreGames";
    static constexpr const char* CMD_GET_INSTALLED_APPS = "qvGetInstalledApps";
    static constexpr const char* CMD_GAME_READY = "qvGameReady";
    static constexpr const char* CMD_QUIT_GAME = "qvRequestQuitGame";

    // A log line: level 0 is information, any other level an error.
    using LogSink = std::function<void(const std::string& text, int level)>;

    // `screenRect` is the stage rectangle recorded at start-up. The controller outlives the host.
    GameWrapper(rt::Stage& stage, const rt::Rectangle& screenRect,
                std::shared_ptr<AppContext> context, GameWrapperController& appController);
    ~GameWrapper() override;
    GameWrapper(const GameWrapper&) = delete;
    GameWrapper& operator=(const GameWrapper&) = delete;

    // Loads the module at `url` (a packaged file name or a "file://" address), after the splash
    // unless the context skips it. Only called with the slot empty.
    void loadGame(const std::string& url);
    // Takes down the splash, or tells a bound game it is quitting and unloads the module.
    void shutdownGame();
    // One message to the bound game; dropped while none is bound.
    void notifyGame(const std::string& message);
    // Makes `context` the host's, writes its platform string into the game's bridge class and
    // sends "qvSetPlatform". With no game bound the context is kept for the next binding and
    // rt::ScriptError "apiProxy is null" is thrown.
    void sendPlatformToGame(std::shared_ptr<AppContext> context);

    std::shared_ptr<rt::Stage> stage() const { return stage_.lock(); }
    const rt::Rectangle& screenRect() const { return screenRect_; }
    const std::shared_ptr<AppContext>& context() const { return context_; }
    // The context's link handler, as it was when the host was made.
    const std::shared_ptr<urlHandlers::IURLHandler>& urlHandler() const { return urlHandler_; }
    GameWrapperController& appController() const { return controller_; }
    // The members the game reaches by name, and the host's members for its own callers.
    WrapperAPI& wrapperAPI() const { return *wrapperAPI_; }
    // The house advert box of the game's advert commands, or null.
    const std::shared_ptr<seams::IInGameAd>& inGameAd() const { return inGameAd_; }
    // The splash and its background while they show.
    const std::shared_ptr<rt::Loader>& splashLoader() const { return splashLoader_; }
    const std::shared_ptr<rt::Shape>& splashBackground() const { return splashBackground_; }

    // The log sink; the default writes to the trace output, error lines also to the error output.
    LogSink log;
    Signaller signaller;
    std::optional<std::string> gameURL;
    std::shared_ptr<LocalLoader> gameLoader;
    std::shared_ptr<ApiProxy> apiProxy;
    bool showingSplash = false;
    bool splashComplete = false;
    // Set by start-up before the first load.
    std::shared_ptr<services::IGameServicesAPI> gameServicesAPI;

    // What the wrapper API asks of its host.
    std::shared_ptr<AppContext> currentContext() const override { return context_; }
    std::shared_ptr<urlHandlers::IURLHandler> linkHandler() const override { return urlHandler_; }
    void writeLog(const std::string& text, int level) override;
    std::shared_ptr<services::IGameServicesAPI> gameServices() const override { return gameServicesAPI; }
    void showMoreGames(const std::string& category, const std::string& baseURL) override;

    // A game-services object that keeps an award timer stops it while the game pauses.
    class AwardTimer {
    public:
        virtual ~AwardTimer() = default;
        virtual void toggleTimer(bool on) = 0;
    };

private:
    void showSplash();
    void splashLoaded();
    void splashFailed(const std::string& text);
    void splashDone();
    // Unloads and stops the splash module; when that fails, the splash's own stop runs.
    void stopSplash();
    void removeSplash();
    void startLoad();
    void place(rt::Stage& stage);
    void listenToGameLoader();
    void stopListeningToGameLoader();
    void gameLoadFailed(const std::string& text);
    void uncaughtError(rt::ErrorEvent& error);

    // Binding and the game's commands (GameWrapperBinding.cpp).
    void bind();
    void writeButtonFlags(rt::ClassObject& apiClass);
    void onGameApiEvent(const std::string& command, const std::string& gameId, const rt::ValueList& args);
    void handleCommand(const std::string& command, const std::string& gameId, const rt::ValueList& args);
    void apiLog(const std::string& text);
    void toggleAwardTimer(bool on);
    void showHouseAdvert(const rt::ValueList& args);
    void shutDownHouseAdvert();

    std::weak_ptr<rt::Stage> stage_;
    rt::Rectangle screenRect_;
    std::shared_ptr<AppContext> context_;
    std::shared_ptr<urlHandlers::IURLHandler> urlHandler_;
    GameWrapperController& controller_;
    std::unique_ptr<WrapperAPI> wrapperAPI_;
    rt::Value commandCallback_;
    // Expires with the host, so callbacks left with the loop or the game can tell.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    std::shared_ptr<rt::Loader> splashLoader_;
    std::shared_ptr<rt::Shape> splashBackground_;
    std::unique_ptr<rt::Timer> splashTimer_;

    struct Listening {
        rt::ListenerHandle complete, ioError, uncaught;
    } listening_;

    std::shared_ptr<seams::IInGameAd> inGameAd_;
    double lastSyncedAdMs_ = NO_SYNCED_AD_YET_MS;
};

}  // namespace qvgamewrapper
