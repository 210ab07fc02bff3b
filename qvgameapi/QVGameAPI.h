#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "qvgameapi/QVListener.h"
#include "runtime/dynamic/Value.h"

namespace rt {
class DisplayObject;
}

namespace qvgameapi {

class CoinsAPI;
class ConfigAPI;
class GamedataAPI;
class InsightsAPI;
class QVGameAPIClassState;
class QVGameAPIInstance;

// The game's class-wide facade of the wrapper API. Every operation works on the API state of
// the game module whose code runs now (each load of the module has its own) and, apart from
// create, forwards to the single instance: with no instance it fails with the
// not-initialised error. The wrapper reaches the same state by name through the class that
// registerQVGameAPIClass defines.
class QVGameAPI {
public:
    static constexpr const char* FULL_NAME = "com.quorvane.qvgameapi.QVGameAPI";
    static constexpr const char* VERSION = "0.2";

    static constexpr const char* GAMESTATE_MAIN_MENU = "main_menu";
    static constexpr const char* GAMESTATE_LEVEL_SELECT = "level_select";
    static constexpr const char* GAMESTATE_PLAYING = "playing";
    static constexpr const char* GAMESTATE_LEVEL_END = "level_end";
    static constexpr const char* GAMESTATE_GAME_END = "game_end";

    static constexpr const char* STAT_TYPE_MIN = "min";
    static constexpr const char* STAT_TYPE_MAX = "max";
    static constexpr const char* STAT_TYPE_REPLACE = "replace";

    // The API state of the running game module; fails when no module's code is running.
    static QVGameAPIClassState& classState();

    static std::shared_ptr<QVGameAPIInstance> create(std::shared_ptr<rt::DisplayObject> stage,
                                                     const std::string& gameId);
    static std::shared_ptr<QVGameAPIInstance> getInstance();
    static void gameReady();
    static void addEventListener(const std::string& type, QVListener listener, bool useCapture = false,
                                 int priority = 0, bool useWeakReference = false);

    // Commands.
    static void showMoreGames();
    static void requestPause();
    static void requestResume();
    static void requestQuit();
    static void changeProfile();
    static void showNextAd();
    static void removeAd();
    static void log(const std::string& text);
    static void customCommand(const std::string& text);
    static void setFrameRate(double rate);
    static void setStageQuality(const std::string& quality);
    static void showAd(double x, double y);
    static void openAppPurchasePage(const std::string& packageId);

    // Calls of wrapper members by name.
    static bool isPackageInstalled(const std::string& gameId);
    static bool usingGameServices();
    static std::optional<std::string> getGameServicesName();
    static void displayScoreboard(const std::string& scoreboardId);
    static void hideScoreboard();
    static void submitScore(const std::string& scoreboardId, double score, const std::string& extra);
    static void grantAchievement(const std::string& aId);
    static void showAchievements();
    static bool hasAchievement(const std::string& achievementId);
    static void initChartBoost(const std::string& appId, const std::string& appSignature);
    static void chartBoostShowInterstitial(const std::string& location = "");
    static void chartBoostShowMoreApps();
    static void show3rdPartyAd(const std::string& location = "", const std::string& extraData = "");
    static std::optional<std::string> getFilePath(const std::string& filename);
    static std::optional<std::string> getConfigVariable(const std::string& varName);
    static void initPocketChange(const std::string& id);
    static void showRewardScreen();
    static void showShopScreen();
    static void showMorePocketChangeGames();
    static void reportGameState(const std::string& gameState);
    static void showRewardsOverlay(const std::string& first, const std::string& second);
    static void hideRewardsOverlay();

    // Class-wide fields.
    static std::optional<std::string> platform();
    static std::string playerName();
    static rt::Value wrapperAPI();
    static bool gameHandlesBackButton();
    static void setGameHandlesBackButton(bool handles);
    static std::shared_ptr<GamedataAPI> gamedata();
    static std::shared_ptr<ConfigAPI> config();
    static std::shared_ptr<CoinsAPI> coins();
    static std::shared_ptr<InsightsAPI> insights();

private:
    static std::shared_ptr<QVGameAPIInstance> instance();
};

}  // namespace qvgameapi
